// What a comparison beyond In order leaves out: blocks inside quotations, references sections and
// template text are kept, marked with the reason, coloured apart and not counted in the shares;
// the rest of the comparison and In order stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Comparison.h"
#include "Exclusions.h"
#include "TestText.h"

namespace vellora {
namespace {

// At 14 words, this passage is above the default minimum of 8, so it forms a match block by
// itself.
const std::u16string kCopied =
    u"the river carried the old mill wheel far down past the bridge of stone";  // 14 words
const std::u16string kMore =
    u"and the miller never saw his wheel again after that long wet winter";  // 13 words

// Every exclusion is on by default here. Tests that turn one exclusion off start from this and
// copy it.
ComparisonSettings Anywhere(std::int32_t minimum = 8) {
  ComparisonSettings settings{MatchMode::Anywhere, minimum, Unit::Words, 0};
  settings.Exclude = DefaultExclusions();
  return settings;
}

std::int32_t CountColour(const TListWords& words, std::int32_t colour) {
  return static_cast<std::int32_t>(
      std::count_if(words.begin(), words.end(), [&](const TWord& w) { return w.Color == colour; }));
}

std::vector<std::int32_t> ColoursOf(const TListWords& words) {
  std::vector<std::int32_t> colours;
  for (const TWord& w : words) colours.push_back(w.Color);
  return colours;
}

// Lists each block's reason in block order, so a test checks both the number of blocks and their
// order.
std::vector<Exclusion> Reasons(const CompareOutcome& outcome) {
  std::vector<Exclusion> reasons;
  for (const MatchBlock& block : outcome.Blocks) reasons.push_back(block.Excluded);
  return reasons;
}

TEST(Exclusions, QuotedPassageIsKeptApartAndNotCounted) {
  Article article1 = MakeArticle(u"Some words first. " + kCopied + u". Nothing else here.");
  Article article2 = MakeArticle(u"As the tale says, “" + kCopied + u"”, and so it ended.");
  const ComparisonSettings settings = Anywhere();
  const CompareOutcome outcome = Compare(article1, article2, settings);
  ASSERT_TRUE(outcome.Compared);
  EXPECT_EQ(Reasons(outcome), std::vector<Exclusion>{Exclusion::Quotation});
  EXPECT_EQ(outcome.Blocks[0].Color, LeftOutColor);
  EXPECT_EQ(outcome.Blocks[0].Words2, 14);
  EXPECT_EQ(outcome.Share.Marked, 0);
  EXPECT_EQ(outcome.Share1.Marked, 0);
  EXPECT_EQ(outcome.LeftOut2.Quotation, 14);
  EXPECT_EQ(outcome.LeftOut2.Quoted, 14);
  EXPECT_EQ(outcome.LeftOut2.Shared, 14);
  EXPECT_EQ(outcome.LeftOut1.Quotation, 14);
  EXPECT_EQ(outcome.LeftOut1.Quoted, 0);
  EXPECT_EQ(CountColour(ComparedSpans(article2, settings).Words, LeftOutColor), 14);
  EXPECT_EQ(CountColour(ComparedSpans(article1, settings).Words, LeftOutColor), 14);

  // Turned off, the same passage is copied text.
  ComparisonSettings counted = settings;
  counted.Exclude.Quotations = false;
  const CompareOutcome plain = Compare(article1, article2, counted);
  EXPECT_EQ(Reasons(plain), std::vector<Exclusion>{Exclusion::None});
  EXPECT_EQ(plain.Share.Marked, 14);
  // With quotations off, nothing is left out: LeftOut2 equals a default-constructed value.
  EXPECT_EQ(plain.LeftOut2, LeftOutWords{});
  EXPECT_EQ(CountColour(ComparedSpans(article2, counted).Words, LeftOutColor), 0);
}

// The limit is inclusive: a 14-word quotation counts as a copy under limit 13 and is left out
// under limit 14.
TEST(Exclusions, QuotationLongerThanTheMaximumIsStillACopy) {
  Article article1 = MakeArticle(kCopied);
  Article article2 = MakeArticle(u"He wrote \"" + kCopied + u"\" in full.");
  ComparisonSettings settings = Anywhere();
  settings.Exclude.QuoteMaxWords = 13;
  const CompareOutcome outcome = Compare(article1, article2, settings);
  EXPECT_EQ(Reasons(outcome), std::vector<Exclusion>{Exclusion::None});
  EXPECT_EQ(outcome.Share.Marked, 14);
  settings.Exclude.QuoteMaxWords = 14;
  EXPECT_EQ(Reasons(Compare(article1, article2, settings)),
            std::vector<Exclusion>{Exclusion::Quotation});
}

// The 27-word copy splits at the closing mark into a counted 13-word block and a left-out 14-word
// block. The counted block is listed first, but in article 2 it starts at the word right after the
// quoted block's last word.
TEST(Exclusions, PassageHalfQuotedIsCutWhereTheQuotationEnds) {
  Article article1 = MakeArticle(kCopied + u" " + kMore);
  Article article2 = MakeArticle(u"Quoting: “" + kCopied + u"” " + kMore + u" says she.");
  const ComparisonSettings settings = Anywhere();
  const CompareOutcome outcome = Compare(article1, article2, settings);
  ASSERT_EQ(Reasons(outcome), (std::vector<Exclusion>{Exclusion::None, Exclusion::Quotation}));
  EXPECT_EQ(outcome.Blocks[0].Words2, 13);
  EXPECT_EQ(outcome.Blocks[1].Words2, 14);
  EXPECT_EQ(outcome.Blocks[0].First2, outcome.Blocks[1].Last2 + 1);
  EXPECT_EQ(outcome.Share.Marked, 13);
  EXPECT_EQ(outcome.Share1.Marked, 13);
  EXPECT_EQ(outcome.LeftOut2.Quotation, 14);
  // Navigation finds the counted block on its words and the left-out one on the quoted words.
  EXPECT_EQ(BlockAtWord(outcome.Blocks, 2, outcome.Blocks[0].First2), 0);
  EXPECT_EQ(BlockAtWord(outcome.Blocks, 2, outcome.Blocks[1].First2), 1);
}

// Only "mill" lies between marks, so one word is quoted. The 14-word block stays counted with no
// reason.
TEST(Exclusions, ScareQuotesInsideACopyLeaveItOneCountedBlock) {
  const std::u16string copy =
      u"the river carried the old \"mill\" wheel far down past the bridge of stone";
  Article article1 = MakeArticle(kCopied);
  Article article2 = MakeArticle(u"Own words. " + copy + u" and more own words.");
  const CompareOutcome outcome = Compare(article1, article2, Anywhere());
  EXPECT_EQ(Reasons(outcome), std::vector<Exclusion>{Exclusion::None});
  EXPECT_EQ(outcome.Share.Marked, 14);
  EXPECT_EQ(outcome.LeftOut2.Quoted, 1);
}

// The ">" line holds the whole passage, so its block is left out and nothing is counted.
TEST(Exclusions, BlockQuotationLinesAreQuoted) {
  Article article1 = MakeArticle(kCopied);
  Article article2 = MakeArticle(u"My essay starts.\n> " + kCopied + u"\nMy essay goes on.");
  const CompareOutcome outcome = Compare(article1, article2, Anywhere());
  EXPECT_EQ(Reasons(outcome), std::vector<Exclusion>{Exclusion::Quotation});
  EXPECT_EQ(outcome.Share.Marked, 0);
}

// Both articles share the body copy and the list. Only the list's block, more than 20 words, is
// left out, and LeftOut2.References equals that block's word count.
TEST(Exclusions, SharedReferenceListIsLeftOutButTheBodyCopyIsNot) {
  const std::u16string references =
      u"References\n"
      u"Miller, A. (2001). Water mills of the northern valleys and their wheels. Oxford.\n"
      u"Stone, B. (1999). Bridges of stone in the river country of old times. London.\n";
  Article article1 = MakeArticle(u"Essay one.\n\n" + kCopied + u".\n\n" + references);
  Article article2 = MakeArticle(u"Essay two.\n\n" + kCopied + u".\n\n" + references);
  const ComparisonSettings settings = Anywhere();
  const CompareOutcome outcome = Compare(article1, article2, settings);
  ASSERT_EQ(Reasons(outcome), (std::vector<Exclusion>{Exclusion::None, Exclusion::References}));
  EXPECT_EQ(outcome.Share.Marked, 14);
  EXPECT_GT(outcome.LeftOut2.References, 20);
  EXPECT_EQ(outcome.LeftOut2.References, outcome.Blocks[1].Words2);

  // A references heading in the middle: the section ends at the next heading.
  Article middle1 = MakeArticle(u"Essay one.\n\n" + references + u"\nAppendix\n" + kMore + u".");
  Article middle2 = MakeArticle(u"Essay two.\n\n" + references + u"\nAppendix\n" + kMore + u".");
  const CompareOutcome inMiddle = Compare(middle1, middle2, settings);
  ASSERT_EQ(Reasons(inMiddle), (std::vector<Exclusion>{Exclusion::None, Exclusion::References}));
  EXPECT_EQ(inMiddle.Share.Marked, 13 + 1);  // the appendix and its heading

  // With references counted, the same articles give a single block with no reason.
  ComparisonSettings counted = settings;
  counted.Exclude.References = false;
  EXPECT_EQ(Reasons(Compare(article1, article2, counted)), std::vector<Exclusion>{Exclusion::None});
}

// The assignment shares 17 words, so with no templates the two counted blocks add up to 17 + 14. A
// template leaves out the shared words even when it wraps the assignment in other text. The
// template sharing nothing changes nothing.
TEST(Exclusions, TemplateTextInBothArticlesIsNotCounted) {
  const std::u16string assignment =
      u"Describe in your own words how a water mill turns the force of a river into work";
  Article article1 = MakeArticle(assignment + u"\n\nA mill uses a wheel. " + kCopied + u".");
  Article article2 = MakeArticle(assignment + u"\n\nMy answer is short. " + kCopied + u".");
  ComparisonSettings settings = Anywhere();
  const CompareOutcome without = Compare(article1, article2, settings);
  ASSERT_EQ(Reasons(without), (std::vector<Exclusion>{Exclusion::None, Exclusion::None}));
  EXPECT_EQ(without.Share.Marked, 17 + 14);

  settings.Exclude.Templates = (std::vector<std::u16string>{
      u"Some other template that shares nothing at all here.", u"The assignment:\n" + assignment});
  const CompareOutcome outcome = Compare(article1, article2, settings);
  ASSERT_EQ(Reasons(outcome), (std::vector<Exclusion>{Exclusion::None, Exclusion::Template}));
  EXPECT_EQ(outcome.Share.Marked, 14);
  EXPECT_EQ(outcome.LeftOut2.Template, 17);
  EXPECT_EQ(outcome.LeftOut1.Template, 17);
}

// The result is article 2's word ranges, with both ends inclusive and in article order. That order
// holds even though kMore is the first template given. "one two three" fills words 0 to 2, so
// kCopied spans words 3 to 16 and kMore spans words 19 to 31. With a minimum of 15, neither 14 nor
// 13 words qualify.
TEST(Exclusions, TemplateWordRangesAreArticle2sWordsSharedWithATemplate) {
  const Article article2 = MakeArticle(u"one two three " + kCopied + u" four five " + kMore);
  std::vector<Article> templates = MakeTemplateArticles({kMore, u"nothing shared", kCopied});
  const ComparisonSettings settings = Anywhere();
  EXPECT_EQ(TemplateWordRanges(article2, templates, settings),
            (std::vector<WordRange>{{3, 16}, {19, 31}}));
  // Article 2's colours are untouched.
  EXPECT_EQ(CountColour(article2.Spans.Words, NoHighlight), article2.Spans.Words.Count());
  // Shorter than the minimum shares nothing; In order has no template text.
  EXPECT_TRUE(TemplateWordRanges(article2, templates, Anywhere(15)).empty());
  ComparisonSettings inOrder = settings;
  inOrder.Mode = MatchMode::InOrder;
  EXPECT_TRUE(TemplateWordRanges(article2, templates, inOrder).empty());
}

// Each comparison gets its own pair of articles, because the colours checked afterwards are read
// from the articles compared. In order must match the run without exclusions in marks, reasons and
// colours, and it leaves nothing out even with a template set.
TEST(Exclusions, InOrderStaysExactlyAsItIs) {
  const std::u16string text1 = u"A: “" + kCopied + u"”.\n\nReferences\n" + kMore;
  const std::u16string text2 = u"B: “" + kCopied + u"”.\n\nReferences\n" + kMore;
  ComparisonSettings on{MatchMode::InOrder, 3, Unit::Words, 0};
  on.Exclude = DefaultExclusions();
  on.Exclude.Templates = {kCopied};
  const ComparisonSettings off{MatchMode::InOrder, 3, Unit::Words, 0};
  Article a1 = MakeArticle(text1), a2 = MakeArticle(text2);
  Article b1 = MakeArticle(text1), b2 = MakeArticle(text2);
  const CompareOutcome withExclusions = Compare(a1, a2, on);
  const CompareOutcome without = Compare(b1, b2, off);
  EXPECT_EQ(withExclusions.Share.Marked, without.Share.Marked);
  EXPECT_GT(without.Share.Marked, 20);
  EXPECT_EQ(Reasons(withExclusions), Reasons(without));
  EXPECT_EQ(ColoursOf(a2.Spans.Words), ColoursOf(b2.Spans.Words));
  EXPECT_EQ(ColoursOf(a1.Spans.Words), ColoursOf(b1.Spans.Words));
  EXPECT_EQ(withExclusions.LeftOut2, LeftOutWords{});
}

// Both texts are read through successful reads. The sourced comparison must leave out the same
// blocks, and count the same words, as comparing the built articles directly.
TEST(Exclusions, SourcedComparisonLeavesOutTheSame) {
  const std::u16string text1 = kCopied + u" " + kMore;
  const std::u16string text2 = u"Quoting: “" + kCopied + u"” " + kMore + u" says she.";
  const SourcedComparison sourced =
      CompareSources([&] { return ReadOutcome<std::u16string>::Success(text1); },
                     [&] { return ReadOutcome<std::u16string>::Success(text2); }, Anywhere());
  ASSERT_EQ(sourced.Failed, 0);
  Article article1 = MakeArticle(text1);
  Article article2 = MakeArticle(text2);
  const CompareOutcome direct = Compare(article1, article2, Anywhere());
  EXPECT_EQ(Reasons(sourced.Outcome), Reasons(direct));
  EXPECT_EQ(sourced.Outcome.Share.Marked, 13);
  EXPECT_EQ(sourced.Outcome.LeftOut2, direct.LeftOut2);
}

// Sentence units cut nothing: a unit passage goes whole to the reason most of its words have.
TEST(Exclusions, SentencePassagesGoWholeToTheirReason) {
  // With sentence units and a minimum of 1, the quoted sentence, full stop included, goes whole to
  // Quotation, so nothing is counted.
  Article article1 = MakeArticle(u"First sentence here. " + kCopied + u". Last one.");
  Article article2 = MakeArticle(u"Other start. “" + kCopied + u".” Other end.");
  ComparisonSettings settings{MatchMode::Anywhere, 1, Unit::Sentences, 0};
  settings.Exclude = DefaultExclusions();
  const CompareOutcome outcome = Compare(article1, article2, settings);
  EXPECT_EQ(Reasons(outcome), std::vector<Exclusion>{Exclusion::Quotation});
  EXPECT_EQ(outcome.Share.Marked, 0);
}

// A document's own quotations and headings count as the text's would: the ranges follow the text
// through normalisation (a CR LF becomes one line break).
TEST(Exclusions, DocumentQuotationsAndHeadingsAreUsed) {
  // "Intro line\r\n" is 12 units, so in the raw text the quotation starts at 12. After CR LF
  // becomes one line break, it starts at 11 in the article, and the substring check confirms that
  // shift. Adding 2 to heading skips the "\r\n" after the quotation.
  const std::u16string before = u"Intro line\r\n";
  const std::u16string quoted = kCopied;
  SourceText source{before + quoted + u"\r\nWorks\r\nSmith, A. " + kMore, {}, {}};
  const auto start = static_cast<std::int32_t>(before.size());
  const auto end = start + static_cast<std::int32_t>(quoted.size());
  const auto heading = end + 2;
  // The range {-3,2} starts before the text and {5,1000000} runs past it, so only the first range
  // survives.
  source.Quotations = {{start, end}, {-3, 2}, {5, 1000000}};
  source.Headings = {{heading, heading + 5}};
  Article article2 = MakeArticle(source);
  ASSERT_EQ(article2.QuotedRanges.size(), 1u);
  EXPECT_EQ(ToUtf8(article2.Text.substr(static_cast<std::size_t>(article2.QuotedRanges[0].Start),
                                        quoted.size())),
            ToUtf8(quoted));
  ASSERT_EQ(article2.Headings.size(), 1u);
  EXPECT_EQ(ToUtf8(article2.Text.substr(static_cast<std::size_t>(article2.Headings[0].Start), 5)),
            "Works");

  // "Works" names no references section: only the quotation is left out.
  Article article1 = MakeArticle(kCopied + u" and then " + kMore);
  // The kMore words after the "Works" heading are counted, and the quoted words are left out.
  const CompareOutcome outcome = Compare(article1, article2, Anywhere());
  EXPECT_EQ(Reasons(outcome), (std::vector<Exclusion>{Exclusion::None, Exclusion::Quotation}));

  // A document heading that names references leaves its section out.
  SourceText cited = source;
  cited.Text = before + quoted + u"\r\nSources\r\nSmith, A. " + kMore;
  // "Sources" is 7 units, and as a references heading it leaves out everything from there to the
  // end. The quotation and the section both go, so nothing is counted.
  cited.Headings = {{heading, heading + 7}};
  Article article2b = MakeArticle(cited);
  const CompareOutcome withSources = Compare(article1, article2b, Anywhere());
  EXPECT_EQ(Reasons(withSources),
            (std::vector<Exclusion>{Exclusion::Quotation, Exclusion::References}));
  EXPECT_EQ(withSources.Share.Marked, 0);
}

}  // namespace
}  // namespace vellora
