// Helpers of the reliability tests that drive the real game: a session over the automation protocol
// that collects the game's log, and an independent look into a preference file (SQLite's own
// integrity check and the stored rows, read without the game's code).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/AppProcess.h"

namespace rb::test {

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stored preferences as JSON values ({"Coins": 350, "UserName": "Zoë"}), the way `prefs` shows them.
using PrefMap = std::map<std::string, nlohmann::json>;

// What a preference file holds, read with a connection of our own.
struct FileLook {
  bool opened = false;
  std::string integrity;  // "ok" for a sound file
  int schemaVersion = -1;
  PrefMap prefs;
  std::map<std::string, std::string> documents;
};

inline FileLook LookIntoFile(const std::filesystem::path& file) {
  FileLook look;
  sqlite3* db = nullptr;
  // Read-write, as the next run of the game opens it: a journal left by a killed writer is replayed.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return look;
  }
  look.opened = true;
  sqlite3_busy_timeout(db, 5000);
  auto each = [&](const char* sql, auto row) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(s) == SQLITE_ROW) row(s);
    sqlite3_finalize(s);
  };
  auto bytes = [](sqlite3_stmt* s, int col) {
    const void* p = sqlite3_column_blob(s, col);
    const int n = sqlite3_column_bytes(s, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
  };
  each("PRAGMA integrity_check", [&](sqlite3_stmt* s) { look.integrity += bytes(s, 0); });
  each("PRAGMA user_version", [&](sqlite3_stmt* s) { look.schemaVersion = sqlite3_column_int(s, 0); });
  each("SELECT key, type, value FROM prefs", [&](sqlite3_stmt* s) {
    const std::string key = bytes(s, 0);
    switch (sqlite3_column_int(s, 1)) {
      case 0:
        look.prefs[key] = sqlite3_column_int64(s, 2);
        break;
      case 1:
        look.prefs[key] = static_cast<float>(sqlite3_column_double(s, 2));
        break;
      default:
        look.prefs[key] = bytes(s, 2);
    }
  });
  each("SELECT name, body FROM documents",
       [&](sqlite3_stmt* s) { look.documents[bytes(s, 0)] = bytes(s, 1); });
  sqlite3_close_v2(db);
  return look;
}

// One run of the game under automation, with its answers checked and its log kept.
class GameSession {
 public:
  GameSession(const std::filesystem::path& dataDir, const std::filesystem::path& stderrFile,
              std::vector<std::string> extra = {}, const AppProcess::Launch& launch = {})
      : app_(args(dataDir, std::move(extra)), stderrFile, launch) {}

  static std::vector<std::string> args(const std::filesystem::path& dataDir, std::vector<std::string> extra) {
    std::vector<std::string> a = {"--headless", "--automation", "--data-dir", dataDir.string()};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }

  AppProcess& app() { return app_; }
  bool started() const { return app_.started(); }

  // Sends one request and returns its answer (an empty object when none came).
  nlohmann::json Ask(const std::string& line) {
    auto j = app_.Request(line, std::chrono::seconds(60));
    EXPECT_TRUE(j.has_value()) << "no answer to " << line;
    return j.value_or(nlohmann::json::object());
  }
  bool Ok(const std::string& line) {
    auto j = Ask(line);
    const bool ok = j.value("ok", false);
    EXPECT_TRUE(ok) << line << " -> " << j.dump();
    return ok;
  }
  nlohmann::json Step(double seconds) {
    return Ask(nlohmann::json{{"cmd", "step"}, {"seconds", seconds}}.dump());
  }
  bool Click(const std::string& name) {
    auto j = Ask(nlohmann::json{{"cmd", "click"}, {"name", name}}.dump());
    return j.value("ok", false);
  }
  bool Active(const std::string& name) {
    auto j = Ask(nlohmann::json{{"cmd", "find"}, {"name", name}}.dump());
    return j.value("found", false) && j.value("active", false);
  }
  std::string Text(const std::string& name) {
    auto j = Ask(nlohmann::json{{"cmd", "text"}, {"name", name}}.dump());
    return j.value("text", std::string());
  }
  // Closes the menu's message panel (the first run's welcome gift) when it is up.
  void DismissMessage() {
    // The game's notices lie in front of the other messages, one at a time.
    for (int i = 0; i < 8 && Active("NoticePanel"); ++i) Click("NoticePanel/noticeOkBtn");
    if (Active("MsgPanel")) Click("MsgPanel/msgOkBtn");
  }
  bool SetInt(const std::string& key, int value) {
    return Ok(nlohmann::json{{"cmd", "set_pref"}, {"key", key}, {"int", value}}.dump());
  }
  PrefMap Prefs() {
    PrefMap out;
    auto j = Ask(R"({"cmd":"prefs"})");
    if (j.contains("prefs"))
      for (auto it = j["prefs"].begin(); it != j["prefs"].end(); ++it) out[it.key()] = it.value();
    return out;
  }
  // Every log line so far (this collects what `log` hands out since the last call).
  const std::vector<std::pair<std::string, std::string>>& Log() {
    auto j = Ask(R"({"cmd":"log"})");
    if (j.contains("lines"))
      for (const auto& l : j["lines"]) log_.emplace_back(l.value("level", ""), l.value("text", ""));
    return log_;
  }
  int LinesWith(const std::string& fragment, const std::string& level = "") {
    int n = 0;
    for (const auto& [lv, text] : Log())
      if ((level.empty() || lv == level) && text.find(fragment) != std::string::npos) ++n;
    return n;
  }
  std::optional<int> Quit() {
    Ask(R"({"cmd":"quit"})");
    return app_.Wait(std::chrono::seconds(60));
  }

 private:
  AppProcess app_;
  std::vector<std::pair<std::string, std::string>> log_;
};

// Sanitizer reports of a child go to its stderr; a test that kills its child would miss them otherwise.
inline bool HasSanitizerReport(const std::filesystem::path& stderrFile) {
  const std::string err = ReadAll(stderrFile);
  return err.find("ERROR: AddressSanitizer") != std::string::npos ||
         err.find("ERROR: LeakSanitizer") != std::string::npos ||
         err.find("runtime error:") != std::string::npos;
}

}  // namespace rb::test
