// The real executable's command line: help, version, bad options (one line, the usage, exit 2), and
// short headless runs.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "support/AppProcess.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

// Starts the real executable with chosen arguments and judges it by its exit code, its output
// streams and the files it leaves. The code carries the verdict: 0 for a finished run, 1 for a
// picture that could not be written, 2 for a refused command line. Most tests use RunApp, which
// returns once the process has ended; the signal test holds an AppProcess because it has to act
// during the run. Runs that store data get a fresh TempDir, so earlier runs cannot affect them.
class AppCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  }
};

// Text without a newline comes back whole: find then yields npos, which substr takes as "to the
// end".
std::string firstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

TEST_F(AppCommandLine, HelpPrintsTheUsageAndExitsZero) {
  RunResult r = RunApp({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.rfind("Usage: rambash", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("--automation"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

TEST_F(AppCommandLine, VersionPrintsTheNameAndVersion) {
  RunResult r = RunApp({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, std::string("Rambash ") + RAMBASH_VERSION + "\n");
}

struct BadOption {
  std::vector<std::string> args;
  const char* message;
};

void PrintTo(const BadOption& b, std::ostream* os) {
  for (const auto& a : b.args) *os << a << ' ';
}

class AppBadOption : public AppCommandLine, public ::testing::WithParamInterface<BadOption> {};

TEST_P(AppBadOption, SaysWhatIsWrongInOneLineThenTheUsageAndExitsTwo) {
  RunResult r = RunApp(GetParam().args);
  EXPECT_EQ(r.exitCode, 2);
  const std::string line = firstLine(r.err);
  EXPECT_EQ(line.rfind("rambash: ", 0), 0u) << r.err;
  EXPECT_NE(line.find(GetParam().message), std::string::npos) << line;
  // The offset steps over the first line and its newline, so the usage has to begin on the second
  // line; a message spread over two lines would fail here.
  EXPECT_EQ(r.err.substr(line.size() + 1).rfind("Usage: rambash", 0), 0u) << r.err;
  EXPECT_EQ(r.out, "");
}

// The rows include trailing characters (12x), a word some number parsers accept (nan), a zero
// width (0x600) and a picture time past the end (3 after 2). A following option is not swallowed
// as a value, so --data-dir --headless reports a missing one, whereas -1 after --seed is taken and
// refused for its content.
INSTANTIATE_TEST_SUITE_P(
    Table, AppBadOption,
    ::testing::Values(
        BadOption{{"--bogus"}, "unknown option '--bogus'"}, BadOption{{"-x"}, "unknown option '-x'"},
        BadOption{{"stray"}, "unexpected argument 'stray'"}, BadOption{{"--seed"}, "--seed needs a value"},
        BadOption{{"--seed", "abc"}, "--seed needs a whole number"},
        BadOption{{"--seed", "-1"}, "--seed needs a whole number"},
        BadOption{{"--seed=12x"}, "--seed needs a whole number"},
        BadOption{{"--scene", "Garage"}, "--scene needs Splash, MainMenu or GamePlay"},
        BadOption{{"--seconds", "-2"}, "--seconds needs a number"},
        BadOption{{"--seconds", "nan"}, "--seconds needs a number"},
        BadOption{{"--window", "800"}, "--window needs WIDTHxHEIGHT"},
        BadOption{{"--window", "0x600"}, "--window needs WIDTHxHEIGHT"},
        BadOption{{"--log-level", "debug"}, "--log-level needs info or error"},
        BadOption{{"--renderer", "vulkan"}, "--renderer needs auto, gpu or software"},
        BadOption{{"--screenshot", "a.png"}, "--screenshot needs --at"},
        BadOption{{"--at", "2"}, "--at needs --screenshot"},
        BadOption{{"--screenshot", "a.png", "--at", "3", "--seconds", "2"}, "--at is after the end"},
        BadOption{{"--headless=yes"}, "--headless takes no value"},
        BadOption{{"--data-dir", "--headless"}, "--data-dir needs a value"}));

TEST_F(AppCommandLine, AHeadlessRunStopsAfterItsSecondsAndKeepsALog) {
  TempDir dir;
  RunResult r = RunApp({"--headless", "--seconds", "0.5", "--seed", "7", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("random seed 7"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));
  std::ifstream log(dir / "rambash.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("random seed 7"), std::string::npos);
}

TEST_F(AppCommandLine, ALargeOldLogIsSetAsideOnce) {
  TempDir dir;
  { std::ofstream(dir / "rambash.log") << std::string(2 << 20, 'x') << '\n'; }
  RunResult r = RunApp({"--headless", "--seconds", "0", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // 2 << 20 is 2,097,152 bytes and the newline makes 2,097,153, so the old log has to be moved
  // whole. The small size of the new file shows that logging began afresh instead of appending.
  EXPECT_EQ(std::filesystem::file_size(dir / "rambash.log.1"), (2u << 20) + 1);
  EXPECT_LT(std::filesystem::file_size(dir / "rambash.log"), 4096u);
}

TEST_F(AppCommandLine, ErrorLevelKeepsInfoLinesOffTheConsole) {
  TempDir dir;
  RunResult r =
      RunApp({"--headless", "--seconds", "0", "--log-level", "error", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0);
  // The seed line reaches stderr at the default level, as
  // AHeadlessRunStopsAfterItsSecondsAndKeepsALog checks, so its absence shows the option at work.
  EXPECT_EQ(r.err.find("random seed"), std::string::npos) << r.err;
}

TEST_F(AppCommandLine, AnUnusableDataDirectoryIsNamedOnceAndTheRunGoesOn) {
  TempDir dir;
  const auto blocker = dir / "file";
  std::ofstream(blocker) << "not a folder";
  // A path beneath a regular file cannot be created whatever the user's rights, so this also holds
  // for root, unlike a folder with its permissions removed.
  const auto wanted = blocker / "data";
  RunResult r = RunApp({"--headless", "--seconds", "0.1", "--data-dir", wanted.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  size_t mentions = 0;
  // Resuming at + 1 steps past the match just counted; without it the loop would find the same one
  // forever.
  for (size_t at = r.err.find(wanted.string()); at != std::string::npos;
       at = r.err.find(wanted.string(), at + 1))
    ++mentions;
  EXPECT_EQ(mentions, 1u) << r.err;
  EXPECT_NE(r.err.find("Progress will not be saved"), std::string::npos) << r.err;
}

bool isPng(const std::filesystem::path& file) {
  std::ifstream f(file, std::ios::binary);
  char sig[8] = {};
  // A file that did not open or is shorter than eight bytes leaves the stream failed, which makes
  // the result false. Only the signature is compared, not the picture's content.
  f.read(sig, 8);
  return f && std::string(sig, 8) == "\x89PNG\r\n\x1a\n";
}

TEST_F(AppCommandLine, AHeadlessScreenshotIsWrittenAtItsTimeAndTheRunGoesOn) {
  TempDir dir;
  const auto shot = dir / "shot.png";
  RunResult r = RunApp({"--headless", "--seconds", "0.5", "--screenshot", shot.string(), "--at", "0.25",
                        "--data-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(isPng(shot));
  EXPECT_NE(r.err.find("Screenshot written"), std::string::npos) << r.err;
}

TEST_F(AppCommandLine, AScreenshotThatCannotBeWrittenFailsTheRun) {
  TempDir dir;
  const auto shot = dir / "missing-folder" / "shot.png";
  RunResult r = RunApp({"--headless", "--seconds", "0.2", "--screenshot", shot.string(), "--at", "0.1",
                        "--data-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("was not written"), std::string::npos) << r.err;
}

TEST_F(AppCommandLine, AWindowedRunOpensItsWindowAndTakesTheScreenshot) {
  TempDir dir;
  const auto shot = dir / "window.png";
  RunResult r = RunApp({"--seconds", "0.3", "--window", "640x360", "--mute", "--screenshot", shot.string(),
                        "--at", "0.1", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(isPng(shot));
  // A headless run also exits 0 with a picture, so those two checks do not prove that a window
  // opened; this message has to be absent as well.
  EXPECT_EQ(r.err.find("No window could be opened"), std::string::npos) << r.err;
}

// Without --seconds the picture is what the run is for: it ends once the picture is written.
TEST_F(AppCommandLine, AScreenshotWithoutSecondsEndsTheRunOnceWritten) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"headless", {"--headless"}},
      {"windowed", {"--window", "640x360", "--mute"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const auto shot = dir / "shot.png";
    std::vector<std::string> args = c.args;
    for (const char* a : {"--screenshot", "", "--at", "0.5", "--data-dir", ""}) args.emplace_back(a);
    // Of the six strings appended, the second and the last are empty slots. The headless case has
    // 1 + 6 = 7 entries, so index 7 - 5 = 2 is the slot after --screenshot; counting from the end
    // also fits the longer windowed list. Changing the appended list can shift these slots.
    args[args.size() - 5] = shot.string();
    args.back() = dir.path().string();
    // A run that went on would be killed at the timeout and read -1.
    RunResult r = RunApp(args, std::chrono::seconds(30));
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_TRUE(isPng(shot)) << c.name;
  }
  // A picture that cannot be written ends the run too, and fails it.
  TempDir dir;
  RunResult r = RunApp({"--headless", "--screenshot", (dir / "no-such-folder" / "shot.png").string(), "--at",
                        "0.2", "--data-dir", dir.path().string()},
                       std::chrono::seconds(30));
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("was not written"), std::string::npos) << r.err;
}

TEST_F(AppCommandLine, ATerminateSignalEndsAnEndlessRunCleanly) {
  TempDir dir;
  // Declared after dir, so it is destroyed first, before the folder that the process uses.
  AppProcess app({"--headless", "--data-dir", dir.path().string()}, dir / "stderr.txt");
  ASSERT_TRUE(app.started());
  // The log file appears once the run is under way.
  for (int i = 0; i < 2000 && !std::filesystem::exists(dir / "rambash.log"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // No --seconds was given, so the run has to outlast this wait; otherwise a run that ended by
  // itself could pass for one ended by the signal.
  EXPECT_FALSE(app.Wait(std::chrono::milliseconds(200)));  // still running
  ASSERT_TRUE(app.Signal(SIGTERM));
  EXPECT_EQ(app.Wait(), 0);
  std::ifstream err(dir / "stderr.txt");
  std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Stopped by signal"), std::string::npos) << text;
}

}  // namespace
}  // namespace rb::test
