#include "game/autoplay/BattlePilot.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "game/Types.h"
#include "game/autoplay/Autoplay.h"
#include "game/battle/BattleEvents.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/PlayerController.h"
#include "game/content/ArenaContent.h"
#include "game/hud/UiController.h"
#include "game/scenes/Scenes.h"

namespace rb::game {

namespace {

// The eight directions a stick gives: the nearest one to `dir`.
Vec2 EightWay(Vec2 dir) {
  if (dir.sqrMagnitude() < 1e-6f) return {};
  const float sector = std::round(std::atan2(dir.y, dir.x) / (kPi / 4));
  const float a = sector * (kPi / 4);
  return {std::round(std::cos(a)), std::round(std::sin(a))};
}

}  // namespace

bool BattlePilot::Shown(const char* name) {
  auto it = lookups_.find(std::string_view(name));
  if (it == lookups_.end()) it = lookups_.emplace(name, ObjectLookup(name)).first;
  return it->second.get() != nullptr;
}

void BattlePilot::OnDisable() {
  if (steerTo)
    steerTo({});
  else
    Input::ClearAutomationAxes();
}

bool BattlePilot::pressWhenRead(const char* name) {
  if (panel_ != name) {
    panel_ = name;
    panelSeconds_ = 0;
  }
  panelSeconds_ += Time::unscaledDeltaTime();
  if (panelSeconds_ < buttonDelay) return false;
  panelSeconds_ = 0;
  const ClickResult r = ui::PressButton(name);
  if (!r.ok) return false;
  ++pressed;
  Log::Info("Autoplay pressed ", name);
  return true;
}

void BattlePilot::Register() {
  Autoplay::Register(kGamePlayScene,
                     [](Scene& s) { s.CreateObject("BattlePilot").AddComponent<BattlePilot>(); });
}

void BattlePilot::Awake() {
  BattleEvents::Of(*this).playerCarSpawned.Subscribe(
      *this, [this](const PlayerCarSpawned& e) { playerCar_ = e.car; }, BattleListener::Presentation);
}

void BattlePilot::Start() { startedAt_ = Time::time(); }

const char* BattlePilot::endButton(const char* onwards, const char* home) {
  return battlesThisVisit + 1 >= battlesPerVisit ? home : onwards;
}

void BattlePilot::Update() {
  UiController* ui = UiController::instance.get();
  if (!ui) return;
  if (drivesOnly) {
    // Hands off while a panel waits for its player.
    if (ui->IsBlockingPanelOpen() || Shown("PauseCanvas/GamePausePanel"))
      setAxes({});
    else
      drive();
    return;
  }
  const bool goingHome = Time::time() - startedAt_ > visitSeconds;
  // Panels first: a person reads them and presses on.
  const char* button = nullptr;
  // The bracket screen lies over the battle's panels: when it is up, its button is the one to press
  // (a game-over panel under it cannot be pressed, and waiting for it would wait for ever).
  if (Shown("TournamentUiController/startBtn"))
    button = "TournamentUiController/startBtn";
  else if (Shown("PauseCanvas/GamePausePanel"))
    button = goingHome ? "PauseCanvas/GPHomeBtn" : "PauseCanvas/GPResumeBtn";
  else if (Shown("UiController/RateUSPanel"))
    button = "UiController/RateUSPanel/closeBtn";
  else if (Shown("UiController/GameCompletePanel"))
    button = endButton("UiController/GCNextBtn", "UiController/GCHomeBtn");
  else if (Shown("UiController/GameOverPanel"))
    button = endButton("UiController/GORestartBtn", "UiController/GOHomeBtn");
  else if (ui->OkBtn && ui->OkBtn->IsInteractable() && Shown("UiController/OkBtn"))
    button = "UiController/OkBtn";
  else if (goingHome && Shown("UiController/pauseBtn"))
    button = "UiController/pauseBtn";  // enough of this endless series: pause, then home
  if (button) {
    setAxes({});
    if (pressWhenRead(button)) {
      const std::string pressedName = button;
      if (pressedName.find("HomeBtn") != std::string::npos)
        battlesThisVisit = 0;
      else if (pressedName.find("NextBtn") != std::string::npos ||
               pressedName.find("RestartBtn") != std::string::npos)
        ++battlesThisVisit;
    }
    return;
  }
  panel_.clear();
  drive();
}

void BattlePilot::setAxes(Vec2 dir) {
  if (dir == axes_) return;
  axes_ = dir;
  if (steerTo)
    steerTo(dir);
  else if (dir == Vec2{})
    Input::ClearAutomationAxes();
  else
    Input::SetAutomationAxes(dir.x, dir.y);
}

void BattlePilot::drive() {
  // A pilot added to a battle already under way was not told of the car.
  if (!playerCar_)
    if (PlayerController* found = FindObjectOfType<PlayerController>()) playerCar_ = &found->gameObject();
  GameObject* car = playerCar_.get();
  PlayerController* player = car ? car->GetComponent<PlayerController>() : nullptr;
  if (!player || !player->isInitilized) {
    setAxes({});
    stuck_ = backOff_ = 0;
    knocked_ = false;
    return;
  }
  const Vec2 at = Vec2(player->transform().position());
  const float dt = Time::deltaTime();
  if (!player->canMove) {
    // Knocked back by a hit: when control returns, first reverse away from what was hit.
    if (player->isCollided && !knocked_ && axes_ != Vec2{}) {
      knocked_ = true;
      backOffDir_ = EightWay(-axes_);
    }
    setAxes({});
    stuck_ = 0;
    return;
  }
  if (knocked_) {
    knocked_ = false;
    backOff_ = backOffSeconds * 0.6f;
  }
  if (backOff_ > 0) {
    backOff_ -= dt;
    setAxes(backOffDir_);
    lastPosition_ = at;
    return;
  }
  const Vec2 want = steer(at);
  setAxes(want);
  // Pushing against a wall, an obstacle or a car without getting anywhere: reverse for a moment.
  const float moved = Vec2::Distance(at, lastPosition_);
  lastPosition_ = at;
  if (want != Vec2{} && dt > 0 && moved < 0.2f * player->speed * dt)
    stuck_ += dt;
  else
    stuck_ = 0;
  if (stuck_ >= stuckSeconds) {
    stuck_ = 0;
    backOff_ = backOffSeconds;
    // Straight back first; when that does not free it either, back off to one side, then the other.
    side_ = side_ == 0 ? 1 : -side_;
    backOffDir_ = EightWay(side_ > 0 ? -want : -want + Vec2{-want.y, want.x} * static_cast<float>(side_));
  }
}

Vec2 BattlePilot::steer(Vec2 from) {
  AI_Controller* nearest = nullptr;
  float best = 1e9f;
  for (AI_Controller* car : FindObjectsOfType<AI_Controller>()) {
    const float d = Vec2::Distance(from, Vec2(car->transform().position()));
    if (d < best) {
      best = d;
      nearest = car;
    }
  }
  target = nearest ? nearest->gameObject().name : std::string();
  if (!nearest) return {};
  // The car turns to where it drives, so driving straight at the opponent puts the bumper first;
  // around obstacles it follows the arena's navigation, as a driver looks for the way round.
  const Vec2 to = Vec2(nearest->transform().position());
  Vec2 dir = to - from;
  if (NavMesh* mesh = gameObject().scene()->FindService<NavMesh>(); mesh && mesh->isBuilt()) {
    if (mesh->FindPath(from, to, corners_)) {
      for (const Vec2& c : corners_)
        if (Vec2::Distance(c, from) > 0.3f) {
          dir = c - from;
          break;
        }
    }
  }
  // Near a wall and heading into it: turn back towards the middle first.
  const Vec2 half = ArenaContent::Get().interior * 0.5f;
  if ((from.x < -half.x + wallMargin && dir.x < 0) || (from.x > half.x - wallMargin && dir.x > 0))
    dir.x = -from.x;
  if ((from.y < -half.y + wallMargin && dir.y < 0) || (from.y > half.y - wallMargin && dir.y > 0))
    dir.y = -from.y;
  return ClearWay(from, dir);
}

Vec2 BattlePilot::ClearWay(Vec2 from, Vec2 dir) {
  // A driver sees the crate ahead: of the eight stick directions, the one nearest the wanted way
  // whose next car length is free of walls and obstacles.
  const float wanted = std::atan2(dir.y, dir.x);
  Vec2 best = EightWay(dir);
  float bestTurn = 1e9f;
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * (kPi / 4);
    const Vec2 d{std::round(std::cos(a)), std::round(std::sin(a))};
    const float turn = std::fabs(Mathf::DeltaAngle(wanted * kRad2Deg, a * kRad2Deg));
    if (turn >= bestTurn || turn > 100) continue;
    bool blocked = false;
    const Vec2 unit = d.normalized();
    for (float ahead : {0.55f, 0.95f}) {
      Physics2D::OverlapCircleNonAlloc(from + unit * ahead, 0.3f, probe_);
      for (Collider2D* c : probe_) blocked |= !c->isTrigger && c->CompareTag(tags::Wall);
    }
    if (!blocked) {
      best = d;
      bestTurn = turn;
    }
  }
  return best;
}

}  // namespace rb::game
