// The built-in driver of --autoplay: per scene, a pilot that plays it like a player would, pressing
// buttons through the same pointer routing as a click. Scenes get their pilot right after they are
// built (RegisterGameScenes wraps every builder with Attach), and only when the run asked for it.
//
//   Autoplay::Register("GamePlay", [](Scene& s) { s.CreateObject("BattlePilot").AddComponent<BattlePilot>();
//   });
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Core.h"

namespace rb::game {

class Autoplay {
 public:
  using Pilot = std::function<void(Scene&)>;

  // Replaces the scene's pilot.
  static void Register(std::string sceneName, Pilot pilot);
  static bool Has(std::string_view sceneName);
  // Whether this run plays itself (--autoplay).
  static bool Enabled();
  // Adds the scene's pilot when the run plays itself.
  static void Attach(Scene& s);
  // The menu's pilot, and a stand-in for the battle's until the battle registers its own.
  static void RegisterDefaults();

  // Presses a button the way a player's click would; logs why when it cannot.
  static bool Press(std::string_view name);
};

}  // namespace rb::game
