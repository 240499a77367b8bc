// BattleEvents: what happens in a battle, told to whoever listens. It is a service of the scene the
// battle runs in: the cars' health, the cars themselves, the power-ups and the registry raise events on
// it; the match controller, the registry, the interface and presentation (sounds, effects, markers)
// subscribe. The rules of damage and health only raise: they never draw and never play a sound, and
// whatever shows a hit, a kill or a pickup hears the same event the rules did.
//
//   BattleEvents& events = BattleEvents::Of(*this);        // the service of this component's scene
//   events.carHit.Subscribe(*this, [this](const CarHit& e) { spark(e.point); },
//                           BattleListener::Presentation);
//   events.wallHit.Raise({.car = &gameObject(), .point = p, .impactSpeed = v});   // every field named
//
// Delivery, the same for every channel:
// - At once, inside Raise: nothing is queued, and what a listener does has happened when Raise returns
//   (the raiser goes on with the world as its listeners left it).
// - Rules listeners (the default: the registry, the match controller) hear an event before
//   presentation listeners (the interface, sounds, effects); within each group, in the order they
//   subscribed. So an effect that shows a kill sees the registry's list and the kill count already
//   updated.
// - An event raised from inside a listener is delivered there and then, before the outer event goes
//   on to its later listeners. A listener subscribed during a delivery hears the next event on.
// - A subscription lasts as long as its owner: an owner that is destroyed (or waits for its
//   destruction at the end of the frame) is not called again, and its entry is dropped. Unsubscribe
//   ends one earlier. Listening costs nothing when nobody raises; raising costs one call per listener.
// - A listener that throws is logged; the others still hear the event.
//
// The events below are the battle's vocabulary; their fields only grow. Handles to cars stay valid at
// least for the delivery (a destroyed car leaves at the end of the frame): keep the Ref to hold one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Core.h"
#include "game/Types.h"

namespace rb::game {

// ---------------------------------------------------------------------------------------------------
// The events.

// The player's car is in the arena: raised by the match controller once it has spawned the car with its
// loadout (before the car's first frame). What follows the player's car (its engine's sound, markers)
// takes it from here.
struct PlayerCarSpawned {
  Ref<GameObject> car;
};

// A car's health reached zero. Raised by its HealthManager once per death: for a computer-driven car
// right before the car is removed (at the end of the frame), for the player's car on the update that
// kills it (a revival and a later death raise it again).
struct CarDestroyed {
  Ref<GameObject> car;
  AttackerType attacker = AttackerType::none;  // who dealt the last change of its health
  bool playerCar = false;                      // the player's car, not a computer-driven one
  Vec3 position;                               // where it died, facing `rotation` degrees
  float rotation = 0;
};

// The player's car is dead and the game-over panel is due. Raised by its HealthManager on the update
// that kills it (after that update's CarDestroyed) and again on every later shown update while the car
// stays dead: the halt of the opponents and the game-over request repeat with it.
struct PlayerDeath {
  Ref<GameObject> car;
};

// The player's car took a power. Raised by PlayerController when the power takes effect (a pickup
// driven over), before the car applies it; the pickup itself is removed at the end of the frame.
struct PowerUpTaken {
  Ref<GameObject> car;
  PowerType power = PowerType::none;
  Vec3 position;  // where the pickup lay (the car's position for a power handed over directly)
};

// The power in effect on the player's car ran out (its stay time passed). Raised by PlayerController
// before the car undoes it; a car with no power in effect raises nothing.
struct PowerUpEnded {
  Ref<GameObject> car;
  PowerType power = PowerType::none;
};

// A pickup is lying in the arena: raised by its PowerUpsController on its first frame. The match
// controller answers it (the pickup's coin value, its removal after the mode's stay time).
struct PowerUpPlaced {
  Ref<GameObject> pickup;
  PowerType power = PowerType::none;
  Vec3 position;
};

// The idle warning of the player's car: shown after standing still too long (with the text to show),
// hidden again when its time is up (`shown` false, no text). Raised by PlayerController.
struct IdleWarning {
  Ref<GameObject> car;
  bool shown = false;
  std::string text;
};

// How a car met another car.
enum class HitKind {
  Bumper,  // a front bumper rammed a car's body or another bumper: this contact deals damage
  Body,    // a car's body felt the touch of another car (no damage of its own)
};

// Two cars touched. Raised by the side that felt it: the ramming bumper (Attacker, kind Bumper, with
// the damage it deals), the player's car and a computer-driven car on their body (kind Body). One
// touch can raise several: each bumper of a head-on clash, and each car's body.
struct CarHit {
  Ref<GameObject> car;    // the car that felt it (the rammer, for a bumper)
  Ref<GameObject> other;  // what it touched: the other car's body or bumper object
  HitKind kind = HitKind::Body;
  Vec2 point;             // world position of the contact
  float impactSpeed = 0;  // the two bodies' closing speed, m/s
  float damage = 0;       // health this contact takes (a bumper clash takes it from both cars)
};

// The player's car hit a wall (or an obstacle tagged "Wall"). Raised by PlayerController.
struct WallHit {
  Ref<GameObject> car;
  Vec2 point;
  float impactSpeed = 0;
};

// Every opponent of an arena level is down (the level completes after the match controller's delay).
// Raised by the registry.
struct OpponentsCleared {};

// An opponent's death ended a duel (challenge, survival) or a match of the bracket, the player's car
// is still alive and the next battle is due. Raised by the registry, a second after the death.
struct NextBattleDue {
  GameMode mode = GameMode::none;
};

// ---------------------------------------------------------------------------------------------------
// Delivery.

enum class BattleListener {
  Rules,         // decides something (the registry, the match controller): hears an event first
  Presentation,  // shows or sounds it (the interface, sounds, effects): hears it after the rules
};

// One event type's listeners (see the delivery rules at the top).
template <class E>
class BattleChannel {
 public:
  using Handler = std::function<void(const E&)>;

  BattleChannel() = default;
  BattleChannel(const BattleChannel&) = delete;
  BattleChannel& operator=(const BattleChannel&) = delete;

  ListenerId Subscribe(Component& owner, Handler handler, BattleListener kind = BattleListener::Rules) {
    const ListenerId id = ++nextId_;
    entries_.push_back({id, Ref<Component>(&owner), std::move(handler), kind, false});
    return id;
  }
  void Unsubscribe(ListenerId id) {
    for (Entry& e : entries_)
      if (e.id == id) e.dropped = true;
    prune();
  }

  void Raise(const E& event) {
    // Entries only move when no delivery runs (prune), so indices hold through nested raises; the
    // count taken now leaves out listeners that subscribe while this event is delivered.
    const size_t count = entries_.size();
    ++depth_;
    for (BattleListener group : {BattleListener::Rules, BattleListener::Presentation})
      for (size_t i = 0; i < count; ++i)
        if (entries_[i].kind == group) deliver(entries_[i], event);
    --depth_;
    prune();
  }

  // Listeners whose owner is still there.
  size_t listenerCount() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += live(e) ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    ListenerId id;
    Ref<Component> owner;
    Handler handler;
    BattleListener kind;
    bool dropped;
  };

  static bool live(const Entry& e) {
    const Component* owner = e.owner.get();
    return !e.dropped && owner && !owner->gameObject().isDestroyPending();
  }

  void deliver(Entry& e, const E& event) {
    if (!e.owner) e.dropped = true;
    if (!live(e)) return;
    try {
      e.handler(event);
    } catch (const std::exception& ex) {
      Log::Error("Exception in a battle event listener: ", ex.what());
    }
  }

  void prune() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.dropped || !e.owner; });
  }

  std::deque<Entry> entries_;  // a deque: entries stay put while a listener subscribes another
  ListenerId nextId_ = 0;
  int depth_ = 0;
};

class BattleEvents final : public SceneService {
 public:
  explicit BattleEvents(Scene&) {}

  // The battle events of the scene `c` belongs to, created on first use.
  static BattleEvents& Of(const Component& c);

  BattleChannel<PlayerCarSpawned> playerCarSpawned;
  BattleChannel<CarDestroyed> carDestroyed;
  BattleChannel<PlayerDeath> playerDeath;
  BattleChannel<PowerUpTaken> powerUpTaken;
  BattleChannel<PowerUpEnded> powerUpEnded;
  BattleChannel<PowerUpPlaced> powerUpPlaced;
  BattleChannel<IdleWarning> idleWarning;
  BattleChannel<CarHit> carHit;
  BattleChannel<WallHit> wallHit;
  BattleChannel<OpponentsCleared> opponentsCleared;
  BattleChannel<NextBattleDue> nextBattleDue;
};

}  // namespace rb::game
