// ProfileSelectionScreen: the profile screen. The name is stored under UserNameKey while it is typed;
// the flag button opens the list of flags and a chosen flag's position goes under UserFlagKey. The
// main menu's profile button shows both (profBtnTxt, profBtnImg).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/FlagsList.h"

namespace rb::game {

class ProfileSelectionScreen : public Component {
  RB_COMPONENT(ProfileSelectionScreen)
 public:
  static constexpr const char* kDefaultName = "You";

  Ref<Text> userNameTxt;
  Ref<Text> placeHolderTxt;
  Ref<Button> userFlagBtn;
  Ref<Button> SaveBtn;
  Ref<GameObject> flagsPanel;
  std::shared_ptr<FlagsList> flagsList;
  std::vector<SpritePtr> flagSprites;
  std::vector<Ref<Button>> _flagsBtns;
  Ref<Image> profBtnImg;
  Ref<Text> profBtnTxt;

  void OnEnable() override;
  void OnDisable() override;

  // Bound by the scene to the name field's changes.
  void OnNameChange();
  void OnFlagBtnClick();
  // Bound by the scene to each flag button with its position.
  void OnFlagBtnClick(int _index);
  void OnSaveBtnClick();

  void reflect(Reflector& r) override;

 private:
  ListenerId flagBtnListener_ = 0, saveListener_ = 0;
};

}  // namespace rb::game
