/*
 * Keeps the coin label current and turns the slide in front into a stored mode and an opened
 * panel. On select, the front slide's object name is matched against ModeBtns, the matching
 * position becomes the mode, and MainMenuController opens the panel for it.
 */
#include "game/menus/ModeSelection.h"

#include "game/menus/MainMenuController.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {
using GC = GameConfiguration;
}

void ModeSelection::Start() {
  currentSelectedMode = GC::GetIntegerKeyValue(GC::SelectedModeKey);
  if (Button* b = modeSelectedBtn.get()) b->onClick.AddListener(Bind(this, &ModeSelection::OnSelectBtnClick));
}

void ModeSelection::Update() { UpdateCash(); }

void ModeSelection::UpdateCash() {
  Text* t = cashTxt.get();
  if (!t) return;
  // cashValue_ starts at -1, so a balance of 0 is still written the first time. Comparing the
  // label's text as well restores it if something else changed it.
  const int coins = GC::GetIntegerKeyValue(GC::CoinsKey);
  // The text is rebuilt only when the balance changed: the comparison is the per-frame work.
  if (coins != cashValue_ || t->text != cashShown_) {
    cashValue_ = coins;
    cashShown_ = ToString(coins);
    t->text = cashShown_;
  }
}

void ModeSelection::OnModeBtnClicked(int val) {
  currentSelectedMode = val;
  GC::SetIntegerKeyValue(GC::SelectedModeKey, val);
  if (auto* mm = MainMenuController::instance.get()) mm->OnButtonClickSound();
}

void ModeSelection::SetModeMenuIndex(int val) {
  currentSelectedMode = val;
  GC::SetIntegerKeyValue(GC::SelectedModeKey, val);
}

std::string ModeSelection::CheckForSelectedArenaNname() const {
  GameObject* parent = slidesParent.get();
  if (!parent || parent->transform().childCount() == 0) return {};
  // The last child counts as the slide in front: with four slides, that is GetChild(3).
  return parent->transform().GetChild(parent->transform().childCount() - 1)->gameObject().name;
}

// Without a match, the current and the stored mode stay as they were. The order of ModeBtns
// decides the mode numbers, so it must agree with the switch in OnSelectBtnClick.
void ModeSelection::SetSelectedSlideIndex() {
  const std::string n = CheckForSelectedArenaNname();
  Log::Info("Got Selected Name : ", n);
  for (size_t i = 0; i < ModeBtns.size(); ++i) {
    Button* b = ModeBtns[i].get();
    if (b && b->gameObject().name == n) {
      Log::Info(b->gameObject().name);
      SetModeMenuIndex(static_cast<int>(i));
    }
  }
}

void ModeSelection::OnSelectBtnClick() {
  SetSelectedSlideIndex();
  MainMenuController* mm = MainMenuController::instance.get();
  if (!mm) return;
  switch (currentSelectedMode) {
    case 0:
      mm->ShowArenaSelection(true);
      break;
    case 1:
      mm->ShowItemSelectionPanel(true);
      break;
    case 2:
      mm->ShowTournamentSelection(true);
      break;
    // Opens the same panel as mode 1; the number under SelectedModeKey still tells the two apart.
    case 3:
      mm->ShowItemSelectionPanel(true);
      break;
    default:
      break;
  }
  mm->OnButtonClickSound();
  // Scheduled on each such choice; ShowProfilePanel checks the stored flag and returns if the
  // prompt was already made.
  if (currentSelectedMode >= 1) Invoke("ShowProfilePanel", kProfilePromptDelay);
}

void ModeSelection::ShowProfilePanel() {
  if (GC::GetIntegerKeyValue(GC::UserProfileSet) != 0) return;
  if (auto* mm = MainMenuController::instance.get()) mm->OnProfileBtnClick();
  GC::SetIntegerKeyValue(GC::UserProfileSet, 1);
}

void ModeSelection::reflect(Reflector& r) {
  r("ModeBtns", ModeBtns);
  r("slidesParent", slidesParent);
  r("selectImgIndex", selectImgIndex);
  r("modeSelectedBtn", modeSelectedBtn);
  r("cashTxt", cashTxt);
  r("scrollbar", scrollbar);
  r("currentSelectedMode", currentSelectedMode);
}

}  // namespace rb::game
