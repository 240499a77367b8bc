// The cost of a preference write: PlayerPrefs::SetInt (cache update, write-through upsert) against a
// bare SQLite upsert on a second file in the same mode (WAL, synchronous=NORMAL), measured
// alternately in the same run so that both see the same disk. Latencies are per call, in µs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Str.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The same table and statement the store uses, with nothing around it.
class BareUpsert {
 public:
  explicit BareUpsert(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(
        db_,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
        nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &stmt_, nullptr);
  }
  ~BareUpsert() {
    sqlite3_finalize(stmt_);
    sqlite3_close(db_);
  }
  BareUpsert(const BareUpsert&) = delete;
  BareUpsert& operator=(const BareUpsert&) = delete;

  bool Run(std::string_view key, int32_t value) {
    sqlite3_bind_blob(stmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt_, 2, 0);
    sqlite3_bind_int(stmt_, 3, value);
    const bool ok = sqlite3_step(stmt_) == SQLITE_DONE;
    sqlite3_reset(stmt_);
    return ok;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

void BM_SetInt_PlayerPrefsVsBareSqlite(benchmark::State& state) {
  rb::test::TempDir dir;
  rb::PlayerPrefs::Open(dir.path());
  BareUpsert bare(dir / "bare.sqlite");
  std::vector<double> prefs, raw;
  int32_t value = 0;
  for (auto _ : state) {
    ++value;
    const auto t0 = Clock::now();
    rb::PlayerPrefs::SetInt("Coins", value);
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(bare.Run("Coins", value));
    const auto t2 = Clock::now();
    prefs.push_back(micros(t1 - t0));
    raw.push_back(micros(t2 - t1));
  }
  if (rb::PlayerPrefs::GetInt("Coins") != value) state.SkipWithError("the store lost a write");
  rb::PlayerPrefs::Close();
  // A kill's coin write happens on the main thread during play: its slow cases must fit in a frame.
  rb::bench::Figures f(state);
  // Held to the bare upsert of the same run: a store that doubles its cost breaks the ratio.
  f.Row("p50", "us").Value(rb::bench::Median(prefs)).Baseline(rb::bench::Median(raw)).BudgetRatio(1.5);
  f.Row("p99", "us")
      .Value(rb::bench::Percentile(prefs, 0.99))
      .Baseline(rb::bench::Percentile(raw, 0.99))
      .BudgetRatio(1.5)
      .BudgetMax(2000);
}
BENCHMARK(BM_SetInt_PlayerPrefsVsBareSqlite)->Unit(benchmark::kMicrosecond);

// Reads never touch the file.
void BM_GetInt_PlayerPrefs(benchmark::State& state) {
  rb::test::TempDir dir;
  rb::PlayerPrefs::Open(dir.path());
  for (int i = 0; i < 30; ++i) rb::PlayerPrefs::SetInt(rb::Concat("SelectedLevel_", i), i);
  for (auto _ : state) benchmark::DoNotOptimize(rb::PlayerPrefs::GetInt("SelectedLevel_17"));
  rb::PlayerPrefs::Close();
}
BENCHMARK(BM_GetInt_PlayerPrefs);

}  // namespace

BENCHMARK_MAIN();
