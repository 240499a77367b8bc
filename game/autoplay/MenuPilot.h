// MenuPilot: plays the menu under --autoplay. Each visit picks the next mode in turn (arena levels,
// challenge, tournament, survival), brings its slide to the front, selects it, goes through that mode's
// screens (arena selection or tournament menu, the profile prompt) into the garage and selects the car,
// so the loading screen starts the battle. ReturnPilot stands in for the battle's own pilot: it goes
// back to the menu a few seconds after the battle scene has loaded.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class MenuPilot : public Component {
  RB_COMPONENT(MenuPilot)
 public:
  // The mode of the next visit; counts on across visits of the run.
  inline static int nextMode = 0;
  int mode = -1;

  void Start() override;
  Routine Fly();
  void reflect(Reflector& r) override { r("mode", mode); }

 private:
  Routine pressWhenReady(const char* name);
  bool dismissDialogs();
};

// Counts unscaled time: the battle may hold the game clock at 0 behind a panel.
class ReturnPilot : public Component {
  RB_COMPONENT(ReturnPilot)
 public:
  float seconds = 3;
  void Update() override;
  void reflect(Reflector& r) override {
    r("seconds", seconds);
    r("elapsed", elapsed_);
  }

 private:
  float elapsed_ = 0;
  bool done_ = false;
};

}  // namespace rb::game
