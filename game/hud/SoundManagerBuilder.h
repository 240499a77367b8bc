// Builds a scene's sound manager in one call: the "MySoundManager" object with its four channels as
// children ("BGAudioSource", "SoundAudioSource", "CroudAudioSource", "BuzzerAudioSource") and one
// clip per sound type from assets/data/sounds.json (files, loop flags, channel volumes).
//
//   MySoundManager& sm = BuildSoundManager(scene);
//
// BuildSettingsButtons fills a settings frame with the two on/off pairs wired to a Settings component.
#pragma once

#include "engine/core/Core.h"
#include "game/hud/MySoundManager.h"
#include "game/hud/Settings.h"

namespace rb::game {

MySoundManager& BuildSoundManager(Scene& scene);

// The music and effects rows (a label, then the on and off buttons in the same place) inside `frame`,
// centred at `centre` (canvas units), wired to a new Settings component on `frame`'s object.
Settings& BuildSettingsButtons(Scene& scene, GameObject& frame, Vec2 centre);

namespace sound_content {
// Validates assets/data/sounds.json (registered with the game's content validators).
void Validate();
}  // namespace sound_content

}  // namespace rb::game
