// The start sequence of a battle, through the real scene: the objective panel, the approach, the
// opponents, the get-ready text, the countdown with its camera zoom and the release of the cars.
#include "battle_fixture.h"

namespace rb::game::test {
namespace {

// The rows are read as one timeline in game time counted from the OK press, so they must stay in
// ascending order. For the row {8, "4"} the text must still be "5" at 7.95 s and already "4" at
// 8.05 s.
TEST_F(BattleTest, StartSequence_FollowsTheTimingTableAfterOk) {
  LoadBattle(/*mode=*/0, /*arena=*/1);
  const double ok = PressOk();
  struct Moment {
    double at;
    std::string warning;
  };
  // Each moment is checked just before and just after it.
  const Moment table[] = {
      {3, "GET READY FOR YOUR NEXT BATTLE"}, {7, "5"},        {8, "4"}, {9, "3"}, {10, "2"}, {11, "1"},
      {12, "LET THE FIGHT BEGIN!!!!"},       {13, "<hidden>"}};
  // No warning is up between the OK press and the first row, so the check at 2.95 s expects the
  // hidden marker.
  std::string before = "<hidden>";
  for (const Moment& m : table) {
    UntilGameTime(ok + m.at - 0.05);
    EXPECT_EQ(Warning(), before) << "just before " << m.at << " s";
    UntilGameTime(ok + m.at + 0.05);
    EXPECT_EQ(Warning(), m.warning) << "just after " << m.at << " s";
    before = m.warning;
  }
}

// Samples both sides of the release at 13 s: control, the initialised flag and the arena collider
// are off at 12.9 s and on at 13.05 s.
TEST_F(BattleTest, StartSequence_CarsAreHeldUntilThirteenSecondsThenReleased) {
  LoadBattle(0, 1);
  const double ok = PressOk();
  UntilGameTime(ok + 0.1);
  ASSERT_NE(Player(), nullptr);
  // Being allowed to move and driving to the start spot are separate flags, so the car can travel
  // here while the player has no control over it.
  EXPECT_FALSE(Player()->canMove);
  EXPECT_TRUE(Player()->canMoveToThePoint) << "the car drives itself to its start spot";
  EXPECT_FALSE(Active("arenaCollider"));
  EXPECT_EQ(LiveOpponents(), 0);

  UntilGameTime(ok + 3.05);
  EXPECT_GE(LiveOpponents(), 1) << "opponents arrive with the get-ready text";

  UntilGameTime(ok + 12.9);
  EXPECT_FALSE(Player()->canMove);
  EXPECT_FALSE(Player()->isInitilized);
  EXPECT_FALSE(Active("arenaCollider"));
  EXPECT_TRUE(Active("UiController/PlayerControlsObj")) << "the stick shows with the fight text";

  UntilGameTime(ok + 13.05);
  EXPECT_TRUE(Player()->canMove);
  EXPECT_TRUE(Player()->isInitilized);
  EXPECT_TRUE(Active("arenaCollider"));
}

// The check falls at 12 s, one second before the release, so the approach must have ended by
// itself. Position is compared by x and y with no tolerance: stopping near the spot is not enough.
TEST_F(BattleTest, StartSequence_PlayerReachesItsDriveInSpotDuringTheApproach) {
  LoadBattle(0, 1);
  const double ok = PressOk();
  const Transform* spot = Population()->StartingPoints[0]->transform().GetChild(0);
  ASSERT_NE(spot, nullptr);
  UntilGameTime(ok + 12);
  EXPECT_FALSE(Player()->canMoveToThePoint);
  EXPECT_EQ(Vec2(Player()->transform().position()), Vec2(spot->position()));
}

struct LayoutCase {
  int mode;
  int arena;
};
class BattleDriveInTest : public BattleTest, public ::testing::WithParamInterface<LayoutCase> {};

// A car that cannot reach its drive-in spot keeps driving there through the fight.
TEST_P(BattleDriveInTest, EveryCarReachesItsDriveInSpotBeforeTheRelease) {
  const LayoutCase c = GetParam();
  // The seed is set before the load so that what the battle draws at random repeats from run to
  // run, and a failure message names the seed to replay.
  for (std::uint64_t seed : {11u, 12u, 13u}) {
    Random::InitState(seed);
    LoadBattle(c.mode, c.arena, 0);
    const double ok = PressOk();
    UntilGameTime(ok + 12.9);
    EXPECT_FALSE(Player()->canMoveToThePoint) << "seed " << seed;
    // An empty list would let the loop below pass without having checked a single opponent.
    ASSERT_FALSE(FindObjectsOfType<AI_Controller>().empty());
    for (AI_Controller* car : FindObjectsOfType<AI_Controller>())
      EXPECT_FALSE(car->canMoveToThePoint) << car->gameObject().name << " seed " << seed;
  }
}

// Mode 0 runs with arenas 0 to 4, modes 1 and 3 with arena 0. A new layout is covered once it gets
// its own row here.
INSTANTIATE_TEST_SUITE_P(Layouts, BattleDriveInTest,
                         ::testing::Values(LayoutCase{0, 0}, LayoutCase{0, 1}, LayoutCase{0, 2},
                                           LayoutCase{0, 3}, LayoutCase{0, 4}, LayoutCase{1, 0},
                                           LayoutCase{3, 0}));

// Follows the camera size frame by frame until 14 s. The smallest size is kept because a zoom that
// dipped under 4.02 for one frame and then came back would pass a check of the final size alone.
TEST_F(BattleTest, CountdownZoom_StartsAtSevenAndNeverGoesBelowTheArenaSize) {
  LoadBattle(0, 1);
  const double ok = PressOk();
  Camera* cam = Gc().mainCamera.get();
  ASSERT_NE(cam, nullptr);
  GameSeconds(0.02);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 7.0f) << "the approach is shown from further out";
  float smallest = cam->orthographicSize;
  float atCountdownStart = 0;
  while (Time::time() < ok + 14) {
    Frames(1);
    smallest = std::min(smallest, cam->orthographicSize);
    // Zero means that no sample was taken yet, so this keeps the size of the first frame at or
    // after 5.9 s and ignores later ones.
    if (atCountdownStart == 0 && Time::time() >= ok + 5.9) atCountdownStart = cam->orthographicSize;
  }
  EXPECT_FLOAT_EQ(atCountdownStart, 7.0f) << "no zoom before the countdown starts";
  EXPECT_GE(smallest, 4.02f);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 4.02f) << "the whole arena is in view for the fight";
  EXPECT_FALSE(Gc().isZoomingCamera);
}

TEST_F(BattleTest, CountdownZoom_StopsWhenTheCountdownReachesOne) {
  LoadBattle(0, 1);
  const double ok = PressOk();
  Camera* cam = Gc().mainCamera.get();
  UntilGameTime(ok + 6.5);
  // Pretend the zoom is slow to finish: the countdown's last number ends it wherever it is.
  cam->orthographicSize = 30;
  UntilGameTime(ok + 11.1);
  const float atOne = cam->orthographicSize;
  // If the zoom had already arrived at 4.02, an unchanged size at 12.5 s would not prove that it
  // was stopped.
  EXPECT_GT(atOne, 4.02f);
  UntilGameTime(ok + 12.5);
  EXPECT_FLOAT_EQ(cam->orthographicSize, atOne);
}

// The lock is timed from the frame the panel is first seen: 1.05 s and 1.15 s lie on either side
// of the 1.1 s at which the button unlocks and the time scale drops to 0.
TEST_F(BattleTest, ObjectivePanel_OkIsNotClickableForTheFirstSecondThenTheGameFreezes) {
  LoadBattle(0, 1);
  ASSERT_TRUE(StepUntil([] { return Active("UiController/ObjectivePanel"); }, 5));
  const double shown = Time::time();
  EXPECT_FALSE(TryClick("UiController/OkBtn").ok);
  UntilGameTime(shown + 1.05);
  EXPECT_FALSE(TryClick("UiController/OkBtn").ok) << "still locked before 1.1 s";
  EXPECT_GT(Time::timeScale(), 0.0f);
  UntilGameTime(shown + 1.15);
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const double frozenAt = Time::time();
  // This wait cannot be written with UntilGameTime: game time is frozen, so a later moment would
  // never come.
  Seconds(5);
  EXPECT_EQ(Time::time(), frozenAt) << "game time stands still while the panel waits";
  EXPECT_FALSE(Gc().IsInvoking());
  Click("UiController/OkBtn");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Active("UiController/ObjectivePanel"));
  EXPECT_TRUE(Gc().IsInvoking("InitGenericClass"));
}

TEST_F(BattleTest, ObjectivePanel_OkStartsTheBattleOncePerScene) {
  LoadBattle(0, 1);
  StartFight();
  ASSERT_TRUE(Player()->canMove);
  // A later objective panel of the same scene only closes.
  Ui().ShowObjectivePanel("Again");
  ASSERT_TRUE(WaitForObjective(3));
  Click("UiController/OkBtn");
  Frames(2);
  EXPECT_FALSE(Gc().IsInvoking("InitGenericClass"));
  EXPECT_FLOAT_EQ(Gc().mainCamera->orthographicSize, 4.02f);
  EXPECT_TRUE(Player()->canMove);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(BattleTest, IntroCutScene_HandsOverToTheFadeAndIsRemovedASecondLater) {
  LoadBattle(0, /*arena=*/0);
  Frames(1);
  // The pointer is good for the checks just below; later the object is looked up by name again,
  // because it is destroyed about 4 s in.
  GameObject* intro = Find("IntroCutSceneObj");
  ASSERT_NE(intro, nullptr) << "arena 0 opens with its intro";
  EXPECT_EQ(intro->tag, "Cutscene");
  const double start = Time::time();
  EXPECT_FALSE(Gc().IsInvoking("ActivatePlayer"));
  UntilGameTime(start + 3.05);
  EXPECT_TRUE(Gc().IsInvoking("ActivatePlayer")) << "the fade-in started after the intro's 3 s";
  EXPECT_TRUE(Active("UiController/faderScreen"));
  UntilGameTime(start + 3.9);
  EXPECT_NE(Find("IntroCutSceneObj"), nullptr);
  UntilGameTime(start + 4.1);
  EXPECT_EQ(Find("IntroCutSceneObj"), nullptr);
  EXPECT_TRUE(WaitForObjective(3));
}

// Here ActivatePlayer is pending after the first frame, whereas arena 0 schedules it when its 3 s
// intro ends.
TEST_F(BattleTest, ArenaWithoutIntro_GoesStraightToTheFade) {
  LoadBattle(0, 1);
  Frames(1);
  EXPECT_EQ(Find("IntroCutSceneObj"), nullptr);
  EXPECT_TRUE(Active("UiController/faderScreen"));
  EXPECT_TRUE(Gc().IsInvoking("ActivatePlayer"));
}

}  // namespace
}  // namespace rb::game::test
