#include "game/garage/GaragePanelBuilder.h"

#include "engine/ui/Ui.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/ui/MenuWidgets.h"

namespace rb::game {

using namespace menus;

GameObject& BuildGaragePanel(Scene& s, Transform& canvas) {
  GameObject& screen = MakeScreen(s, canvas, "ItemSelectionPanel", "garage_bg.svg");
  MakeHeader(s, screen, "GARAGE");
  Image& car = ui::MakeImage(s, screen, "CarPortrait", ui::Rect::Centered({0, 10}, {520, 390}),
                             Sprite::Load("assets/sprites/portraits/car0.svg"));
  car.preserveAspect = true;
  Button& back = MakeBackButton(s, screen);
  back.onClick.AddListener([] {
    if (auto* mm = MainMenuController::instance.get()) {
      mm->OnButtonClickSound();
      mm->ShowItemSelectionPanel(false);
    }
  });
  Button& select = MakeLabelButton(s, screen, "selectBtn", ui::Rect::Anchored({0.5f, 0}, {0, 26}, {320, 100}),
                                   ButtonColor::Green, "SELECT", 44);
  select.onClick.AddListener([] {
    if (auto* mm = MainMenuController::instance.get()) {
      mm->OnButtonClickSound();
      mm->ShowLoadingScreen();
    }
  });
  screen.SetActive(false);
  return screen;
}

}  // namespace rb::game
