// The real game through its start, menus, rewarded video, a push message and a battle: the push
// registration token and the ad identifiers never reach a log line (the automation log, the log
// file in the data folder, or stderr), however the run goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>

#include "reliability_app.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool looksLikeAnId(const std::string& field, const std::string& value) {
  std::string f = field;
  std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool idField = f.find("id") != std::string::npos || f.find("unit") != std::string::npos ||
                       f.find("key") != std::string::npos || f.find("token") != std::string::npos;
  const bool hasDigit =
      std::any_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
  return idField && value.size() >= 10 && hasDigit;
}

TEST(ReliabilitySecrets, PushTokenAndAdIdsNeverReachTheLog) {
  if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  TempDir dir;
  const fs::path data = dir / "data";
  std::string everything;
  std::set<std::string> ids;
  // The identifiers the game is configured with, every one of them (test ones included).
  std::function<void(const json&, const std::string&)> collect = [&](const json& j, const std::string& key) {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) collect(it.value(), it.key());
    } else if (j.is_array()) {
      for (const auto& e : j) collect(e, key);
    } else if (j.is_string() && key.size() >= 2 &&
               (key.ends_with("Id") || key.ends_with("id") || key.ends_with("Key"))) {
      ids.insert(j.get<std::string>());
    }
  };
  collect(json::parse(ReadAll(fs::path(RAMBASH_SOURCE_DIR) / "assets/data/ads.json"), nullptr, false), "");
  {
    GameSession game(data, dir / "stderr.txt", {"--seed", "5"});
    ASSERT_TRUE(game.started());
    game.Step(8.0);  // splash, push start-up, main menu
    // The ad identifiers as the game's ad components hold them.
    for (const char* component : {"RewardedVideo", "AdmobRewaredVideo", "BrantelAds", "FacebookInterstitial",
                                  "PanelAds_Call", "FireBaseInit", "AdsTesting"}) {
      const json list = game.Ask(json{{"cmd", "objects"}, {"component", component}}.dump());
      for (const auto& o : list.value("objects", json::array())) {
        const json fields =
            game.Ask(json{{"cmd", "inspect"}, {"name", o.value("path", "")}, {"component", component}}.dump())
                .value("fields", json::object());
        for (auto it = fields.begin(); it != fields.end(); ++it) {
          if (!it.value().is_string()) continue;
          std::string v = it.value().get<std::string>();
          if (auto sp = v.find(' '); sp != std::string::npos) v.resize(sp);  // "unit-id Loaded"
          if (looksLikeAnId(it.key(), v)) ids.insert(v);
        }
      }
    }
    game.DismissMessage();
    // The free-coins video, a push message, a battle and back.
    game.Click("MainMenuPanel/watchVideoBtn");
    game.Step(0.3);
    game.Click("WatchVideoPanel/watchYesBtn");
    game.Step(6.0);
    game.Ask(R"({"cmd":"push","sender":"news","text":"Double coins today"})");
    game.Step(1.0);
    game.Ask(R"({"cmd":"load","scene":"GamePlay"})");
    game.Step(8.0);
    game.Ask(R"({"cmd":"load","scene":"MainMenu"})");
    game.Step(3.0);
    for (const auto& [level, text] : game.Log()) everything += text + "\n";
    EXPECT_GE(game.LinesWith("Registration Token"), 1)
        << "the token never reached the game: nothing was tried";
    EXPECT_EQ(game.Quit(), 0);
  }
  everything += ReadAll(data / "rambash.log");
  everything += ReadAll(dir / "stderr.txt");
  EXPECT_FALSE(HasSanitizerReport(dir / "stderr.txt"));

  // A registration token: 22 characters, a colon, then a long tail of the same alphabet.
  const std::regex token(R"([A-Za-z0-9_-]{22}:[A-Za-z0-9_-]{40,})");
  std::smatch m;
  EXPECT_FALSE(std::regex_search(everything, m, token)) << "a token in the log: " << m.str();
  EXPECT_FALSE(ids.empty()) << "no ad identifier found to look for";
  for (const auto& id : ids) EXPECT_EQ(everything.find(id), std::string::npos) << "ad id in the log: " << id;
  std::cout << "[ figures  ] log bytes searched: " << everything.size()
            << ", ad ids looked for: " << ids.size() << "\n";
}

}  // namespace
}  // namespace rb::test
