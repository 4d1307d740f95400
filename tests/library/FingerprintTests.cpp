// Winnowing fingerprints: the guarantee that any shared passage of eight words or more gives a
// shared fingerprint, words compared by their reading keys, and nothing from texts too short.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Fingerprints.h"
#include "LibraryTestText.h"
#include "UPlainText.h"
#include "USegment.h"

namespace vellora {
namespace {

using test::Concat;
using test::Join;
using test::RandomWords;
using test::Slice;

std::vector<std::uint64_t> Of(const std::string& text) {
  return TextFingerprints(FromUtf8(text));
}

bool ShareAny(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
  std::vector<std::uint64_t> both;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
  return !both.empty();
}

TEST(Fingerprints, EveryPassageOfEightWordsOrMoreGivesASharedFingerprint) {
  // Many placements and lengths, each at the guarantee or above it.
  std::mt19937 rng(5);
  for (std::uint32_t trial = 0; trial < 400; ++trial) {
    const test::Words source = RandomWords(1000 + trial, 200);
    const std::size_t length = kGuaranteeWords + trial % 5;
    const std::size_t from = rng() % (source.size() - length);
    const test::Words article =
        Concat({RandomWords(50000 + trial, rng() % 40), Slice(source, from, length),
                RandomWords(90000 + trial, rng() % 40)});
    EXPECT_TRUE(ShareAny(Of(Join(source)), Of(Join(article))))
        << "trial " << trial << ": " << length << " words from " << from;
  }
}

TEST(Fingerprints, UnrelatedTextsShareNone) {
  EXPECT_FALSE(ShareAny(Of(Join(RandomWords(1, 500))), Of(Join(RandomWords(2, 500)))));
}

TEST(Fingerprints, WordsAreComparedAsAReaderReadsThem) {
  const std::string text = "One two three four five six seven eight nine ten";
  EXPECT_EQ(Of(text), Of("ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN"));
  // Punctuation and line breaks between words do not make words differ.
  EXPECT_EQ(Of(text), Of("one, two. three! four\nfive; six? seven eight nine ten"));
  // Case is folded beyond A to Z: accented capitals, Cyrillic, Greek.
  EXPECT_EQ(Of("\xc3\x89t\xc3\xa9 a b c d e f g h"), Of("\xc3\xa9t\xc3\xa9 a b c d e f g h"));
  EXPECT_EQ(Of("\xd0\x9d\xd0\x90 \xd0\x9e\xd0\xa7\xd0\x95\xd0\x9d\xd0\xac a b c d e f"),
            Of("\xd0\x9d\xd0\xb0 \xd0\xbe\xd1\x87\xd0\xb5\xd0\xbd\xd1\x8c a b c d e f"));
  // Curly quotes around words and apostrophes inside them are as the straight ones.
  EXPECT_EQ(Of("\xe2\x80\x9cthe end\xe2\x80\x9d isn\xe2\x80\x99t here a b c d e"),
            Of("\"the end\" isn't here a b c d e"));
  // A word hyphenated at a line end is the whole word.
  EXPECT_EQ(Of("the moun-\nted guard rode on and on and away"),
            Of("the mounted guard rode on and on and away"));
  // Other letters stay apart.
  EXPECT_NE(Of("\xc3\xa9t\xc3\xa9 a b c d e f g h"), Of("ete a b c d e f g h"));
}

TEST(Fingerprints, TextsWithoutSpacesAreFingerprintedByTheirWords) {
  // A Chinese sentence copied into another text shares a fingerprint: its words are found by a
  // dictionary, not by spaces (none in it).
  const std::string copied =
      "\xe6\x88\x91\xe4\xbb\xac\xe4\xbb\x8a\xe5\xa4\xa9\xe5\x9c\xa8\xe5\x9b\xbe"
      "\xe4\xb9\xa6\xe9\xa6\x86\xe9\x87\x8c\xe7\x9c\x8b\xe4\xba\x86\xe5\xbe\x88"
      "\xe5\xa4\x9a\xe6\x9c\x89\xe6\x84\x8f\xe6\x80\x9d\xe7\x9a\x84\xe4\xb9\xa6"
      "\xe5\x92\x8c\xe6\x9d\x82\xe5\xbf\x97";
  const std::vector<std::uint64_t> alone = Of(copied);
  EXPECT_GE(alone.size(), 1u);
  EXPECT_TRUE(ShareAny(alone, Of("Some English first, then " + copied + " and more after.")));
  EXPECT_FALSE(ShareAny(alone, Of(Join(RandomWords(3, 200)))));
}

TEST(Fingerprints, TextsShorterThanAGramHaveNone) {
  EXPECT_TRUE(Of("").empty());
  EXPECT_TRUE(Of("one two three four").empty());
  EXPECT_EQ(Of("one two three four five").size(), 1u);
}

TEST(Fingerprints, AreSortedWithoutRepeatsAndFewerThanTheWords) {
  const test::Words words = RandomWords(9, 1000);
  const std::vector<std::uint64_t> prints = Of(Join(words));
  EXPECT_TRUE(std::is_sorted(prints.begin(), prints.end()));
  EXPECT_EQ(std::adjacent_find(prints.begin(), prints.end()), prints.end());
  // Winnowing keeps about 2 / (window + 1) of the grams.
  EXPECT_LT(prints.size(), words.size() * 2 / (kWinnowWindow + 1) + 50);
  EXPECT_GT(prints.size(), words.size() / (kWinnowWindow + 1));
}

// Libraries written by earlier versions store these values and look new texts up by them: a
// change of a hash, however harmless it looks, would make every stored library find nothing.
TEST(Fingerprints, ValuesStoredInLibrariesStayTheSame) {
  const std::string text =
      "Stored libraries keep these values so they must never change between versions of the "
      "program";
  const std::u16string utf16 = FromUtf8(text);
  ArticleSpans spans;
  SegmentText(utf16, spans);
  const std::vector<std::uint64_t> words = FoldedWordHashes(utf16, spans.Words);
  ASSERT_EQ(words.size(), 15u);
  EXPECT_EQ(words[0], 0xF930F834F56E8C1Cull);
  EXPECT_EQ(words[1], 0x3580E6392002B45Dull);
  const std::vector<std::uint64_t> expected = {0x02B6A7DF8246CAA2ull, 0x3EC3B1C0CC622C88ull,
                                               0x4AF0258C7D8E955Full, 0x5257B878A5BA37B0ull,
                                               0x5988A486D1E8F84Bull};
  EXPECT_EQ(FirstVersionFingerprints(utf16), expected);
  // A plain text's reading words are its own words: the same values.
  EXPECT_EQ(TextFingerprints(utf16), expected);
  // Reading keys are hashed as words are: a word's key hash is the hash of its folded text.
  EXPECT_EQ(WordKeyHash(u"stored"), words[0]);
  EXPECT_EQ(WordKeyHash(u"STORED"), words[0]);
}

}  // namespace
}  // namespace vellora
