#include "engine/ui/Ui.h"
#include "game/hud/SoundManagerBuilder.h"
#include "game/menus/LoadingBar.h"
#include "game/menus/ui/MenuPanels.h"
#include "game/menus/ui/MenuWidgets.h"

namespace rb::game::menus {

void BuildMainMenuDialogs(MenuBuild& b) {
  Scene& s = b.s;
  MainMenuController& mm = b.mm;

  Dialog settings = MakeDialog(s, b.canvas, "SettingsPanel", "SETTINGS", "");
  mm.SettingsPanel = settings.panel;
  BuildSettingsButtons(s, *settings.frame, {0, -34});
  mm.settingCloseBtn =
      &MakeIconButton(s, *settings.frame, "settingCloseBtn", ui::Rect::Anchored({1, 1}, {-12, -12}, {72, 72}),
                      "icon_close.svg", ButtonColor::Red);

  Dialog privacy = MakeDialog(s, b.canvas, "PrivacyPanel", "PRIVACY POLICY",
                              "Read how we look after your data on our website?");
  mm.PrivacyPanel = privacy.panel;
  mm.privacyYesBtn = &MakeDialogButton(s, privacy, "privacyYesBtn", ButtonColor::Green, "OPEN", 130);
  mm.privacyNoBtn = &MakeDialogButton(s, privacy, "privacyNoBtn", ButtonColor::Grey, "NO", -130);

  Dialog rate = MakeDialog(s, b.canvas, "RateUsPanel", "RATE US",
                           Concat("Enjoying ", b.settings.productName, "? Give us five stars in the store!"));
  mm.RateUsPanel = rate.panel;
  mm.rateYesBtn = &MakeDialogButton(s, rate, "rateYesBtn", ButtonColor::Green, "RATE", 130);
  mm.rateNoBtn = &MakeDialogButton(s, rate, "rateNoBtn", ButtonColor::Grey, "LATER", -130);

  Dialog more = MakeDialog(s, b.canvas, "MoreGamesPanel", "MORE GAMES",
                           Concat("See more games from ", b.settings.developerName, "?"));
  mm.MoreGamesPanel = more.panel;
  mm.moreGameYesBtn = &MakeDialogButton(s, more, "moreGameYesBtn", ButtonColor::Green, "OPEN", 130);
  mm.moreGameNoBtn = &MakeDialogButton(s, more, "moreGameNoBtn", ButtonColor::Grey, "NO", -130);

  Dialog exit = MakeDialog(s, b.canvas, "ExitPanel", "EXIT", "Do you really want to leave the arena?");
  mm.ExitPanel = exit.panel;
  mm.exitYesBtn = &MakeDialogButton(s, exit, "exitYesBtn", ButtonColor::Red, "QUIT", 130);
  mm.exitNoBtn = &MakeDialogButton(s, exit, "exitNoBtn", ButtonColor::Green, "STAY", -130);

  Dialog watch = MakeDialog(s, b.canvas, "WatchVideoPanel", "FREE COINS",
                            Concat("Watch a short video to earn ", b.data.watchVideoReward, " coins?"));
  mm.WatchVideoPanel = watch.panel;
  ui::MakeImage(s, *watch.frame, "VideoIcon", ui::Rect::Centered({0, -40}, {60, 60}),
                UiSprite("icon_video.svg"), colors::Title);
  mm.watchYesBtn = &MakeDialogButton(s, watch, "watchYesBtn", ButtonColor::Yellow, "WATCH", 130);
  mm.watchNoBtn = &MakeDialogButton(s, watch, "watchNoBtn", ButtonColor::Grey, "NO", -130);

  Dialog msg = MakeDialog(s, b.canvas, "MsgPanel", "NOTICE", "");
  mm.MsgPanel = msg.panel;
  mm.msgText = msg.message;
  msg.message->gameObject().name = "msgText";
  mm.msgOkBtn = &MakeDialogButton(s, msg, "msgOkBtn", ButtonColor::Green, "OK", 0);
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
  Image& fill = ui::MakeImage(s, track, "BarFill", ui::Rect::Stretch(4), nullptr, {1.0f, 0.78f, 0.18f, 1});
  fill.type = Image::Type::Filled;
  fill.fillMethod = Image::FillMethod::Horizontal;
  auto& bar = screen.AddComponent<LoadingBar>();
  bar.fill = &fill;
  bar.seconds = MainMenuController::kLoadingSeconds;
  ui::MakeText(s, screen, "TipTxt", ui::Rect::Centered({0, 20}, {1100, 40}),
               "Tip: ram rivals with your front bumper and keep your back out of their way!", 26,
               TextAnchor::MiddleCenter, colors::Body)
      .wrap = false;
  screen.SetActive(false);
  return screen;
}

}  // namespace rb::game::menus
