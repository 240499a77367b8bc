// The real game killed with SIGKILL at random moments (a fixed seed) while it buys levels and arenas
// in the menu, plays battles, collects rewards and takes writes through the protocol. After each kill
// the save must pass SQLite's integrity check, every value whose write was answered before the kill
// must be there, and a purchase is either whole or absent. Zero losses allowed.
//
// RAMBASH_KILLS sets the number of kills (20 by default; the `kill` label runs 200).
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "reliability_app.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

int killsWanted() {
  const char* env = std::getenv("RAMBASH_KILLS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 20;
}

void sleepMicros(long us) {
  timespec t{us / 1000000, (us % 1000000) * 1000};
  nanosleep(&t, nullptr);
}

// One command of a round: what it is, and which keys it may write (all of them for game actions).
struct Action {
  std::string line;
  std::string setKey;  // set_pref: the one key it writes
  json setValue;
  bool purchase = false;  // the click that spends coins
};

class ReliabilityKill : public ::testing::Test {
 protected:
  void SetUp() override {
    if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  }

  // The actions of a round, drawn from the game's menus and battle.
  std::vector<Action> script(std::mt19937& rng, int& ledger) {
    std::vector<Action> out;
    auto add = [&](json cmd) { out.push_back({cmd.dump(), {}, {}}); };
    auto buy = [&](json cmd) { out.push_back({cmd.dump(), {}, {}, true}); };
    auto set = [&](const std::string& key, int v) {
      out.push_back({json{{"cmd", "set_pref"}, {"key", key}, {"int", v}}.dump(), key, v});
    };
    const int steps = 3 + static_cast<int>(rng() % 8);
    for (int i = 0; i < steps; ++i) {
      switch (rng() % 7) {
        case 0:  // a write answered by the store itself
          set("Ledger", ++ledger);
          set("Ledger" + std::to_string(rng() % 8), static_cast<int>(rng() % 100000));
          break;
        case 1:  // coins to spend, as a reward would give them
          set("Coins", 5000 + static_cast<int>(rng() % 50000));
          break;
        case 2: {  // buy a level
          set("Coins", 60000);
          add({{"cmd", "load"}, {"scene", "MainMenu"}});
          add({{"cmd", "step"}, {"seconds", 1.2}});
          add({{"cmd", "click"}, {"name", "MsgPanel/msgOkBtn"}});
          add({{"cmd", "click"}, {"name", "MainMenuPanel/LevelsBtn"}});
          add({{"cmd", "step"}, {"seconds", 0.3}});
          add({{"cmd", "click"}, {"name", "LevelSelectionPanel/Level_" + std::to_string(2 + rng() % 9)}});
          add({{"cmd", "step"}, {"seconds", 0.2}});
          buy({{"cmd", "click"}, {"name", "unlockAlertPanel/yesBtn"}});
          add({{"cmd", "step"}, {"seconds", 0.2}});
          break;
        }
        case 3: {  // unlock an arena
          add({{"cmd", "click"}, {"name", "LevelSelectionPanel/ArenaUnlockBtn"}});
          add({{"cmd", "step"}, {"seconds", 0.3}});
          buy({{"cmd", "click"}, {"name", "ArenaUnlockPanel/ArenaBtn_" + std::to_string(1 + rng() % 4)}});
          add({{"cmd", "step"}, {"seconds", 0.2}});
          break;
        }
        case 4: {  // a stretch of battle, driving at the others
          add({{"cmd", "load"}, {"scene", "GamePlay"}});
          add({{"cmd", "step"}, {"seconds", 5.5}});
          add({{"cmd", "click"}, {"name", "ObjectivePanel/OkBtn"}});
          add({{"cmd", "axis"}, {"h", static_cast<double>(rng() % 3) - 1.0}, {"v", 1}});
          add({{"cmd", "step"}, {"seconds", 2.0 + rng() % 4}});
          break;
        }
        case 5: {  // the garage: a car, then a part for it
          set("Coins", 60000);
          add({{"cmd", "load"}, {"scene", "MainMenu"}});
          add({{"cmd", "step"}, {"seconds", 1.2}});
          add({{"cmd", "click"}, {"name", "MsgPanel/msgOkBtn"}});
          add({{"cmd", "click"}, {"name", "MainMenuPanel/StartBtn"}});
          add({{"cmd", "step"}, {"seconds", 0.4}});
          add({{"cmd", "click"}, {"name", "ModeSelectionPanel/modeSelectedBtn"}});
          add({{"cmd", "step"}, {"seconds", 0.4}});
          add({{"cmd", "click"}, {"name", "ArenaSelectionPanel/PlayBtn"}});
          add({{"cmd", "click"}, {"name", "TournamentPanel/joinBtn"}});
          add({{"cmd", "step"}, {"seconds", 2.4}});
          add({{"cmd", "click"}, {"name", "ProfilePanel/SaveBtn"}});
          for (unsigned n = rng() % 4; n > 0; --n)
            add({{"cmd", "click"}, {"name", "ItemSelectionPanel/nextItemBtn"}});
          buy({{"cmd", "click"}, {"name", "ItemSelectionPanel/purchaseBtn"}});
          add({{"cmd", "step"}, {"seconds", 0.2}});
          const char* parts[] = {"_engineBtn", "_frontBumperBtn", "_backBumperBtn", "_wheelBtn"};
          const char* panels[] = {"EnginePanel/Frame/EngineBtn_", "FrontBumperPanel/Frame/FrontBumperBtn_",
                                  "BackBumperPanel/Frame/BackBumperBtn_", "WheelsPanel/Frame/WheelsBtn_"};
          const unsigned part = rng() % 4;
          add({{"cmd", "click"}, {"name", std::string("PowerUpsPanel/") + parts[part]}});
          add({{"cmd", "step"}, {"seconds", 0.2}});
          add({{"cmd", "click"}, {"name", panels[part] + std::to_string(1 + rng() % 3)}});
          buy({{"cmd", "click"}, {"name", "Frame/SelectBtn"}});
          add({{"cmd", "step"}, {"seconds", 0.2}});
          add({{"cmd", "click"}, {"name", "Frame/closeBtn"}});
          break;
        }
        default:  // the free-coins offer of the menu
          add({{"cmd", "click"}, {"name", "MainMenuPanel/watchVideoBtn"}});
          add({{"cmd", "step"}, {"seconds", 0.2}});
          add({{"cmd", "click"}, {"name", "WatchVideoPanel/watchYesBtn"}});
          add({{"cmd", "step"}, {"seconds", 3.0}});
          break;
      }
    }
    return out;
  }

  TempDir dir;
};

TEST_F(ReliabilityKill, EveryAnsweredWriteSurvivesSigkillAtRandomMoments) {
  const fs::path data = dir / "data", file = data / "prefs.sqlite";
  std::mt19937 rng(20261223);
  const int kills = killsWanted();
  int ledger = 0, answered = 0, checkedValues = 0, inFlightApplied = 0, purchases = 0;
  FileLook acked;  // the file after the last answered command: what the game had stored by then
  // Keys only the protocol writes (the game never touches them): their values must be exact.
  const auto strict = [](const std::string& key) { return key.rfind("Ledger", 0) == 0; };

  for (int k = 0; k < kills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    const fs::path err = dir / ("stderr-" + std::to_string(k % 2) + ".txt");
    // Every 25 rounds the save starts over, so that there is always something left to buy.
    if (k > 0 && k % 25 == 0) {
      std::error_code ec;
      fs::remove_all(data, ec);
    }
    GameSession game(data, err, {"--scene", "MainMenu", "--seed", std::to_string(1000 + k)});
    ASSERT_TRUE(game.started());
    // The restarted game holds exactly what the file holds, and says nothing about a damaged save.
    if (k > 0) {
      EXPECT_EQ(json(game.Prefs()).dump(), json(LookIntoFile(file).prefs).dump());
    }
    EXPECT_EQ(game.LinesWith("moved it aside"), 0);
    acked = LookIntoFile(file);

    const auto actions = script(rng, ledger);
    // Half the kills land on a purchase while it runs, the others anywhere.
    std::vector<size_t> buys;
    for (size_t i = 0; i < actions.size(); ++i)
      if (actions[i].purchase) buys.push_back(i);
    const size_t killAt = !buys.empty() && rng() % 2 ? buys[rng() % buys.size()] : rng() % actions.size();
    Action inFlight;
    for (size_t i = 0; i < actions.size(); ++i) {
      const Action& a = actions[i];
      if (i == killAt) {
        ASSERT_TRUE(game.app().Send(a.line));
        inFlight = a;
        sleepMicros(static_cast<long>(rng() % 4000));
        break;
      }
      game.Ask(a.line);
      ++answered;
      // Every write is in the file when its command is answered.
      const FileLook now = LookIntoFile(file);
      EXPECT_EQ(json(game.Prefs()).dump(), json(now.prefs).dump()) << "after " << a.line;
      if (a.setKey.empty() && now.prefs.count("Coins") && acked.prefs.count("Coins") &&
          now.prefs.at("Coins").get<int>() < acked.prefs.at("Coins").get<int>())
        ++purchases;
      acked = now;
    }
    ASSERT_TRUE(game.app().Signal(SIGKILL));
    EXPECT_EQ(game.app().Wait(), 128 + SIGKILL);
    EXPECT_FALSE(HasSanitizerReport(err)) << ReadAll(err);

    // The file as the next run finds it.
    const FileLook look = LookIntoFile(file);
    ASSERT_TRUE(look.opened);
    ASSERT_EQ(look.integrity, "ok");
    EXPECT_EQ(look.schemaVersion, 1);
    const bool gameAction = inFlight.setKey.empty();
    bool otherChange = false;  // anything besides the coins that the in-flight command changed
    for (const auto& [key, value] : acked.prefs) {
      auto it = look.prefs.find(key);
      ASSERT_NE(it, look.prefs.end()) << "lost " << key << " = " << value;
      ++checkedValues;
      if (it->second == value) continue;
      if (key != "Coins") otherChange = true;
      if (key == inFlight.setKey && it->second == inFlight.setValue) {
        ++inFlightApplied;
        continue;
      }
      // A game action in flight may have changed what the game writes, never a protocol-only key.
      EXPECT_TRUE(gameAction && !strict(key))
          << key << " was " << value << " when the game answered, the file has " << it->second
          << " (in flight: " << inFlight.line << ")";
    }
    for (const auto& [key, value] : look.prefs) otherChange |= key != "Coins" && !acked.prefs.count(key);
    for (const auto& [name, body] : acked.documents) {
      auto it = look.documents.find(name);
      ASSERT_NE(it, look.documents.end()) << "lost the document " << name;
      if (it->second != body) {
        otherChange = true;
        EXPECT_TRUE(gameAction) << "the document " << name << " changed under " << inFlight.line;
        EXPECT_TRUE(json::accept(it->second)) << "a torn document " << name;
      }
    }
    otherChange |= look.documents.size() != acked.documents.size();
    // A purchase is whole or absent: coins are spent only together with what they bought.
    if (gameAction && look.prefs.count("Coins") && acked.prefs.count("Coins") &&
        look.prefs.at("Coins").get<int>() < acked.prefs.at("Coins").get<int>()) {
      EXPECT_TRUE(otherChange) << "coins spent on nothing (in flight: " << inFlight.line << ")";
    }
  }
  std::cout << "[ figures  ] kills survived: " << kills << ", answered commands: " << answered
            << ", acknowledged values checked after kills: " << checkedValues
            << ", in-flight writes found applied: " << inFlightApplied
            << ", purchases answered: " << purchases << "\n";
}

}  // namespace
}  // namespace rb::test
