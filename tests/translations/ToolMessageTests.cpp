// The command-line tools speak the user's language where they talk to a person (usage, help and
// usage errors), started as a German user would start them; what they print as results stays as
// scripts read it. Also how translated texts take their values.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include "LiveUpdate.h"
#include "ShownMessage.h"
#include "Translations.h"

namespace vellora {
namespace {

// Exit status and both output streams of one finished tool run, decoded as UTF-8.
struct ToolRun {
  // Stays -1 when the process did not finish within the wait, which also covers a tool that could
  // not be started.
  int status = -1;
  QString out;
  QString err;
};

// Runs a built tool with LANG=de_DE.UTF-8 and nothing that overrides it.
ToolRun RunGerman(const char* tool, const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
  // LC_ALL, LC_MESSAGES and LANGUAGE take precedence over LANG in locale lookup, so any of them
  // left over from the caller's environment could keep the tool out of German.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
    environment.remove(QString::fromLatin1(name));
  process.setProcessEnvironment(environment);
  // The tool is started from the built program folder named at compile time.
  process.start(QDir(QStringLiteral(VELLORA_PROGRAM_DIR)).filePath(QString::fromLatin1(tool)),
                arguments);
  ToolRun run;
  // Waits at most 60 seconds; on timeout or a failed start the run comes back with empty output
  // and status -1.
  if (!process.waitForFinished(60000)) return run;
  run.status = process.exitCode();
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// Help goes to standard output with exit 0; usage errors go to standard error with exit 2 and
// quote the bad value in German quotation marks.
TEST(GermanTools, CompareHelpAndUsageErrorsAreGerman) {
  const ToolRun help = RunGerman("vellora-compare", {QStringLiteral("--help")});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("Aufruf: vellora-compare")))
      << help.out.toStdString();
  EXPECT_TRUE(help.out.contains(QStringLiteral("gibt statt Text ein JSON-Objekt aus")))
      << help.out.toStdString();
  const ToolRun wrong =
      RunGerman("vellora-compare", {QStringLiteral("--unit"), QStringLiteral("pages"),
                                    QStringLiteral("a.txt"), QStringLiteral("b.txt")});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_TRUE(
      wrong.err.startsWith(QStringLiteral("vellora-compare: --unit muss words, sentences oder "
                                          "paragraphs sein, nicht \u201epages\u201c\n")))
      << wrong.err.toStdString();
  const ToolRun number =
      RunGerman("vellora-compare", {QStringLiteral("--min"), QStringLiteral("x"),
                                    QStringLiteral("a.txt"), QStringLiteral("b.txt")});
  EXPECT_EQ(number.status, 2);
  EXPECT_TRUE(number.err.startsWith(
      QStringLiteral("vellora-compare: --min braucht eine ganze Zahl, nicht \u201ex\u201c\n")))
      << number.err.toStdString();
}

// vellora-library's --min message adds "of at least 1", and an unknown command is also refused
// with exit 2.
TEST(GermanTools, LibraryHelpAndUsageErrorsAreGerman) {
  const ToolRun help = RunGerman("vellora-library", {QStringLiteral("--help")});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("Aufruf: vellora-library")))
      << help.out.toStdString();
  EXPECT_TRUE(help.out.contains(QStringLiteral("Befehle:\n"))) << help.out.toStdString();
  EXPECT_TRUE(help.out.contains(QStringLiteral("Optionen:\n"))) << help.out.toStdString();
  const ToolRun number =
      RunGerman("vellora-library", {QStringLiteral("check"), QStringLiteral("--min"),
                                    QStringLiteral("x"), QStringLiteral("a.txt")});
  EXPECT_EQ(number.status, 2);
  EXPECT_TRUE(number.err.startsWith(QStringLiteral(
      "vellora-library: --min braucht eine ganze Zahl von mindestens 1, nicht \u201ex\u201c\n")))
      << number.err.toStdString();
  const ToolRun unknown = RunGerman("vellora-library", {QStringLiteral("sort")});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(unknown.err.startsWith(
      QStringLiteral("vellora-library: unbekannter Befehl \u201esort\u201c\n")))
      << unknown.err.toStdString();
}

// The unknown-option message is followed by the German usage line, and encrypt with one file name
// says it expects 2.
TEST(GermanTools, BrandToolUsageErrorsAreGerman) {
  const ToolRun unknown =
      RunGerman("vellora-brand", {QStringLiteral("lint"), QStringLiteral("--verbose")});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(unknown.err.startsWith(
      QStringLiteral("vellora-brand: unbekannte Option --verbose\nAufruf: ")))
      << unknown.err.toStdString();
  const ToolRun files =
      RunGerman("vellora-brand", {QStringLiteral("encrypt"), QStringLiteral("one")});
  EXPECT_EQ(files.status, 2);
  EXPECT_TRUE(
      files.err.startsWith(QStringLiteral("vellora-brand: encrypt erwartet 2 Dateinamen\n")))
      << files.err.toStdString();
}

// Under the same German locale the result lines keep their English labels.
TEST(GermanTools, ResultsStayAsScriptsReadThem) {
  const QDir samples(QStringLiteral(VELLORA_SAMPLES_DIR));
  const ToolRun compared =
      RunGerman("vellora-compare", {QStringLiteral("--min"), QStringLiteral("3"),
                                    samples.filePath(QStringLiteral("article1.txt")),
                                    samples.filePath(QStringLiteral("article2.txt"))});
  EXPECT_EQ(compared.status, 0) << compared.err.toStdString();
  EXPECT_TRUE(compared.out.contains(QStringLiteral("\nDuplicate Content: ")))
      << compared.out.toStdString();
}

// ShownMessage translates a fixed message whole, and for a message that begins with a known text
// it translates only that beginning. The cause after it, here an address and "gone", and the
// version between the start and end pieces stay as given.
TEST(GermanWindowMessages, OnlineMessagesAreGermanAroundTheirCause) {
  EXPECT_EQ(ShownMessage(kNoUpdatesMessage),
            QStringLiteral("F\u00fcr diese Anwendung gibt es keine neuen Updates!"));
  EXPECT_EQ(ShownMessage(std::string(kUpdateCheckFailedStart) + "http://host/: gone"),
            QStringLiteral("Die Suche nach Updates ist fehlgeschlagen: http://host/: gone"));
  EXPECT_EQ(ShownMessage(kNewUpdateQuestionStart + std::string("2.1") + kNewUpdateQuestionEnd),
            QStringLiteral("Es gibt ein neues Update: (Version 2.1) f\u00fcr Ihre Anwendung! "
                           "M\u00f6chten Sie dieses Update jetzt herunterladen?"));
}

// FillIn replaces %n with the nth value, counted from 1, wherever the marker stands, so markers
// may appear in any order.
TEST(FillIn, PutsValuesInTheirPlaces) {
  EXPECT_EQ(FillIn("%2 before %1", {"one", "two"}), "two before one");
  // A value holding a marker stays as it is; markers without a value and lone signs stay too.
  EXPECT_EQ(FillIn("%1 and %2", {"%2", "b"}), "%2 and b");
  // %3 without a third value stays, as does the % of "100%" that no digit follows.
  EXPECT_EQ(FillIn("100% of %1, %3", {"it"}), "100% of it, %3");
  // A % right after a filled marker stays as it is.
  EXPECT_EQ(FillIn("%1%", {"5"}), "5%");
  EXPECT_EQ(FillIn("%", {}), "%");
  // Two-digit markers are one marker.
  EXPECT_EQ(FillIn("%10", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}), "j");
}

}  // namespace
}  // namespace vellora
