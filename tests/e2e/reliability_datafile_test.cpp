// The real game started with a data file nested half a million levels deep, as a damaged or hostile
// download could leave it: one clear message naming the file, exit code 1, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "reliability_app.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

class ReliabilityDeepDataFile : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  }
  TempDir dir;
};

TEST_P(ReliabilityDeepDataFile, IsOneMessageAndExitCodeOne) {
  const std::string name = GetParam();
  // An asset folder like the real one, but for the one file.
  const fs::path real = fs::path(RAMBASH_SOURCE_DIR) / "assets";
  const fs::path assets = dir / "root" / "assets";
  fs::create_directories(assets / "data");
  for (const auto& e : fs::directory_iterator(real))
    if (e.path().filename() != "data") fs::create_directory_symlink(e.path(), assets / e.path().filename());
  for (const auto& e : fs::directory_iterator(real / "data"))
    if (e.path().filename() != name) fs::create_symlink(e.path(), assets / "data" / e.path().filename());
  std::ofstream(assets / "data" / name) << std::string(500000, '[') << std::string(500000, ']');

  const RunResult r = RunApp({"--headless", "--seconds", "1", "--assets", (dir / "root").string(),
                              "--data-dir", (dir / "data").string()},
                             std::chrono::seconds(60));
  EXPECT_EQ(r.exitCode, 1) << r.err.substr(0, 2000);
  const std::string expected =
      "ERROR: assets/data/" + name + ": (top level): expected valid JSON at most 32 levels deep";
  EXPECT_NE(r.err.find(expected), std::string::npos) << r.err.substr(0, 2000);
  EXPECT_EQ(r.err.find("AddressSanitizer"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Game, ReliabilityDeepDataFile,
                         ::testing::Values("arenas.json", "cars.json", "sounds.json"), [](const auto& p) {
                           std::string n = p.param;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace rb::test
