#include "engine/prefs/PrefStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/PrivateFiles.h"
#include "engine/prefs/Sqlite.h"

namespace rb {
namespace {

// Keys and strings are stored as blobs: any bytes, NUL and invalid UTF-8 included, come back exactly.
constexpr sqlite::Literal kMigrations[] = {
    // 0 -> 1: the first layout.
    "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE documents(name BLOB PRIMARY KEY NOT NULL, body BLOB NOT NULL) WITHOUT ROWID;",
};
static_assert(std::size(kMigrations) == PrefStore::kSchemaVersion);

constexpr sqlite::Literal kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr sqlite::Literal kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr sqlite::Literal kDocUpsertSql =
    "INSERT INTO documents(name, body) VALUES(?1, ?2) ON CONFLICT(name) DO UPDATE SET body = excluded.body";
constexpr sqlite::Literal kDocDeleteSql = "DELETE FROM documents WHERE name = ?1";

constexpr const char* kNoticeReset =
    "Saved progress could not be read and has been reset. The damaged file was kept aside.";
constexpr const char* kNoticeNotSaved = "Progress will not be saved on this device.";
constexpr const char* kNoticeWriteFailed =
    "Progress could not be saved. The game goes on and saves again as soon as it can.";

// Failures of the surroundings (disk full, I/O, permissions, another process) rather than of the
// file's contents: such a file is left where it is.
bool isEnvironmentError(int code) {
  switch (code & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_CANTOPEN:
      return true;
    default:
      return false;
  }
}

std::string timeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
  std::filesystem::path out = p;
  out += std::string(suffix);
  return out;
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

// A name for the moved-aside file that collides with nothing, companions included.
std::filesystem::path asideName(const std::filesystem::path& file) {
  const std::string base = ".corrupt-" + timeStamp();
  for (int n = 1;; ++n) {
    auto candidate = withSuffix(file, n == 1 ? base : Concat(base, "-", n));
    std::error_code ec;
    bool taken = std::filesystem::exists(candidate, ec);
    for (auto c : kCompanions) taken = taken || std::filesystem::exists(withSuffix(candidate, c), ec);
    if (!taken) return candidate;
  }
}

}  // namespace

struct PrefStore::Connection {
  sqlite::Db db;
  sqlite::Statement upsert, del, docUpsert, docDel;
  bool readOnly = false;
};

// Where the store lives now (it may have been moved), or null once it has gone, with whether its last
// flush stored everything.
struct PrefStore::Anchor {
  PrefStore* store = nullptr;
  bool savedAtClose = true;
};

PrefStore::PrefStore() = default;

PrefStore::PrefStore(PrefStore&& other) noexcept { takeFrom(other); }

PrefStore& PrefStore::operator=(PrefStore&& other) noexcept {
  if (this != &other) {
    close();
    takeFrom(other);
  }
  return *this;
}

PrefStore::~PrefStore() { close(); }

void PrefStore::takeFrom(PrefStore& other) noexcept {
  path_ = std::exchange(other.path_, {});
  notify_ = std::exchange(other.notify_, {});
  conn_ = std::move(other.conn_);
  values_ = std::exchange(other.values_, {});
  docs_ = std::exchange(other.docs_, {});
  dirtyKeys_ = std::exchange(other.dirtyKeys_, {});
  dirtyDocs_ = std::exchange(other.dirtyDocs_, {});
  batchDepth_ = std::exchange(other.batchDepth_, 0);
  anchor_ = std::move(other.anchor_);
  if (anchor_) anchor_->store = this;
  observer_ = std::exchange(other.observer_, {});
  writeFailing_ = std::exchange(other.writeFailing_, false);
  persistFailing_ = std::exchange(other.persistFailing_, false);
  carryOver_ = std::exchange(other.carryOver_, false);
}

void PrefStore::close() noexcept {
  bool saved = true;
  if (conn_ && !flushDirty()) {
    saved = false;
    Log::Error("Closing the preference store ", path_.string(), " with ", unsavedCount(), " unsaved values");
  }
  if (batchDepth_ > 0) {
    Log::Error("The preference store ", path_.string(), " was closed inside a batch; the batch's writes ",
               saved ? "were stored" : "could not all be stored", " when it closed");
  }
  if (anchor_) {
    anchor_->store = nullptr;
    anchor_->savedAtClose = saved;
    anchor_.reset();
  }
  batchDepth_ = 0;
  conn_.reset();
}

std::shared_ptr<PrefStore::Anchor> PrefStore::anchor() {
  if (!anchor_) anchor_ = std::make_shared<Anchor>(Anchor{this});
  return anchor_;
}

PrefStore PrefStore::InMemory(Notify notify) {
  PrefStore store;
  store.notify_ = std::move(notify);
  return store;
}

PrefStore PrefStore::OpenFile(const std::filesystem::path& file, Notify notify) {
  PrefStore store;
  store.path_ = file;
  store.notify_ = std::move(notify);

  const auto dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  // The save is the player's own: a folder made for it is for the user alone, and so is the file.
  const std::error_code ec = CreatePrivateDirectories(dir);
  if (ec) {
    store.fallBackToMemory(Concat("Cannot use the data directory ", dir.string(), ": ", ec.message()));
    return store;
  }

  std::string problem;
  bool badFile = false;
  if (store.openAt(file, problem, badFile)) return store;
  if (badFile) {
    store.moveAsideAndReopen(problem);
  } else {
    store.fallBackToMemory(Concat("Cannot open the preference file ", file.string(), ": ", problem));
  }
  return store;
}

namespace {

bool prepareAll(sqlite3* db, sqlite::Statement& upsert, sqlite::Statement& del, sqlite::Statement& docUpsert,
                sqlite::Statement& docDel) {
  upsert = sqlite::Statement(db, kUpsertSql);
  del = sqlite::Statement(db, kDeleteSql);
  docUpsert = sqlite::Statement(db, kDocUpsertSql);
  docDel = sqlite::Statement(db, kDocDeleteSql);
  return upsert && del && docUpsert && docDel;
}

// Reads the file's health and schema version without changing it. Returns SQLITE_OK when the file
// can be used as it is or after migrations.
int inspect(sqlite3* db, int& version, std::string& problem) {
  {
    // The full check, not quick_check: a table whose keys are out of order passes the quick one, and
    // then a saved value is looked for where it is not, written again beside the old one, and the
    // old one is read back on the next start. The store is a few pages; the full check takes well
    // under a millisecond.
    sqlite::Statement check(db, "PRAGMA integrity_check");
    const int rc = check ? check.Step() : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) {
      problem = sqlite::ErrorText(db, rc);
      return rc;
    }
    if (auto verdict = check.ColumnBytes(0); verdict != "ok") {
      // One line for the log: the check's first finding, without its heading.
      constexpr std::string_view kHeading = "*** in database main ***";
      if (verdict.rfind(kHeading, 0) == 0) verdict.erase(0, kHeading.size());
      verdict.erase(0, std::min(verdict.size(), verdict.find_first_not_of("\n ")));
      verdict = verdict.substr(0, verdict.find('\n'));
      problem = "fails its integrity check (" + verdict + ")";
      return SQLITE_CORRUPT;
    }
  }
  {
    sqlite::Statement uv(db, "PRAGMA user_version");
    const int rc = uv ? uv.Step() : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) {
      problem = sqlite::ErrorText(db, rc);
      return rc;
    }
    version = sqlite3_column_int(uv.get(), 0);
  }
  if (version > PrefStore::kSchemaVersion || version < 0) {
    problem = Concat("was written by a newer version of the game (schema ", version, ")");
    return SQLITE_FORMAT;
  }
  if (version == PrefStore::kSchemaVersion) {
    sqlite::Statement a, b, c, d;
    if (!prepareAll(db, a, b, c, d)) {
      problem = "has an unexpected layout: " + sqlite::ErrorText(db, sqlite3_errcode(db));
      return SQLITE_CORRUPT;
    }
  }
  return SQLITE_OK;
}

}  // namespace

bool PrefStore::openAt(const std::filesystem::path& file, std::string& problem, bool& badFile) {
  conn_.reset();
  values_.clear();
  docs_.clear();
  badFile = false;
  auto fail = [&](int code, std::string what) {
    problem = std::move(what);
    badFile = !isEnvironmentError(code);
    return false;
  };

  // Only regular files are SQLite's to open: a pipe would hang the open for ever, a device would read
  // as an empty store and swallow every write. Such a file goes aside like a damaged one; a journal
  // holds nothing of the save once it is not a file, so it alone goes aside.
  if (const std::string kind = SpecialFileKind(file); !kind.empty()) {
    return fail(SQLITE_FORMAT, Concat("is ", kind, ", not a file"));
  }
  for (auto c : kCompanions) {
    const auto companion = withSuffix(file, c);
    const std::string kind = SpecialFileKind(companion);
    if (kind.empty()) continue;
    const auto aside = withSuffix(companion, ".corrupt-" + timeStamp());
    std::error_code moved;
    std::filesystem::rename(companion, aside, moved);
    if (moved) {
      return fail(SQLITE_CANTOPEN, Concat("has a journal ", companion.string(), " that is ", kind,
                                          " and cannot be moved aside (", moved.message(), ")"));
    }
    Log::Error("The preference journal ", companion.string(), " was ", kind,
               ", not a file; moved it aside to ", aside.string());
  }

  // An existing file is first examined through a read-only connection: unlike a writer, it leaves a
  // bad file and its journal exactly as they were, ready to be moved aside.
  int version = 0;
  bool inspected = false;
  std::error_code ec;
  const bool existed = std::filesystem::exists(file, ec);
  if (existed) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite::Db reader(raw);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(raw, 1);
      sqlite3_busy_timeout(raw, 2000);
      rc = inspect(raw, version, problem);
    } else {
      problem = sqlite::ErrorText(raw, rc);
    }
    if (rc == SQLITE_OK) {
      inspected = true;
    } else if (!isEnvironmentError(rc)) {
      return fail(rc, problem);
    }
    // Otherwise (a journal to roll back, no read access) the writer below looks for itself.
  }

  // A new file is made here rather than by SQLite, for the user alone; its journals take its mode.
  if (!existed) {
    std::error_code created;
    const int fd = OpenPrivateFile(file, O_RDWR | O_CREAT | O_EXCL, created);
    if (fd >= 0) ::close(fd);
  }

  auto conn = std::make_unique<Connection>();
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  conn->db.reset(raw);
  sqlite3* db = raw;
  if (rc != SQLITE_OK) {
    // A file that exists but cannot be opened (a folder, no rights) is moved aside like a bad one.
    problem = sqlite::ErrorText(db, rc);
    badFile = existed;
    return false;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  conn->readOnly = sqlite3_db_readonly(db, "main") == 1;
  if (!inspected) {
    rc = inspect(db, version, problem);
    if (rc != SQLITE_OK) return fail(rc, problem);
  }

  if (!conn->readOnly) {
    sqlite::Statement wal(db, "PRAGMA journal_mode=WAL");
    rc = wal ? wal.Step() : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) return fail(rc, sqlite::ErrorText(db, rc));
    if (wal.ColumnBytes(0) != "wal") {
      Log::Info("The preference file ", file.string(), " cannot use a WAL journal; using ",
                wal.ColumnBytes(0));
    }
    wal.Reset();
    rc = sqlite::Exec(db, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return fail(rc, sqlite::ErrorText(db, rc));
  }

  // A header byte can forbid writing even though the file itself may be written (a damaged format
  // field); only trying shows it. Such a file would take no write ever again, so it goes aside, and
  // when its layout is the current one, what it holds is carried into the fresh store. The plain code
  // is the file's doing; the extended read-only codes come from the surroundings.
  bool refusesWrites = false;
  if (!conn->readOnly) {
    // Depending on what ran before, SQLite refuses such a file when the write transaction starts or
    // only at its first change, so the probe makes one (the version it has) and rolls it back.
    int probe = sqlite::Exec(db, "BEGIN IMMEDIATE");
    if (probe == SQLITE_OK) probe = sqlite::SetPragma(db, "user_version", version);
    if (!sqlite3_get_autocommit(db)) sqlite::Exec(db, "ROLLBACK");
    if (probe == SQLITE_READONLY) {
      if (version != kSchemaVersion) return fail(SQLITE_FORMAT, "cannot be written by this game");
      refusesWrites = true;
    }
  }

  if (version < kSchemaVersion) {
    if (conn->readOnly) return fail(SQLITE_READONLY, "is read-only and needs an upgrade");
    rc = sqlite::Exec(db, "BEGIN IMMEDIATE");
    for (int v = version; rc == SQLITE_OK && v < kSchemaVersion; ++v) rc = sqlite::Exec(db, kMigrations[v]);
    if (rc == SQLITE_OK) rc = sqlite::SetPragma(db, "user_version", kSchemaVersion);
    if (rc == SQLITE_OK) rc = sqlite::Exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
      std::string why = "cannot be upgraded: " + sqlite::ErrorText(db, rc);
      if (!sqlite3_get_autocommit(db)) sqlite::Exec(db, "ROLLBACK");
      return fail(rc, std::move(why));
    }
  }
  if (!prepareAll(db, conn->upsert, conn->del, conn->docUpsert, conn->docDel)) {
    return fail(SQLITE_CORRUPT, "has an unexpected layout: " + sqlite::ErrorText(db, sqlite3_errcode(db)));
  }

  conn_ = std::move(conn);
  if (!loadAll(problem)) {
    conn_.reset();
    values_.clear();
    docs_.clear();
    badFile = true;
    return false;
  }
  if (refusesWrites) {
    conn_.reset();
    carryOver_ = true;
    return fail(SQLITE_FORMAT, "cannot be written by this game (its header forbids it)");
  }
  if (conn_->readOnly) {
    // Keep what was saved on screen; writes will fail and stay in memory.
    writeFailing_ = true;
    Log::Error("The preference file ", file.string(), " is read-only; progress will not be saved");
    post(kNoticeNotSaved);
  }
  return true;
}

bool PrefStore::loadAll(std::string& problem) {
  sqlite3* db = conn_->db.get();
  int skipped = 0;
  {
    sqlite::Statement rows(db, "SELECT key, type, value FROM prefs");
    if (!rows) {
      problem = "cannot be read: " + sqlite::ErrorText(db, sqlite3_errcode(db));
      return false;
    }
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
      sqlite3_stmt* s = rows.get();
      const int storage = sqlite3_column_type(s, 2);
      std::string key = rows.ColumnBytes(0);
      switch (sqlite3_column_int(s, 1)) {
        case static_cast<int>(PrefType::Int): {
          const int64_t v = sqlite3_column_int64(s, 2);
          if (storage != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
              v > std::numeric_limits<int32_t>::max()) {
            ++skipped;
            continue;
          }
          values_.emplace(std::move(key), static_cast<int32_t>(v));
          break;
        }
        case static_cast<int>(PrefType::Float):
          // SQLite keeps NaN as NULL.
          if (storage == SQLITE_NULL) {
            values_.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
          } else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
            values_.emplace(std::move(key), static_cast<float>(sqlite3_column_double(s, 2)));
          } else {
            ++skipped;
          }
          break;
        case static_cast<int>(PrefType::String):
          if (storage == SQLITE_BLOB || storage == SQLITE_TEXT) {
            values_.emplace(std::move(key), rows.ColumnBytes(2));
          } else {
            ++skipped;
          }
          break;
        default:
          ++skipped;
      }
    }
    if (rc != SQLITE_DONE) {
      problem = "cannot be read: " + sqlite::ErrorText(db, rc);
      return false;
    }
  }
  {
    sqlite::Statement rows(db, "SELECT name, body FROM documents");
    int rc = rows ? SQLITE_OK : sqlite3_errcode(db);
    while (rows && (rc = rows.Step()) == SQLITE_ROW) docs_.emplace(rows.ColumnBytes(0), rows.ColumnBytes(1));
    if (rc != SQLITE_DONE) {
      problem = "cannot be read: " + sqlite::ErrorText(db, rc);
      return false;
    }
  }
  if (skipped > 0) {
    Log::Error("Ignored ", skipped, " preference entries of an unknown type in ", path_.string());
  }
  return true;
}

void PrefStore::moveAsideAndReopen(const std::string& problem) {
  conn_.reset();
  auto keptValues = std::exchange(values_, {});
  auto keptDocs = std::exchange(docs_, {});
  if (!std::exchange(carryOver_, false)) {
    keptValues.clear();
    keptDocs.clear();
  }
  const size_t kept = keptValues.size() + keptDocs.size();
  // Without a file, what was read still serves this session.
  auto keepInMemory = [&](const std::string& why) {
    fallBackToMemory(why);
    values_ = std::move(keptValues);
    docs_ = std::move(keptDocs);
  };
  const auto aside = asideName(path_);
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  if (ec) {
    keepInMemory(Concat("The preference file ", path_.string(), " ", problem, " and cannot be moved aside (",
                        ec.message(), ")"));
    return;
  }
  // The journal files belong to the damaged file; left behind, they would be replayed into the new one.
  for (auto c : kCompanions) {
    const auto companion = withSuffix(path_, c);
    if (!std::filesystem::exists(companion, ec)) continue;
    std::filesystem::rename(companion, withSuffix(aside, c), ec);
    if (ec) {
      keepInMemory(Concat("The preference file ", path_.string(), " ", problem, "; its journal ",
                          companion.string(), " cannot be moved aside (", ec.message(), ")"));
      return;
    }
  }
  std::string again;
  bool bad = false;
  if (kept > 0) {
    Log::Error("The preference file ", path_.string(), " ", problem, "; moved it aside to ", aside.string(),
               " and started a fresh store with the ", kept, " entries it held");
  } else {
    Log::Error("The preference file ", path_.string(), " ", problem, "; moved it aside to ", aside.string(),
               " and started a fresh store");
    post(kNoticeReset);
  }
  if (!openAt(path_, again, bad)) {
    keepInMemory(Concat("Cannot create a fresh preference file ", path_.string(), ": ", again));
    return;
  }
  if (kept == 0) return;
  // Nothing was lost: the entries are written into the new file as one transaction.
  for (auto& [key, value] : keptValues) {
    dirtyKeys_.insert(key);
    values_.insert_or_assign(key, std::move(value));
  }
  for (auto& [name, body] : keptDocs) {
    dirtyDocs_.insert(name);
    docs_.insert_or_assign(name, std::move(body));
  }
  flushDirty();
}

PrefStore PrefStore::OpenReadOnly(const std::filesystem::path& file, Notify notify, bool liveWriter) {
  PrefStore store;
  store.path_ = file;
  store.notify_ = std::move(notify);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return store;
  std::string problem;
  if (const std::string kind = SpecialFileKind(file); !kind.empty()) {
    problem = Concat("is ", kind, ", not a file");
  } else if (store.loadReadOnly(liveWriter, problem)) {
    return store;
  }
  store.values_.clear();
  store.docs_.clear();
  Log::Error("The preference file ", file.string(), " ", problem,
             "; it stays as it is and the game starts from nothing");
  store.post(kNoticeReset);
  return store;
}

namespace {

// A file name as an SQLite URI path: the characters URIs give a meaning to are escaped.
std::string uriPath(const std::filesystem::path& file) {
  std::string out = "file:";
  for (const unsigned char c : file.string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool hasContent(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > 0 && !ec;
}

// A private scratch folder, removed with what it holds.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rambash-save-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) != nullptr) path = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

bool PrefStore::loadReadOnly(bool liveWriter, std::string& problem) {
  auto open = [&](const std::string& name, int flags) -> sqlite::Db {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_URI, nullptr);
    sqlite::Db db(raw);
    if (rc != SQLITE_OK) {
      problem = sqlite::ErrorText(raw, rc);
      return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);
    return db;
  };
  auto load = [&](sqlite::Db db) {
    int version = 0;
    const int rc = inspect(db.get(), version, problem);
    if (rc != SQLITE_OK) return false;
    if (version < kSchemaVersion) return true;  // nothing was ever stored in it
    conn_ = std::make_unique<Connection>();
    conn_->db = std::move(db);
    const bool ok = loadAll(problem);
    conn_.reset();
    return ok;
  };
  const std::string uri = uriPath(path_);

  // Beside a running copy, reads take the locks of a normal reader (its -shm file exists).
  if (liveWriter) {
    auto db = open(uri + "?mode=ro", SQLITE_OPEN_READONLY);
    return db && load(std::move(db));
  }

  // Nothing in a journal: the file alone is the save. An immutable open needs no -shm file, which a
  // read-only folder may lack and where none can be made.
  const bool journalled = hasContent(withSuffix(path_, "-wal")) || hasContent(withSuffix(path_, "-journal"));
  if (!journalled) {
    auto db = open(uri + "?immutable=1", SQLITE_OPEN_READONLY);
    return db && load(std::move(db));
  }
  // A killed run's journal holds the last commits. With its -shm file SQLite reads them in place...
  if (auto db = open(uri + "?mode=ro&readonly_shm=1", SQLITE_OPEN_READONLY)) {
    if (load(std::move(db))) return true;
    values_.clear();
    docs_.clear();
  }
  // ...without it, a private copy of the file and its journal is opened (and recovered) instead.
  ScratchDir scratch;
  if (scratch.path.empty()) {
    problem = "has a journal that cannot be read in place, and no scratch folder can be made";
    return false;
  }
  const auto copy = scratch.path / path_.filename();
  std::error_code ec;
  std::filesystem::copy_file(path_, copy, ec);
  for (auto c : {"-wal", "-journal"}) {
    if (!ec && std::filesystem::exists(withSuffix(path_, c))) {
      std::filesystem::copy_file(withSuffix(path_, c), withSuffix(copy, c), ec);
    }
  }
  if (ec) {
    problem = Concat("cannot be copied to be read (", ec.message(), ")");
    return false;
  }
  auto db = open(uriPath(copy), SQLITE_OPEN_READWRITE);
  return db && load(std::move(db));
}

void PrefStore::fallBackToMemory(const std::string& why) {
  conn_.reset();
  values_.clear();
  docs_.clear();
  dirtyKeys_.clear();
  dirtyDocs_.clear();
  Log::Error(why, "; keeping preferences in memory only, progress will not be saved");
  post(kNoticeNotSaved);
}

void PrefStore::post(const std::string& text) const {
  if (notify_) notify_(text);
}

bool PrefStore::persistent() const { return conn_ != nullptr; }

// --- Reads ----------------------------------------------------------------------------------

int32_t PrefStore::GetInt(std::string_view key, int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(def);
}

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<PrefEntry> PrefStore::All() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back({key, value});
  return out;
}

std::optional<std::string> PrefStore::GetDocument(std::string_view name) const {
  auto it = docs_.find(name);
  if (it == docs_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> PrefStore::DocumentNames() const {
  std::vector<std::string> out;
  out.reserve(docs_.size());
  for (const auto& entry : docs_) out.push_back(entry.first);
  return out;
}

// --- Writes ---------------------------------------------------------------------------------

namespace {
template <class Map, class V>
typename Map::iterator assign(Map& map, std::string_view key, V&& value) {
  auto it = map.find(key);
  if (it == map.end()) return map.emplace(std::string(key), std::forward<V>(value)).first;
  it->second = std::forward<V>(value);
  return it;
}
}  // namespace

void PrefStore::SetInt(std::string_view key, int32_t value) {
  auto it = assign(values_, key, PrefValue(std::in_place_type<int32_t>, value));
  writeThrough(it->first, &it->second);
}

void PrefStore::SetFloat(std::string_view key, float value) {
  auto it = assign(values_, key, PrefValue(std::in_place_type<float>, value));
  writeThrough(it->first, &it->second);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
  auto it = assign(values_, key, PrefValue(std::in_place_type<std::string>, value));
  writeThrough(it->first, &it->second);
}

void PrefStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  const std::string owned = it->first;
  values_.erase(it);
  writeThrough(owned, nullptr);
}

void PrefStore::SetDocument(std::string_view name, std::string_view text) {
  auto it = assign(docs_, name, std::string(text));
  writeDocThrough(it->first, &it->second);
}

void PrefStore::DeleteDocument(std::string_view name) {
  auto it = docs_.find(name);
  if (it == docs_.end()) return;
  const std::string owned = it->first;
  docs_.erase(it);
  writeDocThrough(owned, nullptr);
}

template <class Run>
bool PrefStore::writeOne(std::set<std::string, std::less<>>& dirty, std::string_view key, Run run) {
  if (!conn_) return true;
  if (batchDepth_ > 0 || unsavedCount() > 0) {
    if (dirty.find(key) == dirty.end()) dirty.emplace(key);
    return batchDepth_ > 0 || flushDirty();
  }
  // The common case: one autocommit statement, no allocation.
  const bool ok = commit(false, run, [&] {
    Commit c;
    (&dirty == &dirtyDocs_ ? c.documents : c.keys).emplace_back(key);
    return c;
  });
  if (!ok) dirty.emplace(key);
  return ok;
}

bool PrefStore::writeThrough(std::string_view key, const PrefValue* value) {
  return writeOne(dirtyKeys_, key,
                  [&] { return value ? bindAndRunUpsert(key, *value) : runDelete(conn_->del, key); });
}

bool PrefStore::writeDocThrough(std::string_view name, const std::string* text) {
  return writeOne(dirtyDocs_, name,
                  [&] { return text ? runDocUpsert(name, *text) : runDelete(conn_->docDel, name); });
}

bool PrefStore::bindAndRunUpsert(std::string_view key, const PrefValue& value) {
  auto& s = conn_->upsert;
  s.BindBlob(1, key);
  s.BindInt(2, static_cast<int64_t>(value.index()));
  if (const auto* i = std::get_if<int32_t>(&value)) {
    s.BindInt(3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    s.BindDouble(3, static_cast<double>(*f));
  } else {
    s.BindBlob(3, std::get<std::string>(value));
  }
  const int rc = s.Step();
  s.Reset();
  return rc == SQLITE_DONE;
}

bool PrefStore::runDelete(sqlite::Statement& stmt, std::string_view key) {
  stmt.BindBlob(1, key);
  const int rc = stmt.Step();
  stmt.Reset();
  return rc == SQLITE_DONE;
}

bool PrefStore::runDocUpsert(std::string_view name, std::string_view text) {
  auto& s = conn_->docUpsert;
  s.BindBlob(1, name);
  s.BindBlob(2, text);
  const int rc = s.Step();
  s.Reset();
  return rc == SQLITE_DONE;
}

bool PrefStore::flushDirty() {
  if (!conn_ || unsavedCount() == 0) return true;
  const bool ok = commit(
      true,
      [&] {
        bool done = true;
        for (auto it = dirtyKeys_.begin(); done && it != dirtyKeys_.end(); ++it) {
          auto v = values_.find(*it);
          done = v != values_.end() ? bindAndRunUpsert(*it, v->second) : runDelete(conn_->del, *it);
        }
        for (auto it = dirtyDocs_.begin(); done && it != dirtyDocs_.end(); ++it) {
          auto d = docs_.find(*it);
          done = d != docs_.end() ? runDocUpsert(*it, d->second) : runDelete(conn_->docDel, *it);
        }
        return done;
      },
      [&] {
        return Commit{{dirtyKeys_.begin(), dirtyKeys_.end()}, {dirtyDocs_.begin(), dirtyDocs_.end()}};
      });
  // On failure every change stays unsaved: the file holds exactly what it held before.
  if (ok) {
    dirtyKeys_.clear();
    dirtyDocs_.clear();
  }
  return ok;
}

// The one way changes reach the file: the statements alone in autocommit, or inside one transaction.
// Whatever must follow each stored change (the observer) follows here and nowhere else.
template <class Statements, class Describe>
bool PrefStore::commit(bool transaction, Statements statements, Describe describe) {
  sqlite3* db = conn_->db.get();
  bool ok = !transaction || sqlite::Exec(db, "BEGIN IMMEDIATE") == SQLITE_OK;
  if (ok) ok = statements();
  if (ok && transaction) ok = sqlite::Exec(db, "COMMIT") == SQLITE_OK;
  const int rc = sqlite3_errcode(db);
  if (!ok && !sqlite3_get_autocommit(db)) sqlite::Exec(db, "ROLLBACK");
  noteWriteResult(ok, rc);
  if (ok && observer_) observer_(describe());
  return ok;
}

bool PrefStore::Flush() { return batchDepth_ > 0 ? unsavedCount() == 0 : flushDirty(); }

void PrefStore::NotePersistResult(bool ok) {
  if (!ok && !persistFailing_) {
    persistFailing_ = true;
    Log::Error("Cannot save preferences to ", path_.string(), ": ", sqlite::ErrorText(nullptr, SQLITE_FULL),
               "; changes are kept in memory and saved with the next write that succeeds");
    post(kNoticeWriteFailed);
  } else if (ok && persistFailing_) {
    persistFailing_ = false;
    Log::Info("Preferences are saved again to ", path_.string());
  }
}

void PrefStore::noteWriteResult(bool ok, int code) {
  if (!ok && !writeFailing_) {
    writeFailing_ = true;
    Log::Error("Cannot save preferences to ", path_.string(), ": ", sqlite::ErrorText(conn_->db.get(), code),
               "; changes are kept in memory and saved with the next write that succeeds");
    post(kNoticeWriteFailed);
  } else if (ok && writeFailing_) {
    writeFailing_ = false;
    Log::Info("Preferences are saved again to ", path_.string());
  }
}

void PrefStore::SetMaxPageCountForTesting(int64_t pages) {
  if (!conn_) return;
  // SQLite's own ceiling when the cap is lifted.
  const int64_t value = pages > 0 ? pages : 4294967294LL;
  sqlite::SetPragma(conn_->db.get(), "max_page_count", value);
}

// --- Batch ----------------------------------------------------------------------------------

PrefStore::Batch::Batch(PrefStore& store) : anchor_(store.anchor()) { ++store.batchDepth_; }

PrefStore::Batch::Batch(Batch&& other) noexcept : anchor_(std::move(other.anchor_)) {}

PrefStore::Batch::~Batch() { Commit(); }

bool PrefStore::Batch::Commit() {
  const auto anchor = std::exchange(anchor_, nullptr);
  if (!anchor) return true;
  PrefStore* s = anchor->store;
  if (s == nullptr) return anchor->savedAtClose;  // the store went first and stored what it could
  if (--s->batchDepth_ > 0) return true;
  return s->flushDirty();
}

}  // namespace rb
