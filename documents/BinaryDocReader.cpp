/*
 * Reads an old binary Word document by running the external converters of options.Converters in
 * order and taking the first that succeeds. Each program is looked for by its given path or on the
 * search path, then run with its arguments and the document's absolute path under a deadline, with
 * its output captured up to a size cap. Successful output is decoded from UTF-8, its line breaks
 * normalised, and blank lines dropped if the converter asks for it. Converters that are not
 * installed are skipped; the failures of those that ran are gathered into the error message.
 */
#include "BinaryDocReader.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "ImportLimits.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// The largest standard output a converter may produce before it is killed.
constexpr qsizetype kMaxConverterOutput = 64 * 1024 * 1024;
// Only this much of standard error is kept, which is enough for its first line.
constexpr qsizetype kMaxConverterMessage = 4096;

// A name holding a slash is a path that must be an executable file; any other name is searched for
// on the search path. An empty result means the program was not found.
QString FindProgram(const std::string& program) {
  const QString name = QString::fromStdString(program);
  if (name.contains(u'/')) {
    const QFileInfo info(name);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
  }
  return QStandardPaths::findExecutable(name);
}

struct ConverterRun {
  bool Ok = false;
  QByteArray Output;
  std::string Problem;  // why the run failed
};

// Only the first line of the error output is kept, so a long message still makes a short reason.
std::string FirstLine(const QByteArray& bytes) {
  QString text = QString::fromUtf8(bytes).trimmed();
  const qsizetype end = text.indexOf(u'\n');
  if (end >= 0) text.truncate(end);
  return text.trimmed().toStdString();
}

ConverterRun RunConverter(const QString& program, const DocConverter& converter,
                          const std::filesystem::path& path, int timeoutMs) {
  ConverterRun run;
  QStringList arguments;
  for (const std::string& argument : converter.Arguments)
    arguments << QString::fromStdString(argument);
  // An absolute path never looks like an option to the converter.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // If the absolute path cannot be worked out, the path is passed as given.
  arguments << QString::fromStdString((ec ? path : absolute).string());

  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.start(QIODevice::ReadOnly);
  // The start may take up to timeoutMs, and the run's own deadline begins only after it, so the
  // whole wait can approach twice timeoutMs.
  if (!process.waitForStarted(timeoutMs)) {
    run.Problem = "it could not be started";
    return run;
  }
  QDeadlineTimer deadline(timeoutMs);
  QByteArray errors;
  while (process.state() != QProcess::NotRunning) {
    if (deadline.hasExpired()) {
      process.kill();
      process.waitForFinished(5000);
      run.Problem = "it did not finish within " +
                    (timeoutMs >= 1000 ? std::to_string(timeoutMs / 1000) + " seconds"
                                       : std::to_string(timeoutMs) + " milliseconds");
      return run;
    }
    // Waiting at most one second at a time means the deadline and the output cap are checked at
    // least once a second, even while the converter writes nothing.
    process.waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000)));
    run.Output += process.readAllStandardOutput();
    errors += process.readAllStandardError();
    // Truncating on each round keeps the start of the error output and bounds memory.
    if (errors.size() > kMaxConverterMessage) errors.truncate(kMaxConverterMessage);
    // The cap is checked while the program runs, so a converter with runaway output is killed once
    // it passes the cap instead of filling memory.
    if (run.Output.size() > kMaxConverterOutput) {
      process.kill();
      process.waitForFinished(5000);
      run.Problem = "its output was larger than the text an article can hold";
      return run;
    }
  }
  // Collects whatever the program wrote between the last read and its exit.
  run.Output += process.readAllStandardOutput();
  errors += process.readAllStandardError();
  if (process.exitStatus() != QProcess::NormalExit) {
    run.Problem = "it stopped abnormally";
  } else if (process.exitCode() != 0) {
    const std::string message = FirstLine(errors);
    run.Problem = message.empty() ? "it failed with exit code " + std::to_string(process.exitCode())
                                  : "\"" + message + "\"";
  } else if (run.Output.size() > kMaxConverterOutput) {
    run.Problem = "its output was larger than the text an article can hold";
  } else {
    run.Ok = true;
  }
  return run;
}

// When blank lines are dropped, a line break is kept only after a character that is not a line
// break: "a\n\n\nb" becomes "a\nb", and breaks at the start vanish.
std::u16string CleanConverterText(const QByteArray& output, bool dropBlankLines) {
  std::u16string text =
      NormalizeLineBreaks(FromUtf8(std::string_view(output.constData(), output.size())));
  if (dropBlankLines) {
    std::u16string kept;
    kept.reserve(text.size());
    for (const char16_t c : text)
      if (c != u'\n' || (!kept.empty() && kept.back() != u'\n')) kept.push_back(c);
    text = std::move(kept);
  }
  // Converters end the last paragraph with line breaks that are not part of the document.
  while (!text.empty() && (text.back() == u'\n' || text.back() == u' ')) text.pop_back();
  return text;
}

}  // namespace

BinaryDocReaderOptions DefaultBinaryDocReaderOptions() {
  BinaryDocReaderOptions options;
  // antiword is tried first and catdoc only if antiword is missing or fails; only antiword's
  // output has its blank lines dropped.
  options.Converters.push_back({"antiword", {"-w", "0", "-m", "UTF-8.txt"}, true});
  options.Converters.push_back({"catdoc", {"-w", "-d", "utf-8"}, false});
  return options;
}

ReadOutcome<std::u16string> ReadBinaryDoc(const std::filesystem::path& path,
                                          const BinaryDocReaderOptions& options) {
  using Outcome = ReadOutcome<std::u16string>;
  std::string problems;
  for (const DocConverter& converter : options.Converters) {
    const QString program = FindProgram(converter.Program);
    // A missing program adds nothing to the reported problems.
    if (program.isEmpty()) continue;
    const ConverterRun run = RunConverter(program, converter, path, options.TimeoutMs);
    if (run.Ok) return Outcome::Success(CleanConverterText(run.Output, converter.DropsBlankLines));
    if (!problems.empty()) problems += "; ";
    problems += converter.Program + ": " + run.Problem;
  }
  // No problems means that no converter was installed (or none was configured), so the message
  // suggests installing one.
  if (problems.empty())
    return Outcome::Failure(
        ReadError::Unsupported,
        "it is an old binary Word document (.doc), which can only be read with the antiword or "
        "catdoc program, and neither is installed; install antiword (for example "
        "\"sudo apt install antiword\"), or save the document as .docx in a word processor and "
        "import that");
  // Otherwise each converter that ran is named with its reason, separated by "; ".
  return Outcome::Failure(ReadError::Unsupported,
                          "it is an old binary Word document (.doc) that could not be read (" +
                              problems + "); save it as .docx in a word processor and import that");
}

}  // namespace vellora
