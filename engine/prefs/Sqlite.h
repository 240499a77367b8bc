// Thin RAII owners for SQLite's C handles, used inside the preference store only.
// Every value reaches SQL through a bound parameter; no text is ever pasted into a statement: the
// statement text is a Literal, which only a string literal of the program can make (checked when
// compiling), and the one pragma that needs a number in its text takes it as an integer.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rb::sqlite {

// SQL text written in the program. The constructor runs at compile time only, so a text built while
// the game runs (from a key, a name, a file) cannot become one.
class Literal {
 public:
  template <size_t N>
  consteval Literal(const char (&text)[N]) : text_(text), size_(N - 1) {}  // NOLINT: implicit on purpose
  const char* c_str() const { return text_; }
  std::string_view view() const { return {text_, size_}; }

 private:
  const char* text_;
  size_t size_;
};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

// A prepared statement, reset and cleared after each use so it can be run again.
class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, Literal sql);

  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_.get(); }

  // Binds bytes with their explicit length, so NUL bytes and invalid UTF-8 survive intact.
  void BindBlob(int index, std::string_view bytes);
  void BindInt(int index, int64_t value);
  void BindDouble(int index, double value);

  // One step; returns SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Makes the statement ready for the next run and drops the bindings.
  void Reset();

  std::string ColumnBytes(int column) const;

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
  };
  std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

// Runs one statement without results (PRAGMA, BEGIN, COMMIT, DDL); returns the result code.
int Exec(sqlite3* db, Literal sql);

// Pragmas whose value is a number of ours (the schema version, a page cap). The pragma's name is a
// literal and the value an integer, so the statement text is "PRAGMA <name> = <digits>".
int SetPragma(sqlite3* db, Literal name, int64_t value);

// The text of the last error on this connection, for log lines.
std::string ErrorText(sqlite3* db, int code);

}  // namespace rb::sqlite
