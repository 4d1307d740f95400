// A small RAII wrapper over libpq: one connection to a PostgreSQL server, parameterised queries,
// a cursor and transactions; every failure becomes a LibraryError naming the server and the cause.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "LibraryError.h"

struct pg_conn;
struct pg_result;

namespace vellora {

// A failure reported by the server, with its five-character SQLSTATE ("" when the connection
// itself failed), so that callers can tell a refused right from a lost connection.
class PgError : public LibraryError {
 public:
  PgError(const std::string& message, std::string sqlState, std::string detail)
      : LibraryError(message), sqlState_(std::move(sqlState)), detail_(std::move(detail)) {}
  const std::string& SqlState() const { return sqlState_; }
  // The server's or libpq's own words, without the server's name.
  const std::string& Detail() const { return detail_; }

 private:
  std::string sqlState_;
  std::string detail_;
};

// One parameter of a query: text (as the server parses it), raw bytes (bytea), or NULL.
struct PgParam {
  std::optional<std::string> Value;
  bool Binary = false;

  static PgParam Text(std::string text) { return {std::move(text), false}; }
  static PgParam Int(std::int64_t value) { return {std::to_string(value), false}; }
  static PgParam Bytes(std::span<const unsigned char> bytes) {
    return {std::string(bytes.begin(), bytes.end()), true};
  }
  // A bigint[] in the server's binary form: nothing for the server to parse, which counts when
  // an array carries the postings of a whole batch. The query must cast it ($1::bigint[]).
  static PgParam IntArray(std::span<const std::int64_t> values);
  // A text[] in the server's text form, every element quoted.
  static PgParam TextArray(std::span<const std::string> values);
};

// The rows of one query. Text columns come as the server formats them; a query run with binary
// results gives every column's raw bytes (used for bytea).
class PgResult {
 public:
  explicit PgResult(pg_result* result) : result_(result) {}
  ~PgResult();
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;
  PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  PgResult& operator=(PgResult&&) = delete;

  int Rows() const;
  std::string Text(int row, int column) const;
  std::int64_t Int(int row, int column) const;
  std::vector<unsigned char> Bytes(int row, int column) const;
  bool IsNull(int row, int column) const;

 private:
  pg_result* result_;
};

// Rows for COPY ... FROM STDIN (FORMAT binary), built field by field: bigint, text and bytea.
class PgCopyRows {
 public:
  PgCopyRows();
  void StartRow(int fields);
  void Int(std::int64_t value);
  void Bytes(std::string_view bytes);  // text (UTF-8) or bytea, as they are
  std::size_t Rows() const { return rows_; }
  // The whole stream, with its trailer; the builder is spent.
  std::string Finish();

 private:
  std::string data_;
  std::size_t rows_ = 0;
};

class PgConnection {
 public:
  // `conninfo` is a libpq connection URI or key=value string; passwords come from libpq's own
  // sources (~/.pgpass, PGPASSWORD, a service file), never from our command lines.
  explicit PgConnection(const std::string& conninfo);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // "user@host:port/database", without any password: how messages name the server.
  const std::string& ServerName() const { return name_; }
  std::string User() const;
  // The password libpq used to log in, when it used one (from wherever libpq found it).
  std::optional<std::string> UsedPassword() const;

  // Runs a statement with parameters ($1, $2, ...); `doing` says what for, in error messages.
  PgResult Query(std::string_view sql, const std::vector<PgParam>& params = {},
                 std::string_view doing = {}, bool binaryResults = false);
  // Runs one or more statements without parameters (schema changes, BEGIN, COMMIT).
  void Execute(std::string_view sql, std::string_view doing = {});
  // Runs `COPY table(columns) FROM STDIN (FORMAT binary)` with the given rows.
  void CopyIn(std::string_view copySql, PgCopyRows rows, std::string_view doing = {});
  // Quotes a value as an SQL literal, for the statements that take no parameters (CREATE SERVER).
  std::string Literal(std::string_view value) const;
  // Quotes a name as an SQL identifier, for the same statements.
  std::string Identifier(std::string_view name) const;

  // Runs a query through a cursor, calling `visit` with each group of up to `groupRows` rows, so
  // that a large result never sits whole in memory. Must be inside a transaction.
  void ForEachRowGroup(std::string_view sql, const std::vector<PgParam>& params, int groupRows,
                       std::string_view doing, const std::function<void(const PgResult&)>& visit);

  [[noreturn]] void Fail(pg_result* result, std::string_view doing) const;

 private:
  pg_conn* conn_ = nullptr;
  std::string name_;
};

// BEGIN (with the given options) on construction; rolled back on destruction unless committed.
class PgTransaction {
 public:
  explicit PgTransaction(PgConnection& connection, std::string_view begin = "BEGIN");
  ~PgTransaction();
  PgTransaction(const PgTransaction&) = delete;
  PgTransaction& operator=(const PgTransaction&) = delete;
  void Commit();

 private:
  PgConnection& connection_;
  bool done_ = false;
};

}  // namespace vellora
