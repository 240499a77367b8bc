// The computer-driven car's target choice in a real walled arena with real physics and navigation:
// the scan's rules, the waypoint and corner draws, the collision pause and the aggression cycle.
#include <gtest/gtest.h>

#include <set>

#include "ai_fixture.h"

namespace rb::game::test {
namespace {

class AiScanTest : public AiArenaTest {};

Transform* TargetOf(const AiCar& c) { return c.setter->target.get(); }

// Two cars 3 units apart target each other, whether the player's car is out of reach or within it but
// farther (it was created first, as in a battle, so its hit comes first in the scan).
TEST_F(AiScanTest, TwoCarsWithinRangeTargetEachOtherEvenWithThePlayerFarther) {
  struct Case {
    const char* name;
    Vec2 player;
  };
  for (const Case& c :
       {Case{"player out of reach", {-6, -3}}, Case{"player within reach but farther", {3.5f, -1.5f}}}) {
    SCOPED_TRACE(c.name);
    BuildArena();
    MakeCar("PlayerCar", c.player, 0, 3, false);
    AiCar a = MakeCar("EnemyA", {2, 2.5f});
    AiCar b = MakeCar("EnemyB", {5, 2.5f});
    StartCars();
    EXPECT_EQ(TargetOf(a), &b.root->transform());
    EXPECT_EQ(TargetOf(b), &a.root->transform());
    // And they go for each other.
    const float gap = Vec2::Distance(a.position(), b.position());
    StepSeconds(0.4);
    EXPECT_LT(Vec2::Distance(a.position(), b.position()), gap - 0.5f);
  }
}

TEST_F(AiScanTest, ACarAloneHeadsForAWaypoint) {
  BuildArena();
  AiCar a = MakeCar("EnemyA", {-2, -3});
  StartCars();
  ASSERT_NE(TargetOf(a), nullptr);
  EXPECT_EQ(TargetOf(a), a.ai->tempTrans.get());
  EXPECT_NE(TargetOf(a)->gameObject().GetComponent<SpawnPoint>(), nullptr);
}

// Rule 4: a target within 0.1 units is reached and replaced at the next pass, not before.
TEST_F(AiScanTest, AWaypointWithinATenthIsReplacedAtTheNextPass) {
  struct Case {
    float offset;
    bool replaced;
  };
  for (const Case& c :
       {Case{0.0f, true}, Case{0.05f, true}, Case{0.099f, true}, Case{0.12f, false}, Case{0.5f, false}}) {
    SCOPED_TRACE(c.offset);
    BuildArena();
    AiCar a = MakeCar("EnemyA", {-6, 3});
    a.ai->attackingRange = 0.1f;  // keeps the own-body rule (half of it) out of the way
    a.ai->canMove = false;        // the car stands where it is put
    StartCars();
    Transform& w = points[4]->transform();  // (0, 3)
    a.root->transform().setPosition(Vec2{0, 3} + Vec2{c.offset, 0});
    a.ai->tempTrans = &w;
    a.setter->target = &w;
    StepSeconds(0.4);  // the first pass ran at Init; the next one is due at 0.5 s
    EXPECT_EQ(TargetOf(a), &w);
    StepSeconds(0.2);
    EXPECT_EQ(TargetOf(a) != &w, c.replaced);
    if (c.replaced) {
      EXPECT_NE(TargetOf(a), nullptr);
    }
  }
}

// Rule 3: a car within half the attacking range of its own target breaks off to a waypoint.
TEST_F(AiScanTest, ACarBreaksOffFromATargetWithinHalfTheAttackingRange) {
  BuildArena();
  AiCar a = MakeCar("EnemyA", {-5, -2});
  a.ai->canMove = false;
  StartCars();
  Transform& near = Marker("Near", {-3, -2});  // 2 units: within 2.5
  Transform& far = Marker("Far", {-2, -2});    // 3 units: beyond
  a.setter->target = &far;
  StepSeconds(0.52);
  EXPECT_EQ(TargetOf(a), &far);
  a.setter->target = &near;
  StepSeconds(0.5);
  EXPECT_NE(TargetOf(a), &near);
  EXPECT_EQ(TargetOf(a), a.ai->tempTrans.get());
}

// Rule 2, second branch: a car already hunted is dropped for a waypoint when the scan sees it again.
TEST_F(AiScanTest, ACarAlreadyHuntedIsDroppedWhenSeenAgain) {
  BuildArena();
  AiCar a = MakeCar("EnemyA", {-5, -2});
  AiCar b = MakeCar("EnemyB", {-1.5f, -2});
  a.ai->canMove = b.ai->canMove = false;
  StartCars();
  ASSERT_EQ(TargetOf(a), &b.root->transform());
  StepSeconds(0.52);
  EXPECT_NE(TargetOf(a), &b.root->transform());
  EXPECT_EQ(TargetOf(a), a.ai->tempTrans.get());
  StepSeconds(0.5);  // and back again at the pass after
  EXPECT_EQ(TargetOf(a), &b.root->transform());
}

TEST_F(AiScanTest, ARamPausesTheScanForFourSecondsAndPicksAFreshWaypoint) {
  BuildArena();
  AiCar a = MakeCar("EnemyA", {-5, -3});
  AiCar b = MakeCar("EnemyB", {-2, -3});
  b.ai->canMove = false;
  StartCars();
  b.ai->CanLookForEnemies = false;
  ASSERT_EQ(TargetOf(a), &b.root->transform());
  // The scan keeps b within reach; restless as it is, a rams it within a few seconds.
  for (int steps = 0; a.ai->CanLookForEnemies && steps < 300; ++steps) Steps(1);
  ASSERT_FALSE(a.ai->CanLookForEnemies) << "no ram within 6 s";
  const double rammedAt = Time::time();
  Transform* after = a.ai->tempTrans.get();
  ASSERT_NE(after, nullptr);
  EXPECT_NE(TargetOf(a), &b.root->transform());
  EXPECT_EQ(TargetOf(a), after);
  EXPECT_NE(after->gameObject().GetComponent<SpawnPoint>(), nullptr);
  EXPECT_TRUE(a.ai->IsInvoking("EnableEnemyDetection"));
  // No scan for 4 s: b stays out of the target although it is within reach all along.
  while (Time::time() < rammedAt + 3.9) {
    Steps(1);
    ASSERT_FALSE(a.ai->CanLookForEnemies);
    ASSERT_NE(TargetOf(a), &b.root->transform());
  }
  StepSeconds(0.2);
  EXPECT_TRUE(a.ai->CanLookForEnemies);
}

TEST_F(AiScanTest, ConsecutiveWaypointDrawsNeverRepeat) {
  BuildArena({{-6, 3}, {6, 3}, {-6, -3}, {6, -3}, {0, 3}});
  AiCar a = MakeCar("EnemyA", {-2, -3});
  a.ai->canMove = false;
  StartCars();
  std::set<Transform*> seen;
  Transform* last = a.ai->tempTrans.get();
  for (int i = 0; i < 200; ++i) {
    a.ai->AssignNewTarget();
    Transform* now = a.ai->tempTrans.get();
    ASSERT_NE(now, last);
    ASSERT_EQ(TargetOf(a), now);
    seen.insert(now);
    last = now;
  }
  EXPECT_EQ(seen.size(), 5u);  // and every waypoint comes up
}

// With one waypoint the draw of a different one could never end: the car takes the only one.
TEST_F(AiScanTest, OneWaypointIsTakenAgainInsteadOfDrawingForever) {
  BuildArena({{4, 2}}, {true});
  AiCar a = MakeCar("EnemyA", {-2, -3});
  StartCars();
  Transform& only = points[0]->transform();
  EXPECT_EQ(a.ai->tempTrans.get(), &only);
  for (int i = 0; i < 3; ++i) {
    a.ai->AssignNewTarget();
    EXPECT_EQ(TargetOf(a), &only);
  }
  StepSeconds(6);  // the scan keeps running
  EXPECT_EQ(TargetOf(a), &only);
}

TEST_F(AiScanTest, AMissingWaypointLogsAndYieldsNoTarget) {
  BuildArena({});
  AiCar a = MakeCar("EnemyA", {-2, -3});
  a.ai->canMove = false;
  StartCars();
  EXPECT_TRUE(Log::Contains("WayPoint is null"));
  EXPECT_EQ(TargetOf(a), nullptr);
  StepSeconds(1.2);  // scans without a target do no harm
  EXPECT_EQ(TargetOf(a), nullptr);
  // A destroyed waypoint among live ones: the draw that hits it logs and clears the target.
  BuildArena({{-6, 3}, {6, 3}});
  AiCar b = MakeCar("EnemyB", {-2, -3});
  b.ai->canMove = false;
  StartCars();
  Destroy(points[1]->gameObject());
  Frames(1);
  Log::ClearHistory();
  int nulls = 0;
  for (int i = 0; i < 40; ++i) {
    b.ai->AssignNewTarget();
    nulls += TargetOf(b) == nullptr;
  }
  EXPECT_GT(nulls, 0);
  EXPECT_TRUE(Log::Contains("WayPoint is null"));
}

TEST_F(AiScanTest, CornerPointsAreTheFlaggedWaypointsInOrder) {
  // Flags on waypoints 1, 3, 4 (three corners): the fourth slot stays empty.
  BuildArena(DefaultWaypoints(), {false, true, false, true, true, false, false, false});
  AiCar a = MakeCar("EnemyA", {-2, -3});
  StartCars();
  ASSERT_EQ(manager->cornerPoints.size(), 4u);
  EXPECT_EQ(manager->cornerPoints[0].get(), points[1]);
  EXPECT_EQ(manager->cornerPoints[1].get(), points[3]);
  EXPECT_EQ(manager->cornerPoints[2].get(), points[4]);
  EXPECT_FALSE(manager->cornerPoints[3]);
  std::set<Transform*> drawn;
  for (int i = 0; i < 100; ++i) {
    a.ai->AssignCornerPoint();
    drawn.insert(TargetOf(a));
  }
  EXPECT_EQ(drawn, (std::set<Transform*>{&points[1]->transform(), &points[3]->transform(),
                                         &points[4]->transform(), nullptr}));
}

// More than four flagged corners cannot all be stored: the first four are kept, the rest reported.
TEST_F(AiScanTest, AFifthCornerIsReportedAndLeftOut) {
  BuildArena(DefaultWaypoints(), {true, true, true, true, true, false, false, false});
  MakeCar("EnemyA", {-2, -3});
  StartCars();
  ASSERT_EQ(manager->cornerPoints.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(manager->cornerPoints[i].get(), points[i]);
  EXPECT_TRUE(Log::Contains("WayPoint4"));
  EXPECT_EQ(manager->Ai_s.size(), 1u);  // the set-up went on
}

TEST_F(AiScanTest, TheAggressivePhaseIgnoresOtherCarsAndIsRedThenWhiteAndScanning) {
  BuildArena();
  AiCar a = MakeCar("EnemyA", {-5, -2});
  AiCar b = MakeCar("EnemyB", {-2, -2});
  a.ai->canMove = b.ai->canMove = false;
  StartCars();
  Transform& held = Marker("Held", {5, 3});
  StepSeconds(0.1);  // off the scan's beat, so the phase changes and the passes do not coincide
  a.setter->target = &held;
  a.ai->StartAggression(true);
  EXPECT_TRUE(a.ai->AttackingMode);
  EXPECT_EQ(a.sprite->color, Color(1, 0, 0, 1));
  // No match controller here: the player target is skipped and the car keeps what it had, untouched
  // by the scan although b is within reach.
  for (int i = 0; i < 240; ++i) {
    Steps(1);
    ASSERT_EQ(TargetOf(a), &held);
    ASSERT_EQ(a.sprite->color, Color(1, 0, 0, 1));
  }
  StepSeconds(0.25);  // 5 s: the calm phase
  EXPECT_FALSE(a.ai->AttackingMode);
  EXPECT_EQ(a.sprite->color, Color(1, 1, 1, 1));
  EXPECT_EQ(TargetOf(a), a.ai->tempTrans.get());  // a fresh waypoint
  StepSeconds(0.6);                               // and scanning again
  EXPECT_EQ(TargetOf(a), &b.root->transform());
  StepSeconds(4.45);  // red again after 5 s of calm
  EXPECT_TRUE(a.ai->AttackingMode);
  EXPECT_EQ(a.sprite->color, Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace rb::game::test
