// BracketLayout: arranges the bracket screen's entries (the children of its object) as a knock-out
// bracket. The first half of the entries stacks on the left, the rest on the right, the pairs that
// meet in the next stage joined by lines towards the trophy in the middle, which carries the stage's
// name; a lone final sits in the middle over the trophy. Entry 0, the player's match, gets its
// "PlayerMark" shown, and long names a smaller size. The bracket screen calls Arrange() whenever its
// entries change.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace rb::game {

class BracketLayout : public Component {
  RB_COMPONENT(BracketLayout)
 public:
  static constexpr const char* kPlayerMark = "PlayerMark";

  float columnX = 390;             // canvas units from the middle to each column's centre
  float rowStep = 140;             // canvas units between two stacked entries' centres
  Vec2 stageUnderTrophy{0, -78};   // where the stage's name sits with the trophy in the middle
  Vec2 stageOverFinal{0, 100};     // and above a lone final
  Vec2 trophyInMiddle{0, 8};       // the trophy between the two sides
  Vec2 trophyUnderFinal{0, -118};  // and under a lone final
  int nameFontSize = 26;           // competitors' names
  int longNameFontSize = 22;       // names longer than longName characters, so they keep to their row
  int longName = 14;
  Ref<GameObject> leftPair, leftSingle, rightPair, rightSingle;  // the joining lines of each side
  Ref<GameObject> trophy;
  Ref<Text> stageTxt;

  void Arrange();

  void reflect(Reflector& r) override {
    r("columnX", columnX);
    r("rowStep", rowStep);
    r("stageUnderTrophy", stageUnderTrophy);
    r("stageOverFinal", stageOverFinal);
    r("trophyInMiddle", trophyInMiddle);
    r("trophyUnderFinal", trophyUnderFinal);
    r("nameFontSize", nameFontSize);
    r("longNameFontSize", longNameFontSize);
    r("longName", longName);
    r("leftPair", leftPair);
    r("leftSingle", leftSingle);
    r("rightPair", rightPair);
    r("rightSingle", rightSingle);
    r("trophy", trophy);
    r("stageTxt", stageTxt);
  }
};

// The entries under `parent` now in view, in order: active and not being destroyed.
std::vector<GameObject*> ShownChildren(const Transform& parent);

}  // namespace rb::game
