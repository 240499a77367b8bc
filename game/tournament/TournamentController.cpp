/*
 * Runs the knock-out by list work: Init draws the opponents into AisArray and copies them to
 * AisList, and CreatePairs turns AisList into matches and bracket screen entries. Each reported
 * win first lowers numberOfMatches, then RemoveMatches cuts AisList down to the winners and calls
 * CreatePairs again. AisArray keeps the drawn opponents through all stages, so a winner's name can
 * be turned back into its full entry. Without a host, screen or car the steps that need them are
 * skipped and the pairing still goes on.
 */
#include "game/tournament/TournamentController.h"

#include "game/cars/HealthManager.h"
#include "game/cars/PlayerController.h"
#include "game/tournament/BracketRules.h"
#include "game/tournament/TournamentUiController.h"

namespace rb::game {

void TournamentController::Start() { Init(); }

void TournamentController::Init() {
  const int count = bracket::CompetitorCount(numberOfMatches);
  Log::Info("Counter : ", count);
  // For 3 stages there are 8 competitors; one place is the player's, which leaves 7 opponents to
  // draw.
  AisArray.assign(static_cast<size_t>(count - 1), TournamentAi{});
  Log::Info(AisArray.size());
  // The draw takes the roster from the front, so the shuffle has to come before it.
  if (tournamentAiListOBJ) tournamentAiListOBJ->RandomizeIndexes();
  AddRandomAIsToList();
  CreatePairs();
  currentMatch = 1;
}

void TournamentController::AddRandomAIsToList() {
  const size_t available = tournamentAiListOBJ ? tournamentAiListOBJ->RandomAIs.size() : 0;
  if (available < AisArray.size()) {
    // The content check makes the roster large enough; a short one plays with fewer opponents rather
    // than with nameless ones.
    Log::Error("The roster holds ", available, " opponents; the bracket needs ", AisArray.size());
    // Without a roster this empties AisArray, so the loop below does not run and the null pointer
    // is not followed.
    AisArray.resize(available);
  }
  for (size_t i = 0; i < AisArray.size(); ++i) AisArray[i] = tournamentAiListOBJ->RandomAIs[i];
  AisList.insert(AisList.end(), AisArray.begin(), AisArray.end());
}

void TournamentController::CreatePairs() {
  TournamentHost* host = host_.get();
  TournamentUiController* screen = host ? host->BracketScreen() : nullptr;
  if (screen)
    screen->SetHeadingTxt(
        Concat("Total Matches ", bracket::MatchesInStage(static_cast<int>(AisList.size()))));

  GameObject* car = host ? host->PlayerCar() : nullptr;
  const std::string playerName = car ? car->name : std::string();
  PlayerController* player = car ? car->GetComponent<PlayerController>() : nullptr;
  const SpritePtr playerFlag = player ? player->playerFlag : nullptr;

  // The flags below rely on PairStage taking AisList in order: entry 0 meets the player, then
  // match k takes entries 2k-1 and 2k. With 7 opponents, match 3 is entries 5 and 6.
  const std::vector<Matches> stage = bracket::PairStage(playerName, AisList, numberOfMatches);
  for (size_t k = 0; k < stage.size(); ++k) {
    const size_t lastPaired = k == 0 ? 0 : 2 * k - 2;
    Log::Info("Counting : ", k, " : Number of matches : ", numberOfMatches,
              " : number of selected ai : ", lastPaired);
    Matches match = stage[k];
    SetMatchName(match);
    matches.push_back(match);
    const SpritePtr flag1 = k == 0 ? playerFlag : AisList[2 * k - 1]._flag;
    const SpritePtr flag2 = k == 0 ? AisList[0]._flag : AisList[2 * k]._flag;
    if (screen)
      screen->AddMatchPrefabInContent(flag1, flag2, match.First_Obj_name, match.Second_Obj_name,
                                      match.matchName);
  }
  Log::Info("Breaking Loop");
}

void TournamentController::SetMatchName(Matches& match) const {
  match.matchName = bracket::MatchNameFor(numberOfMatches);
}

void TournamentController::RemoveMatches() {
  NewAisList.clear();
  newMatches.clear();
  AisList.clear();
  Log::Info("Entered in match checking : ", matches.size());
  // Match 0 is the player's, won by the player.
  for (size_t i = 1; i < matches.size(); ++i) {
    const Matches& match = matches[i];
    const std::string winner = match.ReturnRandomPlayer();
    Log::Info("Iterations : ", i, " : Ai Added = :", winner);
    // The lookup goes through AisArray, since AisList is already empty here.
    const TournamentAi* ai = FindAiInList(winner);
    // An empty slot would pair and show as a missing competitor: the match's other competitor goes on.
    if (!ai) ai = FindAiInList(winner == match.First_Obj_name ? match.Second_Obj_name : match.First_Obj_name);
    if (ai) NewAisList.push_back(*ai);
  }
  matches.clear();

  // The screen is emptied before CreatePairs adds entries; enabling it afterwards would wipe the
  // new ones.
  TournamentHost* host = host_.get();
  if (TournamentUiController* screen = host ? host->BracketScreen() : nullptr) {
    GameObject& go = screen->gameObject();
    // Its enabling clears the old entries; a screen still open has to be cleared by hand.
    if (go.activeSelf())
      screen->ClearOldMatch();
    else
      go.SetActive(true);
  }
  if (GameObject* car = host ? host->PlayerCar() : nullptr)
    if (auto* health = car->GetComponent<HealthManager>()) health->ResetHealthValue(100);
  AisList = NewAisList;
  CreatePairs();
}

const TournamentAi* TournamentController::FindAiInList(const std::string& name) const {
  for (const TournamentAi& ai : AisArray)
    if (ai._name == name) return &ai;
  Log::Error("Returning null");
  return nullptr;
}

void TournamentController::TournamentMatchCompleted() {
  // Lowered before the next pairing, which reads it: after the first of 3 stages it is 2, and the
  // 3 winners plus the player fill 2 matches.
  numberOfMatches -= 1;
  currentMatch += 1;
  Log::Info("Match Completed");
  if (numberOfMatches <= 0) {
    if (TournamentHost* host = host_.get()) host->BracketWon();
    return;
  }
  RemoveMatches();
}

}  // namespace rb::game
