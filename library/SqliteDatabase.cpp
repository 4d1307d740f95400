/*
 * Wraps the SQLite C interface for a library file: a connection, prepared statements that bind
 * values and read columns, and transactions that roll back unless committed. Every failure goes
 * through Fail, which throws a LibraryError naming the file, a plain cause, SQLite's own message
 * and what was being done.
 */
#include "SqliteDatabase.h"

#include <sqlite3.h>

#include <climits>

namespace vellora {
namespace {

// A connection waits up to 30 s for another one's lock before SQLITE_BUSY comes back, which
// CauseOf reports as kept busy too long.
constexpr int kBusyTimeoutMs = 30'000;

// What the user needs to know about a result code; SQLite's own words follow it.
std::string CauseOf(int code) {
  // Extended codes are switched on in the constructor, so the mask reduces them to the primary
  // code; SQLITE_IOERR_WRITE, for example, lands in the SQLITE_IOERR case.
  switch (code & 0xFF) {
    case SQLITE_NOTADB:
      return "it is not a library (not a database file)";
    case SQLITE_CORRUPT:
      return "the database is damaged or truncated";
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_READONLY:
      return "it cannot be written (read-only file or folder)";
    case SQLITE_CANTOPEN:
      return "the file cannot be opened or created (missing folder or no permission)";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "permission denied";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program kept the library busy for too long";
    case SQLITE_IOERR:
      return "a read or write failed (full disk, file size limit or device error)";
    case SQLITE_NOMEM:
      return "out of memory";
    default:
      // Any other code gets SQLite's own short description.
      return sqlite3_errstr(code);
  }
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, OpenMode mode) : file_(file) {
  const int flags = (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY
                                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                    SQLITE_OPEN_NOMUTEX;
  // A failed open can still leave a handle holding the more specific message, so the message is
  // read from it when present before it is closed; closing a null handle does nothing.
  const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    const std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw LibraryError("library \"" + file.string() + "\": " + CauseOf(rc) + " (" + detail + ")");
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

SqliteDatabase::~SqliteDatabase() {
  // sqlite3_close_v2 holds off the real close until every statement still open has been finalized.
  sqlite3_close_v2(db_);
}

// Always throws, for example: library "notes.db": the disk is full (database or disk is full)
// while running "INSERT INTO ...".
void SqliteDatabase::Fail(int code, std::string_view doing) const {
  std::string message = "library \"" + file_.string() + "\": " + CauseOf(code);
  const char* detail = db_ ? sqlite3_errmsg(db_) : nullptr;
  if (detail && *detail) message += std::string(" (") + detail + ")";
  if (!doing.empty()) message += " while " + std::string(doing);
  throw LibraryError(message);
}

void SqliteDatabase::Execute(std::string_view sql) {
  // sqlite3_exec needs a NUL-terminated string, which a string_view does not promise.
  std::string copy(sql);
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, copy.c_str(), nullptr, nullptr, &error);
  sqlite3_free(error);
  // Only the first 40 characters of the statement name it in the message.
  if (rc != SQLITE_OK) Fail(rc, "running \"" + copy.substr(0, 40) + "\"");
}

std::int64_t SqliteDatabase::QueryInt(std::string_view sql) {
  SqliteStatement statement(*this, sql);
  // A query that returns no row reads as 0, the same as a row holding 0.
  if (!statement.Step()) return 0;
  return statement.Int(0);
}

std::int64_t SqliteDatabase::LastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}

std::int64_t SqliteDatabase::Changes() const {
  return sqlite3_changes64(db_);
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, std::string_view sql) : db_(&db) {
  // Passing the size lets the view be used without a terminating NUL; PERSISTENT tells SQLite the
  // statement will be reused.
  const int rc = sqlite3_prepare_v3(db.Handle(), sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  if (rc != SQLITE_OK) db.Fail(rc, "reading its tables");
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_) {
  // The moved-from statement keeps a null handle, and finalizing null does nothing.
  other.stmt_ = nullptr;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  const int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK) db_->Fail(rc, "binding a value");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away once binding
  // returns.
  const int rc =
      sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) db_->Fail(rc, "binding a value");
  return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::span<const unsigned char> bytes) {
  // An empty span can have a null data pointer, which would bind NULL; pointing at kEmpty binds a
  // zero-length blob.
  static const unsigned char kEmpty = 0;
  const int rc = sqlite3_bind_blob64(stmt_, index, bytes.empty() ? &kEmpty : bytes.data(),
                                     bytes.size(), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) db_->Fail(rc, "binding a value");
  return *this;
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The statement is reset before Fail throws, so it is not left partway through a step.
  sqlite3_reset(stmt_);
  db_->Fail(rc, "");
}

void SqliteStatement::Run() {
  while (Step()) {
  }
  Reset();
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  // Clearing the bindings sets every parameter back to NULL, so the next use does not inherit old
  // values.
  sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::Int(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string SqliteStatement::Text(int column) const {
  // The text is read before its size, so the size counts the bytes of that UTF-8 text. A NULL
  // column gives an empty string.
  const auto* text = sqlite3_column_text(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
              : std::string();
}

std::span<const unsigned char> SqliteStatement::Blob(int column) const {
  const void* data = sqlite3_column_blob(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  // The span points into SQLite's memory and lasts only until the next Step, Reset or finalize. A
  // NULL value and a zero-length blob both give an empty span.
  if (!data || size <= 0) return {};
  return {static_cast<const unsigned char*>(data), static_cast<std::size_t>(size)};
}

bool SqliteStatement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) {
  // IMMEDIATE takes the write lock at the start, waiting up to the busy timeout, so the
  // transaction cannot fail later while trying to take it.
  db_.Execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
  // Rolls back whenever Commit did not finish, including when COMMIT itself threw; errors are
  // ignored here because a destructor must not throw.
  if (!done_) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::Commit() {
  db_.Execute("COMMIT");
  done_ = true;
}

}  // namespace vellora
