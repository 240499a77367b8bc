/*
 * Holds the fixed table that ties each sound field and file name to the function rendering it.
 * Looking up a row renders nothing; sound is made only when a caller invokes its render pointer.
 * The table is static, so the span and row pointers handed out stay valid for the whole program.
 */
#include "tools/synth/Clips.h"

#include <array>

namespace rb::synth {

namespace {
// In the order of the game's sound types, the menus' music beside the battle's.
constexpr std::array kClips = {
    ClipRecipe{"BGSound", "music_loop.wav", true, MakeMusicLoop},
    ClipRecipe{"MenuBGSound", "menu_loop.wav", true, MakeMenuLoop},
    ClipRecipe{"Croud_Happy_Sound", "crowd_cheer.wav", false, MakeCrowdCheer},
    ClipRecipe{"Croud_Idle_Sound", "crowd_idle_loop.wav", true, MakeCrowdIdle},
    ClipRecipe{"Car_Hit_Sound", "car_hit.wav", false, MakeCarHit},
    ClipRecipe{"Car_Engine_Sound", "car_engine.wav", true, MakeCarEngine},
    ClipRecipe{"Car_Drift_Sound", "car_drift.wav", true, MakeCarDrift},
    ClipRecipe{"Wall_Hit_Sound", "wall_hit.wav", false, MakeWallHit},
    ClipRecipe{"Item_Pick_Sound", "item_pick.wav", false, MakeItemPick},
    ClipRecipe{"Nitro_Sound", "nitro.wav", false, MakeNitro},
    ClipRecipe{"btnClickSound", "button_click.wav", false, MakeButtonClick},
    ClipRecipe{"gameOverSound", "game_over.wav", false, MakeGameOver},
    ClipRecipe{"gameCompleteSound", "level_complete.wav", false, MakeLevelComplete},
    ClipRecipe{"Explosion_Sound", "explosion.wav", false, MakeExplosion},
    ClipRecipe{"Popup_Panel_Sound", "popup_panel.wav", false, MakePopupPanel},
    ClipRecipe{"Countdown_Sound", "countdown.wav", false, MakeCountdown},
    ClipRecipe{"Fight_Begin_Sound", "fight_begin.wav", false, MakeFightBegin},
    ClipRecipe{"Buzzer_Sound", "buzzer.wav", false, MakeBuzzer},
};
}  // namespace

std::span<const ClipRecipe> AllClips() { return kClips; }

const ClipRecipe* FindClip(std::string_view name) {
  // Matches are exact and case-sensitive, extension included: countdown.wav finds a row, countdown
  // does not. The loop variable must stay a reference, since the address returned has to be the
  // table's row and not a local copy.
  for (const auto& c : kClips)
    if (c.field == name || c.fileName == name) return &c;
  return nullptr;
}

}  // namespace rb::synth
