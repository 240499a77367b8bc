/*
 * Switches the battle's panels, texts and fader on and off, and turns button presses, Escape,
 * Start and focus loss into calls on the BattleFlow. Init binds the buttons, so presses do nothing
 * before it has run. Opening a panel and answering it are separate steps that share the global
 * time scale: the objective and pause panels set it to 0, and the handlers that close them or
 * leave the battle set it back to 1. References and the flow are checked at each use, so a missing
 * one skips just its own step.
 */
#include "game/hud/UiController.h"

#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderSystem.h"
#include "game/battle/BattleEvents.h"
#include "game/hud/PlaySound.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {

using GC = GameConfiguration;

void SetActive(const Ref<GameObject>& obj, bool on) {
  if (GameObject* g = obj.get()) g->SetActive(on);
}

// Switches the whole object that carries the component, so a button's or text's children go with
// it.
template <class C>
void SetActive(const Ref<C>& c, bool on) {
  if (C* comp = c.get()) comp->gameObject().SetActive(on);
}

// Reads the object's own switch, not its parents'; a missing panel counts as closed.
bool IsShown(const Ref<GameObject>& obj) {
  GameObject* g = obj.get();
  return g && g->activeSelf();
}

// Adds a listener that nothing here takes off again, so Init should run once per set of buttons.
void BindClick(const Ref<Button>& button, UiController* ui, void (UiController::*handler)()) {
  if (Button* b = button.get()) b->onClick.AddListener(Bind(ui, handler));
}

// The objective panel is read before it can be closed, so a tap meant for the fight cannot dismiss it.
constexpr float kObjectiveOkDelay = 1.1f;

}  // namespace

void UiController::Awake() {
  instance = this;
  BattleEvents& events = BattleEvents::Of(*this);
  events.idleWarning.Subscribe(
      *this,
      [this](const IdleWarning& e) {
        if (e.shown)
          ShowWarning(e.text);
        else
          HideWarning();
      },
      BattleListener::Presentation);
  // Between two duels or bracket matches the stick waits for the next fight.
  events.nextBattleDue.Subscribe(
      *this, [this](const NextBattleDue&) { SetActive(PlayerControlsObj, false); },
      BattleListener::Presentation);
}

void UiController::OnEnable() {
  if (RenderSystem* render = RenderSystem::current())
    focusListener_ = render->onFocusChanged.AddListener(Bind(this, &UiController::OnFocusChanged));
}

// An id of 0 means nothing is registered. It is cleared even when the render system is already
// gone, so a stale id is not used on a later disable.
void UiController::OnDisable() {
  if (RenderSystem* render = RenderSystem::current(); render && focusListener_ != 0)
    render->onFocusChanged.RemoveListener(focusListener_);
  focusListener_ = 0;
}

void UiController::Update() {
  // The pad's Start only pauses and resumes; Escape (B) also answers the panel in front.
  const bool start = Input::GetPadButtonDown(PadButton::Start);
  if (!Input::BackPressed() && !start) return;
  // The pause panel has to be tested first: IsBlockingPanelOpen leaves it out, so in the other
  // order Escape on a paused game would pause it again.
  if (IsShown(GamePausePanel)) {
    OnResumeBtnClick();
  } else if (!IsBlockingPanelOpen()) {
    OnPauseBtnClick();
  } else if (!start) {
    // Reached by Escape alone; Start does nothing while one of these panels is up.
    PressBackOfPanelInFront();
  }
}

bool UiController::PressBackOfPanelInFront() {
  // Each panel's way out, as its own button does it: the rate-us panel's close, the objective's OK,
  // home from the game-over and level-complete panels.
  auto press = [](const Ref<Button>& b) {
    Button* btn = b.get();
    // The button must be visible through all its parents, so a hidden way out is not pressed.
    return btn && btn->gameObject().activeInHierarchy() && btn->Press();
  };
  // The rate-us panel is asked first and ends the search either way: without a working close
  // button the press is dropped, not passed to another open panel.
  if (GameObject* rate = RateUSPanel.get(); rate && rate->activeSelf()) {
    for (Button* b : rate->GetComponentsInChildren<Button>())
      if (b->gameObject().name == "closeBtn") return press(b);
    return false;
  }
  if (IsShown(ObjectivePanel)) return press(OkBtn);
  if (IsShown(GameOverPanel)) return press(GOHomeBtn);
  if (IsShown(GameCompletePanel)) return press(GCHomeBtn);
  return false;
}

// Getting the focus back does not resume; the player does that from the panel. An open pause panel
// returns early, so the click sound and the flow's Paused call are not repeated.
void UiController::OnFocusChanged(bool focused) {
  if (focused || IsShown(GamePausePanel)) return;
  BattleFlow* f = flow();
  if (f && f->IsFightRunning()) OnPauseBtnClick();
}

void UiController::Init() {
  BindClick(pauseBtn, this, &UiController::OnPauseBtnClick);
  BindClick(GCHomeBtn, this, &UiController::OnHomeBtnClick);
  BindClick(GOHomeBtn, this, &UiController::OnHomeBtnClick);
  BindClick(GPHomeBtn, this, &UiController::OnHomeBtnClick);
  BindClick(GOGaragetn, this, &UiController::OnGarageBtnClick);
  BindClick(GCRestartBtn, this, &UiController::OnRestartBtnClick);
  BindClick(GORestartBtn, this, &UiController::OnRestartBtnClick);
  BindClick(GPRestartBtn, this, &UiController::OnRestartBtnClick);
  BindClick(GCGaragetn, this, &UiController::OnGarageBtnClick);
  BindClick(OkBtn, this, &UiController::OnObjectiveOkBtnClick);
  BindClick(GCNextBtn, this, &UiController::OnNextBtnClick);
  BindClick(GPResumeBtn, this, &UiController::OnResumeBtnClick);
  BindClick(GOReviveBtn, this, &UiController::OnReviveBtnClick);
}

void UiController::UpdteXP(const std::string& val) {
  if (Text* t = xpTxt.get()) t->text = val;
}

void UiController::UpdteKillCount(const std::string& val) {
  if (Text* t = killCounterTxt.get()) t->text = val;
}

void UiController::ShowWarning(const std::string& warning) {
  if (Text* t = WarningTxt.get()) {
    t->text = warning;
    t->gameObject().SetActive(true);
  }
}

void UiController::HideWarning() { SetActive(WarningTxt, false); }

void UiController::ShowPlayerControls(bool on) { SetActive(PlayerControlsObj, on); }

// OK is locked before the panel appears, and AddTimeDelay unlocks it. Game time still runs in
// between.
void UiController::ShowObjectivePanel(const std::string& objTxt) {
  PlaySound(SoundType::Popup_Panel);
  if (Text* t = ObjectiveString.get()) t->text = objTxt;
  if (Button* ok = OkBtn.get()) ok->interactable = false;
  SetActive(ObjectivePanel, true);
  StartRoutine(AddTimeDelay());
}

// The freeze comes before OK is unlocked: the other way round, a press could set the time scale to
// 1 and then have it put back to 0 here, with no panel left to release it. The fader goes off now
// even if its own timer is still running, so it does not stay over the panel in frozen time.
Routine UiController::AddTimeDelay() {
  co_await Wait{kObjectiveOkDelay};
  SetActive(faderScreen, false);
  Time::setTimeScale(0);
  if (Button* ok = OkBtn.get()) ok->interactable = true;
}

void UiController::ShowGameOverPanael(bool val, const std::string& _data) {
  BattleFlow* f = flow();
  // Hides the button when the flow offers no revivals; nothing here shows it again, and without a
  // flow it stays as it was.
  if (f && !f->RevivalsOffered()) SetActive(GOReviveBtn, false);
  if (Text* t = GameOverTxt.get()) t->text = _data;
  PlaySound(SoundType::gameOver);
  SetActive(GameOverPanel, val);
}

void UiController::HideGameOverPanel() { SetActive(GameOverPanel, false); }

void UiController::HideReviveButton() { SetActive(GOReviveBtn, false); }

void UiController::ShowGameCompletePanel() {
  PlaySound(SoundType::gameComplete);
  SetActive(GameCompletePanel, true);
}

void UiController::ShowCompleteNotice(const std::string& text) {
  if (Text* t = GameCompleteTxt.get()) {
    t->gameObject().SetActive(true);
    t->text = text;
  }
}

void UiController::ShowReward(const std::string& text) {
  if (Text* t = RewardTxt.get()) {
    t->text = text;
    t->gameObject().SetActive(!text.empty());
  }
}

void UiController::ShowRateUsPanael(bool val) {
  PlaySound(SoundType::Popup_Panel);
  SetActive(RateUSPanel, val);
}

// The panel is hidden before the flow hears of it, so whatever the flow opens next does not find
// it still up. Closing goes through ShowRateUsPanael and so plays the popup sound too.
void UiController::CloseRateUsPanel() {
  ShowRateUsPanael(false);
  if (BattleFlow* f = flow()) f->RateUsAnswered();
}

// The delay matches the animator's speed: 2 seconds at speed 1 here, 1 second at speed 2 in
// QuickFadeIn, the same stretch of animation in both. Invoke finds the method by its name, so a
// rename must also change the string and the header's invoke table.
void UiController::FadeIn() {
  if (Image* fader = faderScreen.get()) {
    if (auto* anim = fader->GetComponent<Animator>()) anim->speed = 1;
    fader->gameObject().SetActive(true);
  }
  Invoke("DisableFaderScreen", 2);
}

void UiController::QuickFadeIn() {
  if (Image* fader = faderScreen.get()) {
    if (auto* anim = fader->GetComponent<Animator>()) anim->speed = 2;
    fader->gameObject().SetActive(true);
  }
  Invoke("QuickDisableFaderScreen", 1);
}

void UiController::DisableFaderScreen() { SetActive(faderScreen, false); }

void UiController::QuickDisableFaderScreen() { SetActive(faderScreen, false); }

void UiController::OnBtnClick() { PlaySound(SoundType::btn_click); }

void UiController::OnObjectiveOkBtnClick() {
  OnBtnClick();
  SetActive(ObjectivePanel, false);
  Time::setTimeScale(1);
  // The flow is told once per controller, on the first OK; later objective panels just close and
  // let time run.
  if (!isPlayerOnce) {
    isPlayerOnce = true;
    if (BattleFlow* f = flow()) f->ObjectiveRead();
  }
}

// Shared by the pause button, Escape or Start, and focus loss. The flow is told last, with time
// stopped and the panel already up.
void UiController::OnPauseBtnClick() {
  OnBtnClick();
  Time::setTimeScale(0);
  SetActive(GamePausePanel, true);
  if (BattleFlow* f = flow()) f->Paused();
}

void UiController::OnResumeBtnClick() {
  OnBtnClick();
  SetActive(GamePausePanel, false);
  Time::setTimeScale(1);
}

// Also the pause panel's home button, where time stands at 0; without the reset the game would
// leave the battle still frozen.
void UiController::OnHomeBtnClick() {
  OnBtnClick();
  Time::setTimeScale(1);
  if (BattleFlow* f = flow()) f->LeaveBattle(BattleFlow::Leave::ToMenu);
}

// The key is written before LeaveBattle, so it is already set when the flow acts on the request.
void UiController::OnGarageBtnClick() {
  GC::SetIntegerKeyValue(GC::GarageClicked, 1);
  OnBtnClick();
  Time::setTimeScale(1);
  if (BattleFlow* f = flow()) f->LeaveBattle(BattleFlow::Leave::ToGarage);
}

void UiController::OnRestartBtnClick() {
  Time::setTimeScale(1);
  OnBtnClick();
  if (BattleFlow* f = flow()) f->PlayAgain();
}

// Leaves the time scale alone, unlike restart: the level-complete panel does not stop time, while
// restart is also on the pause panel.
void UiController::OnNextBtnClick() {
  OnBtnClick();
  if (BattleFlow* f = flow()) f->PlayAgain();
}

// A press that shows a video counts twice, 0 to 2, and hides the button at once. A press without
// one counts once, so the button goes on the second. The counter is not reset here.
void UiController::OnReviveBtnClick() {
  Log::Info("Show Rewarded Video");
  if (BattleFlow* f = flow(); f && f->CanShowRevivalVideo()) {
    reviveCounter += 1;
    f->ShowRevivalVideo();
  }
  reviveCounter += 1;
  if (reviveCounter >= 2) SetActive(GOReviveBtn, false);
}

// The pause panel is left out on purpose of the callers' logic: Update tests it separately,
// because there Escape resumes instead of pressing a way out.
bool UiController::IsBlockingPanelOpen() const {
  return IsShown(ObjectivePanel) || IsShown(GameOverPanel) || IsShown(GameCompletePanel) ||
         IsShown(RateUSPanel);
}

void UiController::reflect(Reflector& r) {
  r("instance", instance);
  r("PlayerControlsObj", PlayerControlsObj);
  r("pauseBtn", pauseBtn);
  r("xpTxt", xpTxt);
  r("killCounterTxt", killCounterTxt);
  r("GameOverTxt", GameOverTxt);
  r("GameOverPanel", GameOverPanel);
  r("GOHomeBtn", GOHomeBtn);
  r("GORestartBtn", GORestartBtn);
  r("GOReviveBtn", GOReviveBtn);
  r("GOGaragetn", GOGaragetn);
  r("GameCompleteTxt", GameCompleteTxt);
  r("RewardTxt", RewardTxt);
  r("GameCompletePanel", GameCompletePanel);
  r("GCHomeBtn", GCHomeBtn);
  r("GCRestartBtn", GCRestartBtn);
  r("GCGaragetn", GCGaragetn);
  r("GCNextBtn", GCNextBtn);
  r("ObjectivePanel", ObjectivePanel);
  r("OkBtn", OkBtn);
  r("ObjectiveString", ObjectiveString);
  r("RateUSPanel", RateUSPanel);
  r("GamePausePanel", GamePausePanel);
  r("GPHomeBtn", GPHomeBtn);
  r("GPRestartBtn", GPRestartBtn);
  r("GPResumeBtn", GPResumeBtn);
  r("faderScreen", faderScreen);
  r("WarningTxt", WarningTxt);
  r("reviveCounter", reviveCounter);
  r("isPlayerOnce", isPlayerOnce);
}

}  // namespace rb::game
