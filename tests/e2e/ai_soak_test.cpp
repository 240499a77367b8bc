// Whole battles, headless, with the real scene, physics, navigation and cars: a driver steers the
// player's car along the navigation mesh at the nearest opponent through the input axes, as a player
// on the touch stick would. Every battle must end (every opponent destroyed, or the player's car)
// within 5 minutes of game time, and no car may ever leave the arena.
//
// The default run plays a few battles with fixed seeds; the soak (CTest label "soak") plays
// RAMBASH_AI_SOAK battles (200) from a random base seed, or RAMBASH_AI_SOAK_SEED when given.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/nav/Nav.h"
#include "game/battle/GameController.h"
#include "game/battle/GameModeController.h"
#include "game/cars/AIManager.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/HealthManager.h"
#include "game/cars/PlayerController.h"
#include "game/content/DataFile.h"
#include "support/GameFixture.h"

namespace rb::game::test {
namespace {

constexpr double kBattleLimit = 300;  // seconds of game time from the release of the cars

struct Outcome {
  bool ended = false;
  bool playerDestroyed = false;
  double seconds = 0;
  int opponents = 0;
  std::string failure;  // empty when the battle was sound
};

class AiSoak : public GameFixture {
 protected:
  static std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
  }

  static Vec2 Interior() {
    static const Vec2 interior =
        content::DataFile::Load("assets/data/arenas.json").root()["walls"]["interior"].asVec2();
    return interior;
  }

  static bool Inside(Vec2 p) {
    // A car's centre stays at least half its width off the walls' inner faces; the small margin is for
    // the contact solver's overlap.
    const Vec2 h = Interior() * 0.5f;
    return std::fabs(p.x) <= h.x + 0.05f && std::fabs(p.y) <= h.y + 0.05f;
  }

  // The stick, as a player would hold it: towards the nearest opponent along the mesh (straight at it
  // when the mesh has no way there), in 8 directions like the axes; pinned without progress for a
  // second, the other way for half a second.
  struct Pilot {
    Vec2 anchor;
    float pinned = 0;
    float reverse = 0;
    Vec2 reverseAxes;
    std::vector<Vec2> corners;
  };
  static void SetStick(Vec2 d) {
    const float deg = std::atan2(d.y, d.x) * kRad2Deg;
    const float a = static_cast<float>(std::lround(deg / 45.0f)) * 45.0f * kDeg2Rad;
    Input::SetAutomationAxes(std::round(std::cos(a)), std::round(std::sin(a)));
  }
  static void Steer(PlayerController& player, Pilot& pilot) {
    constexpr float kFrame = 1.0f / 60.0f;
    AIManager* ai = AIManager::instance.get();
    const Vec2 me = player.transform().position().xy();
    if (!player.canMove || player.isBouncing) {
      Input::SetAutomationAxes(0, 0);
      pilot.anchor = me;
      pilot.pinned = 0;
      return;
    }
    if (pilot.reverse > 0) {
      pilot.reverse -= kFrame;
      SetStick(pilot.reverseAxes);
      return;
    }
    const AI_Controller* nearest = nullptr;
    float best = INFINITY;
    if (ai)
      for (const auto& c : ai->Ai_s)
        if (c) {
          const float d = Vec2::Distance(me, c->transform().position().xy());
          if (d < best) best = d, nearest = c.get();
        }
    if (!nearest) {
      Input::SetAutomationAxes(0, 0);
      return;
    }
    Vec2 aim = nearest->transform().position().xy();
    const NavMesh* mesh = SceneManager::GetActiveScene().FindService<NavMesh>();
    if (mesh && mesh->isBuilt() && mesh->FindPath(me, aim, pilot.corners))
      for (Vec2 c : pilot.corners)
        if (Vec2::Distance(c, me) > 0.3f) {
          aim = c;
          break;
        }
    if (Vec2::Distance(me, pilot.anchor) > 0.5f) {
      pilot.anchor = me;
      pilot.pinned = 0;
    } else if ((pilot.pinned += kFrame) > 1.0f) {
      pilot.pinned = 0;
      pilot.reverse = 0.5f;
      pilot.reverseAxes = me - aim;
    }
    SetStick(aim - me);
  }

  // One battle of mode position `mode` under `seed`: from the scene load to its end.
  Outcome Battle(int mode, std::uint64_t seed) {
    Outcome out;
    Random::InitState(seed);
    GameController::isGenericClassInit = false;  // every battle gets its power-up
    Input::ClearAutomationAxes();
    SetInt(GC::SelectedModeKey, mode);
    SetInt(GC::SelectedArenaKey, static_cast<int>(seed % 5));
    SetInt(GC::SelectedTournamentKey, 0);
    LoadScene("GamePlay");
    if (mode == 2 && (!StepUntil([] { return Active("startBtn"); }, 5) || !TryClick("startBtn").ok))
      return out.failure = "no bracket screen", out;
    if (!StepUntil([this] { return TryClick("OkBtn").ok; }, 10))
      return out.failure = "no objective panel", out;
    // The approach and the countdown.
    const bool released = StepUntil(
        [] {
          GameController* gc = GameController::instance.get();
          AIManager* ai = AIManager::instance.get();
          return gc && ai && gc->Player() && gc->Player()->canMove && !ai->Ai_s.empty() &&
                 ai->Ai_s.front()->path;
        },
        30);
    if (!released) return out.failure = "the cars were never released", out;
    PlayerController& player = *GameController::instance->Player();
    HealthManager& health = *player.GetComponent<HealthManager>();
    out.opponents = static_cast<int>(AIManager::instance->Ai_s.size());
    const double start = Time::time();
    Pilot pilot;
    pilot.anchor = player.transform().position().xy();
    const bool trace = std::getenv("RAMBASH_AI_SOAK_TRACE") != nullptr;
    double nextTrace = start;
    while (Time::time() - start < kBattleLimit) {
      Steer(player, pilot);
      Frames(1);
      if (trace && Time::time() >= nextTrace) {
        nextTrace += 5;
        std::printf("t=%.0f player %s hp %.0f canMove %d col %d bounce %d inv %d jump %d ts %.1f |",
                    Time::time() - start, player.transform().position().ToString().c_str(), health.health,
                    player.canMove, player.isCollided, player.isBouncing,
                    player.IsInvoking("WaitForPlayerToControl"), player.isJumping, player.waitDuration);
        for (const auto& c : AIManager::instance->Ai_s)
          if (c) {
            Transform* t = c->destinationSetter ? c->destinationSetter->target.get() : nullptr;
            std::printf(
                " %s %s hp %.0f move %d scan %d atk %d stuck %.1f target %s agent %d path %d reached %d want "
                "%s v %s type %d|",
                c->gameObject().name.c_str(), c->transform().position().ToString().c_str(),
                c->GetComponent<HealthManager>()->health, c->canMove, c->CanLookForEnemies, c->AttackingMode,
                c->path->stuckSeconds(), t ? t->gameObject().name.c_str() : "-", c->path->canMove,
                c->path->hasPath(), c->path->reachedDestination(),
                c->path->desiredVelocity().ToString().c_str(),
                c->GetComponent<Rigidbody2D>()->velocity().ToString().c_str(),
                static_cast<int>(c->GetComponent<Rigidbody2D>()->bodyType()));
          }
        std::printf("\n");
      }
      if (health.health <= 0) {
        out.ended = out.playerDestroyed = true;
        break;
      }
      AIManager& ai = *AIManager::instance;
      if (ai.Ai_s.empty()) {
        out.ended = true;
        break;
      }
      for (const auto& c : ai.Ai_s)
        if (c && !Inside(c->transform().position().xy()))
          return out.failure = Concat("'", c->gameObject().name, "' left the arena at ",
                                      c->transform().position().ToString()),
                 out;
      if (!Inside(player.transform().position().xy()))
        return out.failure =
                   Concat("the player's car left the arena at ", player.transform().position().ToString()),
               out;
    }
    out.seconds = Time::time() - start;
    Input::ClearAutomationAxes();
    if (!out.ended)
      out.failure = Concat("no end after ", kBattleLimit, " s with ", AIManager::instance->Ai_s.size(),
                           " opponents left");
    return out;
  }

  void Run(int battles, std::uint64_t baseSeed) {
    int destroyed = 0;
    double longest = 0, total = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < battles; ++i) {
      const std::uint64_t seed = baseSeed + static_cast<std::uint64_t>(i);
      const int mode = i % 4;
      const Outcome o = Battle(mode, seed);
      ASSERT_TRUE(o.failure.empty()) << "battle " << i << " (mode position " << mode << ", seed " << seed
                                     << "): " << o.failure;
      destroyed += o.playerDestroyed;
      longest = std::max(longest, o.seconds);
      total += o.seconds;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf(
        "%d battles from seed %llu: player destroyed in %d, mean %.1f s, longest %.1f s of game time; %.1f s "
        "run\n",
        battles, static_cast<unsigned long long>(baseSeed), destroyed, total / battles, longest, wall);
  }
};

TEST_F(AiSoak, EveryBattleEndsInsideTheArena) {
  const int battles = static_cast<int>(EnvNumber("RAMBASH_AI_SOAK", 5));
  const std::uint64_t fallback =
      battles > 5 ? static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count() %
                                               1000000007)
                  : 1;
  Run(battles, EnvNumber("RAMBASH_AI_SOAK_SEED", fallback));
}

}  // namespace
}  // namespace rb::game::test
