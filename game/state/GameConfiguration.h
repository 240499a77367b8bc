// GameConfiguration: the vocabulary of the preference store. Every key the game stores is a class-level
// string here, in declaration order, and the class-level accessors read and write typed values with the
// game's defaults (0, 0.0 and the empty string for absent keys). Nothing needs an instance: the
// component only exists so that a scene can carry it, and the first one of a run survives scene loads.
//
//   int coins = GameConfiguration::GetIntegerKeyValue(GameConfiguration::CoinsKey);
//   GameConfiguration::SetIntegerKeyValue(GameConfiguration::CoinsKey, coins + 10);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"

namespace rb::game {

class GameConfiguration : public Component {
  RB_COMPONENT(GameConfiguration)
 public:
  inline static Ref<GameConfiguration> instance;

  inline static const std::string CashKey = "Cash";
  inline static const std::string GoldKey = "Gold";
  inline static const std::string CoinsKey = "Coins";
  inline static const std::string GemsKey = "Gems";
  inline static const std::string GunKey = "Gun";
  inline static const std::string SelectedItemKey = "SelectedItem_";
  inline static const std::string SelectedLevelKey = "SelectedLevel_";
  inline static const std::string CompletedLevelsKey = "CompletedLevels_";
  inline static const std::string SelectedModeKey = "SelectedMode_";
  inline static const std::string SelectedArenaKey = "SelectedArena_";
  inline static const std::string CompletedArenaKey = "CompletedArena_";
  inline static const std::string SelectedTournamentKey = "SelectedTournament_";
  inline static const std::string UnlockedTournamentKey = "UnlockedTournament_";
  inline static const std::string SelectedTournamentStepskey = "SelectedTournamentSteps_";
  inline static const std::string SelectedEnvironmentKey = "SelectedEnvironment_";
  inline static const std::string SoundKey = "Sound";
  inline static const std::string MusicKey = "Music";
  inline static const std::string ReviewedKey = "Reviewed";
  inline static const std::string GiveRewardKey = "Rewarded";
  inline static const std::string FirstTimePlayedKey = "FirstTimePlayed";
  inline static const std::string EngineKey = "_Engine_";
  inline static const std::string FrontBumperKey = "_FrontBumper_";
  inline static const std::string BackBumperKey = "_BackBumper_";
  inline static const std::string WheelsKey = "_Wheels_";
  inline static const std::string SelectedEngineKey = "_SelectedEngine_";
  inline static const std::string SelectedFrontBumperKey = "_SelectedFrontBumper_";
  inline static const std::string SelectedBackBumperKey = "_SelectedBackBumper_";
  inline static const std::string SelectedWheelsKey = "_SelectedWheels_";
  inline static const std::string CarsDataEnteredKey = "CarsDataEntered";
  inline static const std::string UserNameKey = "UserName";
  inline static const std::string UserFlagKey = "UserFlag";
  inline static const std::string UserProfileSet = "UserProfileSet";
  inline static const std::string GarageClicked = "GarageClicked";

  // The profile name keeps at most this many printable characters. It is cleaned when it is written
  // and again when it is read, so a name that reached the store some other way (an old save, another
  // program) is shown under the same rule as a typed one.
  static constexpr size_t kUserNameMaxChars = 16;

  struct KeyField {
    std::string_view field;    // the member's name
    const std::string* value;  // the member itself
  };
  // Every key field in declaration order (for tools and tests that walk the vocabulary).
  static const std::vector<KeyField>& Keys();

  static void SetIntegerKeyValue(std::string_view key, int val);
  static int GetIntegerKeyValue(std::string_view key);
  static void SetStringKeyValue(std::string_view key, std::string_view val);
  static std::string GetStringKeyValue(std::string_view key);
  static void SetFloatKeyValue(std::string_view key, float val);
  static float GetFloatKeyValue(std::string_view key);

  void Awake() override;
};

}  // namespace rb::game
