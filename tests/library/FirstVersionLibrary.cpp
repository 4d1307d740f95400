/*
 * Builds a library file in the layout the first version wrote, so that the upgrade tests have an
 * old file to open. The one function creates the database, writes the version 1 schema, sets the
 * application id and user version 1, then stores each text with its fingerprints over its own
 * words, all inside one transaction.
 */
#include "FirstVersionLibrary.h"

#include <algorithm>
#include <bit>
#include <string>

#include "Article.h"
#include "Fingerprints.h"
#include "Library.h"
#include "SqliteDatabase.h"
#include "SqliteLibraryStore.h"
#include "TextCodec.h"
#include "UPlainText.h"

namespace vellora::test {

namespace {

// The file of the first version, as it made it.
constexpr const char* kFirstVersionSchema = R"sql(
CREATE TABLE documents(
  id INTEGER PRIMARY KEY,
  source TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL,
  sha256 BLOB NOT NULL,
  words INTEGER NOT NULL,
  added INTEGER NOT NULL,
  text BLOB NOT NULL
);
CREATE TABLE fingerprints(
  hash INTEGER NOT NULL,
  doc INTEGER NOT NULL,
  PRIMARY KEY(hash, doc)
) WITHOUT ROWID;
)sql";

}  // namespace

void MakeFirstVersionLibrary(const std::filesystem::path& file,
                             const std::vector<std::string>& texts) {
  SqliteDatabase db(file, OpenMode::ReadWriteCreate);
  db.Execute("PRAGMA journal_mode = WAL");
  db.Execute(kFirstVersionSchema);
  db.Execute("PRAGMA application_id = " + std::to_string(kLibraryApplicationId));
  db.Execute("PRAGMA user_version = 1");
  db.Execute("BEGIN");
  SqliteStatement document(db,
                           "INSERT INTO documents(source, title, sha256, words, added, text) "
                           "VALUES(?, ?, ?, ?, 0, ?)");
  SqliteStatement posting(db, "INSERT OR IGNORE INTO fingerprints(hash, doc) VALUES(?, ?)");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The text is normalized before anything is stored, so the hash, the word count, the
    // compressed blob and the fingerprints all come from the same normalized UTF-8 form.
    const std::string utf8 = ToUtf8(NormalizedArticleText(FromUtf8(texts[i])));
    const std::string name = "d" + std::to_string(i) + ".txt";
    document.Bind(1, "/docs/" + name)
        .Bind(2, name)
        .BindBlob(3, Sha256Of(utf8))
        .Bind(4, static_cast<std::int64_t>(std::count(utf8.begin(), utf8.end(), ' ') + 1))
        .BindBlob(5, CompressText(utf8))
        .Run();
    // The id of the row just inserted ties each posting below to its document.
    const DocumentId id = db.LastInsertId();
    for (const std::uint64_t hash : FirstVersionFingerprints(FromUtf8(utf8))) {
      // The unsigned hash is stored bit for bit as a signed SQLite integer, so hashes of 2^63 and
      // above read back as negative numbers. INSERT OR IGNORE drops a repeated (hash, doc) pair
      // that the primary key would otherwise reject.
      posting.Bind(1, std::bit_cast<std::int64_t>(hash)).Bind(2, id).Run();
    }
  }
  db.Execute("COMMIT");
}

}  // namespace vellora::test
