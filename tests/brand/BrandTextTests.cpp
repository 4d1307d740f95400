// The tagged settings text: lines, tag search and the loader's fixed reading order.
#include <gtest/gtest.h>

#include "BrandText.h"
#include "TestSupport.h"

namespace vellora {
namespace {

// Wraps one value in its tags and ends the line with CRLF, so each field takes one line as
// normalized text would; Field("A", "v") gives OpeningTag("A") + "v" + ClosingTag("A") + "\r\n".
std::string Field(const std::string& name, const std::string& value) {
  return OpeningTag(name) + value + ClosingTag(name) + "\r\n";
}

TEST(SettingsLines, AnyLineEndBecomesCrLfAfterEveryLine) {
  // A bare \n and a bare \r each become \r\n, and an existing \r\n stays single. A last line with
  // no end still gets \r\n, and empty text stays empty; "\r\r\n" is a lone \r and then \r\n, so it
  // becomes two line ends.
  test::ExpectEachMapsTo({{"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
                          {"a\r\n", "a\r\n"},
                          {"\n\n", "\r\n\r\n"},
                          {"", ""},
                          {"\r\r\n", "\r\n\r\n"}},
                         NormalizeSettingsText);
}

TEST(SettingsLines, SplitKeepsEmptyLinesAndBinaryBytes) {
  // The length 6 is given so the embedded NUL stays in the string. The blank line between the two
  // \n comes back as "", and the unterminated "z" still counts as a line.
  EXPECT_EQ(SplitSettingsLines(std::string("x\0y\n\nz", 6)),
            (std::vector<std::string>{std::string("x\0y", 3), "", "z"}));
}

TEST(FindIgnoringCaseTest, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(FindIgnoringCase("xx<%%APPLICATIONname%%>", "<%%ApplicationName%%>"), 2u);
  // Bytes above 0x7F are compared as they are, so these two high bytes do not match even though
  // they differ only in the bit that ASCII folding ignores.
  EXPECT_EQ(FindIgnoringCase("\xC9", "\xE9"), std::string::npos);
  EXPECT_EQ(FindIgnoringCase("abc", "abcd"), std::string::npos);
  EXPECT_EQ(FindIgnoringCase("abcabc", "ABC", 1), 3u);
  EXPECT_EQ(FindIgnoringCase("abc", "c", 5), std::string::npos);
}

TEST(ExtractTagValueTest, CutsTheTextToStartAtTheClosingTag) {
  std::string text = "pre<%%A%%>value<%%/A%%>post";
  EXPECT_EQ(ExtractTagValue("<%%A%%>", "<%%/A%%>", text), "value");
  // The text is cut so that it begins at the closing tag, so the next search for a later field
  // starts there.
  EXPECT_EQ(text, "<%%/A%%>post");
}

TEST(ExtractTagValueTest, AbsentTagLeavesTheTextAlone) {
  std::string text = "nothing here";
  EXPECT_EQ(ExtractTagValue("<%%A%%>", "<%%/A%%>", text), "");
  EXPECT_EQ(text, "nothing here");
}

TEST(ExtractTagValueTest, MissingClosingTagGivesEmptyAndResumesAfterTheOpeningTag) {
  std::string text = "<%%A%%>dangling <%%B%%>b<%%/B%%>";
  // Without a closing tag the value is empty, but the text is still cut just after the opening
  // tag, so the B field after it can still be found.
  EXPECT_EQ(ExtractTagValue("<%%A%%>", "<%%/A%%>", text), "");
  EXPECT_EQ(text, "dangling <%%B%%>b<%%/B%%>");
  EXPECT_EQ(ExtractTagValue("<%%B%%>", "<%%/B%%>", text), "b");
}

TEST(ExtractTagValueTest, FirstOccurrenceCountsAndEmptyValuesAreEmpty) {
  std::string text = "<%%A%%><%%/A%%><%%A%%>second<%%/A%%>";
  // The first pair wins, and its empty value is consumed like any other, so the second call
  // reaches the second pair. An empty value and an absent tag both return "".
  EXPECT_EQ(ExtractTagValue("<%%A%%>", "<%%/A%%>", text), "");
  EXPECT_EQ(ExtractTagValue("<%%A%%>", "<%%/A%%>", text), "second");
}

TEST(BrandReading, FieldsInTableOrderAreAllFound) {
  std::string text;
  // Each value is "v-" plus its own name, so a value filed under the wrong field would show.
  for (const BrandField& f : kBrandFields) text += Field(f.Name, std::string("v-") + f.Name);
  const BrandTextReading r = ReadBrandText(NormalizeSettingsText(text));
  for (const BrandField& f : kBrandFields) EXPECT_EQ(r.Value(f.Name), std::string("v-") + f.Name);
}

TEST(BrandReading, FieldStandingBeforeAnEarlierTableFieldIsMissed) {
  const std::string text = Field("BranderType", "Gold") + Field("BranderCode", "BC1");
  const BrandTextReading r = ReadBrandText(NormalizeSettingsText(text));
  EXPECT_EQ(r.Value("BranderCode"), "BC1");
  EXPECT_EQ(r.Value("BranderType"), "");
}

TEST(BrandReading, LowerCaseTagsAreFound) {
  const BrandTextReading r =
      ReadBrandText(NormalizeSettingsText("<%%applicationname%%>Brand<%%/APPLICATIONNAME%%>\n"));
  EXPECT_EQ(r.Value("ApplicationName"), "Brand");
}

TEST(BrandReading, MultiLineValuesKeepCrLfAndBlanks) {
  const std::string raw = "<%%AboutText%%>  first\nsecond\nthird  <%%/AboutText%%>\n";
  const BrandTextReading r = ReadBrandText(NormalizeSettingsText(raw));
  // Spaces around the value and the CRLFs made by normalizing are kept as they are.
  EXPECT_EQ(r.Value("AboutText"), "  first\r\nsecond\r\nthird  ");
}

TEST(BrandReading, WelcomeSeriesStopsAtTheFirstGap) {
  const std::string text =
      Field("Welcome1", "one") + Field("Welcome2", "two") + Field("Welcome4", "four");
  const BrandTextReading r = ReadBrandText(NormalizeSettingsText(text));
  // Welcome3 is absent, so the series ends after Welcome2 and Welcome4 is not looked for.
  EXPECT_EQ(r.Welcome, (std::vector<std::string>{"one", "two"}));
}

TEST(BrandReading, EmptyWelcome2EndsTheSeriesAfterWelcome1) {
  const std::string text =
      Field("Welcome1", "one") + Field("Welcome2", "") + Field("Welcome3", "three");
  const BrandTextReading r = ReadBrandText(NormalizeSettingsText(text));
  EXPECT_EQ(r.Welcome, std::vector<std::string>{"one"});
}

TEST(BrandReading, Welcome17IsNeverRead) {
  std::string text;
  // Welcome1 to Welcome17 are written, but the series stops at 16 entries.
  for (int n = 1; n <= 17; ++n)
    text += Field("Welcome" + std::to_string(n), "w" + std::to_string(n));
  const BrandTextReading r = ReadBrandText(NormalizeSettingsText(text));
  ASSERT_EQ(r.Welcome.size(), 16u);
  EXPECT_EQ(r.Welcome.back(), "w16");
}

TEST(BrandReading, SeriesAreReadInOrderWelcomeBannerLink) {
  // Links standing before the banners are passed over once the banners have been read.
  const std::string text =
      Field("Link1", "L^u") + Field("Banner1", "b.png^c") + Field("Welcome1", "w");
  const BrandTextReading r = ReadBrandText(NormalizeSettingsText(text));
  // Welcome1 stands last, so reading it moves the cut to the end, and Banner1 and Link1 are then
  // never seen.
  EXPECT_EQ(r.Welcome, std::vector<std::string>{"w"});
  EXPECT_TRUE(r.Banners.empty());
  EXPECT_TRUE(r.Links.empty());
}

TEST(BrandReading, TraceGivesOffsetsOfWhatWasFound) {
  const std::string text =
      NormalizeSettingsText(Field("BranderCode", "X") + Field("AboutText", "Y"));
  const BrandTextReading r = ReadBrandText(text);
  // Fields holds one trace per entry of kBrandFields. Here index 1 is BranderCode at offset 0,
  // index 0 is not found, and index 16 is AboutText.
  ASSERT_EQ(r.Fields.size(), std::size(kBrandFields));
  EXPECT_TRUE(r.Fields[1].OpeningFound);
  EXPECT_EQ(r.Fields[1].OpeningOffset, 0u);
  EXPECT_FALSE(r.Fields[0].OpeningFound);
  EXPECT_TRUE(r.Fields[16].ClosingFound);
  // Offsets count from the start of the whole text, not from the cut remainder, so substr on the
  // original text finds the tag; "<%%AboutText%" is 3 + 9 + 1 = 13 bytes.
  EXPECT_EQ(text.substr(r.Fields[16].OpeningOffset, 13), "<%%AboutText%");
}

TEST(BrandReading, HugeAndBinaryTextsAreReadWithoutHarm) {
  std::string junk(1 << 20, '\0');
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131) ^ (i >> 7));
  junk += "<%%ApplicationName%%>ok<%%/ApplicationName%%>";
  const BrandTextReading r = ReadBrandText(NormalizeSettingsText(junk));
  EXPECT_EQ(r.Value("ApplicationName"), "ok");
  // This text is not normalized: 100000 '<' bytes and then an opening Welcome1 tag with no closing
  // tag, so the series stays empty.
  const BrandTextReading dangling = ReadBrandText(std::string(100000, '<') + "<%%Welcome1%%>");
  EXPECT_TRUE(dangling.Welcome.empty());
}

TEST(BrandReading, ValuesOverTheirCapAreDroppedAndTheSearchGoesOn) {
  const std::string text =
      NormalizeSettingsText(OpeningTag("BranderCode") + std::string(kMaxShortFieldBytes + 1, 'c') +
                            ClosingTag("BranderCode") + OpeningTag("BranderType") + "Gold" +
                            ClosingTag("BranderType") + OpeningTag("AboutText") +
                            std::string(kMaxShortFieldBytes + 1, 'a') + ClosingTag("AboutText"));
  const BrandTextReading r = ReadBrandText(text);
  EXPECT_EQ(r.Value("BranderCode"), "");
  // The dropped value reads as "", but its length is recorded and its closing tag counts as found,
  // so the cut moves past it and BranderType is still read.
  EXPECT_EQ(r.Fields[1].DroppedLength, kMaxShortFieldBytes + 1);
  EXPECT_TRUE(r.Fields[1].ClosingFound);
  EXPECT_EQ(r.Value("BranderType"), "Gold");
  EXPECT_EQ(r.Fields[2].DroppedLength, 0u);
  EXPECT_EQ(r.Value("AboutText").size(), kMaxShortFieldBytes + 1);
}

TEST(BrandReading, CapsByKindOfField) {
  // Page-like fields (AboutText, Welcome entries) get the large cap, while URLs and the Banner and
  // Link records get the short one.
  EXPECT_EQ(FieldCap("AboutText"), kMaxPageFieldBytes);
  EXPECT_EQ(FieldCap("Welcome16"), kMaxPageFieldBytes);
  EXPECT_EQ(FieldCap("AffiliateURL"), kMaxShortFieldBytes);
  EXPECT_EQ(FieldCap("Banner1"), kMaxShortFieldBytes);
  EXPECT_EQ(FieldCap("Link3"), kMaxShortFieldBytes);
}

}  // namespace
}  // namespace vellora
