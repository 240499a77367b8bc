// The save's schema version: a file from an older layout (version 0: made by SQLite but never by this
// game, or by a build before the layout existed) is migrated forward in one transaction, keeping what
// it does not know about; a migration that cannot run leaves the old file whole and moved aside.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs/PrefStore.h"
#include "prefs_helpers.h"

namespace rb {
namespace {

using test::AsideFiles;
using test::RawDb;
using test::TempDir;

class ReliabilitySchema : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearHistory(); }
  std::filesystem::path file() const { return dir / "prefs.sqlite"; }
  TempDir dir;
  test::Notes notes;
};

TEST_F(ReliabilitySchema, VersionZeroFile_IsMigratedForwardAndKeepsWhatItDoesNotKnow) {
  {
    RawDb raw(file());
    raw.Exec("CREATE TABLE notes(text); INSERT INTO notes VALUES('keep me');");
  }
  {
    auto store = PrefStore::OpenFile(file(), notes.fn());
    EXPECT_TRUE(store.persistent());
    store.SetInt("Coins", 40);
  }
  EXPECT_EQ(notes.count(), 0u);
  RawDb raw(file());
  EXPECT_EQ(raw.Scalar("PRAGMA user_version"), PrefStore::kSchemaVersion);
  EXPECT_EQ(raw.Text("SELECT text FROM notes"), "keep me");
  EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
  // Opening again runs no migration: nothing to say, the value is there.
  auto again = PrefStore::OpenFile(file(), notes.fn());
  EXPECT_EQ(again.GetInt("Coins"), 40);
  EXPECT_EQ(notes.count(), 0u);
}

TEST_F(ReliabilitySchema, MigrationThatCannotRun_ChangesNothingAndKeepsTheFileAside) {
  {
    // Version 0 but a table in the way of the first layout: the migration fails half-way.
    RawDb raw(file());
    raw.Exec("CREATE TABLE documents(x); INSERT INTO documents VALUES(1);");
  }
  {
    auto store = PrefStore::OpenFile(file(), notes.fn());
    EXPECT_TRUE(store.persistent());
    store.SetInt("Coins", 7);
  }
  EXPECT_EQ(notes.count(), 1u);
  const auto aside = AsideFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  // Rolled back: no half-made table in the kept file, and its own rows are as they were.
  RawDb old(aside[0]);
  EXPECT_EQ(old.Scalar("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'"), 0);
  EXPECT_EQ(old.Scalar("SELECT x FROM documents"), 1);
  EXPECT_EQ(old.Scalar("PRAGMA user_version"), 0);
  EXPECT_EQ(PrefStore::OpenFile(file()).GetInt("Coins"), 7);
}

}  // namespace
}  // namespace rb
