// What every library store must do, run on each kind: an SQLite file, one PostgreSQL server, and
// a coordinator whose documents and postings live on two shard servers. Stores are driven
// through their public interface and through Library; the figures must match what the planted
// passages and a file library give.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Fingerprints.h"
#include "Library.h"
#include "LibraryError.h"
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

// The title is the text after the last slash, so "/docs/a.txt" gives "a.txt". With no slash, npos
// + 1 wraps to 0 and the whole source becomes the title. Hash, compressed text and fingerprints
// all come from the same UTF-8 join of the words, and Words is the word count, not the byte count.
NewDocument MakeDocument(const std::string& source, const Words& words, std::int64_t addedMs) {
  const std::string utf8 = Join(words);
  NewDocument doc;
  doc.Meta.Source = source;
  doc.Meta.Title = source.substr(source.rfind('/') + 1);
  doc.Meta.Sha256 = Sha256Of(utf8);
  doc.Meta.Words = static_cast<std::int64_t>(words.size());
  doc.Meta.AddedMs = addedMs;
  doc.CompressedText = CompressText(utf8);
  doc.Fingerprints = TextFingerprints(FromUtf8(utf8));
  return doc;
}

// The ids of additions that were all stored.
std::vector<DocumentId> StoredIds(const std::vector<AppliedAddition>& applied) {
  std::vector<DocumentId> ids;
  for (const AppliedAddition& addition : applied) {
    // A failed EXPECT does not stop the loop, so the result still holds one id per addition, in
    // the order Apply returned them.
    EXPECT_TRUE(addition.Stored);
    ids.push_back(addition.Id);
  }
  return ids;
}

class StoreContract : public ::testing::TestWithParam<Backend> {
 protected:
  // Every test and every backend starts from a new, empty library.
  void SetUp() override { library_ = test::NewLibrary(GetParam(), folder_); }
  Library Open(const CollectionScope& scope = {}) {
    return OpenLibrary(library_.Location, scope, true);
  }

  test::TempFolder folder_;
  test::TestLibrary library_;
};

TEST_P(StoreContract, KeepsDocumentsWholeAndFindsThemByFingerprint) {
  Library library = Open();
  LibraryStore& store = library.Store();
  const Words a = RandomWords(11, 300);
  const Words b = RandomWords(12, 250);
  // c holds a's words 10 to 49 (start, count), the 40-word passage the test below relies on. b
  // shares nothing with either.
  const Words c = Concat({Slice(a, 10, 40), RandomWords(13, 200)});
  StoreBatch batch;
  batch.Additions = {MakeDocument("/docs/a.txt", a, 1000), MakeDocument("/docs/b.txt", b, 2000),
                     MakeDocument("/docs/tab\there \"quoted\" é.txt", c, 3000)};
  const std::vector<DocumentId> ids = StoredIds(store.Apply(batch));
  ASSERT_EQ(ids.size(), 3u);
  // Later checks pair docs[i] with ids[i] and batch.Additions[i], so Documents must list the
  // documents in the order they were added.
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_EQ(std::set<DocumentId>(ids.begin(), ids.end()).size(), 3u);

  const std::vector<StoredDocument> docs = store.Documents();
  ASSERT_EQ(docs.size(), 3u);
  for (std::size_t i = 0; i < docs.size(); ++i) {
    const NewDocument& added = batch.Additions[i];
    EXPECT_EQ(docs[i].Id, ids[i]);
    EXPECT_EQ(docs[i].Source, added.Meta.Source);
    EXPECT_EQ(docs[i].Title, added.Meta.Title);
    EXPECT_EQ(docs[i].Sha256, added.Meta.Sha256);
    EXPECT_EQ(docs[i].Words, added.Meta.Words);
    EXPECT_EQ(docs[i].AddedMs, added.Meta.AddedMs);
    EXPECT_EQ(store.CompressedText(ids[i]), added.CompressedText);
    const std::optional<StoredDocument> one = store.Document(ids[i]);
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->Source, added.Meta.Source);
    EXPECT_EQ(library.Text(ids[i]), FromUtf8(Join(i == 0 ? a : i == 1 ? b : c)));
  }
  // A fresh library has no id this far past the last one. A missing id gives nullopt from Document
  // and an empty vector from CompressedText, not an error.
  const DocumentId missing = ids.back() + 1000;
  EXPECT_FALSE(store.Document(missing).has_value());
  EXPECT_TRUE(store.CompressedText(missing).empty());
  // CompressedTexts answers by position. The repeated id is answered twice and the missing id
  // gives an empty entry, so 4 ids give 4 texts.
  const DocumentId some[] = {ids[2], missing, ids[0], ids[2]};
  const std::vector<std::vector<unsigned char>> texts = store.CompressedTexts(some);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], batch.Additions[2].CompressedText);
  EXPECT_TRUE(texts[1].empty());
  EXPECT_EQ(texts[2], batch.Additions[0].CompressedText);
  EXPECT_EQ(texts[3], batch.Additions[2].CompressedText);

  // b shares nothing; a and c share a passage of 40 words, so some fingerprints of a find both.
  const auto& printsB = batch.Additions[1].Fingerprints;
  EXPECT_EQ(store.DocumentsWithAny(printsB), std::vector<DocumentId>{ids[1]});
  const auto& printsA = batch.Additions[0].Fingerprints;
  EXPECT_EQ(store.DocumentsWithAny(printsA), (std::vector<DocumentId>{ids[0], ids[2]}));
  std::vector<std::uint64_t> onlyA;
  const auto& printsC = batch.Additions[2].Fingerprints;
  // set_difference and the binary searches below need sorted fingerprint lists. onlyA keeps the
  // prints of a that c lacks, which must find a alone.
  std::set_difference(printsA.begin(), printsA.end(), printsC.begin(), printsC.end(),
                      std::back_inserter(onlyA));
  ASSERT_FALSE(onlyA.empty());
  EXPECT_EQ(store.DocumentsWithAny(onlyA), std::vector<DocumentId>{ids[0]});
  // An empty query must give no documents.
  EXPECT_TRUE(store.DocumentsWithAny({}).empty());
  const std::uint64_t absent[] = {0x0123456789abcdefull, ~0ull, 1};
  std::vector<std::uint64_t> none;
  // A constant is kept only if no stored document produced it, so the query below asks only for
  // prints known to be absent. The ASSERT checks that at least one was kept.
  for (const std::uint64_t print : absent) {
    const bool held = std::binary_search(printsA.begin(), printsA.end(), print) ||
                      std::binary_search(printsB.begin(), printsB.end(), print) ||
                      std::binary_search(printsC.begin(), printsC.end(), print);
    if (!held) none.push_back(print);
  }
  ASSERT_FALSE(none.empty());
  EXPECT_TRUE(store.DocumentsWithAny(none).empty());
}

TEST_P(StoreContract, VisitsEverySharedFingerprintOnceWithItsHolders) {
  Library library = Open();
  const Words base = RandomWords(21, 400);
  // Text 1 holds base words 100 to 159, and text 2 holds words 120 to 149, so texts 0, 1 and 2
  // share prints. Text 3 shares none.
  std::vector<Words> texts = {base, Concat({RandomWords(22, 50), Slice(base, 100, 60)}),
                              Concat({Slice(base, 120, 30), RandomWords(23, 80)}),
                              RandomWords(24, 300)};
  StoreBatch batch;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    batch.Additions.push_back(
        MakeDocument("/d/" + std::to_string(i) + ".txt", texts[i], static_cast<std::int64_t>(i)));
  }
  const std::vector<DocumentId> ids = StoredIds(library.Store().Apply(batch));
  std::map<std::uint64_t, std::vector<DocumentId>> expected;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    for (const std::uint64_t print : batch.Additions[i].Fingerprints)
      expected[print].push_back(ids[i]);
  }
  // Only prints with two or more holders stay. Holders are listed by ascending id, so the map
  // comparison below also checks the order in which holders are reported.
  std::erase_if(expected, [](const auto& entry) { return entry.second.size() < 2; });
  ASSERT_FALSE(expected.empty());

  std::map<std::uint64_t, std::vector<DocumentId>> visited;
  library.Store().ForEachSharedFingerprint(
      [&](std::uint64_t print, std::span<const DocumentId> holders) {
        // Each shared print must reach the callback exactly once.
        EXPECT_EQ(visited.count(print), 0u) << "visited twice: " << print;
        visited[print].assign(holders.begin(), holders.end());
      });
  EXPECT_EQ(visited, expected);
}

TEST_P(StoreContract, RemovalTakesTheDocumentAndItsPostings) {
  Library library = Open();
  const Words a = RandomWords(31, 200);
  const Words b = Concat({Slice(a, 0, 50), RandomWords(32, 100)});
  StoreBatch batch;
  batch.Additions = {MakeDocument("/r/a.txt", a, 1), MakeDocument("/r/b.txt", b, 2)};
  const std::vector<DocumentId> ids = StoredIds(library.Store().Apply(batch));
  StoreBatch removal;
  // A removal carries the document's fingerprints, so the store is given the postings to delete.
  removal.Removals.push_back({ids[0], batch.Additions[0].Fingerprints});
  library.Store().Apply(removal);
  const std::vector<StoredDocument> docs = library.Documents();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].Id, ids[1]);
  // b kept a's first 50 words, so a's prints now find only b. With one document left, no print has
  // two holders.
  EXPECT_EQ(library.Store().DocumentsWithAny(batch.Additions[0].Fingerprints),
            std::vector<DocumentId>{ids[1]});
  int shared = 0;
  library.Store().ForEachSharedFingerprint(
      [&](std::uint64_t, std::span<const DocumentId>) { ++shared; });
  EXPECT_EQ(shared, 0);
}

TEST_P(StoreContract, ASourceAddedAgainMeanwhileIsStoredOnce) {
  Library library = Open();
  const Words first = RandomWords(41, 200);
  StoreBatch one;
  one.Additions = {MakeDocument("/same/source.txt", first, 1)};
  const std::vector<DocumentId> ids = StoredIds(library.Store().Apply(one));
  // Another client prepared the same source before the first batch was committed.
  StoreBatch two;
  two.Additions = {MakeDocument("/same/other.txt", RandomWords(42, 100), 2),
                   MakeDocument("/same/source.txt", RandomWords(43, 150), 2)};
  // other.txt is new and is stored. source.txt is already present, so it is not stored, and its Id
  // names the document the first batch added.
  const std::vector<AppliedAddition> again = library.Store().Apply(two);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_TRUE(again[0].Stored);
  EXPECT_FALSE(again[1].Stored);
  EXPECT_EQ(again[1].Id, ids[0]);
  const std::vector<StoredDocument> docs = library.Documents();
  ASSERT_EQ(docs.size(), 2u);
  // The first text stays, and none of the refused text's fingerprints were posted.
  EXPECT_EQ(docs[0].Sha256, one.Additions[0].Meta.Sha256);
  EXPECT_EQ(library.Text(ids[0]), FromUtf8(Join(first)));
  EXPECT_TRUE(library.Store().DocumentsWithAny(two.Additions[1].Fingerprints).empty());
}

// The library's answers, from files on disk: planted passages are found with their exact
// lengths, and every figure equals what a file library gives for the same documents.
TEST_P(StoreContract, LibraryFiguresMatchTheFileLibrary) {
  std::vector<Words> docs;
  for (std::uint32_t i = 0; i < 12; ++i) {
    // Twelve 300-word texts with seeds 500 to 511.
    docs.push_back(RandomWords(500 + i, 300));
    folder_.Write("docs/d" + std::to_string(i) + ".txt", Join(docs.back()));
  }
  // Pairs: d11 copies 45 words of d3.
  docs[11] = Concat({Slice(docs[11], 0, 100), Slice(docs[3], 50, 45), Slice(docs[11], 145, 155)});
  folder_.Write("docs/d11.txt", Join(docs[11]));
  // The article takes 25 words of d2 and 9 words of d7, separated by random words. These give the
  // passage lengths expected below.
  const Words article = Concat({RandomWords(900, 40), Slice(docs[2], 10, 25), RandomWords(901, 40),
                                Slice(docs[7], 200, 9), RandomWords(902, 20)});
  const std::u16string text = FromUtf8(Join(article));

  test::TempFolder referenceFolder;
  // The reference file library is filled with default options. The library under test adds in
  // batches of 5, so 12 files take several batches, and its figures must still match.
  Library reference = Library::OpenFile(referenceFolder / "reference.sqlite", true);
  ASSERT_EQ(reference.Add({folder_ / "docs"}).Added, 12u);
  Library library = Open();
  const AddReport added = library.Add({folder_ / "docs"}, AddOptions{.BatchSize = 5});
  EXPECT_EQ(added.Added, 12u);
  EXPECT_TRUE(added.Failures.empty());

  const CheckReport expected = reference.Check(text);
  const CheckReport got = library.Check(text);
  // The hits must come in this order: d2, then d7.
  ASSERT_EQ(got.Hits.size(), 2u);
  EXPECT_EQ(got.Hits[0].Document.Title, "d2.txt");
  EXPECT_EQ(got.Hits[0].LongestPassage, 25);
  EXPECT_EQ(got.Hits[1].Document.Title, "d7.txt");
  EXPECT_EQ(got.Hits[1].ArticleShare.Marked, 9);
  EXPECT_EQ(got.ArticleWords, expected.ArticleWords);
  EXPECT_EQ(got.Candidates, expected.Candidates);
  ASSERT_EQ(got.Hits.size(), expected.Hits.size());
  for (std::size_t i = 0; i < got.Hits.size(); ++i) {
    EXPECT_EQ(got.Hits[i].Document.Source, expected.Hits[i].Document.Source);
    EXPECT_EQ(got.Hits[i].ArticleShare.Marked, expected.Hits[i].ArticleShare.Marked);
    EXPECT_EQ(got.Hits[i].ArticleShare.Percent, expected.Hits[i].ArticleShare.Percent);
    EXPECT_EQ(got.Hits[i].DocumentShare.Marked, expected.Hits[i].DocumentShare.Marked);
    EXPECT_EQ(got.Hits[i].Blocks, expected.Hits[i].Blocks);
  }

  const PairsReport pairs = library.Pairs({});
  const PairsReport expectedPairs = reference.Pairs({});
  ASSERT_EQ(pairs.Pairs.size(), 1u);
  // Files are added in name order: d11 has the lower id.
  EXPECT_EQ(pairs.Pairs[0].First.Title, "d11.txt");
  EXPECT_EQ(pairs.Pairs[0].Second.Title, "d3.txt");
  EXPECT_EQ(pairs.Pairs[0].LongestPassage, 45);
  EXPECT_EQ(pairs.Documents, expectedPairs.Documents);
  EXPECT_EQ(pairs.Candidates, expectedPairs.Candidates);
  EXPECT_EQ(pairs.Pairs[0].FirstShare.Marked, expectedPairs.Pairs[0].FirstShare.Marked);
  EXPECT_EQ(pairs.Pairs[0].SecondShare.Marked, expectedPairs.Pairs[0].SecondShare.Marked);

  // Removing by path, then adding again: the same answers as before.
  const RemoveReport removed = library.Remove({(folder_ / "docs" / "d2.txt").string()});
  ASSERT_EQ(removed.Removed.size(), 1u);
  EXPECT_EQ(library.Check(text).Hits.size(), 1u);
  EXPECT_EQ(library.Add({folder_ / "docs"}).Added, 1u);
  EXPECT_EQ(library.Check(text).Hits.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreContract,
                         ::testing::Values(Backend::File, Backend::Server, Backend::Shards),
                         [](const auto& info) { return test::BackendName(info.param); });

// Collections: one server library holds several; adding goes to one, checks and pairs read one,
// several or all.
class Collections : public StoreContract {};

TEST_P(Collections, CheckAndPairsReadOneSeveralOrAllCollections) {
  const Words school = RandomWords(61, 300);
  const Words press = RandomWords(62, 300);
  // s2 holds the first 30 words of press.
  folder_.Write("school/s.txt", Join(school));
  folder_.Write("school/s2.txt", Join(Concat({Slice(press, 0, 30), RandomWords(63, 100)})));
  folder_.Write("press/p.txt", Join(press));
  {
    // Opening with an empty scope adds to the collection named "default", as the later scope
    // {"press", "default"} shows.
    Library defaults = Open();
    EXPECT_EQ(defaults.Add({folder_ / "school"}).Added, 2u);
  }
  {
    Library pressLibrary = Open(CollectionScope{{"press"}});
    EXPECT_EQ(pressLibrary.Add({folder_ / "press"}).Added, 1u);
    // The same file in another collection is another document.
    EXPECT_EQ(pressLibrary.Add({folder_ / "school" / "s.txt"}).Added, 1u);
  }
  // The article holds 20 words of school, found in both copies of s.txt, and 12 words of press.
  const std::u16string article =
      FromUtf8(Join(Concat({Slice(school, 5, 20), RandomWords(64, 30), Slice(press, 200, 12)})));
  const auto titles = [&](const CollectionScope& scope) {
    Library library = Open(scope);
    std::multiset<std::string> found;
    for (const CheckHit& hit : library.Check(article).Hits) found.insert(hit.Document.Title);
    return found;
  };
  // The default collection sees only its own s.txt. press sees p.txt and its own copy of s.txt.
  // Naming both collections, or choosing all, gives three hits. An unknown name gives no hits
  // rather than an error.
  EXPECT_EQ(titles({}), (std::multiset<std::string>{"s.txt"}));
  EXPECT_EQ(titles(CollectionScope{{"press"}}), (std::multiset<std::string>{"p.txt", "s.txt"}));
  EXPECT_EQ(titles(CollectionScope{{"press", "default"}}),
            (std::multiset<std::string>{"p.txt", "s.txt", "s.txt"}));
  EXPECT_EQ(titles(CollectionScope{{}, true}),
            (std::multiset<std::string>{"p.txt", "s.txt", "s.txt"}));
  EXPECT_TRUE(titles(CollectionScope{{"nobody"}}).empty());

  // The default collection holds s.txt and s2.txt; all collections together hold four documents.
  EXPECT_EQ(Open().Documents().size(), 2u);
  EXPECT_EQ(Open(CollectionScope{{}, true}).Documents().size(), 4u);
  // s2 copies 30 words of p: a pair only when both collections are read.
  EXPECT_TRUE(Open().Pairs({}).Pairs.empty());
  // press alone holds p.txt and a copy of s.txt, which share no words, so it has no pairs.
  EXPECT_EQ(Open(CollectionScope{{"press"}}).Pairs({}).Pairs.size(), 0u);
  const PairsReport all = Open(CollectionScope{{}, true}).Pairs({});
  std::set<std::pair<std::string, std::string>> pairs;
  for (const PairHit& pair : all.Pairs) pairs.emplace(pair.First.Title, pair.Second.Title);
  // s.txt in both collections is a pair of its own; s2 and p share 30 words.
  EXPECT_EQ(pairs, (std::set<std::pair<std::string, std::string>>{{"s.txt", "s.txt"},
                                                                  {"s2.txt", "p.txt"}}));

  // Adding needs exactly one collection.
  Library several = Open(CollectionScope{{"press", "default"}});
  folder_.Write("more/m.txt", Join(RandomWords(65, 50)));
  // A scope naming two collections cannot take additions and throws.
  EXPECT_THROW(several.Add({folder_ / "more"}), LibraryError);
}

INSTANTIATE_TEST_SUITE_P(Servers, Collections, ::testing::Values(Backend::Server, Backend::Shards),
                         [](const auto& info) { return test::BackendName(info.param); });

// A file library refuses a named collection and the all-collections scope. It throws before the
// file is created.
TEST(FileLibrary, RefusesCollections) {
  test::TempFolder folder;
  const std::string file = (folder / "l.sqlite").string();
  EXPECT_THROW(OpenLibrary(file, CollectionScope{{"press"}}, true), LibraryError);
  EXPECT_THROW(OpenLibrary(file, CollectionScope{{}, true}, true), LibraryError);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(LibraryLocation, TellsServerAddressesFromFiles) {
  // Both URI schemes, key=value strings, and a key with spaces around '=' count as servers. Plain
  // paths, a path holding '=', the empty string and a lone "=" do not.
  EXPECT_TRUE(IsServerAddress("postgresql://db.example/library"));
  EXPECT_TRUE(IsServerAddress("postgres://u@h:5433/l?sslmode=require"));
  EXPECT_TRUE(IsServerAddress("host=db dbname=library"));
  EXPECT_TRUE(IsServerAddress("  service = team"));
  EXPECT_FALSE(IsServerAddress("/home/me/library.sqlite"));
  EXPECT_FALSE(IsServerAddress("library.sqlite"));
  EXPECT_FALSE(IsServerAddress("C:/x=y"));
  EXPECT_FALSE(IsServerAddress(""));
  EXPECT_FALSE(IsServerAddress("="));

  // A password key, a user:password pair in a URI, and a password query parameter all count. A
  // file path that happens to contain "password=" does not.
  EXPECT_TRUE(AddressHoldsPassword("host=db password=x dbname=l"));
  EXPECT_TRUE(AddressHoldsPassword("postgresql://me:x@db/l"));
  EXPECT_TRUE(AddressHoldsPassword("postgresql://db/l?password=x"));
  EXPECT_FALSE(AddressHoldsPassword("postgresql://me@db/l"));
  EXPECT_FALSE(AddressHoldsPassword("host=db dbname=l"));
  EXPECT_FALSE(AddressHoldsPassword("/files/password=x.sqlite"));
}

}  // namespace
}  // namespace vellora
