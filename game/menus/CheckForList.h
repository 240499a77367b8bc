// The release checklist overlay of the splash scene, for the makers of a build (shown only when the
// game starts with --checklist): a question whether to show the list, the list itself, and buttons
// that close it. The overlay only switches panels and never delays the splash.
//
// The component's name is "_CheckForList" and the asset's "__CheckList"; the C++ classes drop the
// leading underscores, which the language reserves.
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"

namespace rb::game {

// The "__CheckList" data asset: what has been set up for a release build.
class CheckList : public Asset {
 public:
  static constexpr const char* kAssetName = "__CheckList";

  bool gameTitleSet = false;
  std::string gameTitle;
  bool packageNameSet = false;
  std::string packageName;
  bool googleServiceFile = false;
  bool keyStoreAdded = false;
  bool rateUsMainmenu = false, rateUsInGame = false;
  bool moreGame = false;
  bool shareGame = false;
  bool privacyPolicy = false;
  bool testModeDisabled = false;
  bool admobAppIdSetInRewardedScript = false, admobAppIdInSetting = false;
  std::string admobAppID;
  bool admobInterstitialIdSet = false;
  std::string admobInterstitialID;
  bool admobRewardedIdSet = false;
  std::string admobRewardedID;
  bool vendorAppId = false;
  bool vendorTestModeDisable = false;
  int VendorAppId = 0;
  bool facebookAppIdInSetting = false;
  std::string facebookAppID;
  bool facebookInterstitialIdSet = false;
  std::string facebookInterstitialID;
  bool facebookRewardedIdSet = false;
  std::string facebookRewardedID;

  void reflect(Reflector& r);
};

class CheckForList : public Component {
 public:
  const char* typeName() const override { return "_CheckForList"; }
  std::unique_ptr<Component> clone() const override { return std::make_unique<CheckForList>(*this); }

  Ref<GameObject> splashPanel;
  Ref<GameObject> ParentPanel;
  Ref<GameObject> AskingPanel;
  Ref<Button> yes;
  Ref<Button> no;
  Ref<GameObject> checkForListPanel;
  Ref<Button> okay;

  void Awake() override;
  void Start() override;

  void OnYesBtnClick();
  void OnNoBtnClick();
  void OnOkayBtnClick();

  void reflect(Reflector& r) override;
};

}  // namespace rb::game
