// Opening a preference database made of any bytes: the store must start (keeping a bad file aside or
// falling back to memory), answer reads, take writes, and when it says it writes to a file, a fresh
// open of that file must find every value written. Never a crash, never a lost acknowledged write.
//
// Input: one flag byte, then the main file; with bit 0 of the flag set, the bytes after the first
// "WAL!" marker become the -wal journal beside it (the journal is replayed into the file on open).
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/PrefStore.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;
using namespace rb;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fs::path dir = fuzz::ScratchDir("fuzz-prefs") / "data";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.sqlite";

  const uint8_t flags = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string_view mainPart = rest, walPart;
  if (flags & 1) {
    if (auto at = rest.find("WAL!"); at != std::string_view::npos) {
      mainPart = rest.substr(0, at);
      walPart = rest.substr(at + 4);
    }
  }
  fuzz::WriteFile(file, reinterpret_cast<const uint8_t*>(mainPart.data()), mainPart.size());
  if (!walPart.empty()) {
    fs::path wal = file;
    wal += "-wal";
    fuzz::WriteFile(wal, reinterpret_cast<const uint8_t*>(walPart.data()), walPart.size());
  }

  int notices = 0;
  bool persistent = false;
  {
    auto store = PrefStore::OpenFile(file, [&](const std::string& text) {
      RB_FUZZ_CHECK(!text.empty());
      ++notices;
    });
    persistent = store.persistent();
    // Whatever was read must be readable through every accessor.
    for (const auto& e : store.All()) {
      (void)store.GetInt(e.key, 1);
      (void)store.GetFloat(e.key, 1.0f);
      (void)store.GetString(e.key, "x");
      RB_FUZZ_CHECK(store.HasKey(e.key));
    }
    for (const auto& name : store.DocumentNames()) RB_FUZZ_CHECK(store.GetDocument(name).has_value());
    store.SetInt("Coins", 1234);
    store.SetString("UserName", std::string_view("N\0me", 4));
    {
      auto batch = store.BeginBatch();
      store.SetFloat("Volume", 0.5f);
      store.SetDocument("garage", "{\"cars\":[1]}");
    }
    if (persistent) RB_FUZZ_CHECK(store.unsavedCount() == 0);
  }
  // A bad file gives one notice; a good one none.
  RB_FUZZ_CHECK(notices <= 1);

  if (persistent) {
    auto again = PrefStore::OpenFile(file, [&](const std::string&) { ++notices; });
    RB_FUZZ_CHECK(again.persistent());
    RB_FUZZ_CHECK(again.GetInt("Coins") == 1234);
    RB_FUZZ_CHECK(again.GetString("UserName") == std::string_view("N\0me", 4));
    RB_FUZZ_CHECK(again.GetFloat("Volume") == 0.5f);
    RB_FUZZ_CHECK(again.GetDocument("garage") == std::optional<std::string>("{\"cars\":[1]}"));
    // The file the first open made or kept is a sound one: opening it again says nothing.
    RB_FUZZ_CHECK(notices <= 1);
  }
  fs::remove_all(dir, ec);
  return 0;
}
