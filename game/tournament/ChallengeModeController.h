// ChallengeModeController: the versus screen that opens each duel of the challenge mode. One side shows
// the player's flag, name and selected car; the other rolls through random opponents of the roster
// (name, flag, car picture), searchLimit rolls aiRefreshRate seconds apart, stops on the last one, and
// 4 seconds later the screen closes and the match controller's countdown begins. The roll is only a
// presentation: the opponent in the arena is the one the arena population placed.
//
//   if (auto* versus = challengeMode.GetComponent<ChallengeModeController>()) versus->Init();
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/tournament/TournamentAiList.h"
#include "game/tournament/TournamentHost.h"

namespace rb::game {

class ChallengeModeController : public Component {
  RB_COMPONENT(ChallengeModeController)
 public:
  static constexpr float kCloseDelay = 4;  // seconds from the last roll to the countdown

  Ref<GameObject> _1vs1ScreenPlanel;  // the versus screen
  std::shared_ptr<TournamentAiList> tournamentAiListOBJ;
  std::vector<TournamentAi> AisArray;  // the roster in random order
  float aiRefreshRate = 0.25f;         // seconds between two rolls
  int searchLimit = 10;                // number of rolls
  Ref<Image> playerFlagImg;
  Ref<Text> playerNameTxt;
  Ref<Image> aiFlagImg;
  Ref<Text> aiNameTxt;
  Ref<Image> playerCarSprite;
  Ref<Image> aiCarSprite;
  std::vector<SpritePtr> AiCarSprites;      // pictures an opponent may be shown with
  std::vector<SpritePtr> playerCarSprites;  // one per garage car, in garage order
  int counter = 0;                          // rolls made so far

  void Init();
  void AddRandomAIsToList();
  void ShowPlayerCarSprite(int index);
  Routine ShowRandomAi();
  void ShowAiCarSprite(int index);
  void StartGamePlay();
  // The match this screen belongs to (handed over by the scene's builder).
  template <class Host>
  void SetHost(Host& host) {
    host_.Set(host);
  }

  void reflect(Reflector& r) override {
    r("_1vs1ScreenPlanel", _1vs1ScreenPlanel);
    r("tournamentAiListOBJ", tournamentAiListOBJ);
    r("AisArray", AisArray);
    r("aiRefreshRate", aiRefreshRate);
    r("searchLimit", searchLimit);
    r("playerFlagImg", playerFlagImg);
    r("playerNameTxt", playerNameTxt);
    r("aiFlagImg", aiFlagImg);
    r("aiNameTxt", aiNameTxt);
    r("playerCarSprite", playerCarSprite);
    r("aiCarSprite", aiCarSprite);
    r("AiCarSprites", AiCarSprites);
    r("playerCarSprites", playerCarSprites);
    r("counter", counter);
  }
  RB_INVOKE_TABLE(ChallengeModeController, Component, RB_METHOD(ChallengeModeController, StartGamePlay))

 private:
  TournamentHostRef host_;
};

}  // namespace rb::game
