// TournamentUiController: the bracket screen of the battle scene. It shows the current stage's pairings
// (one TournamentUiMatchPrefab per match, the player's first and marked) under the selected
// tournament's header picture and the heading "Total Matches N". Each time it is shown it clears the
// previous stage's entries before the bracket adds the new ones. Its button starts the tournament's
// first battle, and on every later showing the next stage's battle.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/tournament/TournamentHost.h"

namespace rb::game {

class TournamentUiController : public Component {
  RB_COMPONENT(TournamentUiController)
 public:
  Ref<Text> headingTxt;
  Ref<GameObject> matchPrefab;  // one bracket entry (template) carrying TournamentUiMatchPrefab
  Ref<Transform> content;       // parent of the entries
  std::vector<Ref<Image>> HeaderImg;
  Ref<Button> startBtn;
  bool isInit = false;

  void OnEnable() override;

  void SetHeadingTxt(const std::string& text);
  void AddMatchPrefabInContent(const SpritePtr& flag1, const SpritePtr& flag2, const std::string& name1,
                               const std::string& name2, const std::string& matchName);
  void ClearOldMatch();
  void CheckForCUrrentTournament();
  void CheckForTOurnamentStatus();
  void OnStartTournament();
  void OnContinueTournament();
  // The match this screen belongs to (handed over by the scene's builder).
  template <class Host>
  void SetHost(Host& host) {
    host_.Set(host);
  }

  // The entries now shown, in order (those being destroyed left out).
  std::vector<GameObject*> Entries() const;

  void reflect(Reflector& r) override {
    r("headingTxt", headingTxt);
    r("matchPrefab", matchPrefab);
    r("content", content);
    r("HeaderImg", HeaderImg);
    r("startBtn", startBtn);
    r("isInit", isInit);
  }

 private:
  void layOutEntries();
  TournamentHostRef host_;
};

}  // namespace rb::game
