// The game's shared enumerations. Their numbers are fixed: they are stored and compared by value.
#pragma once

namespace rb::game {

// The mode position stored under SelectedModeKey is the GameMode value minus 1.
enum class GameMode { none = 0, Arena = 1, Challenge = 2, Tournament = 3, Survival = 4 };

enum class PowerType { none = 0, Coins = 1, Nitro = 2, Sheild_ATK = 3, Shield_DFNS = 4, Health = 5 };

enum class SoundType {
  BG_sound = 0,
  Croud_Happy = 1,
  Croud_Idle = 2,
  Car_Hit = 3,
  Car_Engine = 4,
  Car_Drift = 5,
  Wall_Hit = 6,
  Item_Pick = 7,
  Nitro = 8,
  btn_click = 9,
  gameOver = 10,
  gameComplete = 11,
  Explosion = 12,
  Popup_Panel = 13,
  countdown = 14,
  Fight_Begin = 15,
  Buzzer = 16,
};
inline constexpr int kSoundTypeCount = 17;

enum class HealthType { none = 0, Regen = 1, Damage = 2 };

// Who dealt a change of health.
enum class AttackerType { none = 0, Player = 1, AI = 2 };

// The upgrade-part kinds.
enum class ItemType { none = 0, Engine = 1, Front_Bumper = 2, Back_Bumper = 3, Wheels = 4 };

// The player's control scheme; only fullControl drives the car.
enum class ControllerType { none = 0, continous = 1, fullControl = 2 };

// Scene tags tested by the car logic.
namespace tags {
inline constexpr const char* Player = "Player";
inline constexpr const char* FrontBumper = "FrontBumper";
inline constexpr const char* Wall = "Wall";
inline constexpr const char* Jump = "Jump";
inline constexpr const char* Power = "Power";
inline constexpr const char* Cutscene = "Cutscene";
}  // namespace tags

}  // namespace rb::game
