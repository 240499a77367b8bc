// The process-wide facade the game uses: opening in a data folder, closing, memory mode, notices.
#include <gtest/gtest.h>

#include "engine/core/Notice.h"
#include "engine/prefs/PlayerPrefs.h"
#include "prefs_helpers.h"

namespace rb {
namespace {

using test::TempDir;

// The store behind PlayerPrefs, the log and the notices are process-wide, so SetUp clears both
// histories and TearDown returns to memory mode. TearDown runs before the fixture's members are
// destroyed, so the facade lets go of its file while dir still exists.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ClearHistory();
    Notices::Clear();
  }
  void TearDown() override { PlayerPrefs::UseInMemory(); }
  TempDir dir;
};

TEST_F(PlayerPrefsTest, BeforeOpen_WorksInMemoryWithDefaults) {
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
  EXPECT_EQ(PlayerPrefs::GetString("UserName"), "");
  PlayerPrefs::SetInt("Coins", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 3);
  EXPECT_FALSE(PlayerPrefs::Store().persistent());
}

TEST_F(PlayerPrefsTest, OpenCloseOpen_KeepsValuesInTheDataFolder) {
  const auto dataDir = dir / "nested" / "rambash";  // created when missing
  ASSERT_TRUE(PlayerPrefs::Open(dataDir));
  PlayerPrefs::SetInt("Coins", 77);
  PlayerPrefs::SetFloat("Zoom", 0.75f);
  PlayerPrefs::SetString("UserName", "Bo");
  PlayerPrefs::SetDocument("garage", "{}");
  {
    // No Commit call here: the batch ends in its destructor at the closing brace, before Close,
    // and Coins goes from 77 to 27 with Car_1 beside it.
    auto batch = PlayerPrefs::BeginBatch();
    PlayerPrefs::SetInt("Coins", 27);
    PlayerPrefs::SetInt("Car_1", 1);
  }
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);  // closed: a fresh memory store

  ASSERT_TRUE(PlayerPrefs::Open(dataDir));
  EXPECT_TRUE(std::filesystem::exists(dataDir / PlayerPrefs::kFileName));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 27);
  EXPECT_EQ(PlayerPrefs::GetInt("Car_1"), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("Zoom"), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetString("UserName"), "Bo");
  EXPECT_EQ(PlayerPrefs::GetDocument("garage"), std::optional<std::string>("{}"));
  EXPECT_TRUE(PlayerPrefs::HasKey("Zoom"));
  PlayerPrefs::DeleteKey("Zoom");
  EXPECT_FALSE(PlayerPrefs::HasKey("Zoom"));
  // Coins, UserName and Car_1 remain once Zoom is deleted; the garage document is not counted
  // among the keys.
  EXPECT_EQ(PlayerPrefs::All().size(), 3u);
  EXPECT_TRUE(Notices::History().empty());
}

TEST_F(PlayerPrefsTest, UnusableDataFolder_PostsOneNoticeAndKeepsPlaying) {
  // A plain file stands where a parent folder is needed, so creating the data folder fails
  // whatever the user's rights.
  test::WriteBytes(dir / "file", "x");
  EXPECT_FALSE(PlayerPrefs::Open(dir / "file" / "rambash"));
  PlayerPrefs::SetInt("Coins", 9);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 9);
  ASSERT_EQ(Notices::History().size(), 1u);
  EXPECT_NE(Notices::History()[0].find("will not be saved"), std::string::npos);
}

TEST_F(PlayerPrefsTest, DamagedFile_PostsOneNotice) {
  test::WriteBytes(dir / PlayerPrefs::kFileName, std::string(5000, '\x7f'));
  EXPECT_TRUE(PlayerPrefs::Open(dir.path()));
  // Open returns true for a damaged file, so only the default value and the notice show that the
  // old contents are gone.
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
  EXPECT_EQ(Notices::History().size(), 1u);
}

TEST_F(PlayerPrefsTest, UseInMemory_DropsTheFile) {
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  PlayerPrefs::SetInt("Coins", 1);
  PlayerPrefs::UseInMemory();
  EXPECT_FALSE(PlayerPrefs::Store().persistent());
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
  PlayerPrefs::SetInt("Coins", 2);
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  // The 2 went into the memory store alone, so the file still answers with the 1 stored before the
  // switch.
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1);
}

}  // namespace
}  // namespace rb
