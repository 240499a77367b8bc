// The battle's events: the delivery rules on a plain scene (the order listeners hear in, nested raises,
// listeners that come and go), then what the cars tell through real physics and the real battle scene
// (a ram, a kill, the player's death) and what the rules, the interface and the sounds make of it.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai_battle_fixture.h"
#include "cars_fixture.h"
#include "game/battle/BattleEvents.h"
#include "game/hud/MySoundManager.h"

namespace rb::game {
namespace {

// An owner for test listeners.
class Listener : public Component {
  RB_COMPONENT(Listener)
};

// Provides a plain scene with four objects, each carrying one Listener, so that a test can tie
// subscriptions to separate owners and destroy one without touching the rest. Tests that compare
// delivery order write into `heard`.
class BattleEventsDeliveryTest : public rb::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    BuildScene([this](Scene& s) {
      for (int i = 0; i < 4; ++i)
        owners.emplace_back(&s.CreateObject("Listener" + std::to_string(i)).AddComponent<Listener>());
    });
  }
  // The lookup goes through owner 0, so a test that destroys this owner has to take the reference
  // beforehand and keep using it.
  BattleEvents& Events() { return BattleEvents::Of(*owners[0]); }
  Listener& Owner(size_t i) { return *owners[i]; }
  // Handles rather than plain pointers: one turns empty when its object is removed, which the
  // destruction test checks.
  std::vector<Ref<Listener>> owners;
  std::vector<std::string> heard;
};

TEST_F(BattleEventsDeliveryTest, RulesHearFirstThenPresentationEachInTheOrderTheySubscribed) {
  using K = BattleListener;
  struct Case {
    const char* name;
    std::vector<K> subscribed;  // listener i subscribes with kind subscribed[i]
    std::string expected;       // the listeners in the order they heard
  };
  for (const Case& c :
       {Case{"rules only", {K::Rules, K::Rules, K::Rules}, "012"},
        Case{"presentation first", {K::Presentation, K::Rules, K::Presentation, K::Rules}, "1302"},
        Case{"presentation only", {K::Presentation, K::Presentation}, "01"}}) {
    // A new channel for each case keeps the subscriptions of one case out of the next. It works
    // alone here, without a BattleEvents around it.
    BattleChannel<WallHit> channel;
    std::string order;
    // In the second case listeners 1 and 3 are rules and 0 and 2 are presentation. The rules go
    // first in their own order, then the others in theirs, which gives "1302". The index is
    // captured by value so that each handler keeps its own number.
    for (size_t i = 0; i < c.subscribed.size(); ++i)
      channel.Subscribe(
          Owner(i), [&order, i](const WallHit&) { order += std::to_string(i); }, c.subscribed[i]);
    channel.Raise({});
    EXPECT_EQ(order, c.expected) << c.name;
    order.clear();
    channel.Raise({});
    EXPECT_EQ(order, c.expected) << c.name << ": the same order every time";
  }
}

TEST_F(BattleEventsDeliveryTest, ANestedRaiseIsDeliveredAtOnceAndALateListenerHearsTheNextEvent) {
  BattleEvents& events = Events();
  // No kind is passed here, and such a listener is delivered among the rules, as the position of
  // "late" in the second raise shows.
  events.opponentsCleared.Subscribe(Owner(0), [&](const OpponentsCleared&) {
    heard.push_back("rules: cleared");
    // What a death meant, told while the death is still being delivered.
    events.nextBattleDue.Raise({.mode = GameMode::Challenge});
    // This subscribes to the channel that is being raised. The new entry must not hear the current
    // event, or "late" would show up in the first list. The handler runs again on the second raise
    // and adds another entry, which also has to wait, so the second list holds "late" just once.
    events.opponentsCleared.Subscribe(Owner(2), [&](const OpponentsCleared&) { heard.push_back("late"); });
  });
  events.opponentsCleared.Subscribe(
      Owner(1), [&](const OpponentsCleared&) { heard.push_back("shown: cleared"); },
      BattleListener::Presentation);
  events.nextBattleDue.Subscribe(Owner(1), [&](const NextBattleDue& e) {
    heard.push_back(e.mode == GameMode::Challenge ? "next duel" : "next ?");
  });

  events.opponentsCleared.Raise({});
  // "next duel" stands between the two cleared entries because the nested raise runs to its end
  // inside the rules handler, before the outer raise reaches the presentation listener.
  EXPECT_EQ(heard, (std::vector<std::string>{"rules: cleared", "next duel", "shown: cleared"}));
  heard.clear();
  events.opponentsCleared.Raise({});
  // The late listener hears this one, among the rules: before the presentation listener that
  // subscribed before it.
  EXPECT_EQ(heard, (std::vector<std::string>{"rules: cleared", "next duel", "late", "shown: cleared"}));
}

TEST_F(BattleEventsDeliveryTest, ADestroyedOwnerIsNotCalledAgainAndItsEntryIsDropped) {
  BattleEvents& events = Events();
  int first = 0, second = 0;
  events.carHit.Subscribe(Owner(0), [&](const CarHit&) { ++first; });
  events.carHit.Subscribe(
      Owner(1), [&](const CarHit&) { ++second; }, BattleListener::Presentation);
  events.carHit.Raise({});
  // Both entries are counted before the destruction, so that the later drop to 1 can be put down
  // to the destroyed owner.
  ASSERT_EQ(events.carHit.listenerCount(), 2u);

  Destroy(Owner(0).gameObject());
  events.carHit.Raise({});  // still this frame: the owner waits for its removal and hears nothing
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // The entry is already gone after the raise, although the owner's object is only removed at the
  // end of the frame.
  EXPECT_EQ(events.carHit.listenerCount(), 1u);

  Frames(1);
  ASSERT_FALSE(owners[0]) << "removed at the end of the frame";
  // The third raise confirms the state after the real removal: the first counter stays at 1 and
  // the second has followed all three raises.
  events.carHit.Raise({});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(events.carHit.listenerCount(), 1u);
}

TEST_F(BattleEventsDeliveryTest, UnsubscribeEndsOneListenerAndAThrowingOneDoesNotStopTheOthers) {
  BattleEvents& events = Events();
  int a = 0, b = 0;
  // The id is what Unsubscribe takes later. It ends this one subscription and leaves the others on
  // the channel alone.
  const ListenerId id = events.powerUpTaken.Subscribe(Owner(0), [&](const PowerUpTaken&) { ++a; });
  // Placed between the two counting listeners, so that a count in `b` proves delivery carried on
  // past the exception.
  events.powerUpTaken.Subscribe(Owner(1), [](const PowerUpTaken&) { throw std::runtime_error("boom"); });
  events.powerUpTaken.Subscribe(Owner(2), [&](const PowerUpTaken&) { ++b; });
  events.powerUpTaken.Raise({.car = {}, .power = PowerType::Nitro, .position = {}});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1) << "the listener after the one that threw still hears it";
  // The exception does not reach the code that raised the event; its text ends up in the log.
  EXPECT_TRUE(Log::Contains("Exception in a battle event listener: boom"));

  events.powerUpTaken.Unsubscribe(id);
  events.powerUpTaken.Raise({.car = {}, .power = PowerType::Nitro, .position = {}});
  EXPECT_EQ(a, 1);
  // `b` has heard both raises, while `a` stopped at the one before its removal.
  EXPECT_EQ(b, 2);
}

TEST_F(BattleEventsDeliveryTest, ANewSceneStartsWithNoListeners) {
  Events().wallHit.Subscribe(Owner(0), [](const WallHit&) {});
  Events().wallHit.Subscribe(Owner(1), [](const WallHit&) {});
  ASSERT_EQ(Events().wallHit.listenerCount(), 2u);
  // A restarted battle is a new scene: nothing of the last one listens to it.
  Ref<Listener> next;
  // The builder stores the new scene's listener in `next`, which then serves to look up that
  // scene's events; the owners from SetUp belong to the scene before it.
  BuildScene([&](Scene& s) { next = &s.CreateObject("Next").AddComponent<Listener>(); }, "NextScene", 91);
  ASSERT_TRUE(next);
  EXPECT_EQ(BattleEvents::Of(*next).wallHit.listenerCount(), 0u);
  // Raising a channel that nobody listens to has to pass without trouble, and simply getting
  // through this call is the check.
  BattleEvents::Of(*next).wallHit.Raise({});
}

// ---------------------------------------------------------------------------------------------------
// The cars tell what they did, through real physics: no match controller, no interface, no sounds.

class CarEventsTest : public test::CarsTest {
 protected:
  // The arena and its probe have to exist before the events can be looked up. Every handler stores
  // a copy of its event, so a test can drive the cars first and examine what was told afterwards.
  void SetUp() override {
    CarsTest::SetUp();
    BuildArena([this](Scene& s) { probe = &s.CreateObject("Probe").AddComponent<Listener>(); });
    BattleEvents& events = BattleEvents::Of(*probe);
    events.carHit.Subscribe(*probe, [this](const CarHit& e) { hits.push_back(e); });
    events.wallHit.Subscribe(*probe, [this](const WallHit& e) { walls.push_back(e); });
    events.carDestroyed.Subscribe(*probe, [this](const CarDestroyed& e) { deaths.push_back(e); });
    events.powerUpTaken.Subscribe(*probe, [this](const PowerUpTaken& e) { taken.push_back(e); });
    events.powerUpEnded.Subscribe(*probe, [this](const PowerUpEnded& e) { ended.push_back(e); });
  }
  Ref<Listener> probe;
  std::vector<CarHit> hits;
  std::vector<WallHit> walls;
  std::vector<CarDestroyed> deaths;
  std::vector<PowerUpTaken> taken;
  std::vector<PowerUpEnded> ended;
};

TEST_F(CarEventsTest, ARamIsToldByTheBumperWithItsDamageAndByEachCarsBody) {
  PlayerController& player = SpawnPlayer(0, {-3, 0});
  AI_Controller& ai = SpawnAi(0, {0, 0}, 90);  // side on: the player's bumper meets its body
  // Damage and health are read before the ram: the first is compared with the event, the second
  // tells when the hit has landed.
  const float damage = player.attacker->damageAmount;
  const float before = HealthOf(ai).health;
  Input::SetAutomationAxes(1, 0);
  // Ends on the first change in the struck car's health, not after a fixed drive, and gives up
  // after 4 s.
  ASSERT_TRUE(StepUntil([&] { return HealthOf(ai).health != before; }, 4));
  Input::ClearAutomationAxes();

  const CarHit* bumper = nullptr;
  int bodies = 0;
  for (const CarHit& h : hits) {
    // Picks the bumper hit told by the player's own car. If several match, the last one stays. The
    // pointer leads into `hits`, so no step may run while it is in use, since a new event could
    // move the vector's contents.
    if (h.kind == HitKind::Bumper && h.car.get() == &player.gameObject()) bumper = &h;
    bodies += h.kind == HitKind::Body ? 1 : 0;
  }
  ASSERT_NE(bumper, nullptr) << "the player's bumper told its hit";
  EXPECT_EQ(bumper->other.get(), &ai.gameObject()) << "the struck car's body";
  EXPECT_FLOAT_EQ(bumper->damage, damage);
  EXPECT_GT(bumper->impactSpeed, 0.5f);
  EXPECT_LT(Vec2::Distance(bumper->point, PositionOf(ai)), 1.0f) << "the contact is at the struck car";
  EXPECT_GE(bodies, 2) << "both cars' bodies felt it";
  for (const CarHit& h : hits) {
    if (h.kind == HitKind::Body) {
      EXPECT_EQ(h.damage, 0) << "a body's touch deals nothing of its own";
    }
  }
  // The ram hurts the other car but does not destroy it, so no death may have been told.
  EXPECT_TRUE(deaths.empty());
}

TEST_F(CarEventsTest, AWallHitAndAKillAreToldOnceEach) {
  PlayerController& player = SpawnPlayer(0, {5, 0});
  Input::SetAutomationAxes(1, 0);
  ASSERT_TRUE(StepUntil([&] { return !walls.empty(); }, 3));
  Input::ClearAutomationAxes();
  EXPECT_EQ(walls.front().car.get(), &player.gameObject());
  EXPECT_NEAR(walls.front().point.x, 7.0f, 0.3f) << "on the wall's face";

  AI_Controller& ai = SpawnAi(1, {-3, 2});
  // The handle lets the test see the removal after the step, when the plain reference `ai` must no
  // longer be used.
  Ref<GameObject> car = &ai.gameObject();
  // Asks for 5 more than the car has left, so the blow is deadly whatever health this car starts
  // with.
  HealthOf(ai).UpdateHealth(HealthType::Damage, HealthOf(ai).health + 5, AttackerType::Player);
  HealthOf(ai).UpdateHealth(HealthType::Damage, 1, AttackerType::AI);  // the same frame: already going
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].car.get(), car.get());
  // The death is credited to the first, deadly blow; the later hit by another car changes neither
  // the attacker nor the number of deaths.
  EXPECT_EQ(deaths[0].attacker, AttackerType::Player);
  EXPECT_FALSE(deaths[0].playerCar);
  EXPECT_EQ(deaths[0].position, Vec3(-3, 2, 0));
  Step();
  EXPECT_FALSE(car) << "removed at the end of the frame";
}

TEST_F(CarEventsTest, APowerTakenAndItsEndAreTold) {
  PlayerController& p = SpawnPlayer(0, {-4, 0});
  Ref<GameObject> pickup = &SpawnPickup(PowerType::Nitro, {-2.5f, 0});
  Input::SetAutomationAxes(1, 0);
  // The handle turns empty once the pickup is removed, which is the sign that the car has taken
  // it.
  ASSERT_TRUE(StepUntil([&] { return !pickup; }, 3));
  Input::ClearAutomationAxes();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].power, PowerType::Nitro);
  EXPECT_EQ(taken[0].car.get(), &p.gameObject());
  EXPECT_NEAR(taken[0].position.x, -2.5f, 1e-3f) << "where the pickup lay";
  EXPECT_TRUE(ended.empty());
  // Runs 0.1 s beyond the power's default duration, so that it has run out by itself before the
  // end is checked.
  StepSeconds(PlayerController::kDefaultPowerUpStayTime + 0.1);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].power, PowerType::Nitro);
  // Ending a second time must stay silent, otherwise listeners would hear two ends for one power.
  p.EndPower();
  EXPECT_EQ(ended.size(), 1u) << "no power in effect, nothing ended";
}

// ---------------------------------------------------------------------------------------------------
// The real battle: the registry, the match controller, the interface and the sounds listen.

class BattleEventsInBattleTest : public test::AiBattleTest {
 protected:
  // A presentation listener of the battle's scene, like an effect that shows a kill.
  Listener& AddListener(const std::string& name) {
    return SceneManager::GetActiveScene().CreateObject(name).AddComponent<Listener>();
  }
  // Goes through AIManager::instance, so it can only be used once the battle scene is loaded.
  static BattleEvents& Events() { return BattleEvents::Of(*AIManager::instance); }
  // Gives an empty string when the object, its source or its clip is absent, so a test fails on a
  // comparison and does not crash on a null pointer.
  static std::string EffectClip() {
    GameObject* g = GameObject::Find("MySoundManager/SoundAudioSource");
    AudioSource* a = g ? g->GetComponent<AudioSource>() : nullptr;
    return a && a->clip ? a->clip->path : "";
  }
};

TEST_F(BattleEventsInBattleTest, AKillIsShownAfterTheRulesHaveCountedItAndSounds) {
  ToTheFight(0, 2);
  Listener& effect = AddListener("KillEffect");
  // Holds what the registry and the match controller show at the moment of delivery. Reading them
  // after the kill would not prove that the rules had run before the presentation listener.
  struct Seen {
    AttackerType attacker;
    size_t left;
    int kills;
  };
  std::vector<Seen> seen;
  Events().carDestroyed.Subscribe(
      effect,
      [&](const CarDestroyed& e) {
        seen.push_back({e.attacker, Registry().Ai_s.size(), Gc().KillCounter});
      },
      BattleListener::Presentation);

  std::vector<AI_Controller*> cars = Cars();
  ASSERT_EQ(cars.size(), 2u);
  // Of two cars one is destroyed by the player, so the snapshot must read one car left and one
  // kill. Were the presentation listener served too early, it would still see 2 and 0.
  Kill(*cars[0], AttackerType::Player);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].attacker, AttackerType::Player);
  EXPECT_EQ(seen[0].left, 1u) << "the registry took it off its list first";
  EXPECT_EQ(seen[0].kills, 1) << "and the match controller counted it";
  EXPECT_EQ(EffectClip(), MySoundManager::instance->Explosion_Sound->path) << "the explosion is heard";
  AudioSource* cheer = MySoundManager::instance->CheerAudioSource.get();
  ASSERT_NE(cheer, nullptr);
  EXPECT_TRUE(cheer->isPlaying()) << "and the crowd cheers";

  Kill(*cars[1], AttackerType::AI);
  ASSERT_EQ(seen.size(), 2u);
  // The registry drops a car whoever destroyed it, so the list is empty now, while the kill count
  // stays at 1.
  EXPECT_EQ(seen[1].left, 0u);
  EXPECT_EQ(seen[1].kills, 1) << "a kill by another car is not the player's";
  // The cleared arena was told to the match controller: the level completes two seconds later.
  GameSeconds(2.2);
  EXPECT_TRUE(Active("UiController/GameCompletePanel"));
}

TEST_F(BattleEventsInBattleTest, AListenerDestroyedMidFightIsDroppedAndTheBattleGoesOn) {
  ToTheFight(0, 2);
  Listener& marker = AddListener("Marker");
  int heard = 0;
  Events().carDestroyed.Subscribe(
      marker, [&](const CarDestroyed&) { ++heard; }, BattleListener::Presentation);
  // Taken after the marker has subscribed. The final count can then be checked as one less,
  // without knowing how many listeners the battle has of its own.
  const size_t listeners = Events().carDestroyed.listenerCount();

  std::vector<AI_Controller*> cars = Cars();
  ASSERT_EQ(cars.size(), 2u);
  Kill(*cars[0]);
  EXPECT_EQ(heard, 1);
  Destroy(marker.gameObject());
  // Lets the marker's removal finish before the next kill is told.
  Frames(2);
  Kill(*cars[1]);
  EXPECT_EQ(heard, 1) << "a destroyed listener hears nothing more";
  EXPECT_EQ(Events().carDestroyed.listenerCount(), listeners - 1);
  // No attacker was named for these two kills, and both count for the player.
  EXPECT_EQ(Gc().KillCounter, 2) << "the rules' own listeners still hear every kill";
  GameSeconds(2.2);
  EXPECT_TRUE(Active("UiController/GameCompletePanel"));
}

TEST_F(BattleEventsInBattleTest, ThePlayersDeathIsToldOnceAndTheGameOverRequestRepeats) {
  ToTheFight(0, 2);
  Listener& probe = AddListener("Probe");
  int destroyed = 0, deaths = 0;
  // Counts only deaths of the player's car, so a destroyed opponent would not disturb the number.
  Events().carDestroyed.Subscribe(probe, [&](const CarDestroyed& e) { destroyed += e.playerCar ? 1 : 0; });
  Events().playerDeath.Subscribe(probe, [&](const PlayerDeath&) { ++deaths; });

  HealthManager& health = *Player().GetComponent<HealthManager>();
  health.UpdateHealth(HealthType::Damage, health.health + 10, AttackerType::AI);
  // Both events are delivered within the damage call, so no frame has to pass before the counts
  // are read.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(deaths, 1);
  for (AI_Controller* car : Cars()) EXPECT_FALSE(car->canMove) << "the opponents halt";
  health.UpdateHealth(HealthType::Damage, 1, AttackerType::AI);
  EXPECT_EQ(destroyed, 1) << "one death, told once";
  EXPECT_EQ(deaths, 2) << "the game-over request repeats with every shown update";
  GameSeconds(0.6);
  EXPECT_TRUE(Active("UiController/GameOverPanel"));

  // A revival and a second death tell it again.
  Gc().RevivePlayer();
  // The health is read again after the revival, so adding 10 is deadly whatever amount the player
  // came back with.
  health.UpdateHealth(HealthType::Damage, health.health + 10, AttackerType::AI);
  EXPECT_EQ(destroyed, 2);
}

}  // namespace
}  // namespace rb::game
