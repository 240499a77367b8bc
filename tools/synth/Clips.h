// The game's clips and how each is made. The table is the single list of what the synthesiser
// writes: the sound manager's clip field, the file name under the sounds folder, whether the
// clip loops, and its recipe. Every recipe is deterministic: fixed seeds, no clock, no input.
#pragma once

#include <span>
#include <string_view>

#include "tools/synth/Clip.h"

namespace rb::synth {

struct ClipRecipe {
  std::string_view field;     // sound manager clip field, e.g. "BGSound"
  std::string_view fileName;  // e.g. "music_loop.wav"
  bool loop;
  Clip (*render)();
};

std::span<const ClipRecipe> AllClips();
// By clip field or file name; nullptr when neither matches.
const ClipRecipe* FindClip(std::string_view name);

// Loops.
Clip MakeMusicLoop();
Clip MakeMenuLoop();
Clip MakeCrowdIdle();
// Crowd.
Clip MakeCrowdCheer();
// Impacts.
Clip MakeCarHit();
Clip MakeWallHit();
Clip MakeExplosion();
// Vehicle.
Clip MakeCarEngine();
Clip MakeCarDrift();
Clip MakeNitro();
// Interface.
Clip MakeButtonClick();
Clip MakePopupPanel();
Clip MakeItemPick();
Clip MakeCountdown();
// Stingers.
Clip MakeGameOver();
Clip MakeLevelComplete();
Clip MakeFightBegin();
Clip MakeBuzzer();

}  // namespace rb::synth
