#include "game/tournament/TournamentMenuBuilder.h"

#include "engine/ui/Ui.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/ui/MenuWidgets.h"

namespace rb::game {

using namespace menus;

GameObject& BuildTournamentPanel(Scene& s, Transform& canvas) {
  GameObject& screen = MakeScreen(s, canvas, "TournamentPanel");
  MakeHeader(s, screen, "TOURNAMENT");
  Image& cup = ui::MakeImage(s, screen, "Header", ui::Rect::Centered({0, 40}, {800, 200}),
                             Sprite::Load("assets/sprites/tournaments/header_0.svg"));
  cup.preserveAspect = true;
  Button& back = MakeBackButton(s, screen);
  back.onClick.AddListener([panel = Ref<GameObject>(&screen)] {
    if (auto* mm = MainMenuController::instance.get()) mm->OnButtonClickSound();
    if (panel) panel->SetActive(false);
  });
  Button& join = MakeLabelButton(s, screen, "joinBtn", ui::Rect::Anchored({0.5f, 0}, {0, 26}, {320, 100}),
                                 ButtonColor::Green, "JOIN", 44);
  join.onClick.AddListener([] {
    if (auto* mm = MainMenuController::instance.get()) {
      mm->OnButtonClickSound();
      mm->ShowItemSelectionPanel(true);
    }
  });
  screen.SetActive(false);
  return screen;
}

}  // namespace rb::game
