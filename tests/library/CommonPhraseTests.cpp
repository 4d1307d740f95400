// Common phrases in the library, on every kind of store: a paragraph that most documents hold (a
// licence) is a common phrase. Passages made only of it are listed apart and not counted, so
// the real sources of an article rank first and pairs that share nothing else drop out.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Library.h"
#include "LibraryLocation.h"
#include "LibraryTestText.h"
#include "TestLibraries.h"
#include "TextCodec.h"
#include "UPlainText.h"

namespace vellora {
namespace {

using test::Backend;
using test::Concat;
using test::Join;
using test::RandomWords;
using test::Slice;
using test::Words;

class CommonPhrases : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    library_ = test::NewLibrary(GetParam(), folder_);
    // 30 documents: 23 hold the licence paragraph between words of their own; two of those
    // (l0 and l1) also share a planted passage; s1 and s2 are the article's real sources and do
    // not hold the licence.
    licence_ = RandomWords(7000, 120);
    for (std::uint32_t i = 0; i < 23; ++i) {
      Words own = RandomWords(7100 + i, 200);
      docs_["l" + std::to_string(i)] = Concat({Slice(own, 0, 100), licence_, Slice(own, 100, 100)});
    }
    planted_ = RandomWords(7200, 35);
    docs_["l0"] = Concat({docs_["l0"], planted_});
    docs_["l1"] = Concat({planted_, docs_["l1"]});
    for (std::uint32_t i = 0; i < 5; ++i)
      docs_["u" + std::to_string(i)] = RandomWords(7300 + i, 250);
    docs_["s1"] = RandomWords(7400, 300);
    docs_["s2"] = RandomWords(7401, 300);
    for (const auto& [name, words] : docs_) folder_.Write("docs/" + name + ".txt", Join(words));
    // The article: 40 words of s1, 30 of s2, the licence and words of its own.
    article_ = Concat({RandomWords(7500, 30), Slice(docs_["s1"], 100, 40), RandomWords(7501, 30),
                       Slice(docs_["s2"], 20, 30), licence_, RandomWords(7502, 30)});
    Library library = Open();
    ASSERT_EQ(library.Add({folder_ / "docs"}).Added, docs_.size());
  }
  Library Open() { return OpenLibrary(library_.Location, {}, true); }

  test::TempFolder folder_;
  test::TestLibrary library_;
  std::map<std::string, Words> docs_;
  Words licence_;
  Words planted_;
  Words article_;
};

CommonPhraseRule Off() {
  CommonPhraseRule rule;
  rule.Enabled = false;
  return rule;
}
CommonPhraseRule MoreThan(std::int64_t documents) {
  CommonPhraseRule rule;
  rule.Documents = documents;
  return rule;
}
CommonPhraseRule Share(double percent) {
  CommonPhraseRule rule;
  rule.Percent = percent;
  return rule;
}
PairsOptions WithRule(const CommonPhraseRule& rule) {
  PairsOptions options;
  options.Common = rule;
  return options;
}

std::string TitleOf(const CheckHit& hit) {
  return hit.Document.Title;
}

TEST_P(CommonPhrases, CheckRanksTheRealSourcesFirstAndLeavesTheLicenceOut) {
  Library library = Open();
  const std::u16string text = FromUtf8(Join(article_));
  const auto words = static_cast<std::int32_t>(article_.size());

  // Without the rule every licence holder shares 120 words, more than either source.
  const CheckReport plain = library.Check(text, 8, 0, Off());
  ASSERT_EQ(plain.Hits.size(), 25u);
  EXPECT_EQ(plain.Hits[0].ArticleShare.Marked, 120);
  EXPECT_EQ(TitleOf(plain.Hits[23]), "s1.txt");
  EXPECT_EQ(TitleOf(plain.Hits[24]), "s2.txt");
  EXPECT_EQ(plain.LibraryShare.Marked, 40 + 30 + 120);
  EXPECT_EQ(plain.CommonThreshold, INT64_MAX);
  EXPECT_EQ(plain.CommonWords, 0);

  // With it (23 of 30 documents hold the licence; more than 10 is common) the sources are all.
  const CheckReport report = library.Check(text);
  EXPECT_EQ(report.CommonThreshold, 10);
  EXPECT_EQ(report.CommonOutOf, 30u);
  EXPECT_GT(report.CommonFingerprints, 0u);
  ASSERT_EQ(report.Hits.size(), 2u);
  EXPECT_EQ(TitleOf(report.Hits[0]), "s1.txt");
  EXPECT_EQ(report.Hits[0].ArticleShare.Marked, 40);
  EXPECT_EQ(report.Hits[0].ArticleShare.Total, words);
  EXPECT_EQ(report.Hits[0].DocumentShare.Marked, 40);
  EXPECT_EQ(TitleOf(report.Hits[1]), "s2.txt");
  EXPECT_EQ(report.Hits[1].ArticleShare.Marked, 30);
  EXPECT_EQ(report.Found, 2u);
  // The share of the article found anywhere in the library leaves the licence out.
  EXPECT_EQ(report.LibraryShare.Marked, 70);
  EXPECT_EQ(report.LibraryShare.Total, words);
  // The article's words inside common fingerprints: the licence, apart from at most the three
  // grams at either end that winnowing may not have chosen.
  EXPECT_LE(report.CommonWords, 120);
  EXPECT_GE(report.CommonWords, 120 - 2 * 3);

  // A threshold above the holders: the licence counts again.
  const CheckReport high = library.Check(text, 8, 0, MoreThan(23));
  EXPECT_EQ(high.CommonThreshold, 23);
  EXPECT_EQ(high.Hits.size(), 25u);
  // A share below the holders' (50 % of 30 is 15 < 23): common again.
  EXPECT_EQ(library.Check(text, 8, 0, Share(50)).Hits.size(), 2u);
}

TEST_P(CommonPhrases, ASourceHoldingTheLicenceCountsOnlyItsOwnPassage) {
  Library library = Open();
  // l0 holds the licence and the planted passage: an article of both finds l0 with the planted
  // words counted and the licence passage listed apart as common.
  const Words article = Concat({planted_, RandomWords(7600, 20), licence_});
  const CheckReport report = library.Check(FromUtf8(Join(article)));
  std::set<std::string> titles;
  for (const CheckHit& hit : report.Hits) titles.insert(TitleOf(hit));
  EXPECT_EQ(titles, (std::set<std::string>{"l0.txt", "l1.txt"}));
  for (const CheckHit& hit : report.Hits) {
    EXPECT_EQ(hit.ArticleShare.Marked, 35) << TitleOf(hit);
    EXPECT_EQ(hit.Blocks, 1);
    EXPECT_EQ(hit.CommonWords, 120) << TitleOf(hit);
    ASSERT_EQ(hit.Passages.size(), 2u);
    const auto common = std::count_if(hit.Passages.begin(), hit.Passages.end(),
                                      [](const LibraryPassage& p) { return p.Common; });
    EXPECT_EQ(common, 1);
    for (const LibraryPassage& p : hit.Passages) {
      EXPECT_EQ(p.Words, p.Common ? 120 : 35);
      EXPECT_LT(p.Start1, p.End1);
      EXPECT_LT(p.Start2, p.End2);
    }
  }
  EXPECT_EQ(report.LibraryShare.Marked, 35);
}

TEST_P(CommonPhrases, PairsLeaveOutPairsSharingOnlyTheLicence) {
  Library library = Open();
  // 23 holders make 253 pairs by the licence alone.
  const PairsReport plain = library.Pairs({}, WithRule(Off()));
  EXPECT_EQ(plain.Pairs.size(), 253u);
  EXPECT_EQ(plain.CommonThreshold, INT64_MAX);

  std::size_t reported = 0;
  PairsOptions options;
  options.Progress = [&](std::size_t done, std::size_t total) {
    EXPECT_LE(done, total);
    reported = std::max(reported, done);
  };
  const PairsReport report = library.Pairs({}, options);
  EXPECT_EQ(report.Documents, 30u);
  EXPECT_EQ(report.CommonThreshold, 10);
  EXPECT_GT(report.CommonFingerprints, 0u);
  EXPECT_FALSE(report.Cancelled);
  EXPECT_GT(reported, 0u);
  ASSERT_EQ(report.Pairs.size(), 1u);
  const PairHit& pair = report.Pairs[0];
  EXPECT_EQ(std::set<std::string>({pair.First.Title, pair.Second.Title}),
            (std::set<std::string>{"l0.txt", "l1.txt"}));
  EXPECT_EQ(pair.FirstShare.Marked, 35);
  EXPECT_EQ(pair.SecondShare.Marked, 35);
  EXPECT_EQ(pair.Blocks, 1);
  EXPECT_EQ(pair.CommonBlocks, 1);
  EXPECT_EQ(pair.LongestPassage, 35);
  ASSERT_EQ(pair.Passages.size(), 2u);

  // Among the documents of a folder of 12 of them (11 holding the licence), the threshold is
  // the folder's: more than 10 of its 12 documents hold the licence, so it is common there too.
  for (int i = 0; i < 11; ++i) {
    const std::string name = "l" + std::to_string(i);
    folder_.Write("few/" + name + ".txt", Join(docs_[name]));
  }
  folder_.Write("few/u0.txt", Join(docs_["u0"]));
  ASSERT_EQ(library.Add({folder_ / "few"}).Added, 12u);
  const PairsReport few = library.Pairs({folder_ / "few"}, PairsOptions{});
  EXPECT_EQ(few.Documents, 12u);
  EXPECT_EQ(few.CommonThreshold, 10);
  ASSERT_EQ(few.Pairs.size(), 1u);
  EXPECT_EQ(few.Pairs[0].CommonBlocks, 1);
  // Set higher than the folder's holders, the licence pairs come back.
  EXPECT_EQ(library.Pairs({folder_ / "few"}, WithRule(MoreThan(11))).Pairs.size(), 55u);
}

TEST_P(CommonPhrases, PairsStopWhenCancelled) {
  Library library = Open();
  std::atomic<bool> cancel{true};
  PairsOptions options;
  options.Common.Enabled = false;
  options.Cancel = &cancel;
  const PairsReport report = library.Pairs({}, options);
  EXPECT_TRUE(report.Cancelled);
  EXPECT_TRUE(report.Pairs.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, CommonPhrases,
                         ::testing::Values(Backend::File, Backend::Server, Backend::Shards),
                         [](const auto& info) { return test::BackendName(info.param); });

}  // namespace
}  // namespace vellora
