/*
 * Wraps SQLite's C calls in small owners and helpers. A statement is prepared once, then goes
 * through binding, stepping, reading columns and Reset, after which it can run again. Failures
 * surface as result codes, or as a Statement that tests false when preparing did not succeed.
 */
#include "engine/prefs/Sqlite.h"

#include <charconv>

namespace rb::sqlite {

Statement::Statement(sqlite3* db, Literal sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.view().size()), SQLITE_PREPARE_PERSISTENT,
                         &raw, nullptr) == SQLITE_OK) {
    stmt_.reset(raw);
  } else {
    sqlite3_finalize(raw);
  }
}

void Statement::BindBlob(int index, std::string_view bytes) {
  // A zero-length blob is still a blob (not NULL) when given a non-null pointer.
  static const char kEmpty = 0;
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so the caller's bytes must stay
  // alive and unchanged until the binding is dropped or replaced.
  sqlite3_bind_blob64(stmt_.get(), index, bytes.empty() ? &kEmpty : bytes.data(), bytes.size(),
                      SQLITE_STATIC);
}

void Statement::BindInt(int index, int64_t value) { sqlite3_bind_int64(stmt_.get(), index, value); }

void Statement::BindDouble(int index, double value) { sqlite3_bind_double(stmt_.get(), index, value); }

int Statement::Step() { return sqlite3_step(stmt_.get()); }

void Statement::Reset() {
  sqlite3_reset(stmt_.get());
  // sqlite3_reset leaves bindings in place; clearing them keeps an old value or pointer out of the
  // next run.
  sqlite3_clear_bindings(stmt_.get());
}

std::string Statement::ColumnBytes(int column) const {
  const void* data = sqlite3_column_blob(stmt_.get(), column);
  const int size = sqlite3_column_bytes(stmt_.get(), column);
  // NULL and a zero-length blob both come back as an empty string.
  if (data == nullptr || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

int Exec(sqlite3* db, Literal sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

int SetPragma(sqlite3* db, Literal name, int64_t value) {
  std::string text = "PRAGMA ";
  text += name.view();
  text += " = ";
  // The longest int64_t, the minimum, takes 20 characters, so to_chars cannot run out of room.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
  return sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr);
}

std::string ErrorText(sqlite3* db, int code) {
  std::string text = sqlite3_errstr(code);
  if (db != nullptr) {
    const char* detail = sqlite3_errmsg(db);
    if (detail != nullptr && text != detail) {
      text += " (";
      text += detail;
      text += ")";
    }
  }
  return text;
}

}  // namespace rb::sqlite
