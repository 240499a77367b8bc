/*
 * Forwards each call to one process-wide PrefStore, held by current(). Open, OpenReadOnly and
 * UseInMemory replace that store, and Close drops it. Store() makes an in-memory one whenever
 * there is none, so reads and writes work before Open and after Close.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Notice.h"

namespace rb {
namespace {

void postNotice(const std::string& text) { Notices::Post(text); }

std::unique_ptr<PrefStore>& current() {
  // Touch the log first so that it outlives the store: statics die in reverse order, and closing
  // the store at exit may still log.
  [[maybe_unused]] static const bool logFirst = Log::Contains("");
  static std::unique_ptr<PrefStore> store;
  return store;
}

}  // namespace

// The reference dies with the store: Open, OpenReadOnly and UseInMemory destroy it just as Close
// does.
PrefStore& PlayerPrefs::Store() {
  auto& s = current();
  if (!s) s = std::make_unique<PrefStore>(PrefStore::InMemory(postNotice));
  return *s;
}

bool PlayerPrefs::Open(const std::filesystem::path& dataDir) {
  auto& s = current();
  s.reset();  // the old store flushes and closes before the new one opens, even on the same file
  s = std::make_unique<PrefStore>(PrefStore::OpenFile(dataDir / kFileName, postNotice));
  // False when the store fell back to memory or could not keep a file open; it is still usable for
  // this session.
  return s->persistent();
}

bool PlayerPrefs::OpenReadOnly(const std::filesystem::path& dataDir, bool liveWriter) {
  auto& s = current();
  // Closing the old store first flushes its unsaved values, so they are in the file if the same
  // one is read next.
  s.reset();
  const auto file = dataDir / kFileName;
  std::error_code ec;
  // Tells only whether the file exists. One that cannot be read still gives true, and the store
  // then starts empty.
  const bool there = std::filesystem::exists(file, ec);
  s = std::make_unique<PrefStore>(PrefStore::OpenReadOnly(file, postNotice, liveWriter));
  return there;
}

void PlayerPrefs::UseInMemory() { current() = std::make_unique<PrefStore>(PrefStore::InMemory(postNotice)); }

void PlayerPrefs::Close() { current().reset(); }

// A value of another type counts as absent here: after SetFloat on a key, GetInt returns def
// although HasKey is true.
int32_t PlayerPrefs::GetInt(std::string_view key, int32_t def) { return Store().GetInt(key, def); }
void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float def) { return Store().GetFloat(key, def); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
  return Store().GetString(key, def);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
std::vector<PrefEntry> PlayerPrefs::All() { return Store().All(); }

void PlayerPrefs::SetDocument(std::string_view name, std::string_view text) {
  Store().SetDocument(name, text);
}
std::optional<std::string> PlayerPrefs::GetDocument(std::string_view name) {
  return Store().GetDocument(name);
}

// The batch may outlive the store: a store that closes first flushes the pending writes, and the
// batch then only reports whether that worked.
PrefStore::Batch PlayerPrefs::BeginBatch() { return Store().BeginBatch(); }

}  // namespace rb
