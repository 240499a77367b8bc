// A store's values across the store's own lifetime: a store overwritten by another keeps what it had
// not yet saved, and a batch stays sound when its store is moved, replaced or closed while it is open.
#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/PlayerPrefs.h"
#include "prefs_helpers.h"

namespace rb {
namespace {

using test::RawDb;
using test::TempDir;

class PrefLifetime : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearHistory(); }
  void TearDown() override { PlayerPrefs::UseInMemory(); }
  std::filesystem::path file(const char* name = "prefs.sqlite") const { return dir / name; }
  int64_t Stored(const std::filesystem::path& f, const char* key) {
    RawDb raw(f);
    return raw.Scalar(std::string("SELECT value FROM prefs WHERE key = CAST('") + key + "' AS BLOB)");
  }

  TempDir dir;
};

// A write that failed (a full disk) leaves its value unsaved; the disk has room again by the time
// another store is moved over this one.
TEST_F(PrefLifetime, MoveAssignment_StoresTheOverwrittenStoresUnsavedValues) {
  auto store = PrefStore::OpenFile(file());
  store.SetInt("Coins", 100);
  store.SetMaxPageCountForTesting(1);
  store.SetString("Garage", std::string(100000, 'g'));
  store.SetInt("Coins", 300);
  ASSERT_GT(store.unsavedCount(), 0u);
  store.SetMaxPageCountForTesting(0);

  store = PrefStore::OpenFile(file("other.sqlite"));
  store.SetInt("Elsewhere", 1);

  EXPECT_EQ(Stored(file(), "Coins"), 300);
  EXPECT_EQ(PrefStore::OpenFile(file()).GetString("Garage").size(), 100000u);
  EXPECT_EQ(Stored(file("other.sqlite"), "Elsewhere"), 1);
}

// The batch follows its values: the store it was begun on now lives in another object.
TEST_F(PrefLifetime, BatchOverAMove_CommitsInTheStoreThatHoldsItsValues) {
  auto first = PrefStore::OpenFile(file());
  auto batch = first.BeginBatch();
  first.SetInt("Coins", 200);
  PrefStore moved = std::move(first);
  moved.SetInt("FirstTimePlayed", 1);
  EXPECT_EQ(Stored(file(), "Coins"), -1);  // still held by the open batch
  EXPECT_TRUE(batch.Commit());
  EXPECT_EQ(Stored(file(), "Coins"), 200);
  EXPECT_EQ(Stored(file(), "FirstTimePlayed"), 1);
  moved.SetInt("After", 3);  // the batch has ended: straight through again
  EXPECT_EQ(Stored(file(), "After"), 3);
}

// Each way the store can go away while a batch is open: what the batch collected is stored when the
// store closes, and the batch's own end then touches nothing (the sanitizer build checks the memory).
struct StoreChange {
  const char* name;
  void (*change)(const std::filesystem::path& other);
};
void PrintTo(const StoreChange& c, std::ostream* os) { *os << c.name; }

class BatchOverStoreChange : public PrefLifetime, public ::testing::WithParamInterface<StoreChange> {};

TEST_P(BatchOverStoreChange, StoresTheBatchsValuesAndEndsHarmlessly) {
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  {
    auto batch = PlayerPrefs::BeginBatch();
    PlayerPrefs::SetInt("Coins", 250);
    PlayerPrefs::SetInt("FirstTimePlayed", 1);
    GetParam().change(dir / "other");
    PlayerPrefs::SetInt("Later", 5);  // into whatever store is current now, at once
    EXPECT_EQ(Stored(file(), "Coins"), 250);
    EXPECT_EQ(Stored(file(), "FirstTimePlayed"), 1);
    batch.Commit();
  }
  EXPECT_EQ(PlayerPrefs::GetInt("Later"), 5);
  EXPECT_TRUE(Log::Contains("batch"));
  PlayerPrefs::Close();
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, BatchOverStoreChange,
    ::testing::Values(
        StoreChange{"Close", [](const std::filesystem::path&) { PlayerPrefs::Close(); }},
        StoreChange{"ReopenElsewhere", [](const std::filesystem::path& other) { PlayerPrefs::Open(other); }},
        StoreChange{"UseInMemory", [](const std::filesystem::path&) { PlayerPrefs::UseInMemory(); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefLifetime, StoreDestroyedUnderABatch_CommitReportsWhetherItsValuesWereStored) {
  auto store = std::make_unique<PrefStore>(PrefStore::OpenFile(file()));
  auto batch = store->BeginBatch();
  store->SetInt("Coins", 90);
  store.reset();
  EXPECT_EQ(Stored(file(), "Coins"), 90);
  EXPECT_TRUE(batch.Commit());
  EXPECT_TRUE(batch.Commit());  // a second end is a no-op
}

}  // namespace
}  // namespace rb
