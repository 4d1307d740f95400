// The PDF as poppler-utils read it back: text in order, pages, colours on a rendered page.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include "PdfReport.h"
#include "ReportFile.h"
#include "ReportFixture.h"
#include "TempFolder.h"
#include "UCompare.h"

namespace vellora::test {
namespace {

// Shares the fox sentence and the Greek-letter sentence with kText2, in swapped order, so Anywhere
// matching finds passages at different places in each text; the umlauts check that non-ASCII text
// survives into the PDF.
const std::u16string kText1 =
    u"The quick brown fox jumps over the lazy dog. Alpha beta gamma delta epsilon.\n\n"
    u"Something entirely different here now. Zeta eta theta iota kappa lambda.\n"
    u"Grüße aus Köln, first article ends.";
// Opens with the passage that ends kText1's second paragraph, and adds "New words appear." and a
// closing line of its own, so unshared text sits between the shared passages.
const std::u16string kText2 =
    u"Zeta eta theta iota kappa lambda. New words appear. The quick brown fox jumps over the "
    u"lazy dog.\nSecond article closes the comparison.";

// Each test gets its own folder_ for the PDFs it writes and the pages it renders.
class PdfReport : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP inside SetUp skips the test body. pdffonts is not required here, because the font
    // test copes with its absence.
    for (const char* program : {"pdftotext", "pdfinfo", "pdftoppm"}) {
      if (!FindProgram(QString::fromLatin1(program))) {
        GTEST_SKIP() << program << " (poppler-utils) is not installed: the PDF is not read back";
      }
    }
  }

  // A failed write is only a non-fatal expectation, so the path is still returned and the readers
  // that follow report the missing or broken file.
  QString Save(const ComparisonReport& report, const std::string& name = "report.pdf") {
    const QString path = QString::fromStdString((folder_ / name).string());
    const ReportResult result = WritePdfReport(report, path);
    EXPECT_TRUE(result.Ok()) << result.Message;
    return path;
  }

  static QString Text(const QString& pdf) {
    // "-" as the output file makes pdftotext write to standard output, which RunProgram captures.
    const ProgramRun run = RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_EQ(run.ExitCode, 0);
    return QString::fromUtf8(run.Output);
  }

  static QString PageText(const QString& pdf, int page) {
    // Setting -f and -l to the same number limits extraction to that page; pages count from 1.
    const ProgramRun run =
        RunProgram(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), pdf, QStringLiteral("-")});
    EXPECT_EQ(run.ExitCode, 0);
    return QString::fromUtf8(run.Output);
  }

  static QString Info(const QString& pdf) {
    const ProgramRun run = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_EQ(run.ExitCode, 0);
    return QString::fromUtf8(run.Output);
  }

  static int Pages(const QString& pdf) {
    // Reads the "Pages: N" line of pdfinfo; -1 when the line is missing, so tests that need
    // several pages fail instead of passing.
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Info(pdf));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
  }

  QImage Render(const QString& pdf, int page) {
    const QString prefix = QString::fromStdString((folder_ / "page").string());
    // -singlefile drops pdftoppm's page-number suffix, so the image is always prefix.png; each
    // call overwrites it. 60 dpi keeps the image small for the pixel scan.
    const ProgramRun run =
        RunProgram(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                    QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
    EXPECT_EQ(run.ExitCode, 0);
    // A null QImage comes back when rendering failed, which the callers check.
    return QImage(prefix + QStringLiteral(".png"));
  }

  TempFolder folder_;
};

TEST_F(PdfReport, TextHoldsHeaderTableAndBothTextsInOrder) {
  ComparisonReport report = MakeReport(kText1, kText2, {MatchMode::Anywhere, 3, Unit::Words, 0});
  report.Brand = "Acme Checker";
  // The fixed word "quick" must appear in the header after the share figures.
  report.Keyword = ReportKeyword{u"quick", {1, 5.0}, {1, 4.0}};
  const QString text = Text(Save(report));
  // The expected pieces go header first, then the passages table, then Article 1, then Article 2.
  // "2.0" comes from the Version that MakeReport sets.
  const QStringList inOrder = {
      QStringLiteral("Acme Checker 2.0"),
      QStringLiteral("2026-12-09 21:45"),
      QStringLiteral("first.txt"),
      QStringLiteral("second.txt"),
      QStringLiteral("Anywhere"),
      QString::fromStdString(ShareText(report.Outcome.Share)),
      QString::fromStdString(ShareText(report.Outcome.Share1)),
      QStringLiteral("quick"),
      QStringLiteral("Shared passages"),
      QStringLiteral("Zeta eta theta iota kappa lambda"),  // block 1's first words in the table
      QStringLiteral("Article 1: first.txt"),
      QStringLiteral("The quick brown fox jumps over the lazy dog."),
      QStringLiteral("Grüße aus Köln, first article ends."),
      QStringLiteral("Article 2: second.txt"),
      QStringLiteral("New words appear."),
      QStringLiteral("Second article closes the comparison."),
  };
  // at is where the next search starts. It moves past each piece found, which enforces the order.
  // A missing piece leaves at unchanged, so the pieces after it are still checked.
  qsizetype at = 0;
  for (const QString& piece : inOrder) {
    const qsizetype found = text.indexOf(piece, at);
    EXPECT_GE(found, 0) << piece.toStdString() << " missing after offset " << at << " in:\n"
                        << text.toStdString();
    if (found >= 0) at = found + piece.size();
  }
}

TEST_F(PdfReport, PagesAreA4NumberedAndFewForAShortReport) {
  const QString pdf = Save(MakeReport(kText1, kText2, {MatchMode::Anywhere, 3, Unit::Words, 0}));
  const int pages = Pages(pdf);
  EXPECT_EQ(pages, 1);  // header, table and both short articles share the one page
  EXPECT_TRUE(Info(pdf).contains(QStringLiteral("(A4)")));
  const QString text = Text(pdf);
  for (int page = 1; page <= pages; ++page) {
    // Every page must carry "page / total" with optional spaces, for example "1 / 1" or "1/1".
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("\\b%1 ?/ ?%2\\b").arg(page).arg(pages))))
        << page;
  }
}

TEST_F(PdfReport, TheFirstArticleStartsOnThePageWhereTheTableEnds) {
  // Fifty blocks fill the first page and part of the second; Article 1 follows on the second.
  std::u16string text1;
  std::u16string text2;
  // Each i gives one passage both texts share, such as "shared7 alpha beta gamma." for i = 7,
  // which meets the 4-word minimum; the lone and other parts differ, so 50 separate blocks fill
  // the table.
  for (int i = 0; i < 50; ++i) {
    const std::u16string n = QString::number(i).toStdU16String();
    text1 += u"shared" + n + u" alpha beta gamma. lone" + n + u" one two. ";
    text2 += u"shared" + n + u" alpha beta gamma. other" + n + u" three four. ";
  }
  const QString pdf = Save(MakeReport(text1, text2, {MatchMode::Anywhere, 4, Unit::Words, 0}));
  // ASSERT stops here when everything fits on one page, because PageText(pdf, 2) would mean
  // nothing then.
  ASSERT_GE(Pages(pdf), 2);
  const QString second = PageText(pdf, 2);
  ASSERT_TRUE(second.contains(QStringLiteral("Article 1: first.txt"))) << second.toStdString();
  // The table's last row stands before it on that page.
  EXPECT_LT(second.indexOf(QStringLiteral("shared49")),
            second.indexOf(QStringLiteral("Article 1: first.txt")));
}

TEST_F(PdfReport, LongArticlesFlowOverSeveralPages) {
  std::u16string long1;
  std::u16string long2;
  // "wordX" and "otherX" never coincide, so there are no shared passages and the pages come only
  // from two 4000-word articles; i % 26 cycles the letters, so i = 27 gives "wordb".
  for (int i = 0; i < 4000; ++i) {
    long1 += u"word" + std::u16string(1, char16_t(u'a' + i % 26)) + u" ";
    long2 += u"other" + std::u16string(1, char16_t(u'a' + i % 26)) + u" ";
  }
  const QString pdf = Save(MakeReport(long1, long2, {MatchMode::Anywhere, 3, Unit::Words, 0}));
  const int pages = Pages(pdf);
  // The bounds are wide on purpose: they catch an article cut to one page or a runaway layout, not
  // an exact page count.
  EXPECT_GT(pages, 6);
  EXPECT_LT(pages, 60);
}

TEST_F(PdfReport, RenderedPagesShowThePaletteColours) {
  // Words of their own before each text push Article 2's shared passages, at its end, onto a
  // page of their own, away from the table's colour swatches.
  std::u16string filler1;
  std::u16string filler2;
  // The fillers "loneX" and "soloX" share nothing with each other or with kText1 and kText2, so
  // the blocks still come only from the two sample texts.
  for (int i = 0; i < 1500; ++i) {
    filler1 += u"lone" + std::u16string(1, char16_t(u'a' + i % 26)) + u" ";
    filler2 += u"solo" + std::u16string(1, char16_t(u'a' + i % 26)) + u" ";
  }
  const ComparisonReport report =
      MakeReport(filler1 + kText1, filler2 + kText2, {MatchMode::Anywhere, 3, Unit::Words, 0});
  // Two blocks mean that palette colours 1 and 2 are both in use.
  ASSERT_EQ(report.Outcome.Blocks.size(), 2u);
  const QString pdf = Save(report);
  const int last = Pages(pdf);
  ASSERT_GE(last, 3);
  // Makes sure the last page is not the table page, so the colours found must come from
  // highlighted passages in the article text.
  ASSERT_FALSE(PageText(pdf, last).contains(QStringLiteral("Shared passages")));
  const QImage image = Render(pdf, last);
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(HasColour(image, image.rect(), PaletteRgb(1)));
  EXPECT_TRUE(HasColour(image, image.rect(), PaletteRgb(2)));
}

TEST_F(PdfReport, TextIsSelectableInTheNamedFont) {
  const QString pdf = Save(MakeReport(kText1, kText2, {MatchMode::Anywhere, 3, Unit::Words, 0}));
  // The font check runs only when pdffonts is present and succeeds; the selectable-text check
  // below always runs.
  const ProgramRun fonts = RunProgram(QStringLiteral("pdffonts"), {pdf});
  if (fonts.ExitCode == 0) {
    EXPECT_TRUE(QString::fromUtf8(fonts.Output).contains(QStringLiteral("DejaVu")));
  }
  EXPECT_TRUE(Text(pdf).contains(QStringLiteral("Zeta eta theta")));
}

TEST_F(PdfReport, EmptyComparisonStillGivesAReport) {
  // The two texts share no 2-word run, so the report has an empty table.
  const QString pdf = Save(MakeReport(u"alpha beta gamma", u"delta epsilon zeta",
                                      {MatchMode::Anywhere, 2, Unit::Words, 0}));
  const QString text = Text(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("No shared passages.")));
  EXPECT_TRUE(text.contains(QStringLiteral("alpha beta gamma")));
  EXPECT_TRUE(text.contains(QStringLiteral("delta epsilon zeta")));
  const QImage image = Render(pdf, 1);
  // Silver (6) is a grey that anti-aliased text may produce.
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(HasColour(image, image.rect(), PaletteRgb(i))) << i;
}

TEST_F(PdfReport, CancelledPdfLeavesNoFileAndKeepsTheOldOne) {
  const ComparisonReport report =
      MakeReport(kText1, kText2, {MatchMode::Anywhere, 3, Unit::Words, 0});
  const QString fresh = QString::fromStdString((folder_ / "fresh.pdf").string());
  int calls = 0;
  // The callback returns true on calls 1 and 2 and false on call 3, so writing must stop at that
  // third call.
  ReportResult result = WritePdfReport(report, fresh, [&](int) { return ++calls < 3; });
  EXPECT_EQ(result.Kind, ReportError::Cancelled);
  EXPECT_EQ(calls, 3);
  // QDir::Hidden is included so that a leftover hidden temporary file would also fail the check.
  EXPECT_TRUE(QDir(QString::fromStdString(folder_.Path().string()))
                  .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                  .isEmpty());

  // A file already at the target path must come through a cancelled write untouched.
  const std::filesystem::path old = folder_.Write("old.pdf", "previous report");
  result = WritePdfReport(report, QString::fromStdString(old.string()), [](int percent) {
    return percent < 60;  // stops while painting pages
  });
  EXPECT_EQ(result.Kind, ReportError::Cancelled);
  EXPECT_EQ(ReadFile(old), "previous report");
  // Only old.pdf may remain: no partial PDF and no temporary file beside it.
  EXPECT_EQ(QDir(QString::fromStdString(folder_.Path().string()))
                .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("old.pdf")});
}

TEST_F(PdfReport, ProgressRisesToAHundred) {
  std::vector<int> seen;
  const ReportResult result =
      WritePdfReport(MakeReport(kText1, kText2, {MatchMode::Anywhere, 3, Unit::Words, 0}),
                     QString::fromStdString((folder_ / "p.pdf").string()), [&](int percent) {
                       seen.push_back(percent);
                       return true;
                     });
  ASSERT_TRUE(result.Ok());
  ASSERT_FALSE(seen.empty());
  // Progress may repeat a value but must never go back down.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 100);
}

// The region, not the language, decides the size: French in Canada gets Letter, English in the
// United Kingdom gets A4, and the C locale gets A4.
TEST(PdfPageSize, LetterWhereTheLocaleUsesItA4Elsewhere) {
  EXPECT_EQ(ReportPageSize(QLocale(QLocale::English, QLocale::UnitedStates)).id(),
            QPageSize::Letter);
  EXPECT_EQ(ReportPageSize(QLocale(QLocale::French, QLocale::Canada)).id(), QPageSize::Letter);
  EXPECT_EQ(ReportPageSize(QLocale(QLocale::German, QLocale::Germany)).id(), QPageSize::A4);
  EXPECT_EQ(ReportPageSize(QLocale(QLocale::English, QLocale::UnitedKingdom)).id(), QPageSize::A4);
  EXPECT_EQ(ReportPageSize(QLocale::c()).id(), QPageSize::A4);
}

}  // namespace
}  // namespace vellora::test
