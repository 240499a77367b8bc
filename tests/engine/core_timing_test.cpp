/*
 * Checks delayed calls, coroutine routines and delta times against the game clock. Each test gets
 * a scene with one Timer, which records what ran and when; the test schedules something on it,
 * advances the clock with Frames or Seconds and compares the record. Invoke and Wait both count
 * scaled time, so a time scale of zero holds them still. Pending work ends with its owner:
 * deactivating the object drops its routines, and destroying it drops the delayed calls too.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace rb::test {
namespace {

class Timer : public Component {
  RB_COMPONENT(Timer)
 public:
  int fired = 0;
  // Starts at -1 so that a call that has not fired cannot be mistaken for one that fired at time
  // 0.
  double firedAt = -1;
  std::vector<std::string> steps;
  void Fire() {
    ++fired;
    firedAt = Time::time();
  }
  void Other() { steps.push_back("Other"); }
  void Again() {
    ++fired;
    Invoke("Again", 0);  // a call that keeps re-scheduling itself must not spin one frame
  }
  // Invoke takes a method by its name as text, and this table ties the names to the methods.
  RB_INVOKE_TABLE(Timer, Component, RB_METHOD(Timer, Fire), RB_METHOD(Timer, Other), RB_METHOD(Timer, Again))

  Routine Countdown() {
    for (int i = 3; i > 0; --i) {
      // Adding 0.5 before the cast rounds to the nearest second. A wait ends on a frame, slightly
      // off the whole second, and plain truncation could turn 0.999 into 0.
      steps.push_back(Concat(i, "@", static_cast<int>(Time::time() + 0.5)));
      co_await Wait{1.0};
    }
    steps.push_back(Concat("go@", static_cast<int>(Time::time() + 0.5)));
  }
  Routine Chain(int passes) {
    co_await Wait{0.5};
    steps.push_back("pass");
    if (passes > 1) StartRoutine(Chain(passes - 1));  // a fresh routine per pass, then this one ends
  }
  Routine Frames() {
    steps.push_back(Concat("f", Time::frameCount()));
    co_await NextFrame{};
    steps.push_back(Concat("f", Time::frameCount()));
    co_await EndOfFrame{};
    steps.push_back(Concat("end", Time::frameCount()));
  }
};

class TimingTest : public EngineTest {
 protected:
  Timer* timer = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    BuildScene([this](Scene& s) { timer = &s.CreateObject("Timer").AddComponent<Timer>(); });
  }
};

TEST_F(TimingTest, DelayedCallFiresAfterItsScaledDelay) {
  timer->Invoke("Fire", 2.0f);
  Seconds(1.99);
  EXPECT_EQ(timer->fired, 0);
  EXPECT_TRUE(timer->IsInvoking("Fire"));
  Frames(1);
  EXPECT_EQ(timer->fired, 1);
  // A call fires on the first frame that reaches its due time, so it can be late by up to one
  // frame.
  EXPECT_NEAR(timer->firedAt, 2.0, 1.0 / 60);
  EXPECT_FALSE(timer->IsInvoking("Fire"));
}

TEST_F(TimingTest, DelayedCallNeverFiresWhileTimeIsFrozen) {
  timer->Invoke("Fire", 2.0f);
  Seconds(1.0);
  Time::setTimeScale(0);
  Seconds(10.0);
  EXPECT_EQ(timer->fired, 0);
  Time::setTimeScale(1);
  // The second before the freeze still counts: 1.0 + 1.02 passes the delay of 2.0, while the ten
  // frozen seconds add nothing.
  Seconds(1.02);
  EXPECT_EQ(timer->fired, 1);
}

TEST_F(TimingTest, CancelByNameLeavesOtherCalls) {
  timer->Invoke("Fire", 1.0f);
  timer->Invoke("Fire", 1.5f);
  timer->Invoke("Other", 1.0f);
  timer->CancelInvoke("Fire");
  EXPECT_FALSE(timer->IsInvoking("Fire"));
  Seconds(2.0);
  EXPECT_EQ(timer->fired, 0);
  EXPECT_EQ(timer->steps, std::vector<std::string>{"Other"});
}

TEST_F(TimingTest, UnknownMethodNameIsAnErrorNotACrash) {
  timer->Invoke("NoSuchMethod", 0.1f);
  EXPECT_TRUE(Log::Contains("Timer.Invoke: no method named \"NoSuchMethod\""));
  Seconds(0.5);
  EXPECT_FALSE(timer->IsInvoking());
}

TEST_F(TimingTest, SelfReschedulingCallRunsOncePerFrame) {
  timer->Invoke("Again", 0);
  Frames(5);
  // A zero delay asked for inside a call waits for the following frame, so five frames give five
  // calls.
  EXPECT_EQ(timer->fired, 5);
}

TEST_F(TimingTest, RoutineWaitsSecondsOfGameTime) {
  timer->StartRoutine(timer->Countdown());
  Seconds(3.1);
  EXPECT_EQ(timer->steps, (std::vector<std::string>{"3@0", "2@1", "1@2", "go@3"}));
  EXPECT_EQ(timer->routineCount(), 0u);
}

TEST_F(TimingTest, RoutineStandsStillUnderTimeScaleZero) {
  timer->StartRoutine(timer->Countdown());
  Time::setTimeScale(0);
  Seconds(5);
  // StartRoutine runs the body up to its first wait at once, so "3@0" is recorded before a frame
  // runs.
  EXPECT_EQ(timer->steps.size(), 1u);
  Time::setTimeScale(1);
  Seconds(3.1);
  EXPECT_EQ(timer->steps.size(), 4u);
}

TEST_F(TimingTest, RoutineStartingItsSuccessorKeepsOneAlive) {
  timer->StartRoutine(timer->Chain(4));
  // Passes fall due near 0.5, 1.0, 1.5 and 2.0 seconds, so the chain is midway here, with one
  // routine waiting and the finished ones no longer counted.
  Seconds(1.01);
  EXPECT_EQ(timer->routineCount(), 1u);
  Seconds(1.01);
  EXPECT_EQ(std::count(timer->steps.begin(), timer->steps.end(), "pass"), 4);
  EXPECT_EQ(timer->routineCount(), 0u);
}

TEST_F(TimingTest, NextFrameAndEndOfFrame) {
  Frames(1);
  timer->StartRoutine(timer->Frames());  // outside a frame: frame counter is 1
  Frames(1);
  EXPECT_EQ(timer->steps, (std::vector<std::string>{"f1", "f2", "end2"}));
}

TEST_F(TimingTest, RoutineStopsWhenItsObjectIsDeactivated) {
  timer->StartRoutine(timer->Countdown());
  timer->gameObject().SetActive(false);
  EXPECT_EQ(timer->routineCount(), 0u);
  timer->gameObject().SetActive(true);
  Seconds(4);
  EXPECT_EQ(timer->steps.size(), 1u);
  // A routine cannot start on an inactive object.
  timer->gameObject().SetActive(false);
  // An id of 0 means that no routine was started.
  EXPECT_EQ(timer->StartRoutine(timer->Countdown()), 0u);
}

TEST_F(TimingTest, StopAllRoutines) {
  timer->StartRoutine(timer->Countdown());
  timer->StartRoutine(timer->Chain(3));
  EXPECT_EQ(timer->routineCount(), 2u);
  timer->StopAllRoutines();
  Seconds(4);
  // The single entry is Countdown's immediate first step; Chain waits before it records anything.
  EXPECT_EQ(timer->steps.size(), 1u);
}

TEST_F(TimingTest, DelayedCallOnDestroyedComponentNeverRuns) {
  timer->Invoke("Fire", 0.5f);
  timer->StartRoutine(timer->Countdown());
  Ref<Timer> handle = timer;
  Destroy(timer->gameObject());
  EXPECT_TRUE(handle);  // still there until the end of the frame
  Frames(1);
  EXPECT_FALSE(handle);
  Seconds(4);  // nothing touches the freed component
  EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(TimingTest, DestroyAfterDelay) {
  Ref<GameObject> obj = &timer->gameObject();
  Destroy(timer->gameObject(), 1.0f);
  Seconds(0.9);
  EXPECT_TRUE(obj);
  Seconds(0.2);
  EXPECT_FALSE(obj);
}

TEST_F(TimingTest, DeltaTimeInsideFixedStepIsTheStep) {
  struct Sampler : Component {
    RB_COMPONENT(Sampler)
    float fixedDt = 0, frameDt = 0;
    void FixedUpdate() override { fixedDt = Time::deltaTime(); }
    void Update() override { frameDt = Time::deltaTime(); }
  };
  auto& s = timer->gameObject().AddComponent<Sampler>();
  // Four frames last about 0.067 s, enough for a fixed step of 0.02 s to run; one frame is shorter
  // than a step.
  Frames(4);
  EXPECT_FLOAT_EQ(s.fixedDt, 0.02f);
  EXPECT_FLOAT_EQ(s.frameDt, 1.0f / 60);
  Time::setTimeScale(0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(s.frameDt, 0.5f / 60);
}

}  // namespace
}  // namespace rb::test
