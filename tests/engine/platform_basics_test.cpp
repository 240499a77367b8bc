// Application identity, the data directory, the clipboard and quit requests.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "support/TempDir.h"

namespace rb {
namespace {

using test::TempDir;

// Exercises Platform through static calls, whose settings outlast a single test. Tests that change
// the identifier, the quit handler or the headless flag therefore set a known value again before
// they end, and this first test relies on the default identifier being in place. Where a log line
// is the expected result, the history is cleared first, so that only lines from the calls under
// test are seen.
TEST(PlatformIdentity, NamesTheProductAndItsDefaultIdentifier) {
  EXPECT_EQ(Platform::ProductName(), "Rambash");
  EXPECT_EQ(Platform::ApplicationIdentifier(), "com.rambash.game");
}

TEST(PlatformIdentity, AcceptsPackageNamesOnly) {
  struct Case {
    const char* id;
    bool ok;
  };
  // A single part is enough, and digits and underscores may follow a letter. Empty parts, a part
  // starting with a digit, and spaces, URL or path characters and non-ASCII letters are refused.
  const Case cases[] = {
      {"com.example.game", true}, {"game", true},          {"a.b_c.D9", true},     {"", false},
      {"com..game", false},       {".com.game", false},    {"com.game.", false},   {"com.9game", false},
      {"com.ga me", false},       {"com.game&x=1", false}, {"com/../game", false}, {"com.gäme", false}};
  for (const auto& c : cases) {
    Log::ClearHistory();
    EXPECT_EQ(Platform::SetApplicationIdentifier(c.id), c.ok) << c.id;
    EXPECT_EQ(Platform::ApplicationIdentifier(), c.ok ? c.id : "com.rambash.game") << c.id;
    EXPECT_EQ(Log::Contains("Ignoring an invalid application identifier"), !c.ok) << c.id;
    // Without this reset, the empty id that follows "a.b_c.D9" would find that one still set
    // instead of the default.
    Platform::SetApplicationIdentifier("com.rambash.game");
  }
}

TEST(PlatformDataDirectory, ResolvesCommandLineThenXdgThenHome) {
  using P = std::filesystem::path;
  // An explicit directory is used as given; only the XDG and home fallbacks get a folder of the
  // game's own appended.
  EXPECT_EQ(Platform::ResolveDataDirectory("/srv/saves", "/xdg", "/home/a"), P("/srv/saves"));
  EXPECT_EQ(Platform::ResolveDataDirectory("", "/xdg", "/home/a"), P("/xdg/rambash"));
  EXPECT_EQ(Platform::ResolveDataDirectory("", nullptr, "/home/a"), P("/home/a/.local/share/rambash"));
  EXPECT_EQ(Platform::ResolveDataDirectory("", "", "/home/a"), P("/home/a/.local/share/rambash"));
  // A relative XDG_DATA_HOME is not valid and is skipped.
  EXPECT_EQ(Platform::ResolveDataDirectory("", "relative", "/home/a"), P("/home/a/.local/share/rambash"));
  EXPECT_EQ(Platform::ResolveDataDirectory("", nullptr, ""), P());
  // A relative command line path is made absolute, whereas a relative XDG value is passed over.
  EXPECT_TRUE(Platform::ResolveDataDirectory("saves", nullptr, "/home/a").is_absolute());
}

TEST(PlatformDataDirectory, IsCreatedWhenMissing) {
  TempDir tmp;
  // Two missing levels, so the parent has to be created as well.
  const auto dir = tmp / "deep" / "er";
  ASSERT_TRUE(Platform::InitDataDirectory(dir.string()));
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_TRUE(Platform::DataDirectoryUsable());
  EXPECT_EQ(Platform::DataDirectory(), dir);
  EXPECT_EQ(Platform::PersistentDataPath(), dir.string());
  EXPECT_TRUE(std::filesystem::is_empty(dir));  // the write probe leaves nothing behind
}

TEST(PlatformDataDirectory, UnusablePath_IsReportedOnceByName) {
  TempDir tmp;
  // A regular file stands where a parent folder is needed, so creation fails whatever rights the
  // user has.
  std::ofstream(tmp / "file") << "x";
  const auto dir = tmp / "file" / "rambash";
  Log::ClearHistory();
  EXPECT_FALSE(Platform::InitDataDirectory(dir.string()));
  EXPECT_FALSE(Platform::DataDirectoryUsable());
  // The unusable path is still kept as the data directory.
  EXPECT_EQ(Platform::DataDirectory(), dir);
  const auto lines = Log::History();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find(dir.string()), std::string::npos);
}

TEST(PlatformQuit, SetsTheFlagAndCallsTheHandler) {
  Platform::ResetQuit();
  int calls = 0;
  Platform::SetQuitHandler([&] { ++calls; });
  EXPECT_FALSE(Platform::QuitRequested());
  Platform::Quit();
  EXPECT_TRUE(Platform::QuitRequested());
  EXPECT_EQ(calls, 1);
  // The handler holds a reference to the local counter, so it must be gone before this test
  // returns.
  Platform::SetQuitHandler(nullptr);
  Platform::ResetQuit();
  EXPECT_FALSE(Platform::QuitRequested());
}

TEST(PlatformClipboard, HeadlessRunIgnoresIt) {
  Platform::SetHeadless(true);
  Log::ClearHistory();
  Platform::SetClipboardText("share text");
  EXPECT_TRUE(Log::History().empty());  // no SDL call, so no error either
  Platform::SetHeadless(false);
}

TEST(PlatformClipboard, WindowedRunSetsSdlsClipboard) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  Platform::SetHeadless(false);
  Platform::SetClipboardText("Download the game \xe2\x9c\x93");
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "Download the game \xe2\x9c\x93");
  SDL_free(text);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace rb
