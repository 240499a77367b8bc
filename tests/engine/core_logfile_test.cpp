// The log file in the data folder: for the user alone, bounded in size while the game runs (one old
// log kept beside it), and never a pipe or device that could hang the game or swallow its lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kLimit = 1 << 20;  // the log's size limit

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override { Log::ClearHistory(); }
  void TearDown() override {
    Log::CloseFile();
    Log::SetConsoleEnabled(true);
  }
  fs::path file() const { return dir / "rambash.log"; }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  test::TempDir dir;
};

TEST_F(LogFile, IsCreatedForTheUserAlone) {
  const mode_t old = umask(022);
  Log::SetFile(file());
  Log::Info("first line");
  umask(old);
  EXPECT_EQ(fs::status(file()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_NE(Read(file()).find("first line"), std::string::npos);
}

// A long run used to write ten megabytes into one file; it now turns over at the limit as it goes.
TEST_F(LogFile, GrowingPastTheLimitWhileRunning_TurnsOverAndKeepsOneOldLog) {
  Log::SetConsoleEnabled(false);
  Log::SetFile(file());
  const std::string filler(200, 'x');
  int written = 0;
  for (; written < 12000; ++written) Log::Info("line ", written, " ", filler);  // about 2.5 MB
  Log::Info("the last line");
  Log::CloseFile();

  const fs::path old = dir / "rambash.log.1";
  ASSERT_TRUE(fs::exists(old));
  EXPECT_LE(fs::file_size(file()), kLimit);
  EXPECT_LE(fs::file_size(old), kLimit);
  EXPECT_GT(fs::file_size(old), kLimit - 1024);
  EXPECT_EQ(fs::status(old).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // The newest lines are in the file, the ones just before them in the old log, whole lines only.
  const std::string now = Read(file()), before = Read(old);
  EXPECT_NE(now.find("the last line"), std::string::npos);
  EXPECT_EQ(now.substr(0, 5), "line ");
  EXPECT_EQ(before.substr(0, 5), "line ");
  EXPECT_EQ(before.back(), '\n');
  const size_t lastBefore = before.rfind("line ", before.size() - 2);
  const int n = std::stoi(before.substr(lastBefore + 5));
  EXPECT_EQ(now.rfind("line " + std::to_string(n + 1) + " ", 0), 0u) << "no line lost at the turn";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST_F(LogFile, ANamedPipeInItsPlace_IsRefusedAtOnceWithOneLine) {
  ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
  Log::SetFile(file());  // opening a pipe for writing would wait for a reader for ever
  Log::Info("still logging");
  EXPECT_TRUE(Log::Contains("Cannot write the log file " + file().string()));
  EXPECT_TRUE(Log::Contains("still logging"));
  EXPECT_TRUE(fs::is_fifo(file()));
}

}  // namespace
}  // namespace rb
