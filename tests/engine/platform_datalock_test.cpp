// One running copy per data folder: the lock on the folder, its release, and a lock file that a
// killed run left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectoryLock.h"
#include "support/TempDir.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using State = DataDirectoryLock::State;

class DataLock : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearHistory(); }
  test::TempDir dir;
};

TEST_F(DataLock, ASecondTakerSeesItTakenUntilTheFirstLetsGo) {
  auto first = DataDirectoryLock::Take(dir.path());
  ASSERT_EQ(first.state(), State::Held);
  {
    auto second = DataDirectoryLock::Take(dir.path());
    EXPECT_EQ(second.state(), State::TakenByAnotherCopy);
    EXPECT_EQ(second.holder(), static_cast<long>(getpid()));
  }
  EXPECT_EQ(DataDirectoryLock::Take(dir.path()).state(), State::TakenByAnotherCopy);
  first = DataDirectoryLock();
  EXPECT_EQ(DataDirectoryLock::Take(dir.path()).state(), State::Held);
}

// The test suite runs many games at once, each in a folder of its own.
TEST_F(DataLock, IsPerFolder) {
  fs::create_directory(dir / "a");
  fs::create_directory(dir / "b");
  auto a = DataDirectoryLock::Take(dir / "a");
  auto b = DataDirectoryLock::Take(dir / "b");
  EXPECT_EQ(a.state(), State::Held);
  EXPECT_EQ(b.state(), State::Held);
}

// A process killed while holding the lock leaves its lock file; the lock itself went with it.
TEST_F(DataLock, AKilledHoldersLockFile_NeverBlocks) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto lock = DataDirectoryLock::Take(dir.path());
    if (lock.state() != State::Held) _exit(1);
    ::kill(getpid(), SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(fs::exists(dir / DataDirectoryLock::kFileName));
  EXPECT_EQ(DataDirectoryLock::Take(dir.path()).state(), State::Held);
}

TEST_F(DataLock, TheLockFileIsForTheUserAlone) {
  const mode_t old = umask(022);
  auto lock = DataDirectoryLock::Take(dir.path());
  umask(old);
  EXPECT_EQ(fs::status(dir / DataDirectoryLock::kFileName).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DataLock, APipeInPlaceOfTheLockFile_IsRefusedAtOnceWithOneLine) {
  ASSERT_EQ(mkfifo((dir / DataDirectoryLock::kFileName).c_str(), 0600), 0);
  auto lock = DataDirectoryLock::Take(dir.path());
  EXPECT_EQ(lock.state(), State::Unavailable);
  EXPECT_TRUE(Log::Contains("Cannot lock the data directory"));
  EXPECT_TRUE(Log::Contains("it is a named pipe"));
}

}  // namespace
}  // namespace rb
