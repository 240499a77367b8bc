/*
 * Fills and clears the bracket list and wires its one button to the host. Enabling the screen
 * empties the list, picks the header picture and then rewires the button, so entries have to be
 * added after the screen is enabled or they are wiped. Both button handlers pass control to the
 * host and then hide the screen, which sets up the next enable. References that are unset are
 * skipped throughout.
 */
#include "game/tournament/TournamentUiController.h"

#include "game/state/GameConfiguration.h"
#include "game/tournament/BracketLayout.h"
#include "game/tournament/TournamentUiMatchPrefab.h"

namespace rb::game {

void TournamentUiController::OnEnable() {
  ClearOldMatch();
  CheckForCUrrentTournament();
}

void TournamentUiController::SetHeadingTxt(const std::string& text) {
  if (Text* t = headingTxt.get()) t->text = text;
}

void TournamentUiController::AddMatchPrefabInContent(const SpritePtr& flag1, const SpritePtr& flag2,
                                                     const std::string& name1, const std::string& name2,
                                                     const std::string& matchName) {
  GameObject* tmpl = matchPrefab.get();
  Transform* parent = content.get();
  if (!tmpl || !parent) return;
  GameObject& entry = Instantiate(*tmpl, parent);
  // Keeps entries in the order of the calls, so the pairing added first stays on top of the
  // sibling order.
  entry.transform().SetAsLastSibling();
  if (auto* match = entry.GetComponent<TournamentUiMatchPrefab>())
    match->SetAttributes(flag1, flag2, name1, name2, matchName);
  layOutEntries();
}

void TournamentUiController::ClearOldMatch() {
  Transform* parent = content.get();
  if (!parent) return;
  // Works on a snapshot of references, so hiding and destroying children cannot disturb the loop.
  for (const Ref<GameObject>& child : snapshotChildren(*parent)) {
    if (GameObject* g = child.get()) {
      // Hidden at once: the destroy only happens at the end of the frame, after drawing.
      g->SetActive(false);
      Destroy(*g);
    }
  }
  layOutEntries();
}

void TournamentUiController::CheckForCUrrentTournament() {
  // With three header pictures a stored 2 stays 2, while 3 or -1 becomes 0.
  int t = GameConfiguration::GetIntegerKeyValue(GameConfiguration::SelectedTournamentKey);
  // After the last tournament the match controller plays tournament 0; so does the header.
  if (t < 0 || t >= static_cast<int>(HeaderImg.size())) t = 0;
  for (size_t i = 0; i < HeaderImg.size(); ++i)
    if (Image* img = HeaderImg[i].get()) img->gameObject().SetActive(static_cast<int>(i) == t);
  CheckForTOurnamentStatus();
}

void TournamentUiController::CheckForTOurnamentStatus() {
  Button* btn = startBtn.get();
  if (!btn) return;
  // The button is rewired on every enable; without this, one click would run the handlers of
  // earlier showings too.
  btn->onClick.RemoveAllListeners();
  // isInit flips when the button is wired, not when it is pressed, so a second enable already
  // selects the continue handler.
  if (!isInit) {
    isInit = true;
    btn->onClick.AddListener(Bind(this, &TournamentUiController::OnStartTournament));
  } else {
    btn->onClick.AddListener(Bind(this, &TournamentUiController::OnContinueTournament));
  }
}

void TournamentUiController::OnStartTournament() {
  if (TournamentHost* host = host_.get()) host->StartBracket();
  gameObject().SetActive(false);
}

void TournamentUiController::OnContinueTournament() {
  if (TournamentHost* host = host_.get()) host->ContinueBracket();
  gameObject().SetActive(false);
}

std::vector<GameObject*> TournamentUiController::Entries() const {
  Transform* parent = content.get();
  return parent ? ShownChildren(*parent) : std::vector<GameObject*>{};
}

void TournamentUiController::layOutEntries() {
  Transform* parent = content.get();
  if (auto* layout = parent ? parent->gameObject().GetComponent<BracketLayout>() : nullptr) layout->Arrange();
}

}  // namespace rb::game
