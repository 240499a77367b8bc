// ModeSelection: the mode-selection screen. The four modes are slides of a carousel; the select button
// stores the mode of the slide in front under SelectedModeKey (0 arena levels, 1 challenge,
// 2 tournament, 3 survival) and opens that mode's next screen through the main menu. The first choice
// of a mode other than the arena levels also opens the profile screen once, 2 seconds later.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace rb::game {

class ModeSelection : public Component {
  RB_COMPONENT(ModeSelection)
 public:
  static constexpr float kProfilePromptDelay = 2;

  std::vector<Ref<Button>> ModeBtns;
  Ref<GameObject> slidesParent;
  int selectImgIndex = 2;
  Ref<Button> modeSelectedBtn;
  Ref<Text> cashTxt;
  Ref<Scrollbar> scrollbar;
  int currentSelectedMode = 0;

  void Start() override;
  void Update() override;

  void UpdateCash();
  void OnModeBtnClicked(int val);
  void SetModeMenuIndex(int val);
  void OnSelectBtnClick();
  void SetSelectedSlideIndex();
  std::string CheckForSelectedArenaNname() const;
  void ShowProfilePanel();

  RB_INVOKE_TABLE(ModeSelection, Component, RB_METHOD(ModeSelection, ShowProfilePanel))
  void reflect(Reflector& r) override;

 private:
  std::string cashShown_;
  int cashValue_ = -1;
};

}  // namespace rb::game
