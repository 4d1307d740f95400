/*
 * Wraps libpq for the server-backed library, turning every failure into a PgError that names the
 * server, what was being done and the SQLSTATE. PgParam builders encode values and arrays for
 * Query; PgResult owns a result and frees it when destroyed; PgCopyRows assembles a binary COPY
 * stream that CopyIn sends in pieces. ForEachRowGroup walks a named cursor and so needs an open
 * transaction, which PgTransaction provides, rolling back unless Commit was called.
 */
#include "PgConnection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>

namespace vellora {
namespace {

// libpq's messages span lines with tabs; ours are one line.
std::string OneLine(std::string_view text) {
  // Each newline, tab or carriage return becomes a space only when the text so far doesn't already
  // end in one, so "a\n\tb" gives "a b".
  std::string line;
  for (const char c : text) {
    if (c == '\n' || c == '\t' || c == '\r') {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string NameOf(pg_conn* conn) {
  const auto value = [](const char* text) { return std::string(text ? text : ""); };
  std::string host = value(PQhost(conn));
  // An empty host or one starting with '/' is a Unix-domain socket directory, so messages call it
  // localhost.
  if (host.empty() || host.front() == '/') host = "localhost";
  return value(PQuser(conn)) + "@" + host + ":" + value(PQport(conn)) + "/" + value(PQdb(conn));
}

template <typename Unsigned>
void AppendBigEndian(std::string& out, Unsigned value) {
  // The shift starts at the top byte, so the most significant byte comes first: the uint32 20
  // becomes 00 00 00 14.
  for (int shift = 8 * (static_cast<int>(sizeof(Unsigned)) - 1); shift >= 0; shift -= 8) {
    out += static_cast<char>((value >> shift) & 0xFF);
  }
}

}  // namespace

PgParam PgParam::IntArray(std::span<const std::int64_t> values) {
  // One dimension, no NULLs, elements of type int8 (oid 20), each 8 bytes in network order.
  std::string bytes;
  // The header is five 4-byte words, and each element takes 4 bytes of length plus 8 of value.
  bytes.reserve(20 + 12 * values.size());
  // An empty array has no dimensions, so its dimension length and lower bound are left out below.
  AppendBigEndian(bytes, std::uint32_t{values.empty() ? 0u : 1u});
  AppendBigEndian(bytes, std::uint32_t{0});
  AppendBigEndian(bytes, std::uint32_t{20});
  if (!values.empty()) {
    AppendBigEndian(bytes, static_cast<std::uint32_t>(values.size()));
    AppendBigEndian(bytes, std::uint32_t{1});
  }
  for (const std::int64_t value : values) {
    AppendBigEndian(bytes, std::uint32_t{8});
    // Negative values keep their two's-complement bits through the cast to unsigned.
    AppendBigEndian(bytes, static_cast<std::uint64_t>(value));
  }
  return {std::move(bytes), true};
}

PgParam PgParam::TextArray(std::span<const std::string> values) {
  std::string text = "{";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) text += ',';
    text += '"';
    for (const char c : values[i]) {
      // Quotes and backslashes are escaped inside each quoted element, so a"b becomes {"a\"b"}; an
      // empty span gives {}.
      if (c == '"' || c == '\\') text += '\\';
      text += c;
    }
    text += '"';
  }
  text += '}';
  return Text(std::move(text));
}

PgResult::~PgResult() {
  PQclear(result_);
}

int PgResult::Rows() const {
  return PQntuples(result_);
}

std::string PgResult::Text(int row, int column) const {
  return std::string(PQgetvalue(result_, row, column),
                     static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

std::int64_t PgResult::Int(int row, int column) const {
  // Parses the column's text form in base 10, so it suits only text results; a NULL reads as an
  // empty string and gives 0.
  return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10);
}

std::vector<unsigned char> PgResult::Bytes(int row, int column) const {
  const auto* data = reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column));
  return std::vector<unsigned char>(
      data, data + static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

bool PgResult::IsNull(int row, int column) const {
  return PQgetisnull(result_, row, column) != 0;
}

PgConnection::PgConnection(const std::string& conninfo) {
  // The address is expanded in place of "dbname"; what it sets overrides the keywords before it,
  // so the time limit is only a default.
  const char* keys[] = {"connect_timeout", "dbname", "fallback_application_name", nullptr};
  const char* values[] = {"30", conninfo.c_str(), "vellora-library", nullptr};
  // The trailing 1 asks libpq to expand the dbname value as a full connection string.
  conn_ = PQconnectdbParams(keys, values, 1);
  if (!conn_) throw PgError("library server: out of memory while connecting", "", "");
  // The name is taken before the status check so that a failed connection can still be named in
  // the error.
  name_ = NameOf(conn_);
  if (PQstatus(conn_) != CONNECTION_OK) {
    const std::string detail = OneLine(PQerrorMessage(conn_));
    // The connection is freed here because a constructor that throws never reaches the destructor.
    PQfinish(conn_);
    conn_ = nullptr;
    throw PgError("library server \"" + name_ + "\": cannot connect (" + detail + ")", "", detail);
  }
  // Messages from the server come in English words we can name causes by, and quietly. The
  // library's queries are short: compiling them to machine code would cost more than it saves.
  Execute("SET client_min_messages = warning; SET jit = off", "setting up the session");
}

PgConnection::~PgConnection() {
  PQfinish(conn_);
}

std::string PgConnection::User() const {
  const char* user = PQuser(conn_);
  return user ? user : "";
}

std::optional<std::string> PgConnection::UsedPassword() const {
  if (!PQconnectionUsedPassword(conn_)) return std::nullopt;
  const char* password = PQpass(conn_);
  // An empty password is treated the same as none.
  if (!password || !*password) return std::nullopt;
  return std::string(password);
}

void PgConnection::Fail(pg_result* result, std::string_view doing) const {
  std::string state;
  std::string detail;
  // The SQLSTATE and primary message are read before PQclear, and the result may be null when
  // libpq failed without one.
  if (result) {
    const char* code = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    if (code) state = code;
    if (primary) detail = primary;
  }
  if (detail.empty()) {
    // libpq's own account: its first line, without the severity.
    std::string_view text = PQerrorMessage(conn_);
    text = text.substr(0, text.find('\n'));
    for (const std::string_view severity : {"FATAL:", "ERROR:", "PANIC:"}) {
      if (text.starts_with(severity)) text.remove_prefix(severity.size());
    }
    while (text.starts_with(' ')) text.remove_prefix(1);
    detail = text;
  }
  PQclear(result);
  std::string cause;
  // A lost connection is reported as such whatever SQLSTATE came with it; 42501 is the server's
  // insufficient-privilege code.
  if (PQstatus(conn_) == CONNECTION_BAD) {
    cause = "the connection to the server was lost (" + detail + ")";
  } else if (state == "42501") {
    cause = "permission denied for the role \"" + User() + "\" (" + detail + ")";
  } else {
    cause = detail;
  }
  std::string message = "library server \"" + name_ + "\": " + cause;
  if (!doing.empty()) message += " while " + std::string(doing);
  throw PgError(message, state, detail);
}

PgResult PgConnection::Query(std::string_view sql, const std::vector<PgParam>& params,
                             std::string_view doing, bool binaryResults) {
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const PgParam& param : params) {
    // A parameter without a value is passed as a null pointer, which the server reads as SQL NULL;
    // no types are passed, so the query's casts decide them.
    values.push_back(param.Value ? param.Value->data() : nullptr);
    lengths.push_back(param.Value ? static_cast<int>(param.Value->size()) : 0);
    formats.push_back(param.Binary ? 1 : 0);
  }
  const std::string text(sql);
  pg_result* result =
      PQexecParams(conn_, text.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
                   lengths.data(), formats.data(), binaryResults ? 1 : 0);
  // A null result (for example, out of memory) is handled as a fatal error, and Fail copes with
  // the null.
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) Fail(result, doing);
  return PgResult(result);
}

void PgConnection::Execute(std::string_view sql, std::string_view doing) {
  const std::string text(sql);
  // Without parameters PQexec accepts several statements separated by semicolons; only the last
  // result comes back, and it is freed here.
  pg_result* result = PQexec(conn_, text.c_str());
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) Fail(result, doing);
  PQclear(result);
}

std::string PgConnection::Literal(std::string_view value) const {
  // Quoting depends on the connection's encoding, and the buffer must go back through PQfreemem.
  char* quoted = PQescapeLiteral(conn_, value.data(), value.size());
  if (!quoted) throw PgError("library server \"" + name_ + "\": cannot quote a value", "", "");
  std::string literal(quoted);
  PQfreemem(quoted);
  return literal;
}

std::string PgConnection::Identifier(std::string_view name) const {
  char* quoted = PQescapeIdentifier(conn_, name.data(), name.size());
  if (!quoted) throw PgError("library server \"" + name_ + "\": cannot quote a name", "", "");
  std::string identifier(quoted);
  PQfreemem(quoted);
  return identifier;
}

void PgConnection::ForEachRowGroup(std::string_view sql, const std::vector<PgParam>& params,
                                   int groupRows, std::string_view doing,
                                   const std::function<void(const PgResult&)>& visit) {
  // The cursor name is fixed, so only one such walk can be open on a connection at a time; without
  // WITH HOLD it ends with its transaction.
  Query("DECLARE vellora_rows NO SCROLL CURSOR FOR " + std::string(sql), params, doing);
  const std::string fetch = "FETCH FORWARD " + std::to_string(groupRows) + " FROM vellora_rows";
  for (;;) {
    const PgResult rows = Query(fetch, {}, doing);
    // A fetch that returns no rows means the cursor is exhausted.
    if (rows.Rows() == 0) break;
    visit(rows);
  }
  Execute("CLOSE vellora_rows", doing);
}

PgCopyRows::PgCopyRows() {
  // The signature, no flags, no header extension.
  data_.assign("PGCOPY\n\377\r\n\0", 11);
  AppendBigEndian(data_, std::uint32_t{0});
  AppendBigEndian(data_, std::uint32_t{0});
}

void PgCopyRows::StartRow(int fields) {
  // Each row starts with its 16-bit field count, which must match the number of Int and Bytes
  // calls that follow.
  AppendBigEndian(data_, static_cast<std::uint16_t>(fields));
  ++rows_;
}

void PgCopyRows::Int(std::int64_t value) {
  AppendBigEndian(data_, std::uint32_t{8});
  AppendBigEndian(data_, static_cast<std::uint64_t>(value));
}

void PgCopyRows::Bytes(std::string_view bytes) {
  // A field is its 4-byte length followed by the raw bytes, with no terminator.
  AppendBigEndian(data_, static_cast<std::uint32_t>(bytes.size()));
  data_.append(bytes);
}

std::string PgCopyRows::Finish() {
  // A field count of -1 (0xFFFF) marks the end of the stream.
  AppendBigEndian(data_, static_cast<std::uint16_t>(0xFFFF));
  return std::move(data_);
}

void PgConnection::CopyIn(std::string_view copySql, PgCopyRows rows, std::string_view doing) {
  const std::string text(copySql);
  pg_result* started = PQexec(conn_, text.c_str());
  if (!started || PQresultStatus(started) != PGRES_COPY_IN) Fail(started, doing);
  PQclear(started);
  const std::string data = rows.Finish();
  // In pieces of 1 MB, so that libpq's buffer stays small.
  constexpr std::size_t kPiece = 1 << 20;
  for (std::size_t at = 0; at < data.size(); at += kPiece) {
    const int piece = static_cast<int>(std::min(kPiece, data.size() - at));
    // When sending fails, the loop stops early; the error then surfaces through the results read
    // below.
    if (PQputCopyData(conn_, data.data() + at, piece) != 1) break;
  }
  PQputCopyEnd(conn_, nullptr);
  // The COPY's own result, then nothing: every result is read so that the connection is ready.
  pg_result* failed = nullptr;
  while (pg_result* result = PQgetResult(conn_)) {
    // The first result that isn't a success is kept for Fail and the rest are freed, so the loop
    // always drains to the null result.
    if (PQresultStatus(result) != PGRES_COMMAND_OK && !failed) {
      failed = result;
    } else {
      PQclear(result);
    }
  }
  if (failed || PQstatus(conn_) == CONNECTION_BAD) Fail(failed, doing);
}

PgTransaction::PgTransaction(PgConnection& connection, std::string_view begin)
    : connection_(connection) {
  // `begin` may carry options, such as an isolation level, after BEGIN.
  connection_.Execute(begin, "starting a transaction");
}

PgTransaction::~PgTransaction() {
  if (done_) return;
  try {
    connection_.Execute("ROLLBACK");
  } catch (const LibraryError&) {
    // A lost connection has rolled the transaction back already.
  }
}

void PgTransaction::Commit() {
  // done_ is set before COMMIT, so that after a failed COMMIT the destructor doesn't also try a
  // ROLLBACK.
  done_ = true;
  connection_.Execute("COMMIT", "committing");
}

}  // namespace vellora
