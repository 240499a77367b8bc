/*
 * Runs the versus screen from Init until the match takes over. Init fills the player's side,
 * shuffles the roster and starts ShowRandomAi, a routine that shows one random opponent and then
 * starts itself again. When counter passes searchLimit, StartGamePlay is scheduled; it hides the
 * screen and notifies the host.
 */
#include "game/tournament/ChallengeModeController.h"

#include "game/battle/BattleRules.h"
#include "game/cars/PlayerController.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

void ChallengeModeController::Init() {
  // The array gets its full size here because AddRandomAIsToList only overwrites existing slots.
  // The shuffle must also come before that call, which copies RandomAIs.
  AisArray.assign(tournamentAiListOBJ ? tournamentAiListOBJ->tournamentAis.size() : 0, TournamentAi{});
  if (tournamentAiListOBJ) tournamentAiListOBJ->RandomizeIndexes();

  TournamentHost* host = host_.get();
  GameObject* playerCar = host ? host->PlayerCar() : nullptr;
  PlayerController* player = playerCar ? playerCar->GetComponent<PlayerController>() : nullptr;
  if (Image* flag = playerFlagImg.get()) flag->sprite = player ? player->PlayerFlagSprite : nullptr;
  if (Text* name = playerNameTxt.get())
    name->text = GameConfiguration::GetStringKeyValue(GameConfiguration::UserNameKey);

  AddRandomAIsToList();
  // The car the player drives in: the one its loadout names.
  const int car = player && player->loadout() ? player->loadout()->car : 0;
  ShowPlayerCarSprite(car);
  if (GameObject* screen = _1vs1ScreenPlanel.get()) screen->SetActive(true);
}

void ChallengeModeController::AddRandomAIsToList() {
  const std::vector<TournamentAi>* shuffled = tournamentAiListOBJ ? &tournamentAiListOBJ->RandomAIs : nullptr;
  for (size_t i = 0; i < AisArray.size() && shuffled && i < shuffled->size(); ++i)
    AisArray[i] = (*shuffled)[i];
  StartRoutine(ShowRandomAi());
}

void ChallengeModeController::ShowPlayerCarSprite(int index) {
  Image* img = playerCarSprite.get();
  if (!img) return;
  img->gameObject().SetActive(true);
  // The match controller has already reported a selected car without a template and plays car 0.
  const int i = battle_rules::IndexOrZero(index, static_cast<int>(playerCarSprites.size()));
  img->sprite = playerCarSprites.empty() ? nullptr : playerCarSprites[static_cast<size_t>(i)];
}

// Each run makes one roll. With the default values, ten rolls come 0.25 seconds apart, the
// eleventh run ends the series at about 2.75 seconds, and the screen closes 4 seconds after that.
Routine ChallengeModeController::ShowRandomAi() {
  co_await Wait{aiRefreshRate};
  counter += 1;
  if (counter > searchLimit) {
    // Starting again from 0 lets a later Init get its full number of rolls.
    counter = 0;
    // The method is found by its name through the invoke table in the header, so a rename must
    // change this string too.
    Invoke("StartGamePlay", kCloseDelay);
    // The opponent shown last stays on the screen.
    co_return;
  }
  if (!AisArray.empty()) {
    const TournamentAi& ai =
        AisArray[static_cast<size_t>(Random::Range(0, static_cast<int>(AisArray.size())))];
    if (Image* flag = aiFlagImg.get()) flag->sprite = ai._flag;
    if (Text* name = aiNameTxt.get()) name->text = ai._name;
  }
  // The car is drawn independently of the opponent, so the same name can appear with different
  // cars, and either can repeat.
  if (!AiCarSprites.empty()) ShowAiCarSprite(Random::Range(0, static_cast<int>(AiCarSprites.size())));
  StartRoutine(ShowRandomAi());
}

void ChallengeModeController::ShowAiCarSprite(int index) {
  Image* img = aiCarSprite.get();
  if (!img || index < 0 || index >= static_cast<int>(AiCarSprites.size())) return;
  img->gameObject().SetActive(true);
  img->sprite = AiCarSprites[static_cast<size_t>(index)];
}

void ChallengeModeController::StartGamePlay() {
  if (GameObject* screen = _1vs1ScreenPlanel.get()) screen->SetActive(false);
  if (TournamentHost* host = host_.get()) host->VersusShown();
}

}  // namespace rb::game
