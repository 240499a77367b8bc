/*
 * Shows and edits the stored player name and flag. OnEnable loads the flag pictures, fills the
 * screen and attaches the listeners, and OnDisable detaches them. Changes are stored as they are
 * made, so Save only closes the screen and copies the stored values to the main menu's profile
 * button.
 */
#include "game/menus/ProfileSelectionScreen.h"

#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {
using GC = GameConfiguration;

// A null sprite leaves the button's present picture alone.
void setPicture(const Ref<Button>& b, const SpritePtr& s) {
  if (!s) return;
  if (Button* btn = b.get())
    if (auto* img = btn->GetComponent<Image>()) img->sprite = s;
}
}  // namespace

void ProfileSelectionScreen::OnEnable() {
  flagSprites = flagsList ? flagsList->GetAllFlagsSprite() : std::vector<SpritePtr>{};
  // Stops at the shorter list: with 12 buttons and 10 flags, the last two buttons keep their
  // pictures.
  for (size_t k = 0; k < _flagsBtns.size() && k < flagSprites.size(); ++k)
    setPicture(_flagsBtns[k], flagSprites[k]);
  const int flag = GC::GetIntegerKeyValue(GC::UserFlagKey);
  Log::Info("Saved Flag Index : ", flag);
  setPicture(userFlagBtn, FlagSpriteAt(flagSprites, flag));
  // Bound while the screen is open, so reopening it never stacks a second listener.
  if (Button* b = userFlagBtn.get())
    flagBtnListener_ = b->onClick.AddListener([r = Ref<ProfileSelectionScreen>(this)] {
      // OnFlagBtnClick is overloaded; this is the version without an argument, which opens the
      // list.
      if (r) r->OnFlagBtnClick();
    });
  if (Button* b = SaveBtn.get())
    saveListener_ = b->onClick.AddListener(Bind(this, &ProfileSelectionScreen::OnSaveBtnClick));
  const std::string n = GC::GetStringKeyValue(GC::UserNameKey);
  // An empty stored name is replaced in the store as well as on screen, so code that reads the key
  // afterwards gets the default.
  if (n.empty()) {
    if (Text* t = placeHolderTxt.get()) t->text = kDefaultName;
    GC::SetStringKeyValue(GC::UserNameKey, kDefaultName);
  } else if (Text* t = placeHolderTxt.get()) {
    t->text = n;
  }
  Log::Info("Saved Name : ", GC::GetStringKeyValue(GC::UserNameKey));
}

void ProfileSelectionScreen::OnDisable() {
  if (Button* b = userFlagBtn.get(); b && flagBtnListener_) b->onClick.RemoveListener(flagBtnListener_);
  if (Button* b = SaveBtn.get(); b && saveListener_) b->onClick.RemoveListener(saveListener_);
  // Zero marks both as detached, so a second call removes nothing.
  flagBtnListener_ = saveListener_ = 0;
}

// Stores whatever the field holds, even an empty text, which OnEnable turns into the default name
// on the next opening.
void ProfileSelectionScreen::OnNameChange() {
  const std::string typed = userNameTxt ? userNameTxt->text : std::string();
  Log::Info("Changing Name : ", typed);
  GC::SetStringKeyValue(GC::UserNameKey, typed);
  if (Text* t = profBtnTxt.get()) t->text = GC::GetStringKeyValue(GC::UserNameKey);
}

void ProfileSelectionScreen::OnFlagBtnClick() {
  if (GameObject* p = flagsPanel.get()) p->SetActive(true);
}

void ProfileSelectionScreen::OnFlagBtnClick(int _index) {
  // With 10 flags, 0 to 9 are accepted. Any other index changes neither picture nor stored flag,
  // but the list still closes.
  if (_index >= 0 && _index < static_cast<int>(flagSprites.size())) {
    setPicture(userFlagBtn, flagSprites[static_cast<size_t>(_index)]);
    GC::SetIntegerKeyValue(GC::UserFlagKey, _index);
  }
  if (GameObject* p = flagsPanel.get()) p->SetActive(false);
}

void ProfileSelectionScreen::OnSaveBtnClick() {
  // OnDisable drops only the listeners, so flagSprites can still be read below once the screen is
  // hidden.
  gameObject().SetActive(false);
  if (Text* t = profBtnTxt.get()) t->text = GC::GetStringKeyValue(GC::UserNameKey);
  if (Image* img = profBtnImg.get())
    if (SpritePtr s = FlagSpriteAt(flagSprites, GC::GetIntegerKeyValue(GC::UserFlagKey))) img->sprite = s;
}

void ProfileSelectionScreen::reflect(Reflector& r) {
  r("userNameTxt", userNameTxt);
  r("placeHolderTxt", placeHolderTxt);
  r("userFlagBtn", userFlagBtn);
  r("SaveBtn", SaveBtn);
  r("flagsPanel", flagsPanel);
  r("flagsList", flagsList);
  r("flagSprites", flagSprites);
  r("_flagsBtns", _flagsBtns);
  r("profBtnImg", profBtnImg);
  r("profBtnTxt", profBtnTxt);
}

}  // namespace rb::game
