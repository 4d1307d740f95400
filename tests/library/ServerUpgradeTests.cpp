// A server library made by the first version (fingerprints over the article's own words) is
// upgraded when a login that may change it opens it, on one server and through a coordinator
// with shards: fingerprints taken again over reading words, with progress; older clients refuse
// it from then on and leave it as it is; a checking login cannot upgrade it and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Fingerprints.h"
#include "Library.h"
#include "LibraryError.h"
#include "LibraryLocation.h"
#include "LibraryTestText.h"
#include "PostgresLibraryStore.h"
#include "TestLibraries.h"
#include "ToolChild.h"

namespace vellora {
namespace {

using test::Args;
using test::Backend;
using test::RunTool;
using test::TestLibrary;
using test::ToolRun;
using test::TypesetText;

using Postings = std::set<std::pair<std::int64_t, DocumentId>>;

// The postings as "hash:doc" in the server's order of the pairs.
std::string Listed(const Postings& postings) {
  std::string text;
  for (const auto& [hash, doc] : postings) {
    if (!text.empty()) text += ',';
    text += std::to_string(hash) + ":" + std::to_string(doc);
  }
  return text;
}

std::string StoredPostings(const TestLibrary& library) {
  return library.Server->Value(
      library.Schema,
      "SELECT coalesce(string_agg(hash::text || ':' || doc::text, ',' ORDER BY hash, doc), '') "
      "FROM fingerprints");
}

// The postings every stored document gives, by the first version's fingerprints or this one's.
Postings PostingsOf(Library& library, bool firstVersion) {
  Postings postings;
  for (const StoredDocument& doc : library.Documents()) {
    const std::u16string text = library.Text(doc.Id);
    for (const std::uint64_t hash :
         firstVersion ? FirstVersionFingerprints(text) : TextFingerprints(text)) {
      postings.emplace(std::bit_cast<std::int64_t>(hash), doc.Id);
    }
  }
  return postings;
}

// Turns a library of this version back into one the first version made.
void MakeFirstVersion(const TestLibrary& library, const Postings& first) {
  std::string values;
  for (const auto& [hash, doc] : first) {
    if (!values.empty()) values += ',';
    values += "(" + std::to_string(hash) + "," + std::to_string(doc) + ")";
  }
  library.Server->Sql(library.Schema, "DELETE FROM fingerprints; INSERT INTO fingerprints VALUES " +
                                          values + "; UPDATE library_meta SET schema_version = 1");
}

class ServerUpgrade : public ::testing::TestWithParam<Backend> {
 protected:
  test::TempFolder folder_;
};

TEST_P(ServerUpgrade, AFirstVersionLibraryIsUpgradedAndOlderClientsRefuseIt) {
  const TestLibrary library = test::NewLibrary(GetParam(), folder_);
  for (std::uint32_t i = 0; i < 150; ++i) {
    folder_.Write("docs/d" + std::to_string(i) + ".txt", TypesetText(300 + i, 200));
  }
  ASSERT_EQ(
      RunTool(Args({"--library", library.Location, "add", (folder_ / "docs").string()})).exitCode,
      0);
  const CollectionScope all{{}, true};
  Postings first, now;
  {
    Library reader = OpenLibrary(library.Location, all, false);
    first = PostingsOf(reader, true);
    now = PostingsOf(reader, false);
  }
  ASSERT_NE(first, now) << "the texts must give other fingerprints over reading words";
  MakeFirstVersion(library, first);
  ASSERT_EQ(StoredPostings(library), Listed(first));
  {
    // The first version's client reads the library it made.
    PostgresLibraryStore older(library.Location, all, {}, 1);
    EXPECT_EQ(older.Documents().size(), 150u);
  }

  std::vector<std::pair<std::size_t, std::size_t>> steps;
  const auto record = [&](std::size_t done, std::size_t total) { steps.emplace_back(done, total); };
  { Library upgraded = OpenLibrary(library.Location, all, false, record); }
  ASSERT_GE(steps.size(), 3u);  // the start, then a step per batch
  EXPECT_EQ(steps.front(), std::make_pair(std::size_t{0}, std::size_t{150}));
  EXPECT_EQ(steps.back(), std::make_pair(std::size_t{150}, std::size_t{150}));
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  EXPECT_EQ(StoredPostings(library), Listed(now));
  EXPECT_EQ(library.Server->Value(library.Schema, "SELECT schema_version FROM library_meta"), "2");

  // An older client refuses it and changes nothing.
  try {
    PostgresLibraryStore older(library.Location, all, {}, 1);
    ADD_FAILURE() << "an older client opened the upgraded library";
  } catch (const LibraryError& e) {
    EXPECT_NE(std::string(e.what()).find("newer version (2)"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("left unchanged"), std::string::npos) << e.what();
  }
  EXPECT_EQ(StoredPostings(library), Listed(now));
  EXPECT_EQ(library.Server->Value(library.Schema, "SELECT schema_version FROM library_meta"), "2");

  // Opened again, there is nothing left to do.
  steps.clear();
  { Library again = OpenLibrary(library.Location, all, false, record); }
  EXPECT_TRUE(steps.empty());
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerUpgrade,
                         ::testing::Values(Backend::Server, Backend::Shards),
                         [](const auto& info) { return test::BackendName(info.param); });

TEST(ServerUpgradeRights, ACheckingLoginCannotUpgradeAndSaysWhoCan) {
  test::PgCluster& server = test::SingleServer();
  server.Sql("public", R"sql(
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'vellora_checker') THEN
    CREATE ROLE vellora_checker NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'upgrade_desk') THEN
    CREATE ROLE upgrade_desk LOGIN IN ROLE vellora_checker;
  END IF;
END
$$;)sql");
  const std::string schema = server.NewSchema();
  ASSERT_EQ(RunTool(Args({"--library", server.Address(schema), "init"})).exitCode, 0);
  server.Sql(schema, "UPDATE library_meta SET schema_version = 1");

  const ToolRun run = RunTool(Args({"--library", server.Address(schema, "upgrade_desk"), "list"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("must be upgraded for this one by a login that may change its tables"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("\"upgrade_desk\""), std::string::npos) << run.err;
  EXPECT_EQ(server.Value(schema, "SELECT schema_version FROM library_meta"), "1");

  // The owner upgrades it; the checking login reads it then.
  ASSERT_EQ(RunTool(Args({"--library", server.Address(schema), "list"})).exitCode, 0);
  const ToolRun after =
      RunTool(Args({"--library", server.Address(schema, "upgrade_desk"), "list"}));
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

}  // namespace
}  // namespace vellora
