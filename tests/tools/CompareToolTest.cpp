/*
 * Drives vellora::RunCompareTool in-process with argument lists and captured output and error
 * streams. It checks the text and JSON reports and the exit codes: 0 for a result or help, 1 for a
 * file it cannot read or refuses, and 2 for a bad command line. It also checks how bytes on disk
 * are read into words and character positions. The fixture gives each test a fresh temporary
 * folder, Write puts article files into it, and Run empties both streams before each call, so an
 * assertion made after a Run sees only that run. A parameterised suite reuses the fixture to feed
 * it one malformed command line per case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "CompareTool.h"
#include "PlainImport.h"

namespace {

namespace fs = std::filesystem;

class CompareTool : public testing::Test {
 protected:
  void SetUp() override {
    // The random seed and the test's name keep the folders of different tests apart.
    dir_ = fs::temp_directory_path() /
           ("vellora-compare-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left over from an interrupted run is removed before it is made again, so no stale
    // file can be read.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    // Binary mode writes the bytes exactly as given, so the CR, LF and non-ASCII bytes the reading
    // tests depend on reach the file unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  int Run(std::vector<std::string> args) {
    // Tests call Run more than once and search the output with find, which without this would also
    // match text from an earlier run.
    out_.str("");
    err_.str("");
    return vellora::RunCompareTool(args, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CompareTool, TextReportShowsCountsShareAndKeyword) {
  const auto a = Write("a.txt", "The quick brown fox jumps over the lazy dog.");
  const auto b = Write("b.txt", "A quick brown fox jumps over a lazy dog.");
  // The keyword is given with spaces around it; the report shows it trimmed as "lazy", and 1
  // occurrence among 9 words gives a density of 1/9 = 11.11 %.
  ASSERT_EQ(Run({"--min", "3", "--keyword", " lazy ", a, b}), 0) << err_.str();
  // 78 % is 7 of the 9 words ("quick brown fox jumps over" and "lazy dog") rounded; both articles
  // have 9 words, so the share of Article 1 is the same.
  EXPECT_EQ(out_.str(),
            "Article 1: 9 words, 1 sentences, 1 paragraphs\n"
            "Article 2: 9 words, 1 sentences, 1 paragraphs\n"
            "Duplicate Content: 78 %\n"
            "Duplicate Content of Article 1: 78 %\n"
            "Shared blocks: 2\n"
            "Keyword phrase: lazy\n"
            "  Article 1: 1 occurrences, density 11.11 %\n"
            "  Article 2: 1 occurrences, density 11.11 %\n");
  EXPECT_EQ(err_.str(), "");
}

TEST_F(CompareTool, JsonListsEveryWordWithItsColour) {
  const auto a = Write("a.txt", "b a");
  const auto b = Write("b.txt", "a b");
  ASSERT_EQ(Run({"--json", "--keyword", "A", a, b}), 0) << err_.str();
  // Spans give each word's first character counted from 1 and the position just past its last, so
  // "b" in "b a" is [1, 2]. Blocks give word indices counted from 0 with both ends included. The
  // swapped order yields two one-word blocks with different colours, and "A" matches "a"
  // regardless of case, 1 of 2 words = 50.00 %.
  EXPECT_EQ(out_.str(),
            "{\"article1\": {\"words\": 2, \"sentences\": 1, \"paragraphs\": 1, \"spans\": "
            "[[1, 2, 16776960], [3, 4, 12639424]]}, "
            "\"article2\": {\"words\": 2, \"sentences\": 1, \"paragraphs\": 1, \"spans\": "
            "[[1, 2, 12639424], [3, 4, 16776960]]}, "
            "\"duplicate_percent\": 100, \"duplicate_shown\": 100, "
            "\"duplicate_percent_article1\": 100, \"duplicate_shown_article1\": 100, "
            "\"keyword\": {\"text\": \"A\", \"article1\": {\"count\": 1, \"density\": 50.00}, "
            "\"article2\": {\"count\": 1, \"density\": 50.00}}, \"match\": \"in-order\", "
            "\"blocks\": [{\"color\": 16776960, \"article1\": [0, 0], \"article2\": [1, 1]}, "
            "{\"color\": 12639424, \"article1\": [1, 1], \"article2\": [0, 0]}]}\n");
}

TEST_F(CompareTool, JsonGivesTheExactShare) {
  const auto a = Write("a.txt", "x a b");
  const auto b = Write("b.txt", "a b c");
  ASSERT_EQ(Run({"--json", a, b}), 0);
  // Two of the three words of Article 2 ("a b") are shared: the JSON gives 2/3 at full double
  // precision with the rounded 67 beside it.
  EXPECT_NE(out_.str().find("\"duplicate_percent\": 66.66666666666667, \"duplicate_shown\": 67"),
            std::string::npos)
      << out_.str();
}

TEST_F(CompareTool, BlankArticleIsNotCompared) {
  const auto a = Write("a.txt", " \r\n\t ");
  const auto b = Write("b.txt", "some words");
  ASSERT_EQ(Run({"--json", a, b}), 0);
  // A text of only spaces, a tab and a line break has no words, so both shares are null rather
  // than 0.
  EXPECT_NE(out_.str().find("\"duplicate_percent\": null, \"duplicate_shown\": null"),
            std::string::npos);
  // "some" fills characters 1–4 and "words" 6–10; both carry the value that the unmatched word
  // "Five" also gets in a later test, because nothing was compared.
  EXPECT_NE(out_.str().find("[1, 5, 16777215], [6, 11, 16777215]"), std::string::npos)
      << out_.str();
  ASSERT_EQ(Run({a, b}), 0);
  EXPECT_NE(out_.str().find("Duplicate Content: not compared"), std::string::npos);
}

TEST_F(CompareTool, FilesAreReadAsAPaneHoldsThem) {
  // CR LF and a lone CR count one unit each; Windows-1252 bytes and a BOM are understood, and
  // the three normalised characters become their ASCII twins.
  const auto crlf = Write("crlf.txt", "it\x92s one\r\ntwo\rthree");
  const auto utf8 = Write("utf8.txt", "\xEF\xBB\xBFit\xE2\x80\x99s one\ntwo\nthree");
  ASSERT_EQ(Run({"--json", crlf, utf8}), 0);
  // In both files "it's" fills characters 1–4 and "one" 6–8. The line break is character 9 whether
  // it is CR LF or LF, so "two" starts at 10, and after the lone CR or LF at 13, "three" starts at
  // 14.
  const std::string spans =
      "[[1, 5, 16776960], [6, 9, 16776960], [10, 13, 16776960], [14, 19, 16776960]]";
  const std::string json = out_.str();
  const auto first = json.find(spans);
  ASSERT_NE(first, std::string::npos) << json;
  // Searching again past the first hit shows that the second article has the same spans.
  EXPECT_NE(json.find(spans, first + 1), std::string::npos) << "both articles hold the same words\n"
                                                            << json;
  EXPECT_NE(out_.str().find("\"duplicate_shown\": 100"), std::string::npos);
}

TEST_F(CompareTool, UnitsAndMinimumAreHonoured) {
  const auto a = Write("a.txt", "Hello world. Second sentence here. Third one.");
  const auto b = Write("b.txt", "Third one. Hello world. Something else.");
  // Counted in sentences, the result is 1 of Article 2's three sentences, 33 %.
  ASSERT_EQ(Run({"--unit", "sentences", "--min=1", a, b}), 0);
  EXPECT_NE(out_.str().find("Duplicate Content: 33 %"), std::string::npos) << out_.str();
  // Each article is one paragraph and the two differ, so with the minimum of -2 taken as 1 nothing
  // is shared.
  ASSERT_EQ(Run({"--unit=paragraphs", "--min", "-2", a, b}), 0) << "negative minimum acts as 1";
  EXPECT_NE(out_.str().find("Duplicate Content: 0 %"), std::string::npos) << out_.str();
  ASSERT_EQ(Run({"--min", "0", a, a}), 0);
  EXPECT_NE(out_.str().find("Duplicate Content: 0 %"), std::string::npos);
}

// One malformed command line; each "FILE" in args is replaced by a readable file before the run.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
};
// Lets googletest print a case by its name in failure messages.
void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << c.name;
}

class CompareToolUsage : public CompareTool, public testing::WithParamInterface<UsageCase> {};

TEST_P(CompareToolUsage, BadCommandLineGivesUsageAndExitTwo) {
  const auto a = Write("a.txt", "x");
  std::vector<std::string> args = GetParam().args;
  // With real files in place, exit 2 can only come from the arguments, not from an unreadable
  // path.
  for (std::string& arg : args) {
    if (arg == "FILE") arg = a;
  }
  EXPECT_EQ(Run(args), 2);
  EXPECT_NE(err_.str().find("usage: vellora-compare"), std::string::npos) << err_.str();
  EXPECT_EQ(out_.str(), "");
}

// The lambda names each instance after its case, so the names must stay unique and made of letters
// and digits, as googletest requires. The cases set out the parser's rules. --min takes a whole
// number that fits, so a fraction, an empty value and 99999999999 are refused. --gap and --words
// need --match anywhere, --gap must not be negative, --language needs --match edited, --json takes
// no value, and exactly two files are given.
INSTANTIATE_TEST_SUITE_P(
    CompareTool, CompareToolUsage,
    testing::Values(
        UsageCase{"UnknownOption", {"--fast", "FILE", "FILE"}},
        UsageCase{"MinimumNotANumber", {"--min", "three", "FILE", "FILE"}},
        UsageCase{"MinimumWithFraction", {"--min", "1.5", "FILE", "FILE"}},
        UsageCase{"MinimumEmpty", {"--min=", "FILE", "FILE"}},
        UsageCase{"MinimumTooLarge", {"--min", "99999999999", "FILE", "FILE"}},
        UsageCase{"MinimumMissing", {"FILE", "FILE", "--min"}},
        UsageCase{"BadUnit", {"--unit", "letters", "FILE", "FILE"}}, UsageCase{"OneFile", {"FILE"}},
        UsageCase{"ThreeFiles", {"FILE", "FILE", "FILE"}},
        UsageCase{"JsonTakesNoValue", {"--json=yes", "FILE", "FILE"}},
        UsageCase{"BadMatch", {"--match", "fuzzy", "FILE", "FILE"}},
        UsageCase{"GapWithoutAnywhere", {"--gap", "1", "FILE", "FILE"}},
        UsageCase{"GapInOrder", {"--match=in-order", "--gap=0", "FILE", "FILE"}},
        UsageCase{"NegativeGap", {"--match", "anywhere", "--gap", "-1", "FILE", "FILE"}},
        UsageCase{"GapNotANumber", {"--match", "anywhere", "--gap", "x", "FILE", "FILE"}},
        UsageCase{"WordsWithoutAnywhere", {"--words", "exact", "FILE", "FILE"}},
        UsageCase{"GapWithEdited", {"--match", "edited", "--gap", "2", "FILE", "FILE"}},
        UsageCase{"LanguageWithoutEdited", {"--language", "english", "FILE", "FILE"}},
        UsageCase{"UnknownLanguage", {"--match=edited", "--language=klingon", "FILE", "FILE"}},
        UsageCase{"UnknownWords", {"--match", "anywhere", "--words", "literal", "FILE", "FILE"}}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

TEST_F(CompareTool, AnywhereFindsMovedPassagesWithBlocksAndBothShares) {
  const auto a = Write("a.txt", "one two three four. five six seven eight.");
  // Article 2 holds Article 1's two sentences in swapped order plus three other words: 8 of its 11
  // words are shared, 72.73 % shown as 73, and all 8 of Article 1's words, 100 %.
  const auto b = Write("b.txt", "five six seven eight, and then one two three four. extra");
  ASSERT_EQ(Run({"--match", "anywhere", "--words", "exact", "--min", "3", "--json", a, b}), 0)
      << err_.str();
  const std::string json = out_.str();
  // With --words exact the report carries neither words_compared nor character ranges, unlike the
  // reading-word and edited runs below.
  EXPECT_EQ(json.find("words_compared"), std::string::npos) << json;
  EXPECT_EQ(json.find("chars1"), std::string::npos) << json;
  EXPECT_NE(json.find("\"duplicate_percent\": 72.72727272727273, \"duplicate_shown\": 73, "
                      "\"duplicate_percent_article1\": 100, \"duplicate_shown_article1\": 100"),
            std::string::npos)
      << json;
  // Article 1's second sentence (words 4–7) opens Article 2, and its first sentence (0–3) sits at
  // 6–9, after "and then".
  EXPECT_NE(json.find("\"match\": \"anywhere\", \"blocks\": ["
                      "{\"color\": 16776960, \"article1\": [4, 7], \"article2\": [0, 3]}, "
                      "{\"color\": 12639424, \"article1\": [0, 3], \"article2\": [6, 9]}]}"),
            std::string::npos)
      << json;

  // In order, the walk wraps round to the start of Article 2 and continues its one block there.
  ASSERT_EQ(Run({"--min", "3", a, b}), 0);
  EXPECT_NE(out_.str().find("Duplicate Content: 73 %\nDuplicate Content of Article 1: 100 %\n"
                            "Shared blocks: 1\n"),
            std::string::npos)
      << out_.str();

  // Text output of the anywhere match counts both blocks, where the in-order run above counts one.
  ASSERT_EQ(Run({"--match", "anywhere", "--words", "exact", "--min", "3", a, b}), 0);
  EXPECT_NE(out_.str().find("Duplicate Content: 73 %\nDuplicate Content of Article 1: 100 %\n"
                            "Shared blocks: 2\n"),
            std::string::npos)
      << out_.str();
}

TEST_F(CompareTool, EditedGivesEachPassageItsSimilarityCharactersAndPairs) {
  const auto a = Write("a.txt",
                       "Intro words here. The keeper climbed the narrow stairs every evening "
                       "before sunset with a lamp.");
  const auto b = Write("b.txt",
                       "Other text. The keeper climbs the narrow stairs each evening before "
                       "sunset with a lamp. End");
  ASSERT_EQ(Run({"--match", "edited", "--json", a, b}), 0) << err_.str();
  // Article 1's words 3–15 ("The" to "lamp") pair with Article 2's words 2–14. Word 9 "every" and
  // word 8 "each" stay unpaired, so 12 of 13 gives 92.31. chars1 starts at 19, after the 18
  // characters of "Intro words here. ", and ends at 95, just past "lamp" and before the full stop.
  const std::string json = out_.str();
  // "each" replaced "every": 12 of the 13 words paired, "climbs" with "climbed" by its stem.
  EXPECT_NE(json.find("\"match\": \"edited\", \"blocks\": [{\"color\": 16776960, "
                      "\"article1\": [3, 15], \"article2\": [2, 14], \"chars1\": [19, 95], "
                      "\"chars2\": [13, 87], \"similarity\": 92.31, \"pairs\": [[3, 2], [4, 3], "
                      "[5, 4], [6, 5], [7, 6], [8, 7], [10, 9], [11, 10], [12, 11], [13, 12], "
                      "[14, 13], [15, 14]]}]}"),
            std::string::npos)
      << json;
  // 16 is every word of Article 1, indices 0 to 15.
  EXPECT_NE(json.find("\"words_compared\": 16"), std::string::npos) << json;

  // Without the minimum, the passage must be at least 8 words; 14 is too many.
  ASSERT_EQ(Run({"--match", "edited", "--min", "14", "--json", a, b}), 0);
  // The passage has 13 words, below the minimum of 14, so no block remains.
  EXPECT_NE(out_.str().find("\"blocks\": []"), std::string::npos) << out_.str();
  // Naming the language explicitly still finds the one block.
  ASSERT_EQ(Run({"--match", "edited", "--language", "english", a, b}), 0);
  EXPECT_NE(out_.str().find("Shared blocks: 1\n"), std::string::npos) << out_.str();
}

TEST_F(CompareTool, GapJoinsPassagesIntoOneBlock) {
  // The texts differ only in word 4 (x against y), which leaves two runs of four equal words.
  const auto a = Write("a.txt", "a b c d x e f g h");
  const auto b = Write("b.txt", "a b c d y e f g h");
  ASSERT_EQ(Run({"--match=anywhere", "--words=exact", "--min", "4", "--json", a, b}), 0);
  EXPECT_NE(out_.str().find("\"blocks\": [{\"color\": 16776960, \"article1\": [0, 3], "
                            "\"article2\": [0, 3]}, {\"color\": 12639424, \"article1\": [5, 8], "
                            "\"article2\": [5, 8]}]"),
            std::string::npos)
      << out_.str();
  ASSERT_EQ(Run({"--match=anywhere", "--words=exact", "--gap", "1", "--min", "4", "--json", a, b}),
            0);
  // With --gap 1 the one differing word may lie between the runs, so they join into a single block
  // over words 0–8, the differing word included.
  EXPECT_NE(out_.str().find("\"blocks\": [{\"color\": 16776960, \"article1\": [0, 8], "
                            "\"article2\": [0, 8]}]"),
            std::string::npos)
      << out_.str();
}

TEST_F(CompareTool, AnywhereComparesReadingWordsAndGivesEachBlockItsCharacters) {
  const auto a = Write("a.txt",
                       "\xE2\x80\x9COne two\xE2\x80\x9D three\xE2\x80\x94"
                       "four. Five!");
  const auto b = Write("b.txt", "ONE TWO THREE FOUR and more");
  // With no --words given, the anywhere match compares reading words: quotes, the dash and
  // punctuation drop out and case does not matter, so "One two three four" meets "ONE TWO THREE
  // FOUR".
  ASSERT_EQ(Run({"--match", "anywhere", "--min", "4", "--json", a, b}), 0) << err_.str();
  // The opening quote is character 1, so "One" fills 2–4, giving [2, 5]. The dash at 16 splits
  // "three" (11–15) from "four" (17–20), and "Five" stays outside the block.
  const std::string json = out_.str();
  // The counts stay the article's own; the spans are the reading words, quotes and dash left out.
  EXPECT_NE(json.find("{\"words\": 4, \"sentences\": 2, \"paragraphs\": 1, \"words_compared\": 5, "
                      "\"spans\": [[2, 5, 16776960], [6, 9, 16776960], [11, 16, 16776960], "
                      "[17, 21, 16776960], [23, 27, 16777215]]}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"words_compared\": 6, \"spans\": [[1, 4, 16776960]"), std::string::npos)
      << json;
  // Four shared words are 4 of Article 2's 6 reading words (66.67 %) and 4 of Article 1's 5 (80
  // %); duplicate_percent is Article 2's share.
  EXPECT_NE(json.find("\"duplicate_percent\": 66.66666666666667, \"duplicate_shown\": 67, "
                      "\"duplicate_percent_article1\": 80, \"duplicate_shown_article1\": 80"),
            std::string::npos)
      << json;
  // chars2 [1, 19] covers the 18 characters of "ONE TWO THREE FOUR".
  EXPECT_NE(json.find("\"blocks\": [{\"color\": 16776960, \"article1\": [0, 3], \"article2\": "
                      "[0, 3], \"chars1\": [2, 21], \"chars2\": [1, 19]}]}"),
            std::string::npos)
      << json;
  // The exact words of the counts share no four words in a row.
  ASSERT_EQ(Run({"--match", "anywhere", "--words", "exact", "--min", "4", a, b}), 0);
  EXPECT_NE(out_.str().find("Duplicate Content: 0 %\n"), std::string::npos) << out_.str();
  ASSERT_EQ(Run({"--match", "anywhere", "--min", "4", a, b}), 0);
  // The text report adds the count of reading words after the article's own counts.
  EXPECT_NE(out_.str().find("Article 1: 4 words, 2 sentences, 1 paragraphs (5 reading words "
                            "compared)\n"),
            std::string::npos)
      << out_.str();
}

TEST_F(CompareTool, ChineseWithoutSpacesIsComparedWordByWord) {
  const auto a = Write("a.txt",
                       "\xE6\x88\x91\xE4\xBB\xAC\xE4\xBB\x8A\xE5\xA4\xA9\xE5\x8E\xBB"
                       "\xE5\x8C\x97\xE4\xBA\xAC\xE3\x80\x82");  // 我们今天去北京。
  const auto b =
      Write("b.txt",
            "\xE4\xBB\x96\xE8\xAF\xB4\xE6\x88\x91\xE4\xBB\xAC\xE4\xBB"
            "\x8A\xE5\xA4\xA9\xE5\x8E\xBB\xE5\x8C\x97\xE4\xBA\xAC");  // 他说我们今天去北京
  ASSERT_EQ(Run({"--match", "anywhere", "--min", "4", "--json", a, b}), 0) << err_.str();
  const std::string json = out_.str();
  // Without spaces the counts see one word, while the comparison splits Article 1 into 4 words.
  EXPECT_NE(json.find("\"words\": 1, \"sentences\": 1, \"paragraphs\": 1, \"words_compared\": 4"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"duplicate_percent_article1\": 100"), std::string::npos) << json;
  // Article 1's block runs from its first character up to the closing full stop at 8; Article 2's
  // starts at 3, after the two characters Article 1 lacks.
  EXPECT_NE(json.find("\"chars1\": [1, 8], \"chars2\": [3, 10]"), std::string::npos) << json;
}

TEST_F(CompareTool, HelpPrintsUsageAndSucceeds) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out_.str().find("usage: vellora-compare"), std::string::npos);
}

TEST_F(CompareTool, UnreadableFilesAreNamedWithExitOne) {
  const auto a = Write("a.txt", "x");
  const std::string missing = (dir_ / "missing.txt").string();
  EXPECT_EQ(Run({a, missing}), 1);
  // The error quotes the missing path, and nothing is written to the report stream.
  EXPECT_NE(err_.str().find("\"" + missing + "\""), std::string::npos) << err_.str();
  EXPECT_EQ(out_.str(), "");

  // A folder given as an article is refused with exit 1 as well.
  EXPECT_EQ(Run({dir_.string(), a}), 1);
  EXPECT_NE(err_.str().find("folder"), std::string::npos) << err_.str();
}

// The limit is the one of the window's Import, which reads the tool's files too.
TEST_F(CompareTool, OversizedFileIsRefusedWithoutReadingIt) {
  const auto a = Write("a.txt", "x");
  const fs::path huge = dir_ / "huge.txt";
  // resize_file needs an existing file, so one byte is written first.
  std::ofstream(huge).put('x');
  fs::resize_file(huge, vellora::ImportByteLimit(huge) + 1);  // sparse: costs no disk
  EXPECT_EQ(Run({a, huge.string()}), 1);
  // The refusal states the limit and names the file, and the file is never read.
  EXPECT_NE(err_.str().find("larger than the 256 MiB"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("huge.txt"), std::string::npos) << err_.str();
}

TEST_F(CompareTool, BinaryInputIsRefusedAsNotTextNamingTheFile) {
  // A fixed seed makes the 20 random files the same on every run.
  std::mt19937 rng(5);
  for (int round = 0; round < 20; ++round) {
    // Each file holds 2000 to 19999 random bytes.
    std::string bytes(static_cast<std::size_t>(2000 + rng() % 18000), '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    const auto a = Write("bin1", bytes);
    // The second file is the tail of the first from a third of its length on.
    const auto b = Write("bin2", bytes.substr(bytes.size() / 3));
    err_.str("");
    EXPECT_EQ(Run({"--json", "--keyword", "\x01", a, b}), 1) << err_.str();
    // The error names bin1, the first file given, as not text.
    EXPECT_NE(err_.str().find("bin1\": it is not a text document"), std::string::npos)
        << err_.str();
  }
}

}  // namespace
