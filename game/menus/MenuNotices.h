// MenuNotices: the main menu's panel for what the game has to tell the player (rb::Notices): progress
// that cannot be kept on this device, a damaged save moved aside, a garage that starts afresh. Each
// notice of this run shows once, oldest first, with an OK button, whenever the menu is up; notices
// posted while the menu is up come here instead of as toasts.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace rb::game {

class MenuNotices : public Component {
  RB_COMPONENT(MenuNotices)
 public:
  Ref<GameObject> NoticePanel;
  Ref<Text> noticeText;
  Ref<Button> noticeOkBtn;

  void Awake() override;
  void OnEnable() override { Notices::SetPanelReader(true); }
  void OnDisable() override { Notices::SetPanelReader(false); }
  void Update() override;
  void OnOkBtnClick();

  void reflect(Reflector& r) override {
    r("NoticePanel", NoticePanel);
    r("noticeText", noticeText);
    r("noticeOkBtn", noticeOkBtn);
  }

 private:
  void showNext();
  // Notices already shown in this run: a later visit of the menu does not show them again.
  inline static std::uint64_t shownUpTo_ = 0;
  std::deque<std::string> queue_;
};

}  // namespace rb::game
