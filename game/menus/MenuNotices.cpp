/*
 * Collects new notices into a queue each frame and shows them one at a time. Update opens the
 * panel when it is closed, and OK moves straight on to the next notice.
 */
#include "game/menus/MenuNotices.h"

#include "game/hud/PlaySound.h"

namespace rb::game {

void MenuNotices::Awake() {
  if (Button* ok = noticeOkBtn.get()) ok->onClick.AddListener(Bind(this, &MenuNotices::OnOkBtnClick));
}

void MenuNotices::Update() {
  for (std::string& n : Notices::ReadSince(shownUpTo_)) queue_.push_back(std::move(n));
  GameObject* panel = NoticePanel.get();
  if (panel && !panel->activeSelf()) showNext();
}

void MenuNotices::showNext() {
  GameObject* panel = NoticePanel.get();
  if (!panel || queue_.empty()) return;
  if (Text* t = noticeText.get()) t->text = queue_.front();
  queue_.pop_front();
  panel->SetActive(true);
  PlaySound(SoundType::Popup_Panel);
}

void MenuNotices::OnOkBtnClick() {
  PlaySound(SoundType::btn_click);
  // Hidden first, so the panel stays closed when showNext finds the queue empty.
  if (GameObject* panel = NoticePanel.get()) panel->SetActive(false);
  showNext();
}

}  // namespace rb::game
