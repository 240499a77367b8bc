// TournamentsDetails: what the tournament menu knows of one tournament: its cost (kept with the record,
// read by nothing), its reward, and the detail panel with the text that shows the reward.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace rb::game {

struct TournamentsDetails {
  int tournamentCost = 0;
  int tournamentRewards = 0;
  Ref<GameObject> tournamentDetailsPanel;
  Ref<Text> rewardsTxt;

  void reflect(Reflector& r) {
    r("tournamentCost", tournamentCost);
    r("tournamentRewards", tournamentRewards);
    r("tournamentDetailsPanel", tournamentDetailsPanel);
    r("rewardsTxt", rewardsTxt);
  }
};

}  // namespace rb::game
