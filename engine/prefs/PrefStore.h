// The preference store: typed values (32-bit int, float, string) under byte-exact keys, plus named
// text documents, kept in one SQLite file. Reads come from memory; each write reaches the file before
// it returns (WAL journal, synchronous=NORMAL), so a value written survives the process being killed.
//
// The store never fails its caller. A file that cannot be opened, fails its integrity check or comes
// from a newer version of the game is moved aside (".corrupt-<time>") and a fresh store is started.
// A data directory that cannot be used gives a memory-only store. A write that fails keeps the value
// in memory and marks it unsaved; the next write that succeeds stores every unsaved value with it.
// Each of these is reported once in the log and once through the notify callback (on screen).
//
// Every change reaches the file through one commit path: a single write in autocommit, or the writes of
// a batch (and any left unsaved) in one transaction. The commit observer hears each commit that reached
// the file. A store that is closed, destroyed or overwritten by a move first stores what is unsaved; a
// batch open at that moment is stored with it, and its own end then does nothing.
//
//   auto store = rb::PrefStore::OpenFile(dir / "prefs.sqlite", rb::Notices::Post);
//   store.SetInt("Coins", store.GetInt("Coins") + 10);
//   { auto batch = store.BeginBatch(); store.SetInt("Coins", 0); store.SetInt("Car2", 1); }  // one commit
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rb {

namespace sqlite {
class Statement;
}

enum class PrefType { Int = 0, Float = 1, String = 2 };

using PrefValue = std::variant<int32_t, float, std::string>;  // index matches PrefType

struct PrefEntry {
  std::string key;
  PrefValue value;
  PrefType type() const { return static_cast<PrefType>(value.index()); }
};

class PrefStore {
  // Shared by a store and its open batches (defined with the store).
  struct Anchor;

 public:
  // Receives player-facing messages (a damaged file reset, progress not being saved).
  using Notify = std::function<void(const std::string&)>;

  // The file's schema version; a file with a higher one was written by a newer game.
  static constexpr int kSchemaVersion = 1;

  static PrefStore OpenFile(const std::filesystem::path& file, Notify notify = {});
  static PrefStore InMemory(Notify notify = {});
  // What the file holds, in a store that keeps every change in memory and never writes to the file or
  // its folder: for a save in a read-only folder, or one that another running copy of the game owns
  // (`liveWriter`: reads then take SQLite's locks, so a commit in progress is never half seen). A file
  // that cannot be read gives an empty store, reported once; an absent one an empty store, silently.
  static PrefStore OpenReadOnly(const std::filesystem::path& file, Notify notify = {},
                                bool liveWriter = false);

  // Moving keeps open batches with the values they collect; the store overwritten by a move-assignment
  // stores its unsaved values first, as its destructor would.
  PrefStore(PrefStore&&) noexcept;
  PrefStore& operator=(PrefStore&&) noexcept;
  ~PrefStore();

  // Absent keys, and keys holding another type, read as the given default.
  int32_t GetInt(std::string_view key, int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  bool HasKey(std::string_view key) const;
  // Every key with its type and value, in byte order of the keys.
  std::vector<PrefEntry> All() const;

  // A write replaces any value of another type under the same key.
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);

  // Documents: larger records (the garage) in their own namespace, same file and same rules.
  void SetDocument(std::string_view name, std::string_view text);
  std::optional<std::string> GetDocument(std::string_view name) const;
  void DeleteDocument(std::string_view name);
  std::vector<std::string> DocumentNames() const;

  // While a Batch lives, writes collect in memory; when the outermost one ends they reach the file
  // in one transaction, so either all of them are stored or (on failure) none and all stay unsaved.
  // A batch follows its store through moves; if the store goes away first, the batch's writes are
  // stored with the store's last flush and the batch's end does nothing more.
  class Batch {
   public:
    explicit Batch(PrefStore& store);
    Batch(Batch&& other) noexcept;
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    Batch& operator=(Batch&&) = delete;
    ~Batch();
    // Ends the batch early; true when everything is stored (or the store is memory-only).
    bool Commit();

   private:
    std::shared_ptr<Anchor> anchor_;
  };
  [[nodiscard]] Batch BeginBatch() { return Batch(*this); }

  // What one commit stored or deleted.
  struct Commit {
    std::vector<std::string> keys;
    std::vector<std::string> documents;
  };
  using CommitObserver = std::function<void(const Commit&)>;
  // Called after each commit that reached the file (not for the file's own layout at opening).
  void SetCommitObserver(CommitObserver observer) { observer_ = std::move(observer); }
  // The observer set, so that another can be chained in front of it.
  const CommitObserver& commitObserver() const { return observer_; }

  // True when values reach a file; false for a memory-only store.
  bool persistent() const;
  const std::filesystem::path& path() const { return path_; }
  // Number of keys and documents written in memory but not yet stored in the file.
  size_t unsavedCount() const { return dirtyKeys_.size() + dirtyDocs_.size(); }
  // Stores every unsaved value now; true when nothing is left unsaved.
  bool Flush();

  // What the platform did with the file after a commit: a refusal (the browser's storage quota,
  // private mode) is reported as a full disk is, once, and a later success says it is saved again.
  void NotePersistResult(bool ok);

  // Caps the file at this many pages (PRAGMA max_page_count), which makes writes that need more
  // space fail exactly as on a full disk. For tests of the failure path; 0 lifts the cap.
  void SetMaxPageCountForTesting(int64_t pages);

 private:
  struct Connection;
  PrefStore();
  void takeFrom(PrefStore& other) noexcept;
  // Stores what is unsaved, releases open batches and drops the file.
  void close() noexcept;
  std::shared_ptr<Anchor> anchor();

  bool openAt(const std::filesystem::path& file, std::string& problem, bool& badFile);
  void moveAsideAndReopen(const std::string& problem);
  void fallBackToMemory(const std::string& why);
  bool loadAll(std::string& problem);
  bool loadReadOnly(bool liveWriter, std::string& problem);

  template <class Run>
  bool writeOne(std::set<std::string, std::less<>>& dirty, std::string_view key, Run run);
  bool writeThrough(std::string_view key, const PrefValue* value);
  bool writeDocThrough(std::string_view name, const std::string* text);
  bool flushDirty();
  template <class Statements, class Describe>
  bool commit(bool transaction, Statements statements, Describe describe);
  bool bindAndRunUpsert(std::string_view key, const PrefValue& value);
  bool runDelete(sqlite::Statement& stmt, std::string_view key);
  bool runDocUpsert(std::string_view name, std::string_view text);
  void noteWriteResult(bool ok, int code);
  void post(const std::string& text) const;

  std::filesystem::path path_;
  Notify notify_;
  std::unique_ptr<Connection> conn_;
  std::map<std::string, PrefValue, std::less<>> values_;
  std::map<std::string, std::string, std::less<>> docs_;
  // Keys changed in memory whose new state (value or absence) the file does not have yet.
  std::set<std::string, std::less<>> dirtyKeys_;
  std::set<std::string, std::less<>> dirtyDocs_;
  int batchDepth_ = 0;
  std::shared_ptr<Anchor> anchor_;  // shared with open batches
  CommitObserver observer_;
  bool writeFailing_ = false;
  bool persistFailing_ = false;
  // Set when a file was readable but refused every write: what it held goes into the fresh store.
  bool carryOver_ = false;
};

}  // namespace rb
