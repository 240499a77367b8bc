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
#include <set>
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
    auto set = [&](const std::string& key, int v) {
      out.push_back({json{{"cmd", "set_pref"}, {"key", key}, {"int", v}}.dump(), key, v});
    };
    const int steps = 3 + static_cast<int>(rng() % 8);
    for (int i = 0; i < steps; ++i) {
      switch (rng() % 6) {
        case 0:  // a write answered by the store itself
          set("Ledger", ++ledger);
          set("Ledger" + std::to_string(rng() % 8), static_cast<int>(rng() % 100000));
          break;
        case 1:  // coins to spend, as a reward would give them
          set("Coins", 5000 + static_cast<int>(rng() % 50000));
          break;
        case 2: {  // buy a level
          add({{"cmd", "load"}, {"scene", "MainMenu"}});
          add({{"cmd", "step"}, {"seconds", 1.2}});
          add({{"cmd", "click"}, {"name", "MsgPanel/msgOkBtn"}});
          add({{"cmd", "click"}, {"name", "MainMenuPanel/LevelsBtn"}});
          add({{"cmd", "step"}, {"seconds", 0.3}});
          add({{"cmd", "click"}, {"name", "LevelSelectionPanel/Level_" + std::to_string(2 + rng() % 9)}});
          add({{"cmd", "step"}, {"seconds", 0.2}});
          add({{"cmd", "click"}, {"name", "unlockAlertPanel/yesBtn"}});
          add({{"cmd", "step"}, {"seconds", 0.2}});
          break;
        }
        case 3: {  // unlock an arena
          add({{"cmd", "click"}, {"name", "LevelSelectionPanel/ArenaUnlockBtn"}});
          add({{"cmd", "step"}, {"seconds", 0.3}});
          add({{"cmd", "click"}, {"name", "ArenaUnlockPanel/ArenaBtn_" + std::to_string(1 + rng() % 4)}});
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
  int ledger = 0, answered = 0, checkedValues = 0, inFlightApplied = 0;
  PrefMap acked;                     // what the game said it holds after the last answered command
  std::set<std::string> strictKeys;  // keys only the protocol writes: their values must be exact

  for (int k = 0; k < kills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    const fs::path err = dir / ("stderr-" + std::to_string(k % 2) + ".txt");
    GameSession game(data, err, {"--scene", "MainMenu", "--seed", std::to_string(1000 + k)});
    ASSERT_TRUE(game.started());
    // The restarted game holds exactly what the file holds, and says nothing about a damaged save.
    const PrefMap loaded = game.Prefs();
    if (k > 0) {
      const PrefMap inFile = LookIntoFile(file).prefs;
      EXPECT_EQ(json(loaded).dump(), json(inFile).dump());
    }
    EXPECT_EQ(game.LinesWith("moved it aside"), 0);
    acked = loaded;

    const auto actions = script(rng, ledger);
    const size_t killAt = rng() % actions.size();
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
      if (!a.setKey.empty()) strictKeys.insert(a.setKey);
      acked = game.Prefs();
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
    for (const auto& [key, value] : acked) {
      auto it = look.prefs.find(key);
      ASSERT_NE(it, look.prefs.end()) << "lost " << key << " = " << value;
      ++checkedValues;
      if (it->second == value) continue;
      if (key == inFlight.setKey && it->second == inFlight.setValue) {
        ++inFlightApplied;
        continue;
      }
      // A game action in flight may have changed what the game writes, never a protocol-only key.
      EXPECT_TRUE(gameAction && strictKeys.count(key) == 0)
          << key << " was " << value << " when the game answered, the file has " << it->second
          << " (in flight: " << inFlight.line << ")";
    }
    // A purchase is whole or absent: coins are spent only together with what they bought.
    if (gameAction && look.prefs.count("Coins") && acked.count("Coins")) {
      const bool spent = look.prefs.at("Coins").get<int>() < acked.at("Coins").get<int>();
      const auto unchanged = [&](const char* key) {
        const auto a = acked.find(key);
        const auto f = look.prefs.find(key);
        return (a == acked.end()) == (f == look.prefs.end()) && (a == acked.end() || a->second == f->second);
      };
      if (spent)
        EXPECT_FALSE(unchanged("CompletedLevels_") && unchanged("CompletedArena_"))
            << "coins spent on nothing";
    }
  }
  std::cout << "[ figures  ] kills survived: " << kills << ", answered commands: " << answered
            << ", acknowledged values checked after kills: " << checkedValues
            << ", in-flight writes found applied: " << inFlightApplied << "\n";
}

}  // namespace
}  // namespace rb::test
