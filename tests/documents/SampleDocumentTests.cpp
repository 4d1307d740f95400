// Real documents written by pandoc (tests/data/import/make-samples.sh) read on both routes.
#include <gtest/gtest.h>

#include "DocumentImport.h"
#include "ImportTestFiles.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// Parameterised by the sample's file name under the samples folder.
class ThreeParagraphs : public ::testing::TestWithParam<const char*> {};

// The second argument forces the Word route whatever the extension. That route gives plain text
// with no runs, even for the RTF sample.
TEST_P(ThreeParagraphs, ArriveAsThreeLinesOnTheWordRoute) {
  const ImportResult result = ImportDocument(test::SamplePath(GetParam()), ImportRoute::Word);
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_EQ(ToUtf8(result.Value.Text), "First paragraph.\nSecond paragraph.\nThird paragraph.");
  EXPECT_TRUE(result.Value.Runs.empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, ThreeParagraphs,
                         ::testing::Values("three.docx", "three.odt", "three.rtf"));

// The same RTF file forced onto the plain route gives the same three lines but keeps formatting
// runs, unlike the Word route above.
TEST(SampleDocuments, ThreeParagraphRtfArrivesAsThreeLinesOnThePlainRoute) {
  const ImportResult result = ImportDocument(test::SamplePath("three.rtf"), ImportRoute::Plain);
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_EQ(ToUtf8(result.Value.Text), "First paragraph.\nSecond paragraph.\nThird paragraph.");
  ASSERT_FALSE(result.Value.Runs.empty());
}

// The same Markdown source in three formats; each format lays out tables and lists its own way.
struct FeatureCase {
  // The sample's file name, and the whole text expected from it on the Word route.
  const char* file;
  const char* expected;
};

void PrintTo(const FeatureCase& c, std::ostream* os) {
  *os << c.file;
}

class FeatureSample : public ::testing::TestWithParam<FeatureCase> {};

// The whole text is compared exactly, so any change in how a format's tables, lists, tabs or line
// breaks are flattened shows up here.
TEST_P(FeatureSample, KeepsTabsLineBreaksTablesListsAndNonAsciiText) {
  const ImportResult result = ImportDocument(test::SamplePath(GetParam().file), ImportRoute::Word);
  ASSERT_TRUE(result.Ok()) << result.Message;
  EXPECT_EQ(ToUtf8(result.Value.Text), GetParam().expected);
}

// The part all three formats share: a kept tab, a line break inside a paragraph, and non-ASCII
// text. Each case adds its own tail by joining adjacent literals.
#define FEATURE_HEAD                                    \
  "Before\tafter tab.\n"                                \
  "Line one\nline two.\n"                               \
  "Bold words and italic words and underlined words.\n" \
  "Caf\u00e9 na\u00efve \u2014 \u20ac5 \u4e2d\u6587.\n"

// Table cells each arrive on their own line, in reading order: Name, Value, alpha, one, beta, two.
INSTANTIATE_TEST_SUITE_P(
    Formats, FeatureSample,
    ::testing::Values(
        FeatureCase{"features.docx", FEATURE_HEAD "Name\nValue\nalpha\none\nbeta\ntwo\n"
                                                  "first item\nsecond item\nLast line."},
        FeatureCase{"features.odt", FEATURE_HEAD "Name\nValue\nalpha\none\nbeta\ntwo\n"
                                                 "first item\nsecond item\nLast line."},
        // The RTF writer adds an empty paragraph after the table and writes the bullets out.
        FeatureCase{"features.rtf", FEATURE_HEAD "Name\nValue\nalpha\none\nbeta\ntwo\n\n"
                                                 "\u2022\tfirst item\n\u2022\tsecond item\n"
                                                 "Last line."}));

}  // namespace
}  // namespace vellora
