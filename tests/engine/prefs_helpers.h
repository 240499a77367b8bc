// Helpers shared by the preference store tests: files as bytes, a raw SQLite look into a store's
// file, and counters for what the store reported in the log and on screen.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "support/TempDir.h"

namespace rb::test {

inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Error lines of the log (since the last ClearHistory) that contain the fragment.
inline int ErrorLinesWith(const std::string& fragment) {
  int n = 0;
  for (const auto& line : Log::History())
    if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

// Collects what a store posts for the screen.
struct Notes {
  std::shared_ptr<std::vector<std::string>> texts = std::make_shared<std::vector<std::string>>();
  PrefStore::Notify fn() const {
    return [t = texts](const std::string& s) { t->push_back(s); };
  }
  size_t count() const { return texts->size(); }
};

// A second, independent connection to a store's file: what a later run of the game would find.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void Exec(const std::string& sql) {
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
  }
  int64_t Scalar(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    int64_t v = -1;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
  }
  std::string Text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    std::string v = "<no row>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      v = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return v;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Every file in the folder whose name starts with the prefix.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                            const std::string& prefix) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

// The moved-aside copies of a store's file (their journals, moved along, are not counted).
inline std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& p : FilesStartingWith(dir, "prefs.sqlite.corrupt-")) {
    const std::string name = p.filename().string();
    if (!name.ends_with("-wal") && !name.ends_with("-shm") && !name.ends_with("-journal")) out.push_back(p);
  }
  return out;
}

}  // namespace rb::test
