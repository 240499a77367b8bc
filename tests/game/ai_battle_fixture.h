// The real battle scene played to the release of the cars: the stored mode, the objective panel's OK
// button clicked through the interface, the approach, the opponents' spawn and the countdown, until
// the registry has started its cars. Then helpers to reach the cars, kill them through their health
// and read the match controller.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "game/battle/GameController.h"
#include "game/battle/GameModeController.h"
#include "game/battle/ObjecttiveController.h"
#include "game/cars/AIManager.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/HealthManager.h"
#include "game/cars/PlayerController.h"
#include "game/hud/UiController.h"
#include "support/GameFixture.h"

namespace rb::game::test {

class AiBattleTest : public GameFixture {
 protected:
  static GameController& Gc() { return *GameController::instance; }
  static AIManager& Registry() { return *AIManager::instance; }
  static PlayerController& Player() { return *Gc().Player(); }
  static Rigidbody2D& PlayerBody() { return *Player().GetComponent<Rigidbody2D>(); }

  // The population the match controller uses (the tournament's objective in that mode).
  static GenericGamePlayClass* Population() { return Gc().ActivePopulation(); }

  // Loads the battle of mode position `mode` (0 arena, 1 challenge, 2 tournament, 3 survival); with
  // `opponents` the arena spawns exactly that many. Returns once the fight runs.
  void ToTheFight(int mode, int opponents = 0) {
    SetInt(GC::SelectedModeKey, mode);
    SetInt(GC::SelectedArenaKey, 0);
    SetInt(GC::SelectedTournamentKey, 0);
    LoadScene("GamePlay");
    if (mode == 2) {
      ASSERT_TRUE(StepUntil([] { return Active("startBtn"); }, 5));
      Click("startBtn");
    }
    ASSERT_TRUE(StepUntil([] { return Active("OkBtn"); }, 8)) << "no objective panel";
    if (opponents > 0) {
      ASSERT_NE(Population(), nullptr);
      Population()->minEnemies = Population()->maxEnemies = opponents;
    }
    ASSERT_TRUE(StepUntil([this] { return TryClick("OkBtn").ok; }, 5))
        << "the objective panel never took the click";
    ASSERT_TRUE(WaitForRelease(25)) << "the cars were never released";
  }

  // Steps until the player's car and every registered car may move (the end of a countdown).
  bool WaitForRelease(double seconds) {
    return StepUntil(
        [] {
          GameController* gc = GameController::instance.get();
          AIManager* ai = AIManager::instance.get();
          if (!gc || !ai || !gc->Player() || !gc->Player()->canMove || ai->Ai_s.empty()) return false;
          for (const auto& c : ai->Ai_s)
            if (!c || !c->path) return false;
          return true;
        },
        seconds);
  }

  std::vector<AI_Controller*> Cars() const {
    std::vector<AI_Controller*> out;
    for (const auto& c : AIManager::instance->Ai_s)
      if (c) out.push_back(c.get());
    return out;
  }

  // A killing blow through the car's health, credited to `who`; the object goes at the frame's end.
  void Kill(AI_Controller& car, AttackerType who = AttackerType::Player) {
    auto* health = car.GetComponent<HealthManager>();
    ASSERT_NE(health, nullptr);
    health->UpdateHealth(HealthType::Damage, health->health + 1000, who);
  }

  static bool InsideArena(Vec2 p, Vec2 interior, float margin) {
    return std::fabs(p.x) <= interior.x / 2 + margin && std::fabs(p.y) <= interior.y / 2 + margin;
  }
};

}  // namespace rb::game::test
