// The real game on a data folder it may not write and that holds no save yet: the main menu says
// "Progress will not be saved on this device." in its notice panel (not only a passing line on the
// splash), the keys answer it, and a later visit of the menu in the same run says nothing again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "reliability_app.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotSaved = "Progress will not be saved on this device.";

TEST(MenusNotices, AReadOnlyFolderWithoutASave_SaidInTheMenusPanelOncePerStart) {
  if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  TempDir dir;
  const fs::path data = dir / "data";
  fs::create_directory(data);
  // Readable and enterable by all, writable by none; the game sees it read-only even as root.
  fs::permissions(dir.path(), fs::perms(0755));
  fs::permissions(data, fs::perms(0555));
  {
    // From the splash, as a player starts the game.
    GameSession game(data, dir / "game.txt", {}, AppProcess::Launch{.readOnlyFolder = data});
    ASSERT_TRUE(game.started());
    game.Step(5.5);
    ASSERT_EQ(game.Ask(R"({"cmd":"scene"})").value("scene", ""), "MainMenu");
    EXPECT_TRUE(game.Active("NoticePanel"));
    EXPECT_EQ(game.Text("NoticePanel/noticeText"), kNotSaved);
    EXPECT_EQ(game.LinesWith(std::string("Notice: ") + kNotSaved), 1);
    // Enter takes its OK.
    auto focus = game.Ask(R"({"cmd":"focus"})");
    EXPECT_EQ(focus.value("focused", ""), "noticeOkBtn");
    EXPECT_TRUE(game.Ok(R"({"cmd":"key","key":"Return"})"));
    game.Step(0.1);
    EXPECT_FALSE(game.Active("NoticePanel"));
    // The menu again, in the same run: nothing more to say.
    EXPECT_TRUE(game.Ok(R"({"cmd":"load","scene":"MainMenu"})"));
    game.Step(1.5);
    EXPECT_FALSE(game.Active("NoticePanel"));
    EXPECT_EQ(game.LinesWith("Notice: "), 1);
    EXPECT_EQ(game.Quit(), 0);
  }
  EXPECT_TRUE(fs::is_empty(data)) << "nothing was written";
  EXPECT_FALSE(HasSanitizerReport(dir / "game.txt"));
  fs::permissions(data, fs::perms::owner_all);
}

}  // namespace
}  // namespace rb::test
