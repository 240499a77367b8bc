/*
 * Creates the main menu's dialogs and the loading screen under the menu canvas and stores their
 * panels, texts and buttons in the MainMenuController. The notice dialog is wired to a MenuNotices
 * component instead. Later siblings are drawn in front, so the order of creation is also the order
 * of layering. Everything built here starts hidden.
 */
#include "engine/ui/Ui.h"
#include "game/hud/SoundManagerBuilder.h"
#include "game/menus/LoadingBar.h"
#include "game/menus/MenuNotices.h"
#include "game/menus/ui/MenuPanels.h"
#include "game/menus/ui/MenuWidgets.h"

namespace rb::game::menus {

void BuildMainMenuDialogs(MenuBuild& b) {
  Scene& s = b.s;
  MainMenuController& mm = b.mm;

  Dialog settings = MakeDialog(s, b.canvas, "SettingsPanel", "SETTINGS", "");
  mm.SettingsPanel = settings.panel;
  // MakeDialog has already hidden the panel at this point, so the music buttons can be found below
  // only because FindButtonIn looks through inactive objects too.
  BuildSettingsButtons(s, *settings.frame, {0, -34});
  // The focus starts on the music switch, whichever of its two buttons shows.
  for (const char* name : {"MusicOnBtn", "MusicOffBtn"})
    if (Button* music = FindButtonIn(*settings.frame, name)) ui::MarkMainAction(*music);
  // A direct child of the frame, which keeps the panel exactly two levels above the button, as
  // closing through the main menu requires.
  mm.settingCloseBtn =
      &MakeIconButton(s, *settings.frame, "settingCloseBtn", ui::Rect::Anchored({1, 1}, {-12, -12}, {72, 72}),
                      "icon_close.svg", ButtonColor::Red);

  // A confirmation: its panel and its two buttons go to the main menu's fields.
  auto confirm = [&](const char* name, const char* title, const std::string& message, Ref<GameObject>& panel,
                     const DialogChoice& yes, Ref<Button>& yesField, const DialogChoice& no,
                     Ref<Button>& noField) {
    Dialog d = MakeDialog(s, b.canvas, name, title, message);
    // `panel`, `yesField` and `noField` are references to the controller's own fields, so these
    // assignments wire the menu directly. For the exit dialog they fill mm.ExitPanel,
    // mm.exitYesBtn and mm.exitNoBtn.
    panel = d.panel;
    DialogButtons buttons = AddDialogChoices(s, d, yes, no);
    yesField = buttons.yes;
    noField = buttons.no;
    ui::MarkMainAction(*buttons.yes);
    // Returned so that a caller can add to the frame, as the watch-video dialog does with its
    // icon.
    return d;
  };
  confirm("PrivacyPanel", "PRIVACY POLICY", "Read how we look after your data on our website?",
          mm.PrivacyPanel, {"privacyYesBtn", ButtonColor::Green, "OPEN"}, mm.privacyYesBtn,
          {"privacyNoBtn", ButtonColor::Grey, "NO"}, mm.privacyNoBtn);
  confirm("RateUsPanel", "RATE US",
          Concat("Enjoying ", b.settings.productName, "? Give us five stars in the store!"), mm.RateUsPanel,
          {"rateYesBtn", ButtonColor::Green, "RATE"}, mm.rateYesBtn,
          {"rateNoBtn", ButtonColor::Grey, "LATER"}, mm.rateNoBtn);
  confirm("MoreGamesPanel", "MORE GAMES", Concat("See more games from ", b.settings.developerName, "?"),
          mm.MoreGamesPanel, {"moreGameYesBtn", ButtonColor::Green, "OPEN"}, mm.moreGameYesBtn,
          {"moreGameNoBtn", ButtonColor::Grey, "NO"}, mm.moreGameNoBtn);
  // The colours are swapped here, red for leaving and green for staying, but the confirming button
  // keeps its place on the right and is still the main action.
  confirm("ExitPanel", "EXIT", "Do you really want to leave the arena?", mm.ExitPanel,
          {"exitYesBtn", ButtonColor::Red, "QUIT"}, mm.exitYesBtn, {"exitNoBtn", ButtonColor::Green, "STAY"},
          mm.exitNoBtn);
  Dialog watch = confirm("WatchVideoPanel", "FREE COINS",
                         Concat("Watch a short video to earn ", b.data.watchVideoReward, " coins?"),
                         mm.WatchVideoPanel, {"watchYesBtn", ButtonColor::Yellow, "WATCH"}, mm.watchYesBtn,
                         {"watchNoBtn", ButtonColor::Grey, "NO"}, mm.watchNoBtn);
  // In the 400-high frame the icon spans y -70 to -10, which leaves 24 units above the buttons,
  // whose top is at -94. The message box reaches down to -68, so a text that fills it would run
  // into the icon.
  ui::MakeImage(s, *watch.frame, "VideoIcon", ui::Rect::Centered({0, -40}, {60, 60}),
                UiSprite("icon_video.svg"), colors::Title);

  Dialog msg = MakeDialog(s, b.canvas, "MsgPanel", "NOTICE", "");
  mm.MsgPanel = msg.panel;
  mm.msgText = msg.message;
  msg.message->gameObject().name = "msgText";
  // A single button sits in the middle at x 0; pairs stand at 130 and -130.
  mm.msgOkBtn = &MakeDialogButton(s, msg, "msgOkBtn", ButtonColor::Green, "OK", 0);
  ui::MarkMainAction(*mm.msgOkBtn);

  // The game's own notices (a save that cannot be kept or was damaged), in front of every dialog.
  Dialog notice = MakeDialog(s, b.canvas, "NoticePanel", "PLEASE NOTE", "");
  notice.message->gameObject().name = "noticeText";
  // The component sits on an object of its own because the panel is inactive while hidden, and a
  // component on it would be inactive too.
  auto& notices = s.CreateObject("MenuNotices").AddComponent<MenuNotices>();
  notices.NoticePanel = notice.panel;
  notices.noticeText = notice.message;
  notices.noticeOkBtn = &MakeDialogButton(s, notice, "noticeOkBtn", ButtonColor::Green, "OK", 0);
  ui::MarkMainAction(*notices.noticeOkBtn);
}

GameObject& BuildLoadingScreen(MenuBuild& b) {
  Scene& s = b.s;
  GameObject& screen = MakeScreen(s, b.canvas, "LoadingScreenObj", "loading_bg.svg");
  b.mm.LoadingScreenObj = &screen;
  // Above the road of the picture, which runs along its lower third.
  Text& title =
      ui::MakeText(s, screen, "LoadingTxt", ui::Rect::Centered({0, 150}, {600, 70}), "LOADING...", 56);
  title.color = colors::Title;
  GameObject& track =
      ui::MakePanel(s, screen, "BarTrack", ui::Rect::Centered({0, 80}, {640, 30}), nullptr, {0, 0, 0, 0.6f});
  // The inset of 4 leaves a rim of the track visible: the fill measures 632x22 inside 640x30.
  Image& fill = ui::MakeImage(s, track, "BarFill", ui::Rect::Stretch(4), nullptr, {1.0f, 0.78f, 0.18f, 1});
  fill.type = Image::Type::Filled;
  fill.fillMethod = Image::FillMethod::Horizontal;
  auto& bar = screen.AddComponent<LoadingBar>();
  bar.fill = &fill;
  // The duration comes from the controller's own constant, so the bar and the controller share one
  // number.
  bar.seconds = MainMenuController::kLoadingSeconds;
  ui::MakeText(s, screen, "TipTxt", ui::Rect::Centered({0, 20}, {1100, 40}),
               "Tip: ram rivals with your front bumper and keep your back out of their way!", 26,
               TextAnchor::MiddleCenter, colors::Body)
      .wrap = false;
  screen.SetActive(false);
  return screen;
}

}  // namespace rb::game::menus
