// A save read without ever being written: the store of a read-only folder (whatever journals a run
// left there) and of a second copy of the game beside a running one. Every check also compares the
// folder byte for byte, so it holds when the tests run as root, who may write anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "engine/prefs/PrefStore.h"
#include "prefs_helpers.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using test::ErrorLinesWith;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = ReadBytes(e.path());
  return out;
}

class PrefReadOnly : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearHistory(); }
  fs::path save() const { return dir / "save" / "prefs.sqlite"; }

  // A save of 430 coins, a name and a garage, as a run leaves it: `files` are the ones copied while
  // the run still had the save open (its journals as a kill leaves them), or none for a clean exit.
  void MakeSave(const std::vector<const char*>& files) {
    fs::create_directories(dir / "live");
    fs::create_directories(dir / "save");
    auto live = PrefStore::OpenFile(dir / "live" / "prefs.sqlite");
    live.SetInt("Coins", 430);
    live.SetString("UserName", "Ayla");
    live.SetDocument("garage", "{\"cars\":[1,2]}");
    live.SetInt("FirstTimePlayed", 1);
    for (const char* f : files) fs::copy_file(dir / "live" / f, dir / "save" / f);
    if (files.empty()) {
      live = PrefStore::InMemory();  // closes the run cleanly: no journal left
      fs::copy_file(dir / "live" / "prefs.sqlite", save());
    }
  }

  TempDir dir;
  test::Notes notes;
};

struct SaveShape {
  const char* name;
  std::vector<const char*> files;  // copied from a run that still has the save open
};
void PrintTo(const SaveShape& c, std::ostream* os) { *os << c.name; }

class ReadOnlySave : public PrefReadOnly, public ::testing::WithParamInterface<SaveShape> {};

TEST_P(ReadOnlySave, ShowsTheProgressAndNeverTouchesTheFolder) {
  MakeSave(GetParam().files);
  const auto before = Snapshot(dir / "save");
  {
    auto store = PrefStore::OpenReadOnly(save(), notes.fn());
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.GetInt("Coins"), 430);
    EXPECT_EQ(store.GetString("UserName"), "Ayla");
    EXPECT_EQ(store.GetDocument("garage"), std::optional<std::string>("{\"cars\":[1,2]}"));
    // The game plays on; its changes stay in memory.
    store.SetInt("Coins", 530);
    store.SetDocument("garage", "{}");
    EXPECT_EQ(store.GetInt("Coins"), 530);
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_EQ(Snapshot(dir / "save"), before) << "the read-only folder was written";
  EXPECT_EQ(notes.count(), 0u);  // saying that changes are not kept is the caller's
  EXPECT_EQ(ErrorLinesWith(save().string()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, ReadOnlySave,
    ::testing::Values(SaveShape{"CleanExit", {}},
                      SaveShape{"KilledWithItsJournals",
                                {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"}},
                      // A copy that left the -shm file behind: SQLite cannot read the journal in place.
                      SaveShape{"JournalWithoutItsIndex", {"prefs.sqlite", "prefs.sqlite-wal"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefReadOnly, BesideARunningCopy_ReadsWhatItHasCommitted) {
  fs::create_directories(dir / "save");
  auto owner = PrefStore::OpenFile(save());
  owner.SetInt("Coins", 300);
  {
    auto batch = owner.BeginBatch();
    owner.SetInt("Coins", 150);
    owner.SetInt("Car_2", 1);
  }
  {
    auto second = PrefStore::OpenReadOnly(save(), notes.fn(), /*liveWriter=*/true);
    EXPECT_EQ(second.GetInt("Coins"), 150);
    EXPECT_EQ(second.GetInt("Car_2"), 1);
    second.SetInt("Coins", 999);
  }
  // The running copy goes on saving, and nothing of the second copy reached the file.
  owner.SetInt("Coins", 400);
  EXPECT_EQ(owner.unsavedCount(), 0u);
  owner = PrefStore::InMemory();
  EXPECT_EQ(PrefStore::OpenFile(save()).GetInt("Coins"), 400);
  EXPECT_EQ(notes.count(), 0u);
}

TEST_F(PrefReadOnly, NoSave_GivesAnEmptyStoreSilently) {
  auto store = PrefStore::OpenReadOnly(dir / "prefs.sqlite", notes.fn());
  EXPECT_TRUE(store.All().empty());
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite"));
  EXPECT_EQ(notes.count(), 0u);
}

TEST_F(PrefReadOnly, DamagedSave_IsLeftAsItIsAndReportedOnce) {
  WriteBytes(dir / "prefs.sqlite", std::string(8192, '\x5a'));
  const auto before = Snapshot(dir.path());
  auto store = PrefStore::OpenReadOnly(dir / "prefs.sqlite", notes.fn());
  EXPECT_TRUE(store.All().empty());
  EXPECT_EQ(notes.count(), 1u);
  EXPECT_EQ(ErrorLinesWith((dir / "prefs.sqlite").string()), 1);
  EXPECT_EQ(Snapshot(dir.path()), before);
}

}  // namespace
}  // namespace rb
