// The push settings of the game from assets/data/social.json: the topic the device subscribes to
// (any text, the empty one too) and the dependency status the push stand-in reports on this machine.
// The store and privacy addresses come from game.json (GameSettings).
#pragma once

#include <string>

#include "sdk/push/PushService.h"

namespace rb::game {

struct SocialConfig {
  static constexpr const char* kFile = "assets/data/social.json";

  std::string pushTopic;
  sdk::push::DependencyStatus dependencyStatus = sdk::push::DependencyStatus::Available;

  static const SocialConfig& Get();
  static SocialConfig Load();
  // The start-up check: loads the file, keeps it for Get() and sets the push stand-in's behaviour.
  static void Validate();
  static void Reset();
};

void RegisterSocialValidators();

}  // namespace rb::game
