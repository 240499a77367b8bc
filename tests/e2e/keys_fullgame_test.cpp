// The whole game without a pointer, once with the keyboard alone and once with a gamepad alone: from
// the first start (the splash, the welcome gift), through the profile prompt, a part bought in the
// garage, the Bronze Cup fought and won (the car driven with held arrow keys, or the pad's stick), and
// back to the main menu. Ads fill as in a real run and are closed with Escape or B. Every press is a
// key or a pad button; the focus finds its way by the screen's own layout.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/autoplay/BattlePilot.h"
#include "game/garage/CarsData.h"
#include "sdk/ads/Ads.h"
#include "support/GameFixture.h"
#include "support/KeyPilot.h"
#include "support/VirtualPad.h"

namespace rb::game::test {
namespace {

using rb::test::KeyPilot;
using rb::test::VirtualPad;

enum class Device { Keyboard, Gamepad };

class FullGameWithoutAPointer : public GameFixture, public ::testing::WithParamInterface<Device> {
 protected:
  bool gamepads() override { return GetParam() == Device::Gamepad; }
  bool adsFill() override { return true; }
  std::uint64_t seed() override { return 23; }
  void SetUp() override {
    GameFixture::SetUp();
    if (GetParam() == Device::Gamepad) {
      pad = std::make_unique<VirtualPad>();
      if (!pad->plugged()) GTEST_SKIP() << "no virtual pad here: " << SDL_GetError();
      Frames(3);
      ASSERT_EQ(Input::connectedGamepads(), 1);
    }
    keys = std::make_unique<KeyPilot>([this](int n) { Frames(n); }, pad.get());
  }
  void TearDown() override {
    steer({});
    keys.reset();
    pad.reset();
    GameFixture::TearDown();
  }

  // The car's direction as a player gives it: arrow keys held down, or the pad's stick.
  void steer(Vec2 dir) {
    if (pad) {
      pad->Stick(dir.x, dir.y);
      return;
    }
    std::set<SDL_Scancode> want;
    if (dir.x > 0) want.insert(SDL_SCANCODE_RIGHT);
    if (dir.x < 0) want.insert(SDL_SCANCODE_LEFT);
    if (dir.y > 0) want.insert(SDL_SCANCODE_UP);
    if (dir.y < 0) want.insert(SDL_SCANCODE_DOWN);
    for (SDL_Scancode sc : held)
      if (!want.count(sc)) pushKey(SDL_KEYUP, sc);
    for (SDL_Scancode sc : want)
      if (!held.count(sc)) pushKey(SDL_KEYDOWN, sc);
    held = want;
  }
  static void pushKey(Uint32 type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    SDL_PushEvent(&e);
  }
  static void typeText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
  }

  // A full-screen ad is read, then closed with the back key once it offers its close.
  bool closeAdIfShown() {
    auto* rt = sdk::ads::AdsRuntime::current();
    if (!rt || !rt->covering()) return false;
    if (Active("HouseAd/AdCloseBtn")) {
      keys->Back();
      ++adsClosed;
    } else {
      Frames(1);
    }
    return true;
  }
  void press(const char* name) {
    ASSERT_TRUE(keys->Press(name)) << "could not reach " << name << " (focus on '" << Focused() << "')";
    Frames(2);
  }
  // Steps until the named object shows, closing ads on the way.
  bool waitFor(const char* name, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (Active(name)) return true;
      if (!closeAdIfShown()) Frames(1);
    }
    return Active(name);
  }

  // The battle: panels answered with the keys, the car driven by the pilot's direction through the
  // keys or the stick, until the game is back in the main menu.
  void fightUntilBackInTheMenu() {
    double shownFor = 0;
    std::string panel;
    for (int frame = 0; frame < 60 * 900 && SceneName() != "MainMenu"; ++frame) {
      if (closeAdIfShown()) continue;
      if (SceneName() == "GamePlay" && !Find("KeyDriver")) {
        auto& pilot = SceneManager::GetActiveScene().CreateObject("KeyDriver").AddComponent<BattlePilot>();
        pilot.drivesOnly = true;
        pilot.steerTo = [this](Vec2 d) { steer(d); };
      }
      // What a player reads first, then answers.
      std::string now;
      if (Active("TournamentUiController/startBtn"))
        now = "bracket";
      else if (Active("UiController/RateUSPanel"))
        now = "rate";
      else if (Active("UiController/GameCompletePanel"))
        now = "won";
      else if (Active("UiController/GameOverPanel"))
        now = "lost";
      else if (Active("UiController/OkBtn") && UiController::instance && UiController::instance->OkBtn &&
               UiController::instance->OkBtn->IsInteractable())
        now = "objective";
      shownFor = now == panel ? shownFor + 1.0 / 60 : 0;
      panel = now;
      if (!now.empty() && shownFor > 0.6) {
        steer({});
        if (now == "won") {
          ++wins;
          keys->Back();  // home, as the panel's home button
        } else if (now == "rate") {
          keys->Back();
        } else {
          if (now == "lost") ++losses;
          keys->Confirm();  // FIGHT!, OK, or the new try
        }
        shownFor = 0;
        continue;
      }
      Frames(1);
    }
    steer({});
  }

  std::unique_ptr<VirtualPad> pad;
  std::unique_ptr<KeyPilot> keys;
  std::set<SDL_Scancode> held;
  int wins = 0, losses = 0, adsClosed = 0;
};

TEST_P(FullGameWithoutAPointer, FromTheFirstStartThroughAPurchaseAndACupAndBack) {
  const bool keyboard = GetParam() == Device::Keyboard;
  LoadScene("Splash");
  ASSERT_TRUE(StepUntil([this] { return SceneName() == "MainMenu"; }, 6));

  // The welcome gift.
  ASSERT_TRUE(waitFor("MsgPanel", 3));
  EXPECT_EQ(Focused(), "msgOkBtn");
  keys->Confirm();
  EXPECT_EQ(Int(GC::CoinsKey), 200);

  // The tournaments, chosen on the mode carousel.
  press("StartBtn");
  ASSERT_TRUE(keys->TurnTo("ModeSelectionPanel/ModeSlides", "TournamentMode"));
  press("modeSelectedBtn");
  ASSERT_TRUE(Active("TournamentPanel"));
  // The profile prompt of a first choice: a name typed with the keyboard, then saved.
  ASSERT_TRUE(waitFor("ProfilePanel", 3));
  if (keyboard) {
    ASSERT_TRUE(keys->FocusOn("NameInput"));
    keys->Confirm();
    typeText("Keys");
    Frames(1);
    keys->Confirm();
    EXPECT_EQ(Str(GC::UserNameKey), "Keys");
  }
  press("SaveBtn");
  ASSERT_FALSE(Active("ProfilePanel"));

  // The Bronze Cup: its details, then the garage.
  press("TournamentPanel/PlayBtn");
  ASSERT_TRUE(Active("TournamentDetailPanel"));
  EXPECT_EQ(Int(GC::SelectedTournamentKey), 0);
  press("joinBtn");
  ASSERT_TRUE(Active("ItemSelectionPanel"));

  // A purchase: the wheels of level 1 for the whole gift, fitted at once.
  press("_wheelBtn");
  ASSERT_TRUE(Active("WheelsPanel"));
  press("WheelsBtn_1");
  press("WheelsPanel/PurchaseBtn");
  EXPECT_FALSE(Active("WheelsPanel")) << "bought and fitted";
  EXPECT_EQ(Int(GC::CoinsKey), 0);
  const auto garage = GarageCarsList::Get();
  ASSERT_TRUE(garage && garage->SelectedCar);
  EXPECT_EQ(garage->SelectedCar->GetIndividualItemVal(ItemType::Wheels, 1), 1) << "owned";

  // Into the cup's battle, and back.
  press("selectBtn");
  for (int i = 0; i < 60 * 40 && SceneName() != "GamePlay"; ++i)
    if (!closeAdIfShown()) Frames(1);
  ASSERT_EQ(SceneName(), "GamePlay");
  fightUntilBackInTheMenu();
  ASSERT_EQ(SceneName(), "MainMenu") << wins << " wins, " << losses << " losses";
  EXPECT_EQ(wins, 1) << "after " << losses << " lost tries";
  EXPECT_GE(Int(GC::CoinsKey), 500) << "the cup's prize";
  EXPECT_EQ(Int(GC::SelectedTournamentKey), 1) << "on to the next cup";
  EXPECT_FALSE(held.size()) << "no key left held";
  // The menu answers the keys as before.
  Frames(2);
  EXPECT_EQ(Focused(), "StartBtn");
}

INSTANTIATE_TEST_SUITE_P(Game, FullGameWithoutAPointer, ::testing::Values(Device::Keyboard, Device::Gamepad),
                         [](const auto& p) { return p.param == Device::Keyboard ? "Keyboard" : "Gamepad"; });

}  // namespace
}  // namespace rb::game::test
