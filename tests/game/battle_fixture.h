// The battle tests' fixture: the real "GamePlay" scene loaded with a stored mode and arena, and
// helpers to reach the moments of its start sequence through the real paths (the objective panel's
// OK pressed through the pointer routing, game time stepped frame by frame).
#pragma once

#include <string>
#include <vector>

#include "cars_fixture.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/battle/GameController.h"
#include "game/battle/GameModeController.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/HealthManager.h"
#include "game/cars/PlayerController.h"
#include "game/hud/UiController.h"
#include "support/GameFixture.h"

namespace rb::game::test {

class BattleTest : public GameFixture {
 protected:
  // Stores the selections the menus would have stored, then loads the battle.
  void LoadBattle(int mode, int arena = 1, int tournament = 0) {
    SetInt(GC::SelectedModeKey, mode);
    SetInt(GC::SelectedArenaKey, arena);
    SetInt(GC::SelectedTournamentKey, tournament);
    LoadScene("GamePlay");
  }
  static GameController& Gc() { return *GameController::instance; }
  static UiController& Ui() { return *UiController::instance; }
  static PlayerController* Player() { return GameController::instance ? Gc().Player() : nullptr; }
  static GenericGamePlayClass* Population() { return Gc().ActivePopulation(); }

  bool OkClickable() {
    Button* ok = Ui().OkBtn.get();
    return ok && ok->IsInteractable() && Active("UiController/OkBtn");
  }
  // Steps until the objective panel's OK can be pressed; false when it never could.
  bool WaitForObjective(double seconds = 12) {
    return StepUntil([&] { return OkClickable(); }, seconds);
  }
  // The objective panel's OK, pressed like a player would; returns the game time of the press.
  double PressOk() {
    // A tournament first waits on its bracket screen.
    Frames(1);
    if (Active("TournamentUiController/startBtn")) Click("TournamentUiController/startBtn");
    EXPECT_TRUE(WaitForObjective()) << "the objective panel never offered OK";
    Click("UiController/OkBtn");
    return Time::time();
  }
  // Steps until the game clock shows `t` (for times after an OK press).
  void UntilGameTime(double t) { GameSeconds(t - Time::time()); }
  // From load to the fight: OK pressed, the countdown run (after the versus screen in the challenge),
  // the cars released.
  double StartFight() {
    const double ok = PressOk();
    UntilGameTime(ok + 13.1);
    EXPECT_TRUE(StepUntil([] { return FightRunning(); }, 12)) << "the fight never started";
    return ok;
  }
  static bool FightRunning() {
    PlayerController* p = Player();
    return p && p->isInitilized && p->canMove && Active("arenaCollider");
  }
  int LiveOpponents() const { return static_cast<int>(FindObjectsOfType<AI_Controller>().size()); }
  std::string Warning() const {
    GameObject* w = Find("UiController/WarningTxt");
    return w && w->activeInHierarchy() ? TextOf("UiController/WarningTxt") : std::string("<hidden>");
  }

  // The opponents stand still (no agent, no scans, no aggression), so that only what a test does moves
  // them; their bodies and bumpers stay live.
  static void HoldOpponents() {
    for (AI_Controller* ai : FindObjectsOfType<AI_Controller>()) {
      ai->canMove = false;
      ai->CanLookForEnemies = false;
      ai->StopAllRoutines();
      ai->MirrorCanMove();
    }
  }
  static HealthManager& HealthOf(Component& car) { return *car.GetComponent<HealthManager>(); }
  static Rigidbody2D& BodyOf(Component& car) { return *car.GetComponent<Rigidbody2D>(); }
  static Vec2 PositionOf(const Component& car) { return car.transform().position().xy(); }
  static void Place(Component& car, Vec2 at, float rotation) {
    Rigidbody2D& body = BodyOf(car);
    body.setVelocity({});
    body.setPosition(at);
    body.setRotation(rotation);
  }
  // Drives a computer-driven car's body along `direction` until it touches something (a ram).
  static RamDriver& DriveOpponent(AI_Controller& car, Vec2 direction) {
    auto& driver = car.gameObject().AddComponent<RamDriver>();
    driver.direction = direction;
    return driver;
  }
  // The player's stick, held until changed; released at the end of every test.
  static void Stick(float h, float v) { Input::SetAutomationAxes(h, v); }
  void TearDown() override {
    Input::ClearAutomationAxes();
    GameFixture::TearDown();
  }
};

}  // namespace rb::game::test
