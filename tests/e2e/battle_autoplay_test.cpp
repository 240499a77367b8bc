// The real executable plays a battle by itself under --autoplay: OK, the fight, and the panel button at
// its end, within a couple of minutes of game time.
#include <gtest/gtest.h>

#include "support/AppProcess.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

TEST(BattleAutoplay, PlaysAnArenaBattleToItsEndAndPressesOn) {
  if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  TempDir dir;
  RunResult r = RunApp({"--headless", "--autoplay", "--data-dir", dir.path().string(), "--seed", "5",
                        "--scene", "GamePlay", "--seconds", "150"},
                       std::chrono::seconds(60));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Autoplay pressed UiController/OkBtn"), std::string::npos) << r.err;
  const bool next = r.err.find("Autoplay pressed UiController/GCNextBtn") != std::string::npos;
  const bool restart = r.err.find("Autoplay pressed UiController/GORestartBtn") != std::string::npos;
  EXPECT_TRUE(next || restart) << r.err;
}

}  // namespace
}  // namespace rb::test
