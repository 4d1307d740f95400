// The vellora-library program as a user runs it: exit codes and JSON, a SIGKILL in the middle of
// adding, adding and checking from two processes at once, a read-only folder and a full disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "Fingerprints.h"
#include "Library.h"
#include "LibraryTestText.h"
#include "TempFolder.h"
#include "TextCodec.h"
#include "ToolChild.h"
#include "UPlainText.h"

namespace vellora {
namespace {

using test::Args;
using test::Child;
using test::Join;
using test::RandomWords;
using test::ReadAll;
using test::RunTool;
using test::Slice;
using test::ToolRun;

// Counts the rows of a table straight through SQLite, or -1 while the table is not there.
std::int64_t CountRows(const std::filesystem::path& file, const char* sql) {
  // Any failure to open, prepare or step leaves -1, including the prepare error SQLite gives while
  // the table does not exist yet. The poll loop below treats -1 as fewer rows than any target.
  sqlite3* db = nullptr;
  std::int64_t count = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // Waits up to 5000 ms on a locked database, so a count taken while the tool is writing does
    // not come back as -1.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      count = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  // Runs on every path, because sqlite3_open_v2 can hand back a handle even when it fails, and
  // closing a null handle does nothing.
  sqlite3_close(db);
  return count;
}

// Reads the first column of the first row as text, or gives an empty string when open, prepare or
// step fails. Unlike CountRows it opens read-write and sets no busy timeout.
std::string QueryText(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

// Every stored document is whole: its text matches its hash and word count, and every one of
// its fingerprints finds it; no fingerprint belongs to a document that is not there.
void ExpectEveryDocumentWhole(const std::filesystem::path& file) {
  // SQLite's integrity check returns the single row "ok" only when it finds no damage, so a torn
  // file is reported before the document-level checks below.
  EXPECT_EQ(QueryText(file, "PRAGMA integrity_check"), "ok");
  Library library = Library::OpenFile(file, false);
  const std::vector<StoredDocument> docs = library.Documents();
  for (const StoredDocument& doc : docs) {
    const std::u16string text = library.Text(doc.Id);
    // Recomputes the SHA-256 of the stored text encoded as UTF-8 and compares the hex forms. The
    // failure message names the document's source.
    EXPECT_EQ(HexDigest(Sha256Of(ToUtf8(text))), HexDigest(doc.Sha256)) << doc.Source;
    // Looks up each fingerprint on its own. binary_search needs DocumentsWithAny to return ids in
    // ascending order. ASSERT stops the whole check at the first miss, so a broken library gives
    // one failure rather than thousands.
    for (const std::uint64_t print : TextFingerprints(text)) {
      const std::vector<DocumentId> holders =
          library.Store().DocumentsWithAny(std::span(&print, 1));
      ASSERT_TRUE(std::binary_search(holders.begin(), holders.end(), doc.Id)) << doc.Source;
    }
  }
  // Orphan fingerprints are rows whose doc id is missing from documents. Any count other than 0
  // fails, including -1 from a failed query.
  EXPECT_EQ(CountRows(file,
                      "SELECT count(*) FROM fingerprints WHERE doc NOT IN "
                      "(SELECT id FROM documents)"),
            0);
}

// Writes count files named d00000.txt, d00001.txt and so on under sub, file i holding words random
// words drawn with seed + i. Zero-padding to five digits keeps name order equal to number order up
// to 100000 files.
void WriteDocs(const test::TempFolder& folder, const std::string& sub, int count, int words,
               std::uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/d%05d.txt", i);
    folder.Write(sub + name, Join(RandomWords(seed + static_cast<std::uint32_t>(i),
                                              static_cast<std::size_t>(words))));
  }
}

// Each list here must be refused: no arguments, an unknown command, add with no paths, check with
// --min 0 or a non-numeric --top, pairs with --min 5, add with --json, and an unknown option. Each
// must exit 2 with the program-name prefix in stderr.
TEST(LibraryTool, BadCommandLinesExitWithTwo) {
  test::TempFolder folder;
  const std::string lib = (folder / "l.sqlite").string();
  for (const QStringList& args :
       {Args({}), Args({"--library", lib, "frobnicate"}), Args({"--library", lib, "add"}),
        Args({"--library", lib, "check", "a.txt", "--min", "0"}),
        Args({"--library", lib, "check", "a.txt", "--top", "x"}),
        Args({"--library", lib, "pairs", "--min", "5"}),
        Args({"--library", lib, "add", "x.txt", "--json"}), Args({"--no-such-option"})}) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
    EXPECT_NE(run.err.find("vellora-library: "), std::string::npos) << run.err;
  }
  // None of the refused runs may leave a library file behind.
  EXPECT_FALSE(std::filesystem::exists(lib));
}

TEST(LibraryTool, AddListCheckAndPairsWithJson) {
  test::TempFolder folder;
  // a and b share their first 20 words. The article ends with words 100 to 129 of b, which only
  // b.txt holds.
  const test::Words a = RandomWords(1, 300);
  const test::Words b = RandomWords(2, 300);
  folder.Write("docs/a.txt", Join(a));
  folder.Write("docs/b.txt", Join(test::Concat({Slice(a, 0, 20), Slice(b, 20, 280)})));
  folder.Write("article.txt", Join(test::Concat({RandomWords(3, 50), Slice(b, 100, 30)})));
  const std::string lib = (folder / "l.sqlite").string();

  // One missing path among the arguments makes add exit 1 and name it, yet both files in docs are
  // still added.
  ToolRun run = RunTool(Args(
      {"--library", lib, "add", (folder / "docs").string(), (folder / "missing.txt").string()}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("missing.txt"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("added 2"), std::string::npos) << run.out;
  // Not a terminal: no progress bar.
  EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;

  run = RunTool(Args({"--library", lib, "list", "--json"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QJsonArray listed = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array();
  ASSERT_EQ(listed.size(), 2);
  // The first listed entry is expected to be a.txt, with 300 words and a SHA-256 as 64 hex
  // characters.
  EXPECT_EQ(listed[0].toObject()["title"].toString(), "a.txt");
  EXPECT_EQ(listed[0].toObject()["words"].toInt(), 300);
  EXPECT_EQ(listed[0].toObject()["sha256"].toString().size(), 64);

  run = RunTool(Args({"--library", lib, "check", (folder / "article.txt").string(), "--json"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QJsonObject checked = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  // The article has 50 + 30 = 80 words. The 30 shared words form one passage in b.txt, so
  // article_percent is 30 / 80 = 37.5.
  EXPECT_EQ(checked["words"].toInt(), 80);
  const QJsonArray results = checked["results"].toArray();
  ASSERT_EQ(results.size(), 1);
  EXPECT_EQ(results[0].toObject()["document"].toObject()["title"].toString(), "b.txt");
  EXPECT_EQ(results[0].toObject()["shared_words"].toInt(), 30);
  EXPECT_EQ(results[0].toObject()["longest_passage"].toInt(), 30);
  EXPECT_DOUBLE_EQ(results[0].toObject()["article_percent"].toDouble(), 37.5);

  // Only a.txt and b.txt are stored, so there is one pair, and its longest passage is their shared
  // 20-word opening.
  run = RunTool(Args({"--library", lib, "pairs", "--json"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QJsonArray pairs =
      QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object()["pairs"].toArray();
  ASSERT_EQ(pairs.size(), 1);
  EXPECT_EQ(pairs[0].toObject()["longest_passage"].toInt(), 20);

  // A stored file can be removed by its path. The argument 12345 matches nothing, so that remove
  // exits 1 and names it.
  run = RunTool(Args({"--library", lib, "remove", (folder / "docs" / "a.txt").string()}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  run = RunTool(Args({"--library", lib, "remove", "12345"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("12345"), std::string::npos);

  // An article that is no text at all is refused by name.
  folder.Write("binary.doc", std::string("\0\x01\x02\xff\0", 5));
  run = RunTool(Args({"--library", lib, "check", (folder / "binary.doc").string()}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("binary.doc"), std::string::npos) << run.err;

  // Listing a library file that does not exist exits 1 and names the file.
  run = RunTool(Args({"--library", (folder / "none.sqlite").string(), "list"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("none.sqlite"), std::string::npos) << run.err;
}

// The header of check counts every document that shares passages, also when --top lists fewer;
// an empty text file and a binary file are not stored, and add says why, naming each.
TEST(LibraryTool, CheckCountsAllFindingsWithTopAndAddSkipsEmptyAndBinaryFiles) {
  test::TempFolder folder;
  // Document i holds 100 unrelated words plus article words 30i to 30i+19+i. So d0 shares words 0
  // to 19 and d4 shares words 120 to 143: all five overlap the article with 20 to 24 words, and no
  // two overlap each other.
  const test::Words article = RandomWords(40, 200);
  for (int i = 0; i < 5; ++i) {
    folder.Write("docs/d" + std::to_string(i) + ".txt",
                 Join(test::Concat({RandomWords(50 + static_cast<std::uint32_t>(i), 100),
                                    Slice(article, static_cast<std::size_t>(i) * 30, 20 + i)})));
  }
  // One file is empty, one holds only whitespace, and program.txt holds non-text bytes. None of
  // the three should be stored.
  folder.Write("docs/empty.txt", "");
  folder.Write("docs/spaces.txt", "  \n\t\n");
  folder.Write("docs/program.txt", std::string("\x7F"
                                               "ELF\x02\x01\x01\0\0\0",
                                               12));
  folder.Write("article.txt", Join(article));
  const std::string lib = (folder / "l.sqlite").string();

  ToolRun run = RunTool(Args({"--library", lib, "add", (folder / "docs").string()}));
  // The skipped files make add exit 1, even though the five real documents are stored.
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("added 5"), std::string::npos) << run.out;
  // Each empty file's name must appear in stderr, with the word empty somewhere after it.
  for (const char* name : {"empty.txt", "spaces.txt"}) {
    const std::size_t at = run.err.find(name);
    ASSERT_NE(at, std::string::npos) << name << ": " << run.err;
    EXPECT_NE(run.err.find("empty", at), std::string::npos) << run.err;
  }
  EXPECT_NE(run.err.find("program.txt\": it is not a text document"), std::string::npos) << run.err;
  EXPECT_EQ(Library::OpenFile(folder / "l.sqlite", false).Documents().size(), 5u);

  run = RunTool(Args({"--library", lib, "check", (folder / "article.txt").string(), "--top", "3"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("5 documents share passages"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("the 3 sharing the most words are listed"), std::string::npos) << run.out;
  // Counts result lines by their "shared words" plus tab marker. With --top 3 exactly three are
  // printed, while the header still reports all five.
  std::size_t lines = 0;
  for (std::size_t at = run.out.find("shared words\t"); at != std::string::npos;
       at = run.out.find("shared words\t", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 3u) << run.out;

  run = RunTool(
      Args({"--library", lib, "check", (folder / "article.txt").string(), "--top", "2", "--json"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QJsonObject checked = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  // found keeps the full count of 5, while results is cut to the top 2.
  EXPECT_EQ(checked["found"].toInt(), 5);
  EXPECT_EQ(checked["results"].toArray().size(), 2);
}

TEST(LibraryTool, AddDrawsAProgressBarOnATerminal) {
  test::TempFolder folder;
  WriteDocs(folder, "docs", 30, 100, 1);
  const std::string lib = (folder / "l.sqlite").string();
  // script(1) gives the program a terminal and copies what it writes there to the file.
  const std::string typescript = (folder / "typescript").string();
  // -q silences script's own messages, -e passes on the child's exit status, -f flushes after
  // every write and -c runs the command. The last argument is the typescript file.
  const ToolRun run = Child("script", Args({"-qefc",
                                            std::string(VELLORA_LIBRARY_TOOL) + " --library " +
                                                lib + " add " + (folder / "docs").string(),
                                            typescript}))
                          .Wait();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string screen = ReadAll(typescript);
  // The bar's final state should show 30/30 and a files/s rate, alongside the usual summary.
  EXPECT_NE(screen.find("30/30"), std::string::npos) << screen;
  EXPECT_NE(screen.find("files/s"), std::string::npos) << screen;
  EXPECT_NE(screen.find("added 30"), std::string::npos) << screen;
}

// A SIGKILL in the middle of adding leaves the documents of the committed batches, each whole.
TEST(LibraryTool, KilledWhileAddingKeepsExactlyTheCommittedBatches) {
  test::TempFolder folder;
  // 3000 files of 300 words give adding enough time to be caught part way. --batch-size 20 is what
  // should make the kept count a multiple of 20.
  constexpr int kFiles = 3000;
  constexpr int kBatch = 20;
  WriteDocs(folder, "docs", kFiles, 300, 1);
  const std::filesystem::path lib = folder / "l.sqlite";
  Child add(VELLORA_LIBRARY_TOOL,
            Args({"--library", lib.string(), "--batch-size", std::to_string(kBatch), "add",
                  (folder / "docs").string()}));
  // Polls the document count every 2 ms until two batches, 40 documents, are visible or the child
  // ends. While the table is absent CountRows gives -1, so the loop keeps going.
  std::int64_t seen = 0;
  while (!add.Finished() && seen < 2 * kBatch) {
    seen = CountRows(lib, "SELECT count(*) FROM documents");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // If the child finished first, nothing can be shown about a kill, so the test stops here.
  ASSERT_FALSE(add.Finished()) << "adding ended before it could be killed";
  ::kill(add.Pid(), SIGKILL);
  add.Wait();
  EXPECT_TRUE(add.Killed());

  // Rows seen before the kill must survive. Fewer than 3000 shows the kill landed mid-run, and a
  // multiple of 20 shows no batch was half stored: 40 or 60 pass, 47 fails.
  const std::int64_t kept = CountRows(lib, "SELECT count(*) FROM documents");
  EXPECT_GE(kept, seen);
  EXPECT_LT(kept, kFiles);
  EXPECT_EQ(kept % kBatch, 0) << kept << " documents";
  ExpectEveryDocumentWhole(lib);

  // Adding again completes the library.
  const ToolRun again =
      RunTool(Args({"--library", lib.string(), "add", (folder / "docs").string()}));
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.out.find("unchanged " + std::to_string(kept)), std::string::npos) << again.out;
  EXPECT_EQ(CountRows(lib, "SELECT count(*) FROM documents"), kFiles);
}

TEST(LibraryTool, CheckWorksWhileAnotherProcessAdds) {
  test::TempFolder folder;
  // The article holds words 10 to 34 of planted. So however far the second add has got, every
  // check must find exactly planted.txt with 25 shared words.
  const test::Words planted = RandomWords(77, 400);
  folder.Write("first/planted.txt", Join(planted));
  WriteDocs(folder, "second", 2500, 300, 1000);
  folder.Write("article.txt", Join(test::Concat({RandomWords(5, 40), Slice(planted, 10, 25)})));
  const std::string lib = (folder / "l.sqlite").string();
  ASSERT_EQ(RunTool(Args({"--library", lib, "add", (folder / "first").string()})).exitCode, 0);

  // --batch-size 10 makes the adding process commit every 10 documents while the checks run.
  Child add(VELLORA_LIBRARY_TOOL,
            Args({"--library", lib, "--batch-size", "10", "add", (folder / "second").string()}));
  int checksWhileAdding = 0;
  // Runs checks back to back until the adder ends. Any check that exits nonzero or finds a
  // different result stops the test.
  while (!add.Finished()) {
    const ToolRun check =
        RunTool(Args({"--library", lib, "check", (folder / "article.txt").string(), "--json"}));
    ASSERT_EQ(check.exitCode, 0) << check.err;
    const QJsonArray results =
        QJsonDocument::fromJson(QByteArray::fromStdString(check.out)).object()["results"].toArray();
    ASSERT_EQ(results.size(), 1) << check.out;
    EXPECT_EQ(results[0].toObject()["shared_words"].toInt(), 25);
    // Counts only checks that ended while adding was still going, so checksWhileAdding > 0 proves
    // at least one overlapped a write.
    if (!add.Finished()) ++checksWhileAdding;
  }
  const ToolRun added = add.Wait();
  EXPECT_EQ(added.exitCode, 0) << added.err;
  EXPECT_GT(checksWhileAdding, 0);
  // 2500 documents from second plus planted.txt.
  EXPECT_EQ(CountRows(lib, "SELECT count(*) FROM documents"), 2501);
}

// Runs the program as an unprivileged user when the tests run as root, so that folder
// permissions apply.
ToolRun RunToolUnprivileged(const QStringList& args) {
  return Child(VELLORA_LIBRARY_TOOL, args, true).Wait();
}

TEST(LibraryTool, AReadOnlyFolderGivesAClearErrorAndLosesNothing) {
  test::TempFolder folder;
  // 0755 on the temporary folder lets the unprivileged user reach the files inside it.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
  const test::Words kept = RandomWords(1, 200);
  folder.Write("docs/kept.txt", Join(kept));
  folder.Write("more/new.txt", Join(RandomWords(2, 200)));
  const std::filesystem::path shelf = folder / "shelf";
  std::filesystem::create_directories(shelf);
  const std::filesystem::path lib = shelf / "l.sqlite";
  ASSERT_EQ(RunTool(Args({"--library", lib.string(), "add", (folder / "docs").string()})).exitCode,
            0);
  // The library file stays writable by everyone while shelf becomes 0555. Any refusal therefore
  // comes from the folder's permissions, not the file's.
  std::filesystem::permissions(lib, std::filesystem::perms(0666));
  std::filesystem::permissions(shelf, std::filesystem::perms(0555));
  // Both source folders stay readable, so the failure can only come from the library side.
  for (const auto& dir : {folder / "docs", folder / "more"}) {
    std::filesystem::permissions(dir, std::filesystem::perms(0755));
  }

  ToolRun run =
      RunToolUnprivileged(Args({"--library", lib.string(), "add", (folder / "more").string()}));
  // Exit code 99 is taken to mean the child could not switch to an unprivileged user. That makes
  // the rest of the test meaningless, so it stops.
  ASSERT_NE(run.exitCode, 99) << "cannot run as an unprivileged user";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(lib.string()), std::string::npos) << run.err;

  // Creating a new library inside the read-only shelf must fail the same way and name the new
  // path.
  const std::filesystem::path fresh = shelf / "new.sqlite";
  run = RunToolUnprivileged(Args({"--library", fresh.string(), "add", (folder / "more").string()}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(fresh.string()), std::string::npos) << run.err;

  // Restores write permission before opening. The one document must still be there, and words 5 to
  // 24 of it must still find it.
  std::filesystem::permissions(shelf, std::filesystem::perms(0755));
  Library library = Library::OpenFile(lib, false);
  ASSERT_EQ(library.Documents().size(), 1u);
  EXPECT_EQ(library.Check(FromUtf8(Join(Slice(kept, 5, 20)))).Hits.size(), 1u);
}

TEST(LibraryTool, AFullDiskGivesAClearErrorAndLosesNothing) {
  test::TempFolder folder;
  const test::Words kept = RandomWords(1, 300);
  folder.Write("docs/kept.txt", Join(kept));
  // 600 files of 500 words go into big, which is meant to outgrow the 64 KiB allowance below.
  WriteDocs(folder, "big", 600, 500, 50);
  const std::filesystem::path lib = folder / "l.sqlite";
  ASSERT_EQ(RunTool(Args({"--library", lib.string(), "add", (folder / "docs").string()})).exitCode,
            0);
  // Room for the library as it is and 64 KiB more in any one file.
  const auto limitKiB = std::filesystem::file_size(lib) / 1024 + 64;
  // bash sets the limit and then exec replaces it with the tool, so the limit applies to the tool
  // itself. $0 is the tool path and $@ the arguments after it.
  const ToolRun run =
      Child("bash", Args({"-c", "ulimit -f " + std::to_string(limitKiB) + " && exec \"$0\" \"$@\"",
                          VELLORA_LIBRARY_TOOL, "--library", lib.string(), "--batch-size", "50",
                          "add", (folder / "big").string()}))
          .Wait();
  const std::string& err = run.err;
  EXPECT_EQ(run.exitCode, 1) << err;
  EXPECT_NE(err.find(lib.string()), std::string::npos) << err;
  // The error must name the library file and contain the word full.
  EXPECT_NE(err.find("full"), std::string::npos) << err;

  // kept.txt plus whole batches of 50, so count - 1 is a multiple of 50 (1, 51, 101, ...). It must
  // stay below 601, since not all of big fitted.
  const std::int64_t count = CountRows(lib, "SELECT count(*) FROM documents");
  EXPECT_EQ((count - 1) % 50, 0) << count;
  EXPECT_LT(count, 601);
  ExpectEveryDocumentWhole(lib);
  Library library = Library::OpenFile(lib, false);
  // Words 40 to 69 of kept.txt must still find it after the failed add.
  const CheckReport report = library.Check(FromUtf8(Join(Slice(kept, 40, 30))));
  ASSERT_EQ(report.Hits.size(), 1u);
  EXPECT_EQ(report.Hits[0].Document.Title, "kept.txt");
}

}  // namespace
}  // namespace vellora
