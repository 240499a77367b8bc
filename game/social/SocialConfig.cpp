/*
 * Loads the push settings once and keeps them for later callers. Validate() lets a file error
 * reach its caller, while Get() logs it and falls back to defaults; both copy the dependency
 * status into PushSettings.
 */
#include "game/social/SocialConfig.h"

#include <optional>

#include "engine/core/Log.h"
#include "game/content/DataFile.h"

namespace rb::game {

namespace {
std::optional<SocialConfig>& cached() {
  static std::optional<SocialConfig> c;
  return c;
}
}  // namespace

SocialConfig SocialConfig::Load() {
  auto file = content::DataFile::Load(kFile);
  auto push = file.root()["push"];
  SocialConfig c;
  c.pushTopic = push["topic"].asString();
  auto status = push["dependencyStatus"];
  if (!sdk::push::ParseDependencyStatus(status.asNonEmptyString(), c.dependencyStatus))
    status.fail("a dependency status such as \"Available\" or \"UnavailableMissing\"");
  return c;
}

void SocialConfig::Validate() {
  // Load runs before the assignment, so an error leaves the earlier cached value in place.
  cached() = Load();
  sdk::push::PushSettings::Current().dependencyStatus = cached()->dependencyStatus;
}

const SocialConfig& SocialConfig::Get() {
  auto& c = cached();
  if (!c) {
    try {
      c = Load();
    } catch (const content::ContentError& e) {
      Log::Error(e.what());
      // The defaults are cached too, so a bad file is logged once, not on each call.
      c = SocialConfig{};
    }
    sdk::push::PushSettings::Current().dependencyStatus = c->dependencyStatus;
  }
  return *c;
}

// PushSettings keeps its status until the next load.
void SocialConfig::Reset() { cached().reset(); }

void RegisterSocialValidators() {
  content::RegisterValidator("social", [] { SocialConfig::Validate(); });
}

}  // namespace rb::game
