/*
 * Forwards typed reads and writes to PlayerPrefs and supplies the default for an absent key. The
 * user name is the one key with a rule of its own and is cleaned in both directions, while other
 * strings pass unchanged. The component part only decides which instance outlives scene loads.
 */
#include "game/state/GameConfiguration.h"

#include "engine/core/Utf8.h"
#include "engine/prefs/PlayerPrefs.h"

namespace rb::game {

const std::vector<GameConfiguration::KeyField>& GameConfiguration::Keys() {
// The macro takes the field's name and address from one token, so the two cannot disagree. A new
// key field must be added to this list by hand, or code that walks the keys will miss it.
#define RB_KEY(f) \
  KeyField { #f, &f }
  static const std::vector<KeyField> keys = {
      RB_KEY(CashKey),
      RB_KEY(GoldKey),
      RB_KEY(CoinsKey),
      RB_KEY(GemsKey),
      RB_KEY(GunKey),
      RB_KEY(SelectedItemKey),
      RB_KEY(SelectedLevelKey),
      RB_KEY(CompletedLevelsKey),
      RB_KEY(SelectedModeKey),
      RB_KEY(SelectedArenaKey),
      RB_KEY(CompletedArenaKey),
      RB_KEY(SelectedTournamentKey),
      RB_KEY(UnlockedTournamentKey),
      RB_KEY(SelectedTournamentStepskey),
      RB_KEY(SelectedEnvironmentKey),
      RB_KEY(SoundKey),
      RB_KEY(MusicKey),
      RB_KEY(ReviewedKey),
      RB_KEY(GiveRewardKey),
      RB_KEY(FirstTimePlayedKey),
      RB_KEY(EngineKey),
      RB_KEY(FrontBumperKey),
      RB_KEY(BackBumperKey),
      RB_KEY(WheelsKey),
      RB_KEY(SelectedEngineKey),
      RB_KEY(SelectedFrontBumperKey),
      RB_KEY(SelectedBackBumperKey),
      RB_KEY(SelectedWheelsKey),
      RB_KEY(CarsDataEnteredKey),
      RB_KEY(UserNameKey),
      RB_KEY(UserFlagKey),
      RB_KEY(UserProfileSet),
      RB_KEY(GarageClicked),
  };
#undef RB_KEY
  return keys;
}

void GameConfiguration::SetIntegerKeyValue(std::string_view key, int val) { PlayerPrefs::SetInt(key, val); }
int GameConfiguration::GetIntegerKeyValue(std::string_view key) { return PlayerPrefs::GetInt(key, 0); }
void GameConfiguration::SetStringKeyValue(std::string_view key, std::string_view val) {
  // The comparison is by content, so a caller that passes the key as its own literal gets the same
  // cleaning.
  if (key == UserNameKey) {
    PlayerPrefs::SetString(key, utf8::SanitizePlayerText(val, kUserNameMaxChars));
    return;
  }
  PlayerPrefs::SetString(key, val);
}
std::string GameConfiguration::GetStringKeyValue(std::string_view key) {
  if (key == UserNameKey) return utf8::SanitizePlayerText(PlayerPrefs::GetString(key, ""), kUserNameMaxChars);
  return PlayerPrefs::GetString(key, "");
}
void GameConfiguration::SetFloatKeyValue(std::string_view key, float val) { PlayerPrefs::SetFloat(key, val); }
float GameConfiguration::GetFloatKeyValue(std::string_view key) { return PlayerPrefs::GetFloat(key, 0.0f); }

void GameConfiguration::Awake() {
  // Only the first one of a run stays; a copy brought by a later scene takes its object with it.
  if (instance && instance.get() != this) {
    // This destroys the whole object, not just the component, so nothing else should sit on an
    // object that carries a second copy. Returning here keeps instance on the first one.
    Destroy(gameObject());
    return;
  }
  instance = this;
  SceneManager::DontDestroyOnLoad(gameObject());
}

}  // namespace rb::game
