/*
 * Hands the content code a named check for each group of menu and sound data, as lambdas that
 * capture nothing and so depend on no object staying alive.
 */
#include "game/menus/MenuContent.h"

#include "game/content/DataFile.h"
#include "game/hud/SoundManagerBuilder.h"
#include "game/menus/FlagsList.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MenuData.h"

namespace rb::game {

void RegisterMenuValidators() {
  content::RegisterValidator("game settings", [] { GameSettings::Validate(); });
  content::RegisterValidator("menus", [] { MenuData::Validate(); });
  content::RegisterValidator("flags", [] { FlagsList::Validate(); });
  content::RegisterValidator("sounds", [] { sound_content::Validate(); });
}

}  // namespace rb::game
