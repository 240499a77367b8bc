// The game refuses to start a battle from broken arena data: one message naming the file, the field
// and what was expected, and a failing exit code; with good data the battle scene runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/AssetPath.h"
#include "support/AppProcess.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

// Runs the battle scene and checks its exit code and stderr, with arenas.json replaced in two of
// the tests. AssetsWith builds a temporary asset tree out of links and returns its root for
// --assets; the last test leaves that option out and so runs on the normal assets. The tree and
// the game's data folder sit side by side in dir, which is new for each test.
class BattleStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  }
  // A copy of the asset tree (by links) whose arenas.json is `text`.
  fs::path AssetsWith(const std::string& text) {
    const fs::path src = AssetPath::Root() / "assets";
    const fs::path dst = dir / "root" / "assets";
    fs::create_directories(dst / "data");
    for (const auto& e : fs::directory_iterator(src))
      if (e.path().filename() != "data") fs::create_directory_symlink(e.path(), dst / e.path().filename());
    // The data folder is a real one and arenas.json is left unlinked, because writing through a
    // link would overwrite the file in the source tree.
    for (const auto& e : fs::directory_iterator(src / "data"))
      if (e.path().filename() != "arenas.json")
        fs::create_symlink(e.path(), dst / "data" / e.path().filename());
    std::ofstream(dst / "data" / "arenas.json") << text;
    return dir / "root";
  }
  TempDir dir;
};

TEST_F(BattleStartup, BrokenLayoutStopsTheGameWithOneMessage) {
  std::ifstream in(AssetPath::Resolve("assets/data/arenas.json"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string from = "\"maxEnemies\": 4";
  ASSERT_NE(text.find(from), std::string::npos);
  // Only the first match changes, and the message expected below names levels[1], so the second
  // level has to be the first one with the value 4. The new value 12 is above the limit of 9.
  text.replace(text.find(from), from.size(), "\"maxEnemies\": 12");
  const fs::path root = AssetsWith(text);
  RunResult r = RunApp({"--headless", "--data-dir", (dir / "data").string(), "--assets", root.string(),
                        "--scene", "GamePlay", "--seconds", "2"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("arenas.json: levels[1].maxEnemies: expected at most 9"), std::string::npos) << r.err;
}

TEST_F(BattleStartup, InvalidJsonStopsTheGame) {
  const fs::path root = AssetsWith("{ not json");
  RunResult r = RunApp({"--headless", "--data-dir", (dir / "data").string(), "--assets", root.string(),
                        "--scene", "GamePlay", "--seconds", "2"});
  EXPECT_EQ(r.exitCode, 1);
  // Text that does not parse has no field to point at, so the checks are for the file name and the
  // reason.
  EXPECT_NE(r.err.find("arenas.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("valid JSON"), std::string::npos) << r.err;
}

TEST_F(BattleStartup, ShippedDataRunsTheBattleScene) {
  RunResult r =
      RunApp({"--headless", "--data-dir", (dir / "data").string(), "--scene", "GamePlay", "--seconds", "3"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Selected Mode index : 0"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace rb::test
