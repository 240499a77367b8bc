#include "game/autoplay/Autoplay.h"

#include <map>
#include <memory>

#include "engine/ui/Ui.h"
#include "game/LaunchOptions.h"
#include "game/autoplay/MenuPilot.h"
#include "game/scenes/Scenes.h"

namespace rb::game {

namespace {
constexpr const char* kAdCloseButton = "AdCloseBtn";

// A full-screen ad stands the game and its pilots still until it is closed. A player closes it once
// its close button shows, and so does autoplay: an engine system, which runs while the ad covers.
class AdCloser final : public EngineSystem {
 public:
  void OnFrameStart() override {
    GameObject* g = closeButton_.get();
    if (!g) return;
    Button* b = g->GetComponent<Button>();
    if (b && b->IsInteractable()) Autoplay::Press(kAdCloseButton);
  }

 private:
  ObjectLookup closeButton_{kAdCloseButton};
};

std::map<std::string, Autoplay::Pilot, std::less<>>& pilots() {
  static std::map<std::string, Autoplay::Pilot, std::less<>> p;
  return p;
}
}  // namespace

void Autoplay::Register(std::string sceneName, Pilot pilot) {
  pilots()[std::move(sceneName)] = std::move(pilot);
}

bool Autoplay::Has(std::string_view sceneName) { return pilots().find(sceneName) != pilots().end(); }

bool Autoplay::Enabled() { return Launch().autoplay; }

void Autoplay::Attach(Scene& s) {
  if (!Enabled()) return;
  if (Engine& e = Engine::current(); !e.FindSystem<AdCloser>()) e.AddSystem(std::make_unique<AdCloser>());
  auto it = pilots().find(s.name());
  if (it == pilots().end() || !it->second) return;
  it->second(s);
}

void Autoplay::RegisterDefaults() {
  Register(kMainMenuScene, [](Scene& s) { s.CreateObject("MenuPilot").AddComponent<MenuPilot>(); });
  if (!Has(kGamePlayScene))
    Register(kGamePlayScene, [](Scene& s) { s.CreateObject("ReturnPilot").AddComponent<ReturnPilot>(); });
}

bool Autoplay::Press(std::string_view name) {
  ClickResult r = ui::PressButton(name);
  if (!r.ok) Log::Error("Autoplay: cannot press ", name, ": ", r.error);
  return r.ok;
}

}  // namespace rb::game
