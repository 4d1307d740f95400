// The window comparing words as a reader reads them: a Chinese pair written without spaces and a
// Russian passage copied in capitals are highlighted, listed and selected as one passage each,
// while the word counters keep counting the article's own words.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTableView>

#include "MatchChoice.h"
#include "NumericField.h"
#include "WindowFixture.h"

namespace vellora::test {
namespace {

class ReadingWordsWindow : public WindowTest {
 protected:
  QTableView* List() { return Control<QTableView>("lstPassages"); }
  // The highlighted runs of a pane: their text.
  std::vector<std::u16string> Highlighted(ArticlePane& pane) {
    std::vector<std::u16string> marked;
    for (const PaneRun& run : RunsOf(pane)) {
      if (run.background != NoHighlight) {
        EXPECT_TRUE(run.bold) << Printable(run.text);
        marked.push_back(run.text);
      }
    }
    return marked;
  }
  PaneRange In(ArticlePane& pane, const std::u16string& piece) {
    const std::size_t at = pane.Text().find(piece);
    EXPECT_NE(at, std::u16string::npos) << Printable(piece);
    return {static_cast<std::int32_t>(at), static_cast<std::int32_t>(piece.size())};
  }
  PaneRange Selection(ArticlePane& pane) { return {pane.SelStart(), pane.SelLength()}; }

  // Selecting the list's only row selects the passage in both panes.
  void ExpectOneListedPassage(const std::u16string& in1, const std::u16string& in2) {
    ASSERT_EQ(List()->model()->rowCount(), 1);
    List()->setCurrentIndex(List()->model()->index(0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(Selection(window->Pane1()), In(window->Pane1(), in1));
    EXPECT_EQ(Selection(window->Pane2()), In(window->Pane2(), in2));
  }
};

TEST_F(ReadingWordsWindow, AChinesePassageWithoutSpacesIsOneHighlightedBlock) {
  const std::u16string passage = u"我们今天去北京看看长城和故宫";
  const std::u16string a1 = u"第一篇文章。" + passage + u"。";
  const std::u16string a2 = u"昨天他告诉我：" + passage + u"，然后回家了。";
  Compare(QString::fromStdU16String(a1), QString::fromStdU16String(a2), 4, MatchMode::Anywhere);
  EXPECT_EQ(Highlighted(window->Pane1()), std::vector<std::u16string>{passage});
  EXPECT_EQ(Highlighted(window->Pane2()), std::vector<std::u16string>{passage});
  ExpectOneListedPassage(passage, passage);
  EXPECT_GT(Duplicate()->Value(), 30.0);
  // The counter counts the article's own words: the text has no ASCII separators but one.
  EXPECT_EQ(Control<NumericField>("edtWords1")->Value(), 1);
}

TEST_F(ReadingWordsWindow, ARussianPassageCopiedInCapitalsIsOneHighlightedBlock) {
  const std::u16string original = u"это работает на очень больших системах без ошибок";
  const std::u16string copy = u"ЭТО РАБОТАЕТ НА ОЧЕНЬ БОЛЬШИХ СИСТЕМАХ БЕЗ ОШИБОК";
  const std::u16string a1 = u"Говорят, что " + original + u". Конец.";
  const std::u16string a2 = u"Известно: «" + copy + u"!» И ещё слова.";
  // The copy stands in quotation marks: counted here, as quotations are when not left out.
  Control<QCheckBox>("chkExcludeQuotes")->setChecked(false);
  Compare(QString::fromStdU16String(a1), QString::fromStdU16String(a2), 4, MatchMode::Anywhere);
  EXPECT_EQ(Highlighted(window->Pane1()), std::vector<std::u16string>{original});
  EXPECT_EQ(Highlighted(window->Pane2()), std::vector<std::u16string>{copy});
  ExpectOneListedPassage(original, copy);
  // The counter counts the article's own words, the quotes among them; the share is of the
  // reading words: eight of twelve.
  EXPECT_EQ(Control<NumericField>("edtWords2")->Value(), 13);
  EXPECT_NEAR(Duplicate()->Value(), 800.0 / 12.0, 0.01);
}

TEST_F(ReadingWordsWindow, InOrderStillComparesTheArticlesOwnWords) {
  const std::u16string original = u"это работает на очень больших системах без ошибок";
  const std::u16string copy = u"ЭТО РАБОТАЕТ НА ОЧЕНЬ БОЛЬШИХ СИСТЕМАХ БЕЗ ОШИБОК";
  Compare(QString::fromStdU16String(original), QString::fromStdU16String(copy), 4,
          MatchMode::InOrder);
  EXPECT_TRUE(Highlighted(window->Pane2()).empty());
  EXPECT_EQ(Duplicate()->Value(), 0.0);
}

}  // namespace
}  // namespace vellora::test
