// A library file made by the first version (fingerprints over the article's own words) is
// upgraded when this version opens it: fingerprints taken again over reading words, in batches
// of one transaction each, with progress; a killed upgrade resumes; older clients refuse the
// file from the moment the upgrade begins and leave it unchanged.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "Article.h"
#include "Fingerprints.h"
#include "FirstVersionLibrary.h"
#include "Library.h"
#include "LibraryTestText.h"
#include "SqliteDatabase.h"
#include "SqliteLibraryStore.h"
#include "TempFolder.h"
#include "TextCodec.h"
#include "ToolChild.h"
#include "UPlainText.h"

namespace vellora {
namespace {

using test::Args;
using test::Child;
using test::MakeFirstVersionLibrary;
using test::RandomWords;
using test::ReadAll;
using test::RunTool;
using test::ToolRun;
using test::TypesetText;

// Read through a connection that may write: after a killed writer, only such a connection may
// recover the journal it left.
std::int64_t Number(const std::filesystem::path& file, const std::string& sql) {
  SqliteDatabase db(file, OpenMode::ReadWriteCreate);
  return db.QueryInt(sql);
}

bool UpgradeMarked(const std::filesystem::path& file) {
  return Number(file, "SELECT count(*) FROM sqlite_master WHERE name = 'fingerprint_upgrade'") == 1;
}

using Postings = std::set<std::pair<std::uint64_t, DocumentId>>;

Postings StoredPostings(const std::filesystem::path& file) {
  SqliteDatabase db(file, OpenMode::ReadWriteCreate);
  SqliteStatement all(db, "SELECT hash, doc FROM fingerprints");
  Postings postings;
  while (all.Step()) postings.emplace(std::bit_cast<std::uint64_t>(all.Int(0)), all.Int(1));
  return postings;
}

// The postings of documents 1 to `texts.size()` (ids in order of the texts), each by its
// reading words when `upgraded(id)`, by its own words otherwise.
template <typename Upgraded>
Postings ExpectedPostings(const std::vector<std::string>& texts, Upgraded upgraded) {
  Postings postings;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto id = static_cast<DocumentId>(i + 1);
    const std::u16string text = NormalizedArticleText(FromUtf8(texts[i]));
    for (const std::uint64_t hash :
         upgraded(id) ? TextFingerprints(text) : FirstVersionFingerprints(text)) {
      postings.emplace(hash, id);
    }
  }
  return postings;
}

std::string Bytes(const std::filesystem::path& file) {
  return ReadAll(file);
}

TEST(LibraryUpgrade, AFirstVersionFileIsUpgradedWithProgress) {
  test::TempFolder folder;
  const std::filesystem::path file = folder / "old.sqlite";
  std::vector<std::string> texts;
  for (std::uint32_t i = 0; i < 150; ++i) texts.push_back(TypesetText(100 + i, 300));
  // A Russian text in capitals: its reading words are the small letters' words.
  const std::string russian =
      "\xd0\x9d\xd0\x90 \xd0\x9e\xd0\xa7\xd0\x95\xd0\x9d\xd0\xac \xd0\x91\xd0\x9e\xd0\x9b\xd0\xac"
      "\xd0\xa8\xd0\x98\xd0\xa5 \xd0\xa1\xd0\x98\xd0\xa1\xd0\xa2\xd0\x95\xd0\x9c\xd0\x90\xd0\xa5 "
      "\xd0\x92\xd0\xa1\xd0\x95 \xd0\xa0\xd0\x90\xd0\x91\xd0\x9e\xd0\xa2\xd0\x90\xd0\x95\xd0\xa2 "
      "\xd0\x91\xd0\xab\xd0\xa1\xd0\xa2\xd0\xa0\xd0\x9e \xd0\x98 \xd0\xa5\xd0\x9e\xd0\xa0\xd0\x9e"
      "\xd0\xa8\xd0\x9e";
  texts.push_back(test::Join(RandomWords(7, 50)) + " " + russian + " " +
                  test::Join(RandomWords(8, 50)));
  MakeFirstVersionLibrary(file, texts);
  const Postings before = StoredPostings(file);
  ASSERT_EQ(before, ExpectedPostings(texts, [](DocumentId) { return false; }));
  const Postings after = ExpectedPostings(texts, [](DocumentId) { return true; });
  ASSERT_NE(before, after) << "the texts must give other fingerprints over reading words";

  std::vector<std::pair<std::size_t, std::size_t>> steps;
  {
    Library library = Library::OpenFile(
        file, false, [&](std::size_t done, std::size_t total) { steps.emplace_back(done, total); });
    // Progress in steps of a batch, ending with every document.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.back(), std::make_pair(texts.size(), texts.size()));
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.front(), std::make_pair(std::size_t{0}, texts.size()));

    // The Russian passage in small letters now finds its document.
    const std::u16string small = FromUtf8(
        "\xd0\x9d\xd0\xb0 \xd0\xbe\xd1\x87\xd0\xb5\xd0\xbd\xd1\x8c \xd0\xb1\xd0\xbe\xd0\xbb\xd1\x8c"
        "\xd1\x88\xd0\xb8\xd1\x85 \xd1\x81\xd0\xb8\xd1\x81\xd1\x82\xd0\xb5\xd0\xbc\xd0\xb0\xd1\x85 "
        "\xd0\xb2\xd1\x81\xd0\xb5 \xd1\x80\xd0\xb0\xd0\xb1\xd0\xbe\xd1\x82\xd0\xb0\xd0\xb5\xd1\x82 "
        "\xd0\xb1\xd1\x8b\xd1\x81\xd1\x82\xd1\x80\xd0\xbe \xd0\xb8 \xd1\x85\xd0\xbe\xd1\x80\xd0\xbe"
        "\xd1\x88\xd0\xbe");
    const std::vector<DocumentId> found = library.Store().DocumentsWithAny(TextFingerprints(small));
    EXPECT_EQ(found, std::vector<DocumentId>{static_cast<DocumentId>(texts.size())});
  }
  EXPECT_EQ(StoredPostings(file), after);
  EXPECT_EQ(Number(file, "PRAGMA user_version"), kLibrarySchemaVersion);
  EXPECT_FALSE(UpgradeMarked(file));
  EXPECT_EQ(Number(file, "SELECT count(*) FROM documents"),
            static_cast<std::int64_t>(texts.size()));

  // Opened again, there is nothing left to upgrade.
  steps.clear();
  Library again = Library::OpenFile(
      file, false, [&](std::size_t done, std::size_t total) { steps.emplace_back(done, total); });
  EXPECT_TRUE(steps.empty());
}

TEST(LibraryUpgrade, AKilledUpgradeResumesWhereItStopped) {
  test::TempFolder folder;
  const std::filesystem::path file = folder / "old.sqlite";
  std::vector<std::string> texts;
  for (std::uint32_t i = 0; i < 1200; ++i) texts.push_back(TypesetText(5000 + i, 300));
  MakeFirstVersionLibrary(file, texts);

  Child list(VELLORA_LIBRARY_TOOL, Args({"--library", file.string(), "list"}));
  // Killed as soon as the first batches are committed.
  std::int64_t mark = 0;
  while (!list.Finished() && mark == 0) {
    if (UpgradeMarked(file)) mark = Number(file, "SELECT next FROM fingerprint_upgrade");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(list.Finished()) << "the upgrade ended before it could be killed";
  ::kill(list.Pid(), SIGKILL);
  const ToolRun killed = list.Wait();
  EXPECT_TRUE(list.Killed());
  EXPECT_NE(killed.err.find("upgrading the library"), std::string::npos) << killed.err;

  // The file holds the new version number and the mark; every document up to the mark has its
  // new postings, every one after it its old ones, none half done.
  ASSERT_TRUE(UpgradeMarked(file));
  EXPECT_EQ(Number(file, "PRAGMA user_version"), kLibrarySchemaVersion);
  const std::int64_t stopped = Number(file, "SELECT next FROM fingerprint_upgrade");
  EXPECT_GE(stopped, mark);
  EXPECT_LT(stopped, static_cast<std::int64_t>(texts.size()));
  EXPECT_EQ(StoredPostings(file),
            ExpectedPostings(texts, [&](DocumentId id) { return id <= stopped; }));

  // An older client refuses the half-upgraded file and leaves it as it is.
  const std::string bytes = Bytes(file);
  try {
    SqliteLibraryStore older(file, LibraryOpen::MustExist, {}, 1);
    ADD_FAILURE() << "an older client opened the upgraded file";
  } catch (const LibraryError& e) {
    EXPECT_NE(std::string(e.what()).find("newer version (2)"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(Bytes(file), bytes);

  // Opened again, the upgrade goes on from the mark and finishes.
  const ToolRun resumed = RunTool(Args({"--library", file.string(), "list"}));
  EXPECT_EQ(resumed.exitCode, 0) << resumed.err;
  EXPECT_NE(resumed.out.find("d1199.txt"), std::string::npos);
  EXPECT_FALSE(UpgradeMarked(file));
  EXPECT_EQ(StoredPostings(file), ExpectedPostings(texts, [](DocumentId) { return true; }));
}

TEST(LibraryUpgrade, AnOlderClientRefusesTheUpgradedFileAndLeavesItUnchanged) {
  test::TempFolder folder;
  const std::filesystem::path file = folder / "old.sqlite";
  const std::vector<std::string> texts = {TypesetText(1, 200), TypesetText(2, 200)};
  MakeFirstVersionLibrary(file, texts);
  {
    // The first version's client still reads the file it made.
    SqliteLibraryStore first(file, LibraryOpen::MustExist, {}, 1);
    EXPECT_EQ(first.Documents().size(), 2u);
  }
  { Library upgraded = Library::OpenFile(file, false); }
  const std::string bytes = Bytes(file);
  EXPECT_THROW(SqliteLibraryStore(file, LibraryOpen::MustExist, {}, 1), LibraryError);
  EXPECT_EQ(Bytes(file), bytes);
  EXPECT_EQ(Number(file, "PRAGMA user_version"), 2);
}

}  // namespace
}  // namespace vellora
