// TournamentUiMatchPrefab: one entry of the bracket screen, both competitors of a match with their
// flags and names under the match's name. The bracket screen copies it from its template per match.
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rb::game {

class TournamentUiMatchPrefab : public Component {
  RB_COMPONENT(TournamentUiMatchPrefab)
 public:
  Ref<Image> P1_flag;
  Ref<Image> P2_flag;
  Ref<Text> P1_nameText;
  Ref<Text> P2_nameText;
  Ref<Text> matchTxt;

  void SetAttributes(const SpritePtr& flag1, const SpritePtr& flag2, const std::string& name1,
                     const std::string& name2, const std::string& matchName);

  void reflect(Reflector& r) override {
    r("P1_flag", P1_flag);
    r("P2_flag", P2_flag);
    r("P1_nameText", P1_nameText);
    r("P2_nameText", P2_nameText);
    r("matchTxt", matchTxt);
  }
};

}  // namespace rb::game
