// The Edited match mode through the one comparison call: small named edits of a copied passage
// (what is found, what is paired, what is left out), the language of the stems, and properties
// over random edits of real-looking text.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Comparison.h"
#include "EditedStems.h"
#include "ReadingWords.h"
#include "TestText.h"
#include "UEdited.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// Every test copies or edits stretches of this five-sentence text.
const std::string kSource =
    "The old lighthouse keeper climbed the narrow stairs every evening before sunset. "
    "He carried a lamp, a notebook and a flask of strong tea. "
    "From the gallery he watched the fishing boats return across the grey water. "
    "Storms came often in the autumn months, and the keeper wrote each one into his careful log. "
    "Nobody in the village remembered a night when the light had failed.";

// kBefore and kAfter frame a copy with unrelated text, so a block must start and end inside the
// copy.
const std::string kBefore =
    "Modern kitchens rely on clever storage, bright surfaces and appliances that save time for "
    "busy families. ";
const std::string kAfter =
    " Our committee will publish the annual budget figures next week after the auditors finish "
    "their review.";

// Block and pair indices are reading-word indices of these two articles, so the articles are kept
// beside the outcome.
struct Found {
  Article article1;
  Article article2;
  CompareOutcome outcome;

  // The reading words of Article 2 from `first` to `last`, joined by spaces.
  std::string Words2(std::int32_t first, std::int32_t last) {
    // Both ends are inclusive reading-word indices.
    return WordsOf(article2, first, last);
  }
  std::string Words1(std::int32_t first, std::int32_t last) {
    return WordsOf(article1, first, last);
  }
  // The words of Article 2 in `block` that have no partner.
  std::vector<std::string> Unpaired2(const MatchBlock& block) {
    // A word of the block counts as paired when any WordPair names it as Word2.
    std::vector<std::string> words;
    for (std::int32_t w = block.First2; w <= block.Last2; ++w) {
      const bool paired = std::any_of(block.Pairs.begin(), block.Pairs.end(),
                                      [w](const WordPair& p) { return p.Word2 == w; });
      if (!paired) words.push_back(WordsOf(article2, w, w));
    }
    return words;
  }

 private:
  static std::string WordsOf(Article& article, std::int32_t first, std::int32_t last) {
    const ReadingWords& reading = ReadingWordsOf(article);
    // Reading positions are 1-based into article.Text with EndPos one past the word, hence
    // StartPos - 1. Each word is converted to UTF-8 so it can be compared with std::string
    // literals.
    std::string out;
    for (std::int32_t w = first; w <= last; ++w) {
      const TWord& word = reading.Spans.Words[w];
      out += (out.empty() ? "" : " ") +
             ToUtf8(std::u16string_view(article.Text)
                        .substr(static_cast<std::size_t>(word.StartPos - 1),
                                static_cast<std::size_t>(word.EndPos - word.StartPos)));
    }
    return out;
  }
};

Found CompareEditedTexts(const std::string& text1, const std::string& text2,
                         std::int32_t minimum = 8, const std::string& language = {}) {
  Found found{MakeArticle(U(text1)), MakeArticle(U(text2)), {}};
  // Only the mode and the minimum are set; the other fields keep their defaults. An empty Language
  // is what lets StemsFollowTheLanguageOfTheTexts get stems matching the texts.
  ComparisonSettings settings{MatchMode::Edited, minimum};
  settings.Language = language;
  found.outcome = Compare(found.article1, found.article2, settings);
  return found;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // EXPECT_NE records the missing stretch but goes on. replace with npos would then throw
  // std::out_of_range.
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// Article 2: unrelated text, the copy, unrelated text.
std::string Framed(const std::string& copy) {
  return kBefore + copy + kAfter;
}

TEST(EditedComparison, VerbatimCopyIsOnePassageOfFullSimilarity) {
  Found f = CompareEditedTexts(kSource, Framed(kSource));
  ASSERT_TRUE(f.outcome.Compared);
  ASSERT_EQ(f.outcome.Blocks.size(), 1u);
  const MatchBlock& block = f.outcome.Blocks[0];
  // Every source word is copied, so the block runs from word 0 of article 1 and every word of the
  // copy has a partner.
  EXPECT_EQ(f.Words2(block.First2, block.Last2), f.Words1(0, block.Last1));
  EXPECT_EQ(f.Words2(block.First2, block.First2), "The");
  EXPECT_EQ(f.Words2(block.Last2, block.Last2), "failed");
  EXPECT_DOUBLE_EQ(block.Similarity, 100.0);
  EXPECT_EQ(block.Pairs.size(), static_cast<std::size_t>(block.Last2 - block.First2 + 1));
  EXPECT_EQ(block.Passages.size(), 1u);
}

// One named edit of kSource and the copy's words expected to stay without a partner.
struct EditCase {
  const char* name;
  std::string from;                   // a stretch of the source
  std::string to;                     // what the copy has instead
  std::vector<std::string> unpaired;  // words of the copy without a partner
};

class OneEdit : public testing::TestWithParam<EditCase> {};

TEST_P(OneEdit, StaysOnePassageAndLeavesOnlyTheChangedWordsUnpaired) {
  const EditCase& c = GetParam();
  const std::string copy = Replaced(kSource, c.from, c.to);
  Found f = CompareEditedTexts(kSource, Framed(copy));
  ASSERT_EQ(f.outcome.Blocks.size(), 1u);
  const MatchBlock& block = f.outcome.Blocks[0];
  EXPECT_EQ(f.Words2(block.First2, block.First2), "The");
  EXPECT_EQ(f.Words2(block.Last2, block.Last2), "failed");
  EXPECT_EQ(f.Unpaired2(block), c.unpaired);
  // Similarity is the share of the block's article 2 words that have a partner. The insertion adds
  // "small" to an extent of n + 1 words, giving 100·n/(n + 1).
  const double extent = block.Last2 - block.First2 + 1;
  EXPECT_DOUBLE_EQ(block.Similarity, 100.0 * (extent - c.unpaired.size()) / extent);
  // Every pair must point inside the block's range in article 1.
  for (const WordPair& pair : block.Pairs) {
    EXPECT_GE(pair.Word1, block.First1);
    EXPECT_LE(pair.Word1, block.Last1);
  }
}

// Deletion, Inflection and Plural leave no unpaired word: a dropped word leaves nothing in the
// copy, and stems pair "climbs" with "climbed" and "boat" with "boats". The lambda names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    EditedComparison, OneEdit,
    testing::Values(EditCase{"Insertion", "a notebook", "a small notebook", {"small"}},
                    EditCase{"Deletion", "of strong tea", "of tea", {}},
                    EditCase{"Substitution", "the grey water", "the dark water", {"dark"}},
                    EditCase{"Synonym", "the narrow stairs", "the slender stairs", {"slender"}},
                    EditCase{
                        "Inflection", "climbed the narrow stairs", "climbs the narrow stairs", {}},
                    EditCase{"Plural", "the fishing boats return", "the fishing boat return", {}},
                    EditCase{"TwoEdits",
                             "wrote each one into his careful log",
                             "wrote every one into his log",
                             {"every"}}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST(EditedComparison, InflectedWordsPairWithTheirStemmedPartners) {
  Found f = CompareEditedTexts(kSource, Framed(Replaced(kSource, "climbed", "climbs")));
  ASSERT_EQ(f.outcome.Blocks.size(), 1u);
  const MatchBlock& block = f.outcome.Blocks[0];
  const auto climbs = std::find_if(block.Pairs.begin(), block.Pairs.end(), [&](const WordPair& p) {
    return f.Words2(p.Word2, p.Word2) == "climbs";
  });
  ASSERT_NE(climbs, block.Pairs.end());
  EXPECT_EQ(f.Words1(climbs->Word1, climbs->Word1), "climbed");
}

TEST(EditedComparison, SwappedSentencesStayOnePassage) {
  const std::string first = "He carried a lamp, a notebook and a flask of strong tea. ";
  const std::string second =
      "From the gallery he watched the fishing boats return across the grey water. ";
  // Two adjacent sentences change places, yet every word still pairs within one block.
  const std::string swapped = Replaced(kSource, first + second, second + first);
  Found f = CompareEditedTexts(kSource, Framed(swapped));
  ASSERT_EQ(f.outcome.Blocks.size(), 1u);
  const MatchBlock& block = f.outcome.Blocks[0];
  EXPECT_EQ(f.Words2(block.First2, block.First2), "The");
  EXPECT_EQ(f.Words2(block.Last2, block.Last2), "failed");
  EXPECT_DOUBLE_EQ(block.Similarity, 100.0);
}

TEST(EditedComparison, PassageCopiedTwiceIsTwoPassagesFromOneSource) {
  const std::string passage =
      "From the gallery he watched the fishing boats return across the grey water.";
  // The passage is copied twice, with kAfter between the copies. Both blocks point to the same
  // start in article 1 and follow each other in article 2.
  Found f = CompareEditedTexts(kSource, kBefore + passage + kAfter + " " + passage);
  ASSERT_EQ(f.outcome.Blocks.size(), 2u);
  for (const MatchBlock& block : f.outcome.Blocks) {
    EXPECT_EQ(f.Words2(block.First2, block.Last2),
              "From the gallery he watched the fishing boats return across the grey water");
    EXPECT_EQ(block.First1, f.outcome.Blocks[0].First1);
    EXPECT_DOUBLE_EQ(block.Similarity, 100.0);
  }
  EXPECT_LT(f.outcome.Blocks[0].Last2, f.outcome.Blocks[1].First2);
}

TEST(EditedComparison, EditsAtBothEndsAreLeftOutSoThePassageStartsAndEndsOnPairedWords) {
  // The changed edge words "A" and "went out" are left out of the block, so it runs from "old" to
  // "light", every word inside is paired, and similarity stays 100.
  const std::string copy =
      Replaced(Replaced(kSource, "The old", "A old"), "had failed", "went out");
  Found f = CompareEditedTexts(kSource, Framed(copy));
  ASSERT_EQ(f.outcome.Blocks.size(), 1u);
  const MatchBlock& block = f.outcome.Blocks[0];
  EXPECT_EQ(f.Words2(block.First2, block.First2), "old");
  EXPECT_EQ(f.Words2(block.Last2, block.Last2), "light");
  EXPECT_EQ(block.Pairs.front().Word2, block.First2);
  EXPECT_EQ(block.Pairs.back().Word2, block.Last2);
  EXPECT_DOUBLE_EQ(block.Similarity, 100.0);
}

TEST(EditedComparison, PassagesFromFarApartInArticleOneStayTwo) {
  std::string filler;
  // Twelve filler sentences put the two source passages far apart in article 1, while in article 2
  // they sit next to each other. They must stay two blocks.
  for (int i = 0; i < 12; ++i) {
    filler += " Section " + std::to_string(i) +
              " describes the weather station, its instruments and the daily readings.";
  }
  const std::string far = " The ferry to the island leaves twice a day in the summer season.";
  const std::string near =
      "From the gallery he watched the fishing boats return across the grey water.";
  Found f = CompareEditedTexts(kSource + filler + far, kBefore + near + far + kAfter);
  ASSERT_EQ(f.outcome.Blocks.size(), 2u);
  EXPECT_EQ(f.Words2(f.outcome.Blocks[0].First2, f.outcome.Blocks[0].Last2),
            "From the gallery he watched the fishing boats return across the grey water");
  EXPECT_EQ(f.Words2(f.outcome.Blocks[1].First2, f.outcome.Blocks[1].Last2),
            "The ferry to the island leaves twice a day in the summer season");
}

TEST(EditedComparison, UnrelatedTextsSharingACommonPhraseHaveNoPassage) {
  // The shared phrase is six words, fewer than the minimum of 8 that CompareEditedTexts uses by
  // default.
  Found f = CompareEditedTexts(
      "The match was cancelled and at the end of the day the players went home early.",
      "Prices kept rising all year, but at the end of the day the shops closed their doors.");
  ASSERT_TRUE(f.outcome.Compared);
  EXPECT_TRUE(f.outcome.Blocks.empty());
  EXPECT_EQ(f.outcome.Share.Marked, 0);
}

TEST(EditedComparison, MinimumCountsWordsOverTheArticleTwoExtent) {
  const std::string passage = "He carried a lamp, a notebook and a flask of strong tea.";
  // Twelve words: found with a minimum of 12, not with 13.
  EXPECT_EQ(CompareEditedTexts(kSource, Framed(passage), 12).outcome.Blocks.size(), 1u);
  EXPECT_TRUE(CompareEditedTexts(kSource, Framed(passage), 13).outcome.Blocks.empty());
  // A minimum of 0 finds no block at all.
  EXPECT_TRUE(CompareEditedTexts(kSource, Framed(passage), 0).outcome.Blocks.empty());
}

TEST(EditedComparison, UnpairedWordsTakeALighterTintOfThePassageColour) {
  Found f =
      CompareEditedTexts(kSource, Framed(Replaced(kSource, "a notebook", "a small notebook")));
  ASSERT_EQ(f.outcome.Blocks.size(), 1u);
  const MatchBlock& block = f.outcome.Blocks[0];
  const TListWords& words2 = ReadingWordsOf(f.article2).Spans.Words;
  std::int32_t marked = 0;
  // Each reading word of article 2 is checked. Outside the block it is uncoloured; inside, a
  // paired word takes the block colour and an unpaired word takes its UnpairedTint. Share.Marked
  // counts every word inside the block.
  for (std::int32_t w = 0; w < words2.Count(); ++w) {
    const bool inside = w >= block.First2 && w <= block.Last2;
    const bool paired = std::any_of(block.Pairs.begin(), block.Pairs.end(),
                                    [w](const WordPair& p) { return p.Word2 == w; });
    const std::int32_t expected = !inside  ? NoHighlight
                                  : paired ? block.Color
                                           : UnpairedTint(block.Color);
    EXPECT_EQ(words2[w].Color, expected) << f.Words2(w, w);
    marked += inside ? 1 : 0;
  }
  EXPECT_EQ(f.outcome.Share.Marked, marked);
  EXPECT_EQ(f.outcome.Share.Total, words2.Count());
  // The one inserted word is the one tinted word.
  EXPECT_EQ(f.Unpaired2(block), std::vector<std::string>{"small"});
  EXPECT_NE(UnpairedTint(block.Color), block.Color);
  EXPECT_NE(UnpairedTint(block.Color), NoHighlight);
}

TEST(EditedComparison, StemsFollowTheLanguageOfTheTexts) {
  const std::string russian =
      "На очень больших системах администратор должен проверять журналы каждый день и "
      "сообщать о проблемах в отдел.";
  const std::string inflected =
      "Вступление. На очень большой системе администратор должен проверять журналы каждый день и "
      "сообщать о проблеме в отдел. Конец.";
  // The copy changes Russian case endings and adds framing sentences. With the guessed stems every
  // changed word still finds its partner.
  Found f = CompareEditedTexts(russian, inflected);
  ASSERT_EQ(f.outcome.Blocks.size(), 1u);
  EXPECT_EQ(f.Unpaired2(f.outcome.Blocks[0]), std::vector<std::string>{});
  EXPECT_EQ(GuessStemmingLanguage(ReadingWordsOf(f.article1), ReadingWordsOf(f.article2)),
            "russian");
  // With English stems the Russian endings no longer pair.
  Found english = CompareEditedTexts(russian, inflected, 8, "english");
  ASSERT_EQ(english.outcome.Blocks.size(), 1u);
  EXPECT_LT(english.outcome.Blocks[0].Similarity, f.outcome.Blocks[0].Similarity);
}

TEST(EditedComparison, LanguageGuessReadsTheCommonestWords) {
  const auto guess = [](const std::string& text) {
    const Article a = MakeArticle(U(text));
    // One text, so the same reading words serve as both arguments.
    const ReadingWords words = SegmentReadingWords(a.Text, a.Spans);
    return GuessStemmingLanguage(words, words);
  };
  EXPECT_EQ(guess("Der Hund und die Katze sind nicht mit dem Auto auf die Reise gegangen."),
            "german");
  EXPECT_EQ(guess("Le chat et le chien sont dans la maison avec les enfants pour la nuit."),
            "french");
  EXPECT_EQ(guess("The dog and the cat are in the house with the children for the night."),
            "english");
  // Digits alone give "english".
  EXPECT_EQ(guess("12345 67890"), "english");
  EXPECT_TRUE(IsStemmingLanguage("spanish"));
  EXPECT_FALSE(IsStemmingLanguage("klingon"));
}

// Real-looking text: words of a fixed vocabulary drawn with falling frequencies, sentences of
// 6 to 20 words.
class TextMaker {
 public:
  // Joining each of the 18 syllables with each gives 18 × 18 = 324 words. Shuffling with the
  // shared generator changes which words are common from seed to seed, but keeps each run
  // repeatable.
  explicit TextMaker(std::mt19937& rng) : rng_(rng) {
    const char* syllables[] = {"ka", "lo",  "mi", "ten", "ra", "vo",  "shi", "pel", "du",
                               "an", "gor", "fi", "bu",  "es", "tal", "no",  "ri",  "sem"};
    for (const char* a : syllables) {
      for (const char* b : syllables) vocabulary_.push_back(std::string(a) + b);
    }
    std::shuffle(vocabulary_.begin(), vocabulary_.end(), rng_);
  }

  std::vector<std::string> Words(int count) {
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
      // Roughly Zipf: the square of a uniform number favours the first words.
      const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
      // u * u lies in [0, 1), so the index stays below the size. u = 0.5 lands on index 81 of 324,
      // so the first quarter of the vocabulary takes half of all draws.
      words.push_back(vocabulary_[static_cast<std::size_t>(u * u * vocabulary_.size())]);
    }
    return words;
  }

  std::string Word() { return Words(1)[0]; }

 private:
  // A reference to the caller's generator: the maker's draws interleave with the test's own rng()
  // calls, and the maker must not outlive that generator.
  std::mt19937& rng_;
  std::vector<std::string> vocabulary_;
};

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    text += words[i];
    // Each eleventh word is followed by ". " instead of a space.
    text += (i % 11 == 10) ? ". " : " ";
  }
  return text;
}

TEST(EditedComparison, PropertiesOnRandomEditsOfText) {
  std::mt19937 rng(20261213);
  TextMaker maker(rng);
  for (int round = 0; round < 40; ++round) {
    // Each round draws 400 source words and starts the copy with 20 unrelated words.
    const std::vector<std::string> source = maker.Words(400);
    std::vector<std::string> copy = maker.Words(20);
    struct Verbatim {
      std::size_t start;
      std::size_t length;
    };
    std::vector<Verbatim> verbatims;
    for (int p = 0; p < 6; ++p) {
      // The length is 8 to 57 words, and the start is chosen so the passage fits inside the
      // source.
      const std::size_t length = 8 + rng() % 50;
      const std::size_t from = rng() % (source.size() - length);
      std::vector<std::string> passage(source.begin() + from, source.begin() + from + length);
      // Odd p edits its passage and even p copies it verbatim, three of each. A verbatim passage
      // is recorded at the copy's size before insertion, which is its start index.
      if (p % 2 == 1) {
        // Lightly edited: one word inserted, dropped or replaced every 6 to 12 words.
        for (std::size_t at = 3 + rng() % 6; at < passage.size(); at += 6 + rng() % 7) {
          switch (rng() % 3) {
            case 0:
              passage.insert(passage.begin() + static_cast<std::ptrdiff_t>(at), maker.Word());
              break;
            case 1:
              passage.erase(passage.begin() + static_cast<std::ptrdiff_t>(at));
              break;
            default:
              passage[at] = maker.Word();
          }
        }
      } else {
        verbatims.push_back({copy.size(), length});
      }
      copy.insert(copy.end(), passage.begin(), passage.end());
      // 10 to 29 fresh words after each passage keep neighbouring passages apart.
      const std::vector<std::string> fresh = maker.Words(10 + static_cast<int>(rng() % 20));
      copy.insert(copy.end(), fresh.begin(), fresh.end());
    }
    const std::int32_t minimum = 8;
    Found f = CompareEditedTexts(Joined(source), Joined(copy), minimum);
    ASSERT_TRUE(f.outcome.Compared);
    const std::vector<MatchBlock>& blocks = f.outcome.Blocks;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      const MatchBlock& block = blocks[b];
      // Every block must be at least `minimum` words long and lie after the previous block in
      // article 2. Its first and last words must be paired, its pairs must rise strictly in
      // article 2, and its similarity must equal pairs divided by extent.
      EXPECT_GE(block.Last2 - block.First2 + 1, minimum) << "round " << round;
      if (b > 0) {
        EXPECT_GT(block.First2, blocks[b - 1].Last2) << "round " << round;
      }
      ASSERT_FALSE(block.Pairs.empty());
      EXPECT_EQ(block.Pairs.front().Word2, block.First2);
      EXPECT_EQ(block.Pairs.back().Word2, block.Last2);
      for (std::size_t p = 1; p < block.Pairs.size(); ++p) {
        EXPECT_GT(block.Pairs[p].Word2, block.Pairs[p - 1].Word2);
      }
      EXPECT_NEAR(block.Similarity, 100.0 * block.Pairs.size() / (block.Last2 - block.First2 + 1),
                  1e-9);
    }
    // The words were joined one to one, so word indices of `copy` are reading-word indices.
    for (const Verbatim& v : verbatims) {
      const auto first = static_cast<std::int32_t>(v.start);
      const auto last = static_cast<std::int32_t>(v.start + v.length - 1);
      // Each verbatim passage must lie wholly inside one block, and that block must have full
      // similarity.
      const auto holder = std::find_if(blocks.begin(), blocks.end(), [&](const MatchBlock& b) {
        return b.First2 <= first && b.Last2 >= last;
      });
      ASSERT_NE(holder, blocks.end()) << "round " << round << " verbatim at " << first;
      EXPECT_DOUBLE_EQ(holder->Similarity, 100.0) << "round " << round << " verbatim at " << first;
    }
  }
}

}  // namespace
}  // namespace vellora
