// Compare from the window: the comparison examples end to end, the share of Article 2 taken from
// the shown word count, and the cases where Compare does nothing.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <functional>

#include <ostream>

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "NumericField.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

// The colours, as TWord::Color holds them, of the first and the second matched part in the
// examples below.
constexpr std::int32_t kAqua = 0xFFFF00;
constexpr std::int32_t kMoneyGreen = 0xC0DCC0;

// One example row. The minimum is the minimum match length passed to Compare, the unit is
// Compare's last argument, and shown is the text expected in edtDuplicate.
struct CompareCase {
  const char16_t* article1;
  const char16_t* article2;
  int minimum;
  int unit;
  const char* shown;
};

// gtest calls this to print a failing parameter, so the failure names both texts and not raw
// bytes.
void PrintTo(const CompareCase& c, std::ostream* out) {
  *out << '"' << Printable(c.article1) << "\" vs \"" << Printable(c.article2) << "\" min "
       << c.minimum << " unit " << c.unit << " shows " << c.shown;
}

class CompareWindowTest : public WindowTest {
 protected:
  QString Shown() { return Control<NumericField>("edtDuplicate")->text(); }
  // One colour per word, in word order, so a whole highlighting can be compared at once.
  std::vector<std::int32_t> Colours(const TListWords& words) {
    std::vector<std::int32_t> colours;
    for (const TWord& word : words) colours.push_back(word.Color);
    return colours;
  }
};

class CompareExamples : public CompareWindowTest,
                        public ::testing::WithParamInterface<CompareCase> {};

// Compares in the In order mode with a gap of 0. Comparing must be over when Compare returns.
TEST_P(CompareExamples, ShowsTheDuplicateShareOfArticleTwo) {
  const CompareCase& c = GetParam();
  Compare(QString::fromStdU16String(c.article1), QString::fromStdU16String(c.article2), c.minimum,
          MatchMode::InOrder, 0, c.unit);
  EXPECT_EQ(Shown(), QString::fromLatin1(c.shown));
  EXPECT_FALSE(window->IsComparing());
}

INSTANTIATE_TEST_SUITE_P(
    Engine, CompareExamples,
    ::testing::Values(
        CompareCase{u"The quick brown fox jumps over the lazy dog.",
                    u"A quick brown fox jumps over a lazy dog.", 3, 0, "78"},
        CompareCase{u"Same text here. And more.", u"Same text here. And more.", 1, 0, "100"},
        CompareCase{u"Hello World", u"hello WORLD", 1, 0, "100"},
        CompareCase{u"Caf\u00E9 au lait", u"CAF\u00C9 au lait", 1, 0, "67"},
        CompareCase{u"b a", u"a b", 1, 0, "100"},
        CompareCase{u"Hello world. Second sentence here. Third one.",
                    u"Third one. Hello world. Something else.", 1, 1, "33"},
        CompareCase{u"a b c d e", u"x a b c y d e", 2, 0, "71"},
        CompareCase{u"a b a b", u"a b", 2, 0, "100"}, CompareCase{u"x y z", u"a b c", 1, 0, "0"},
        CompareCase{u"First para.\nSecond para.", u"Second para.\nOther.", 1, 2, "67"}));

// Both articles have 9 words with the matches at the same positions, so one expected list serves
// both panes.
TEST_F(CompareWindowTest, FoxExampleMarksBothArticlesInTwoColours) {
  Compare(QStringLiteral("The quick brown fox jumps over the lazy dog."),
          QStringLiteral("A quick brown fox jumps over a lazy dog."), 3);
  const std::vector<std::int32_t> expected = {
      NoHighlight, kAqua, kAqua, kAqua, kAqua, kAqua, NoHighlight, kMoneyGreen, kMoneyGreen};
  EXPECT_EQ(Colours(window->Words1()), expected);
  EXPECT_EQ(Colours(window->Words2()), expected);
  // The field keeps the unrounded share, 700/9, while its text shows it rounded.
  EXPECT_DOUBLE_EQ(Control<NumericField>("edtDuplicate")->Value(), 700.0 / 9);
}

// The same word pair in Article 1 takes both colours in turn, and Article 2's single "a b" takes
// the first colour on "a" and the second on "b".
TEST_F(CompareWindowTest, OverlappingWindowsExample) {
  Compare(QStringLiteral("a b a b"), QStringLiteral("a b"), 2);
  EXPECT_EQ(Colours(window->Words1()),
            (std::vector<std::int32_t>{kAqua, kAqua, NoHighlight, kMoneyGreen}));
  EXPECT_EQ(Colours(window->Words2()), (std::vector<std::int32_t>{kAqua, kMoneyGreen}));
}

// The share is divided by the typed word count of Article 2 and not by its counted 9 words: 7
// matched of 14 is 50.
TEST_F(CompareWindowTest, ShareIsTakenOfTheWordCountShownForArticleTwo) {
  Type(window->Pane1(), QStringLiteral("The quick brown fox jumps over the lazy dog."));
  Type(window->Pane2(), QStringLiteral("A quick brown fox jumps over a lazy dog."));
  auto* words2 = Control<NumericField>("edtWords2");
  words2->selectAll();
  // The whole field was selected, so the typed digits replace its count.
  QTest::keyClicks(words2, QStringLiteral("14"));
  Control<QSpinBox>("minNumWords")->setValue(3);
  window->btnCompareExClick();
  EXPECT_EQ(Shown(), QStringLiteral("50"));  // 7 of 14
}

// A typed count of 0 shows "0" instead of dividing by zero.
TEST_F(CompareWindowTest, ZeroShownWordCountShowsZero) {
  Type(window->Pane1(), QStringLiteral("a b"));
  Type(window->Pane2(), QStringLiteral("a b"));
  auto* words2 = Control<NumericField>("edtWords2");
  words2->selectAll();
  QTest::keyClicks(words2, QStringLiteral("0"));
  window->btnCompareExClick();
  EXPECT_EQ(Shown(), QStringLiteral("0"));
}

TEST_F(CompareWindowTest, BlankArticleLeavesTheOtherPaneAsItsChangeLeftIt) {
  Compare(QStringLiteral("The quick brown fox jumps over the lazy dog."),
          QStringLiteral("A quick brown fox jumps over a lazy dog."), 3);
  Type(window->Pane2(), QStringLiteral(" \n\t "));
  // The change of Article 2 ended the comparison: Article 1's colours went with it.
  const std::vector<PaneRun> pane1 = RunsOf(window->Pane1());
  // One run in Pane1 means no highlight is left anywhere in it.
  EXPECT_EQ(pane1.size(), 1u);
  EXPECT_EQ(window->Words1()[1].Color, NoHighlight);
  window->btnCompareExClick();
  // The blanked article emptied the share; Compare with it says why it shows none.
  EXPECT_EQ(Shown(), QString());
  EXPECT_EQ(Control<NumericField>("edtDuplicate")->toolTip(),
            QString::fromLatin1(kNothingToCompareHint));
  // The Compare with a blank article left Pane1's formatting exactly as the change of Article 2
  // had left it.
  EXPECT_EQ(RunsOf(window->Pane1()), pane1);
  EXPECT_FALSE(window->IsComparing());
}

// Text without words still gives "0", unlike a blank article, which shows nothing.
TEST_F(CompareWindowTest, ArticleOneWithoutWordsShowsZero) {
  Compare(QStringLiteral("..."), QStringLiteral("some text"), 1);
  EXPECT_EQ(Shown(), QStringLiteral("0"));
}

TEST_F(CompareWindowTest, ArticleTwoWithoutWordsShowsZero) {
  Compare(QStringLiteral("some text"), QStringLiteral("?!"), 1);
  EXPECT_EQ(Shown(), QStringLiteral("0"));
}

// The spin box keeps the negative value, and Compare then matches as with a minimum of 1, so "b a"
// against "a b" shows 100.
TEST_F(CompareWindowTest, NegativeMinimumCompletesLikeOneWord) {
  Compare(QStringLiteral("b a"), QStringLiteral("a b"), -3);
  EXPECT_EQ(Control<QSpinBox>("minNumWords")->value(), -3);
  EXPECT_EQ(Shown(), QStringLiteral("100"));
}

TEST_F(CompareWindowTest, PanesKeepTheirTextAndCountsAfterCompare) {
  Compare(QStringLiteral("Alpha beta.\nGamma"), QStringLiteral("beta gamma"), 1);
  EXPECT_EQ(window->Pane1().Text(), u"Alpha beta.\nGamma");
  EXPECT_EQ(window->Pane2().Text(), u"beta gamma");
  // "Alpha beta.\nGamma" has 3 words, and its one line break makes 2 paragraphs.
  EXPECT_EQ(Control<NumericField>("edtWords1")->Value(), 3);
  EXPECT_EQ(Control<NumericField>("edtParag1")->Value(), 2);
  // The rebuild raised change events that Comparing turned away: the colours are still there.
  EXPECT_NE(window->Words2()[0].Color, NoHighlight);
}

// Running Compare again on the same texts must rebuild the same colours and the same 5 of 7 share.
TEST_F(CompareWindowTest, CompareAgainGivesTheSameResult) {
  Compare(QStringLiteral("a b c d e"), QStringLiteral("x a b c y d e"), 2);
  const auto first = Colours(window->Words1());
  window->btnCompareExClick();
  EXPECT_EQ(Colours(window->Words1()), first);
  EXPECT_EQ(Shown(), QStringLiteral("71"));
}

// ---- A changed text empties the duplicate share ----

struct ChangeCase {
  const char* name;
  // Makes one kind of change to the panes after a Compare. It is handed the fixture, for KeyIn,
  // Type and the files directory, and the window.
  std::function<void(CompareWindowTest&, TfrmMain&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
  *out << c.name;
}

// The using declarations make KeyIn and Type public, so the lambdas, which are not members, can
// call them through a cast to this class.
class StaleShare : public CompareWindowTest, public ::testing::WithParamInterface<ChangeCase> {
 public:
  using CompareWindowTest::KeyIn;
  using CompareWindowTest::Type;
  QTemporaryDir files;
};

// Any change must empty the share and give it the changed-texts hint. The next Compare shows a
// share again only when both panes still have text, which the DeleteAll cases break.
TEST_P(StaleShare, AnyChangeOfEitherPaneEmptiesTheShare) {
  Compare(QStringLiteral("The quick brown fox jumps over the lazy dog."),
          QStringLiteral("A quick brown fox jumps over a lazy dog."), 3);
  ASSERT_EQ(Duplicate()->text(), QStringLiteral("78"));
  GetParam().change(*this, *window);
  EXPECT_TRUE(Duplicate()->text().isEmpty());
  EXPECT_TRUE(Duplicate()->ShowsNothing());
  EXPECT_EQ(Duplicate()->toolTip(), QString::fromLatin1(kChangedTextsHint));
  // The next Compare shows the share of the texts as they are now, when both have text.
  Click("btnCompareEx");
  const bool bothHaveText = !window->Pane1().Text().empty() && !window->Pane2().Text().empty();
  EXPECT_EQ(Duplicate()->text().isEmpty(), !bothHaveText);
  EXPECT_NE(Duplicate()->toolTip(), QString::fromLatin1(kChangedTextsHint));
}

// Writes the bytes under that name in the given directory and returns the file's full path.
QString WriteFile(QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  QFile file(dir.filePath(QString::fromLatin1(name)));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return file.fileName();
}

// The last lambda turns each case's name into the test's name, so the names must stay valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Changes, StaleShare,
    ::testing::Values(
        ChangeCase{"DeleteAll1", [](CompareWindowTest&, TfrmMain& w) { w.btnClear1Click(); }},
        ChangeCase{"DeleteAll2", [](CompareWindowTest&, TfrmMain& w) { w.btnClear2Click(); }},
        ChangeCase{"Typing1",
                   [](CompareWindowTest& t, TfrmMain& w) {
                     // An empty selection at position 3, so the typed key inserts text and
                     // replaces nothing.
                     w.Pane1().Select(3, 0);
                     // The cast holds because the fixture running each of these cases is a
                     // StaleShare.
                     static_cast<StaleShare&>(t).KeyIn(w.Pane1(), QStringLiteral("x"));
                   }},
        ChangeCase{"Typing2",
                   [](CompareWindowTest& t, TfrmMain& w) {
                     static_cast<StaleShare&>(t).KeyIn(w.Pane2(), QStringLiteral("y"));
                   }},
        ChangeCase{"Backspace2",
                   [](CompareWindowTest&, TfrmMain& w) {
                     w.Pane2().Select(5, 0);
                     // Backspace at position 5 with nothing selected removes the character before
                     // it.
                     QTest::keyClick(w.Pane2().Edit(), Qt::Key_Backspace);
                   }},
        ChangeCase{"Paste1",
                   [](CompareWindowTest&, TfrmMain& w) {
                     // Paste is given known text on the clipboard.
                     QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
                     w.mnuPasteClick();
                   }},
        ChangeCase{"Import1",
                   [](CompareWindowTest& t, TfrmMain& w) {
                     auto& test = static_cast<StaleShare&>(t);
                     const QString path = WriteFile(test.files, "a.txt", "imported text");
                     // The chooser returns the path at once, so no Open dialog is shown.
                     w.SetFileChooser([path](QFileDialog&) { return path; });
                     w.btnImport1Click();
                   }},
        ChangeCase{"Import2",
                   [](CompareWindowTest& t, TfrmMain& w) {
                     auto& test = static_cast<StaleShare&>(t);
                     const QString path = WriteFile(test.files, "b.txt", "other text");
                     w.SetFileChooser([path](QFileDialog&) { return path; });
                     w.btnImport2Click();
                   }},
        ChangeCase{"Cut2",
                   [](CompareWindowTest&, TfrmMain& w) {
                     // Selects the first two characters, which the cut then removes.
                     w.Pane2().Select(0, 2);
                     w.Pane2().Edit()->cut();
                   }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// Clearing Article 1's highlights, a density check and a new minimum leave both texts unchanged,
// so the share keeps its "78".
TEST_F(CompareWindowTest, CommandsThatKeepTheTextsKeepTheShare) {
  Compare(QStringLiteral("The quick brown fox jumps over the lazy dog."),
          QStringLiteral("A quick brown fox jumps over a lazy dog."), 3);
  Click("btnClearH1");
  CalculateDensity(window->Pane2(), QStringLiteral("fox"));
  Control<QSpinBox>("minNumWords")->setValue(4);
  EXPECT_EQ(Duplicate()->text(), QStringLiteral("78"));
}

TEST_F(CompareWindowTest, CompareThatFindsNothingSaysSo) {
  Compare(QStringLiteral("x y z"), QStringLiteral("a b c"), 2);
  EXPECT_EQ(Duplicate()->text(), QStringLiteral("0"));
  EXPECT_EQ(Duplicate()->toolTip(),
            QStringLiteral("Compare found no matching parts of at least 2 Word(s)."));
  // "a b c" matches and "x" does not, giving 3 of Article 2's 4 words.
  Compare(QStringLiteral("a b c d"), QStringLiteral("a b c x"), 1);
  EXPECT_EQ(Duplicate()->toolTip(),
            QStringLiteral("3 of the 4 words of Article 2 are in matching parts."));
  // With Article 1 blank there is nothing to compare, and the tooltip says so instead of giving a
  // count.
  Type(window->Pane1(), QString());
  Click("btnCompareEx");
  EXPECT_EQ(Duplicate()->toolTip(), QString::fromLatin1(kNothingToCompareHint));
}

// ---- Compare leaves each pane where it was in view ----

int TopPosition(ArticlePane& pane) {
  // The document position of the character at the top-left of the viewport, that is the first
  // character in view.
  return pane.Edit()->cursorForPosition(QPoint(0, 0)).position();
}

TEST_F(CompareWindowTest, CompareKeepsThePartOfEachPaneThatWasInView) {
  const QString text = LongText(600);
  Type(window->Pane1(), text);
  Type(window->Pane2(), text);
  QApplication::processEvents();
  struct Seen {
    int top;
    int caret;
  };
  std::vector<Seen> before;
  for (ArticlePane* pane : {&window->Pane1(), &window->Pane2()}) {
    QScrollBar* bar = pane->Edit()->verticalScrollBar();
    // The text must be long enough to scroll, or keeping the view would prove nothing.
    ASSERT_GT(bar->maximum(), 1000);
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
    const int top = TopPosition(*pane);
    pane->Select(top + 10, 0);
    // Placing the caret can scroll it into view, so the bar is set back to the middle.
    bar->setValue(bar->maximum() / 2);  // the caret in view, the view unchanged
    before.push_back({TopPosition(*pane), pane->SelStart()});
  }
  Click("btnCompareEx");
  QApplication::processEvents();
  ASSERT_TRUE(BoldAt(window->Pane1(), 0));  // the whole text is now highlighted and bold
  int i = 0;
  for (ArticlePane* pane : {&window->Pane1(), &window->Pane2()}) {
    const int top = TopPosition(*pane);
    // The same line of text stands at the top: its first position moved by less than a line.
    EXPECT_NEAR(top, before[i].top, 70) << i;
    // Above 1000 rules out a jump back to the start of the text.
    EXPECT_GT(top, 1000) << i;
    EXPECT_EQ(pane->SelStart(), before[i].caret) << i;
    ++i;
  }
}

}  // namespace
}  // namespace vellora::test
