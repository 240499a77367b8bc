// PlayerPrefs: the process-wide preference store the game reads and writes everywhere.
// The app opens it once in the data directory; until then (and in tests that never open a file)
// it is an in-memory store. Messages for the player go to rb::Notices.
//
//   rb::PlayerPrefs::Open(dataDir);                 // prefs.sqlite in that folder
//   int coins = rb::PlayerPrefs::GetInt("Coins");   // 0 when absent
//   rb::PlayerPrefs::SetInt("Coins", coins + 10);   // stored in the file before it returns
//   { auto batch = rb::PlayerPrefs::BeginBatch(); ... }  // several writes, one commit
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefStore.h"

namespace rb {

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  // Opens dataDir/prefs.sqlite (creating the folder); true when values will reach a file.
  static bool Open(const std::filesystem::path& dataDir);
  // Reads dataDir/prefs.sqlite without ever writing there (a read-only folder, or a folder another
  // running copy owns: `liveWriter`); changes stay in memory. False when there is no save to read.
  static bool OpenReadOnly(const std::filesystem::path& dataDir, bool liveWriter = false);
  static void UseInMemory();
  // Stores what is unsaved and closes the file; later calls use a fresh in-memory store.
  static void Close();

  static int32_t GetInt(std::string_view key, int32_t def = 0);
  static void SetInt(std::string_view key, int32_t value);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view def = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static std::vector<PrefEntry> All();

  static void SetDocument(std::string_view name, std::string_view text);
  static std::optional<std::string> GetDocument(std::string_view name);

  // Writes made while the batch lives are committed together when it ends.
  [[nodiscard]] static PrefStore::Batch BeginBatch();

  // The store behind the facade, for the automation and tests. Do not Close() while holding it.
  static PrefStore& Store();
};

}  // namespace rb
