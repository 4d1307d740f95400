// vellora-compare's exclusions: quotations and references left out by default beyond In order,
// the flags that count them again, the quotation length, template files read as articles are,
// and what the JSON and text output say about left-out passages.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CompareTool.h"
#include "TempFolder.h"

namespace vellora {
namespace {

// 14 words, shared whole by the articles in most tests and longer than the --min 8 they use.
const std::string kCopied =
    "the river carried the old mill wheel far down past the bridge of stone";  // 14 words
const std::string kMore =
    "and the miller never saw his wheel again after that long wet winter";  // 13 words

// One fixture per test; its streams are reused by every Run within the test.
class CompareExclusions : public testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    return folder_.Write(name, bytes).string();
  }
  int Run(std::vector<std::string> args) {
    // Emptying both buffers first means Has and err_ see only the latest run's output.
    out_.str("");
    err_.str("");
    return RunCompareTool(args, out_, err_);
  }
  // Searches standard output only; error text is checked through err_ directly.
  bool Has(const std::string& piece) const { return out_.str().find(piece) != std::string::npos; }

  test::TempFolder folder_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CompareExclusions, QuotedPassageIsLeftOutUnlessAskedToCount) {
  const auto a = Write("a.txt", kCopied + " " + kMore);
  // Article 2 reads 1 + 14 + 13 + 2 = 30 words, with kCopied between curly quotation marks.
  const auto b = Write("b.txt", "Quoting: “" + kCopied + "” " + kMore + " says she.");
  ASSERT_EQ(Run({"--json", "--match", "anywhere", "--min", "8", a, b}), 0) << err_.str();
  EXPECT_TRUE(Has("\"excluded\": \"quotation\"")) << out_.str();
  EXPECT_TRUE(
      Has("\"left_out\": {\"article1\": {\"quoted\": 0, \"all\": 14, \"quotation\": 14, "
          "\"references\": 0, \"template\": 0}, \"article2\": {\"quoted\": 14, \"all\": 14, "
          "\"quotation\": 14, \"references\": 0, \"template\": 0}}"))
      << out_.str();
  // 13 of Article 2's 30 reading words are counted.
  EXPECT_TRUE(Has("\"duplicate_percent\": 43.333333333333336")) << out_.str();

  // --no-quotes counts the quotation again: (14 + 13) of 30 words gives 90 %.
  ASSERT_EQ(Run({"--json", "--match", "anywhere", "--min", "8", "--no-quotes", a, b}), 0);
  EXPECT_FALSE(Has("\"excluded\"")) << out_.str();
  EXPECT_TRUE(Has("\"duplicate_percent\": 90,")) << out_.str();

  // A quotation longer than --quote-max words is still a copy.
  ASSERT_EQ(Run({"--json", "--match", "anywhere", "--min", "8", "--quote-max", "13", a, b}), 0);
  // With 13 as the limit, the 14-word quotation is over it, so no passage is marked as left out.
  EXPECT_FALSE(Has("\"excluded\"")) << out_.str();
}

// Same articles as the test above, checked through the text output instead of JSON.
TEST_F(CompareExclusions, TextOutputCountsLeftOutWordsApart) {
  const auto a = Write("a.txt", kCopied + " " + kMore);
  const auto b = Write("b.txt", "Quoting: “" + kCopied + "” " + kMore + " says she.");
  ASSERT_EQ(Run({"--match", "anywhere", "--min", "8", a, b}), 0) << err_.str();
  // The 43.333 % of the JSON output is shown here as the whole number 43.
  EXPECT_TRUE(Has("Duplicate Content: 43 %\n")) << out_.str();
  EXPECT_TRUE(Has("Shared blocks: 1\n")) << out_.str();
  EXPECT_TRUE(
      Has("Left out of Article 2: 14 shared words (quotation 14, references 0, template "
          "0); 14 words quoted\n"))
      << out_.str();
  // The quotation is the only shared block, and that same block is the only left-out one.
  EXPECT_TRUE(Has("Left-out blocks: 1\n")) << out_.str();
}

// A References heading opens the section; its lines are identical in both essays.
TEST_F(CompareExclusions, ReferencesSectionIsLeftOut) {
  const std::string references =
      "References\nMiller, A. (2001). Water mills of the northern valleys and their wheels.\n";
  // Both essays share kCopied and the whole references section after their different first lines.
  const auto a = Write("a.txt", "Essay one.\n\n" + kCopied + ".\n\n" + references);
  const auto b = Write("b.txt", "Essay two.\n\n" + kCopied + ".\n\n" + references);
  ASSERT_EQ(Run({"--json", "--match", "anywhere", "--min", "8", a, b}), 0) << err_.str();
  EXPECT_TRUE(Has("\"excluded\": \"references\"")) << out_.str();
  // --no-references counts the section again, so no block is marked as left out.
  ASSERT_EQ(Run({"--json", "--match", "anywhere", "--min", "8", "--no-references", a, b}), 0);
  EXPECT_FALSE(Has("\"excluded\"")) << out_.str();
}

// The assignment sentence opens both essays; given as a template, it must be left out, not counted
// as copied.
TEST_F(CompareExclusions, TemplateFilesAreReadAndTheirTextNotCounted) {
  const std::string assignment =
      "Describe in your own words how a water mill turns the force of a river into work";
  const auto a = Write("a.txt", assignment + "\n\nA mill uses a wheel. " + kCopied + ".");
  const auto b = Write("b.txt", assignment + "\n\nMy answer is short. " + kCopied + ".");
  // The template is a web page: read as Import reads it.
  const auto page =
      Write("assignment.html", "<html><body><h1>Task</h1><p>" + assignment + "</p></body></html>");
  const auto other = Write("other.txt", "Nothing here is shared with either essay at all.");
  // Two --template options: one shares nothing with the essays, the other is an HTML page whose
  // paragraph holds the assignment.
  ASSERT_EQ(Run({"--json", "--match", "anywhere", "--min", "8", "--template", other, "--template",
                 page, a, b}),
            0)
      << err_.str();
  EXPECT_TRUE(Has("\"excluded\": \"template\"")) << out_.str();
  // The assignment sentence is 17 words, all left out of Article 2 as template text (the closing
  // braces end Article 2's counts).
  EXPECT_TRUE(Has("\"template\": 17}}")) << out_.str();

  // A template that cannot be read stops the comparison with the reason.
  EXPECT_EQ(Run({"--match", "anywhere", "--template", (folder_ / "missing.txt").string(), a, b}),
            1);
  EXPECT_NE(err_.str().find("missing.txt"), std::string::npos) << err_.str();
  // A failed template read writes nothing to standard output.
  EXPECT_EQ(out_.str(), "");
  // Binary files are refused as articles are.
  const auto binary = Write("binary.bin", std::string("\x7F"
                                                      "ELF\0\0\x01\x02\xFF\xFE",
                                                      10));
  // The bytes include NULs, kept by the explicit length 10; the file must be refused with exit
  // status 1 and a message.
  EXPECT_EQ(Run({"--match", "anywhere", "--template", binary, a, b}), 1);
  EXPECT_FALSE(err_.str().empty());
}

// The blockquote holds kCopied and the Bibliography section holds kMore, so both shared passages
// are left out and 0 % counts.
TEST_F(CompareExclusions, WebPageBlockquotesAndHeadingsAreTheirOwn) {
  const auto a = Write("a.txt", kCopied + ". " + kMore + ".");
  const auto b =
      Write("b.html", "<html><body><h1>My essay</h1><p>Own words first.</p><blockquote>" + kCopied +
                          "</blockquote><p>More own words.</p>"
                          "<h2>Bibliography</h2><p>" +
                          kMore + "</p></body></html>");
  ASSERT_EQ(Run({"--json", "--match", "anywhere", "--min", "8", a, b}), 0) << err_.str();
  EXPECT_TRUE(Has("\"excluded\": \"quotation\"")) << out_.str();
  EXPECT_TRUE(Has("\"excluded\": \"references\"")) << out_.str();
  EXPECT_TRUE(Has("\"duplicate_percent\": 0,")) << out_.str();
}

// Each exclusion flag is a usage error (exit status 2) without --match anywhere.
TEST_F(CompareExclusions, FlagsWorkOnlyBeyondInOrder) {
  const auto a = Write("a.txt", kCopied);
  const auto b = Write("b.txt", "\"" + kCopied + "\"");
  for (const std::vector<std::string>& flags : std::vector<std::vector<std::string>>{
           {"--no-quotes"}, {"--no-references"}, {"--quote-max", "5"}, {"--template", a}}) {
    std::vector<std::string> args = flags;
    args.push_back(a);
    args.push_back(b);
    // flags[0] names the flag under test when an expectation fails.
    EXPECT_EQ(Run(args), 2) << flags[0];
    EXPECT_NE(err_.str().find("works only with --match anywhere"), std::string::npos) << err_.str();
  }
  // --quote-max needs a non-negative number; both a negative and a word are usage errors.
  EXPECT_EQ(Run({"--match", "anywhere", "--quote-max", "-1", a, b}), 2);
  EXPECT_EQ(Run({"--match", "anywhere", "--quote-max", "many", a, b}), 2);
  // In order counts the quotation as it always did (the words with the marks are other words).
  ASSERT_EQ(Run({"--min", "3", a, b}), 0);
  EXPECT_TRUE(Has("Duplicate Content: 86 %\n")) << out_.str();
  // The in-order text output has no left-out line at all.
  EXPECT_FALSE(Has("Left out")) << out_.str();
}

}  // namespace
}  // namespace vellora
