/*
 * Switches four panels between the splash and the checklist, and names the fields of both types
 * for the reflector. Awake turns the splash on, Start binds the three buttons, and from then on
 * clicks do the rest: yes swaps the question for the list, while no and okay both close the
 * overlay through OnNoBtnClick. No state is kept besides which panels are active.
 */
#include "game/menus/CheckForList.h"

namespace rb::game {

namespace {
void setActive(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}
}  // namespace

void CheckList::reflect(Reflector& r) {
  r("gameTitleSet", gameTitleSet);
  r("gameTitle", gameTitle);
  r("packageNameSet", packageNameSet);
  r("packageName", packageName);
  r("googleServiceFile", googleServiceFile);
  r("keyStoreAdded", keyStoreAdded);
  r("rateUsMainmenu", rateUsMainmenu);
  r("rateUsInGame", rateUsInGame);
  r("moreGame", moreGame);
  r("shareGame", shareGame);
  r("privacyPolicy", privacyPolicy);
  r("testModeDisabled", testModeDisabled);
  r("admobAppIdSetInRewardedScript", admobAppIdSetInRewardedScript);
  r("admobAppIdInSetting", admobAppIdInSetting);
  r("admobAppID", admobAppID);
  r("admobInterstitialIdSet", admobInterstitialIdSet);
  r("admobInterstitialID", admobInterstitialID);
  r("admobRewardedIdSet", admobRewardedIdSet);
  r("admobRewardedID", admobRewardedID);
  // This key is a flag and VendorAppId below is a number; the two differ only in the case of one
  // letter, so neither can be respelled freely.
  r("vendorAppId", vendorAppId);
  r("vendorTestModeDisable", vendorTestModeDisable);
  r("VendorAppId", VendorAppId);
  r("facebookAppIdInSetting", facebookAppIdInSetting);
  r("facebookAppID", facebookAppID);
  r("facebookInterstitialIdSet", facebookInterstitialIdSet);
  r("facebookInterstitialID", facebookInterstitialID);
  r("facebookRewardedIdSet", facebookRewardedIdSet);
  r("facebookRewardedID", facebookRewardedID);
}

void CheckForList::Awake() { setActive(splashPanel, true); }

void CheckForList::Start() {
  if (Button* b = yes.get()) b->onClick.AddListener(Bind(this, &CheckForList::OnYesBtnClick));
  if (Button* b = no.get()) b->onClick.AddListener(Bind(this, &CheckForList::OnNoBtnClick));
  if (Button* b = okay.get()) b->onClick.AddListener(Bind(this, &CheckForList::OnOkayBtnClick));
}

void CheckForList::OnYesBtnClick() {
  setActive(AskingPanel, false);
  setActive(checkForListPanel, true);
}

// Reached from the question and from the list, so it turns off both inner panels whichever is
// open, then ParentPanel, and shows the splash again.
void CheckForList::OnNoBtnClick() {
  setActive(AskingPanel, false);
  setActive(checkForListPanel, false);
  setActive(ParentPanel, false);
  setActive(splashPanel, true);
}

void CheckForList::OnOkayBtnClick() { OnNoBtnClick(); }

void CheckForList::reflect(Reflector& r) {
  r("splashPanel", splashPanel);
  r("ParentPanel", ParentPanel);
  r("AskingPanel", AskingPanel);
  r("yes", yes);
  r("no", no);
  r("checkForListPanel", checkForListPanel);
  r("okay", okay);
}

}  // namespace rb::game
