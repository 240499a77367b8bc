// The sharing, rating and push parts of the scenes, for the scene builders:
//
//   AddSocialToMenu(s, *mm.SettingsPanel);   // MainMenu: ShareGame, FireBaseInit, and the rate, privacy
//                                            // and more-games link buttons on the settings panel
//   AddSocialToBattle(s, *ui.RateUSPanel);   // GamePlay: FireBaseInit and the rate-us panel's component,
//                                            // bound to its "Star_N", "submitbtn" and "closeBtn" buttons
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class RateUs_Panel;

void AddSocialToMenu(Scene& s, GameObject& settingsPanel);
void AddSocialToBattle(Scene& s, GameObject& rateUsPanel);

// Adds RateUs_Panel to the panel: its close and submit buttons and its star buttons (in order, the
// first star first) are found by name below the panel; each star passes its own number to review().
RateUs_Panel& AttachRateUsPanel(GameObject& rateUsPanel);

}  // namespace rb::game
