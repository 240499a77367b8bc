#include "game/autoplay/MenuPilot.h"

#include "engine/ui/Ui.h"
#include "game/autoplay/Autoplay.h"
#include "game/menus/MenuData.h"
#include "game/scenes/Scenes.h"

namespace rb::game {

namespace {
bool active(std::string_view name) {
  GameObject* g = GameObject::Find(name);
  return g && g->activeInHierarchy();
}
std::string frontSlide() {
  GameObject* g = GameObject::Find("ModeSelectionPanel/ModeSlides");
  Carousel* c = g ? g->GetComponent<Carousel>() : nullptr;
  GameObject* f = c ? c->front() : nullptr;
  return f ? f->name : std::string();
}
}  // namespace

void MenuPilot::Start() { StartRoutine(Fly()); }

// Messages and offers that a player would read and close before going on.
bool MenuPilot::dismissDialogs() {
  bool any = false;
  // The game's notices first: they lie in front of every other dialog.
  if (active("NoticePanel")) return Autoplay::Press("NoticePanel/noticeOkBtn");
  if (active("MsgPanel")) any |= Autoplay::Press("MsgPanel/msgOkBtn");
  if (active("ProfilePanel")) any |= Autoplay::Press("ProfilePanel/SaveBtn");
  return any;
}

Routine MenuPilot::Fly() {
  const auto& modes = MenuData::Get().modes;
  if (modes.empty()) co_return;
  mode = nextMode % static_cast<int>(modes.size());
  nextMode = mode + 1;
  Log::Info("Autoplay: menu, mode ", mode, " (", modes[static_cast<size_t>(mode)].name, ")");
  // The first-run message comes one second after the menu wakes.
  co_await Wait{1.5};
  dismissDialogs();
  Autoplay::Press("MainMenuPanel/StartBtn");
  co_await Wait{0.5};
  const std::string& want = modes[static_cast<size_t>(mode)].name;
  for (int i = 0; i < static_cast<int>(modes.size()) && frontSlide() != want; ++i) {
    Autoplay::Press("ModeSelectionPanel/NextBtn");
    co_await Wait{0.4};
  }
  Autoplay::Press("ModeSelectionPanel/modeSelectedBtn");
  co_await Wait{0.5};
  if (active("ArenaSelectionPanel")) {
    Autoplay::Press("ArenaSelectionPanel/PlayBtn");
    co_await Wait{0.5};
  } else if (active("TournamentPanel")) {
    // Play opens the front cup's details, which hold the join button.
    if (!active("TournamentPanel/joinBtn")) {
      Autoplay::Press("TournamentPanel/PlayBtn");
      co_await Wait{0.5};
    }
    Autoplay::Press("TournamentPanel/joinBtn");
    co_await Wait{0.5};
  }
  // The profile screen may open by itself two seconds after the choice of a mode.
  co_await Wait{2.0};
  dismissDialogs();
  co_await Wait{0.3};
  Autoplay::Press("ItemSelectionPanel/selectBtn");
}

void ReturnPilot::Update() {
  elapsed_ += Time::unscaledDeltaTime();
  if (done_ || elapsed_ < seconds) return;
  done_ = true;
  Log::Info("Autoplay: back to the menu");
  // As the battle's own menu buttons do: the menu runs at the normal pace.
  Time::setTimeScale(1);
  SceneManager::LoadScene(kMainMenuScene);
}

}  // namespace rb::game
