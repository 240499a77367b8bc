// BattlePilot: plays the battle scene under --autoplay the way a person would, only through the
// virtual axes and button presses a player has: it presses OK (and the bracket's start), steers the
// player's car at the nearest opponent so its front bumper hits first, backs off walls and obstacles it
// is pressed against, and at the end presses "next" after a win or "restart" after a defeat. So that a
// run goes on through the menus and the other modes, the last battle of a visit (battlesPerVisit
// battles, or visitSeconds of an endless duel series) ends with the panel's home button instead.
//
//   scene.CreateObject("BattlePilot").AddComponent<BattlePilot>();
//
// A test that plays the panels itself (with the keys) lets it only drive (`drivesOnly`) and takes its
// stick direction through `steerTo` (to hold arrow keys or a pad's stick) instead of the automation
// axes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Collider2D.h"

namespace rb::game {

class BattlePilot : public Component {
  RB_COMPONENT(BattlePilot)
 public:
  // Makes it the battle scene's pilot of --autoplay runs.
  static void Register();

  inline static int battlesThisVisit = 0;  // battles finished since the run last came from the menu
  int battlesPerVisit = 2;
  float visitSeconds = 150;           // game seconds of one battle scene before the pilot goes home
  float buttonDelay = 1.0f;           // seconds a panel is read before its button is pressed
  float wallMargin = 0.9f;            // closer than this to the walls, the car turns back to the middle
  float stuckSeconds = 0.8f;          // pushing without getting anywhere for this long means backing off
  float backOffSeconds = 0.7f;        // how long it reverses away
  std::string target;                 // the opponent it drives at
  int pressed = 0;                    // buttons pressed so far
  bool drivesOnly = false;            // leaves the panels to someone else
  std::function<void(Vec2)> steerTo;  // where its direction goes; empty: the automation axes

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  void reflect(Reflector& r) override {
    r("battlesThisVisit", battlesThisVisit);
    r("battlesPerVisit", battlesPerVisit);
    r("visitSeconds", visitSeconds);
    r("buttonDelay", buttonDelay);
    r("wallMargin", wallMargin);
    r("stuckSeconds", stuckSeconds);
    r("backOffSeconds", backOffSeconds);
    r("target", target);
    r("pressed", pressed);
    r("drivesOnly", drivesOnly);
  }

 private:
  bool pressWhenRead(const char* name);
  bool Shown(const char* name);  // whether an active object answers to the name
  void drive();
  Vec2 steer(Vec2 from);
  Vec2 ClearWay(Vec2 from, Vec2 dir);
  void setAxes(Vec2 dir);

  const char* endButton(const char* onwards, const char* home);
  Ref<GameObject> playerCar_;  // told by the battle when it spawns the car
  double startedAt_ = 0;
  float panelSeconds_ = 0;  // how long the current panel has been in view
  std::string panel_;
  float stuck_ = 0, backOff_ = 0;
  Vec2 lastPosition_, backOffDir_;
  Vec2 axes_;
  bool knocked_ = false;
  int side_ = 0;
  std::vector<Vec2> corners_;
  std::vector<Collider2D*> probe_;
  std::map<std::string, ObjectLookup, std::less<>> lookups_;  // the panels and buttons it looks for
};

}  // namespace rb::game
