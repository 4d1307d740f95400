// Finding what a comparison can leave out, as tables: quotations between marks (nested, with
// apostrophes inside words, unclosed marks), block quotations of plain text, headings of plain
// text and the references sections under them; malformed, binary and huge texts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Article.h"
#include "Quotations.h"
#include "ReferenceSections.h"
#include "TestText.h"

namespace vellora {
namespace {

// Turns each range into the UTF-8 text it covers, with Start inclusive and End exclusive, and
// keeps the ranges' order. The tests can then compare ordered lists of strings, so a missing,
// extra or reordered range fails them.
std::vector<std::string> Pieces(const std::u16string& text, const std::vector<TextRange>& ranges) {
  std::vector<std::string> pieces;
  for (const TextRange& r : ranges) {
    pieces.push_back(ToUtf8(
        text.substr(static_cast<std::size_t>(r.Start), static_cast<std::size_t>(r.End - r.Start))));
  }
  return pieces;
}

// Reads the ranges from the article's own text rather than from the input, because building the
// article can change characters: the right single quote, for example, comes out as the ASCII
// apostrophe. The word spans come from the same article, so word counts line up with the text
// searched. maxWords is passed through unchanged.
std::vector<std::string> QuotedIn(const std::string& utf8, int maxWords = 100) {
  Article article = MakeArticle(U(utf8));
  const TListWords& words = ReadingWordsOf(article).Spans.Words;
  return Pieces(article.Text, FindQuotations(article.Text, words, maxWords));
}

// Holds one quotation case: name becomes the test's suffix, text is the input, and quoted lists
// the expected quotations in text order, marks included. maxWords defaults to 100 unless a case
// gives a limit.
struct QuoteCase {
  const char* name;
  std::string text;
  std::vector<std::string> quoted;
  int maxWords = 100;
};

class Quotation : public testing::TestWithParam<QuoteCase> {};

// Compares the whole list, not just membership. On failure the input text is printed, so the
// failing case shows its characters.
TEST_P(Quotation, IsFoundExactly) {
  const QuoteCase& c = GetParam();
  EXPECT_EQ(QuotedIn(c.text, c.maxWords), c.quoted) << c.text;
}

// Each name must be a valid, unique identifier, because the generator at the end turns it into the
// test name. In the limit cases, "one two three" has exactly 3 words and stays under maxWords 3,
// while the 4-word quotation is dropped. The 11-letter quotation is dropped at 10, so a quotation
// over the limit is not reported at all.
INSTANTIATE_TEST_SUITE_P(
    Marks, Quotation,
    testing::Values(
        QuoteCase{"Straight", "He said \"copy this line\" today.", {"\"copy this line\""}},
        QuoteCase{"Curly", "He said “copy this line” today.", {"“copy this line”"}},
        // An article's text holds the right single quote as the ASCII apostrophe.
        QuoteCase{"CurlySingle", "She wrote ‘a short note’ then.", {"‘a short note'"}},
        QuoteCase{"StraightSingle", "She wrote 'a short note' then.", {"'a short note'"}},
        QuoteCase{"Guillemets", "Il a dit « bonjour à tous » hier.", {"« bonjour à tous »"}},
        QuoteCase{"GermanLow", "Er sagte „guten Morgen“ laut.", {"„guten Morgen“"}},
        QuoteCase{"GermanLowRightClose", "Er sagte „guten Morgen” laut.", {"„guten Morgen”"}},
        QuoteCase{"CornerBrackets", "彼は「今日は晴れです」と言った。", {"「今日は晴れです」"}},
        QuoteCase{"WhiteCornerBrackets", "『本の題名』を読んだ。", {"『本の題名』"}},
        QuoteCase{"NestedIsInsideTheOuter",
                  "“He said ‘stop here’ and left” she wrote.",
                  {"“He said ‘stop here' and left”"}},
        QuoteCase{"NestedStraightInCurly",
                  "“The sign read \"closed\" all day” was all.",
                  {"“The sign read \"closed\" all day”"}},
        QuoteCase{"TwoQuotations", "\"one\" and then \"two\" here", {"\"one\"", "\"two\""}},
        QuoteCase{"ApostrophesAreNoQuotes", "don't, it's l'homme and rock'n'roll", {}},
        QuoteCase{"PossessiveOpensNothing", "the students' essays and the teachers' notes", {}},
        QuoteCase{"UnclosedQuotesNothing",
                  "An “unclosed mark does not swallow the text that follows it at all.",
                  {}},
        QuoteCase{"UnclosedOuterLeavesInner",
                  "An “unclosed outer mark with an “inner one” inside it.",
                  {"“inner one”"}},
        QuoteCase{"UnclosedInnerEndsWithOuter",
                  "“outer with ‘an unclosed inner” after",
                  {"“outer with ‘an unclosed inner”"}},
        QuoteCase{
            "InchMarkOpensNothing", "a 5\" screen and a \"real quote\" here", {"\"real quote\""}},
        QuoteCase{"MarkBeforeSpaceOpensNothing", "x \" y \"z\"", {"\"z\""}},
        QuoteCase{"AtMostMaxWords",
                  "\"one two three\" and \"one two three four\"",
                  {"\"one two three\""},
                  3},
        QuoteCase{"LongQuotationIsStillACopy", "“a b c d e f g h i j k”", {}, 10},
        QuoteCase{"MaxZeroQuotesOnlyEmpty", "\"a\" and \"\"", {}, 0},
        QuoteCase{"LoneMarks", "\" “ ” ‘ ' « » „ 「 」", {}}, QuoteCase{"EmptyText", "", {}}),
    [](const testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

// Runs of lines that start with ">" merge into one range, and that range includes each line's line
// break. The shown cases accept up to three leading spaces, as in "   >". A line indented by four
// spaces does not start a quotation, and a line without ">" ("after") ends the run.
TEST(BlockQuotation, LinesStartingWithGreaterThanAreOneRange) {
  const std::u16string text = u"Intro line\n> first quoted\n   > second quoted\nafter\n    > code";
  EXPECT_EQ(Pieces(text, FindBlockQuoteLines(text)),
            (std::vector<std::string>{"> first quoted\n   > second quoted\n"}));
  // A ">" in the middle of a line does not count.
  EXPECT_TRUE(FindBlockQuoteLines(u"a > b\nno quote here").empty());
  // A lone ">" with no line break still gives a one-character range running to the end of the
  // text.
  EXPECT_EQ(Pieces(u">", FindBlockQuoteLines(u">")), (std::vector<std::string>{">"}));
}

// Pairs a heading line with whether it should count as a references heading.
struct HeadingCase {
  const char* heading;
  bool references;
};

class ReferencesHeading : public testing::TestWithParam<HeadingCase> {};

TEST_P(ReferencesHeading, IsKnownByItsName) {
  EXPECT_EQ(IsReferencesHeading(U(GetParam().heading)), GetParam().references)
      << GetParam().heading;
}

// The accepted names ignore case and accents in capitals. They may also carry a trailing colon, a
// leading number like "7.", Markdown hashes or surrounding spaces. Cases in several languages
// pass. A leading article ("The references") or a sentence rejects a name, and so do an empty line
// and bare numbering.
INSTANTIATE_TEST_SUITE_P(
    Names, ReferencesHeading,
    testing::Values(HeadingCase{"References", true}, HeadingCase{"REFERENCES", true},
                    HeadingCase{"Bibliography:", true}, HeadingCase{"7. Works Cited", true},
                    HeadingCase{"## Literaturverzeichnis", true}, HeadingCase{"RÉFÉRENCES", true},
                    HeadingCase{"Referencias", true}, HeadingCase{"  Sources  ", true},
                    HeadingCase{"Literatur", true}, HeadingCase{"Bibliographie", true},
                    HeadingCase{"Список литературы", true}, HeadingCase{"The references", false},
                    HeadingCase{"References are given below", false},
                    HeadingCase{"Introduction", false}, HeadingCase{"", false},
                    HeadingCase{"12.", false}));

// sections lists the expected section texts in order, each running from its heading up to the next
// heading or the end.
struct SectionCase {
  const char* name;
  std::string text;
  std::vector<std::string> sections;
};

class ReferenceSection : public testing::TestWithParam<SectionCase> {};

// Runs the plain-heading finder and the section finder together, so each case checks both.
TEST_P(ReferenceSection, RunsFromItsHeadingToTheNextOrTheEnd) {
  const std::u16string text = U(GetParam().text);
  EXPECT_EQ(Pieces(text, FindReferenceSections(text, FindPlainHeadings(text))),
            GetParam().sections);
}

// A section ends just before the next heading, keeping the blank lines before it, as
// "References\nSmith, J. A book.\n\n" shows. A heading must follow a blank line or open the text.
// A trailing full stop or too many words rule a line out. In TwoSections, "Notes" is a heading
// that ends the Sources section without starting one of its own.
INSTANTIATE_TEST_SUITE_P(
    PlainText, ReferenceSection,
    testing::Values(
        SectionCase{"AtTheEnd",
                    "Body text of the essay.\n\nReferences\nSmith, J. (2001). A book.\nJones.",
                    {"References\nSmith, J. (2001). A book.\nJones."}},
        SectionCase{"InTheMiddle",
                    "Body.\n\nReferences\nSmith, J. A book.\n\nAppendix A\nMore text here.",
                    {"References\nSmith, J. A book.\n\n"}},
        SectionCase{"AtTheStart",
                    "Bibliography\nA. Author. Title.\n",
                    {"Bibliography\nA. Author. Title.\n"}},
        SectionCase{"NotAfterABlankLine", "Body text\nReferences\nSmith, J. A book.", {}},
        SectionCase{"SentenceIsNoHeading", "Body.\n\nReferences.\nSmith, J. A book.", {}},
        SectionCase{"TooManyWords",
                    "Body.\n\nReferences of this long essay are listed here below in full\nSmith.",
                    {}},
        SectionCase{"OtherHeadingsOnly", "Intro\nText.\n\nMethods\nText.", {}},
        SectionCase{"TwoSections",
                    "Text.\n\nSources\nA.\n\nNotes\nB.\n\nLiteratur\nC.",
                    {"Sources\nA.\n\n", "Literatur\nC."}}),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// "Title of it" qualifies because it opens the text. "A sentence." fails because of its full stop,
// and the trailing blank lines add nothing. Each heading range stops before its line break.
TEST(PlainHeadings, AreShortLinesAfterABlankLine) {
  const std::u16string text =
      u"Title of it\nfirst line.\n\nSecond part\nbody, more.\n\nA sentence.\n\n\n";
  EXPECT_EQ(Pieces(text, FindPlainHeadings(text)),
            (std::vector<std::string>{"Title of it", "Second part"}));
}

// With a 13-unit text, three headings are dropped: {-5,3} starts before the text, {4,100} ends
// past it, and {7,2} ends before it starts. The valid {0,10} covers "References", and its section
// runs to the end.
TEST(ReferenceSections, IgnoreHeadingsOutsideTheText) {
  const std::u16string text = u"References\nA.";
  EXPECT_TRUE(FindReferenceSections(text, {{-5, 3}, {4, 100}, {7, 2}}).empty());
  EXPECT_EQ(Pieces(text, FindReferenceSections(text, {{0, 10}})),
            (std::vector<std::string>{"References\nA."}));
}

// Binary, truncated and malformed texts: every range lies inside the text, in order.
TEST(ExclusionDetection, RandomAndBinaryTextsGiveRangesInsideTheText) {
  // The fixed seed makes every round repeat exactly, so a failure can be reproduced.
  std::mt19937 rng(22);
  // The alphabet holds every mark and line start the detectors react to, plus NUL and U+FFFF. The
  // doubled line break makes blank lines more likely.
  const std::u16string alphabet = u"\"“”‘’'«»„「」『』> \n\nab.,:#\u0000\uFFFF";
  // Lone surrogates come from the random units below.
  for (int round = 0; round < 400; ++round) {
    std::u16string text;
    // Lengths run from 0 to 199, so empty texts are tested too.
    const int length = static_cast<int>(rng() % 200);
    for (int i = 0; i < length; ++i) {
      // One unit in four is any 16-bit value. Such a unit can be a lone surrogate or another
      // character outside the alphabet.
      text += rng() % 4 == 0 ? static_cast<char16_t>(rng() % 0x10000)
                             : alphabet[rng() % alphabet.size()];
    }
    Article article = MakeArticle(text);
    const TListWords& words = ReadingWordsOf(article).Spans.Words;
    // Word limits from 0 to 4 exercise the small-limit paths, including zero.
    for (const auto& ranges :
         {FindQuotations(article.Text, words, static_cast<int>(rng() % 5)),
          FindBlockQuoteLines(article.Text), FindPlainHeadings(article.Text),
          FindReferenceSections(article.Text, FindPlainHeadings(article.Text))}) {
      // Starting at 0 makes every range non-negative. The checks below then require ranges that
      // are non-empty, inside the text and in order, where touching counts as in order but
      // overlapping does not.
      std::int32_t previousEnd = 0;
      for (const TextRange& r : ranges) {
        ASSERT_GE(r.Start, previousEnd);
        ASSERT_LT(r.Start, r.End);
        ASSERT_LE(r.End, static_cast<std::int32_t>(article.Text.size()));
        previousEnd = r.End;
      }
    }
  }
}

// A huge text of unclosed and stray marks ends with what it holds: the one closed pair.
TEST(ExclusionDetection, HugeTextOfMarksKeepsOnlyTheClosedPair) {
  // Builds 200000 unclosed curly opens and 200000 guillemet opens, then 200000 guillemet closes,
  // about 1.8 million units in all. Only the final straight pair is expected as a quotation.
  std::u16string text;
  for (int i = 0; i < 200000; ++i) text += u"“a «b ";
  for (int i = 0; i < 200000; ++i) text += u"c» ";
  text += u"\"end\"";
  Article article = MakeArticle(text);
  const TListWords& words = ReadingWordsOf(article).Spans.Words;
  const std::vector<TextRange> quoted = FindQuotations(article.Text, words, 100);
  EXPECT_EQ(Pieces(article.Text, quoted), (std::vector<std::string>{"\"end\""}));
  // The text has no line breaks, so it can hold no blank line and no heading.
  const std::vector<TextRange> headings = FindPlainHeadings(article.Text);
  EXPECT_TRUE(headings.empty());
}

}  // namespace
}  // namespace vellora
