// TournamentUiController: the bracket screen of the battle scene. It shows the current stage's
// pairings; its button starts the tournament's first battle, and later the next stage's battle.
// MINIMAL STUB by the battle engineer; owned by the tournament engineer from here on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rb::game {

class TournamentUiController : public Component {
  RB_COMPONENT(TournamentUiController)
 public:
  Ref<Text> headingTxt;
  Ref<GameObject> matchPrefab;  // one bracket entry (template)
  Ref<Transform> content;       // parent of the entries
  std::vector<Ref<Image>> HeaderImg;
  Ref<Button> startBtn;
  bool isInit = false;

  void OnEnable() override;
  void SetHeadingTxt(const std::string& text);
  void CheckForTOurnamentStatus();
  void OnStartTournament();
  void OnContinueTournament();

  void reflect(Reflector& r) override {
    r("headingTxt", headingTxt);
    r("matchPrefab", matchPrefab);
    r("content", content);
    r("HeaderImg", HeaderImg);
    r("startBtn", startBtn);
    r("isInit", isInit);
  }
};

}  // namespace rb::game
