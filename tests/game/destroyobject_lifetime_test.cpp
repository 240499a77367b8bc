// DestroyObject: a lifetime in game time from the object's first frame, the extra object removed with
// it, and the intro hand-over of a "Cutscene" object.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/DestroyObject.h"
#include "support/EngineFixture.h"

namespace rb::game {
namespace {

// Stands in for the match controller: records the hand-over and removes the intro a second later.
class FakeMatch : public Component, public IntroHandOver {
  RB_COMPONENT(FakeMatch)
 public:
  // One entry per call, so the size also shows whether the intro was handed over more than once.
  std::vector<double> handOvers;
  Ref<GameObject> lastIntro;
  void StartGamePlay(GameObject& intro) override {
    handOvers.push_back(Time::time());
    lastIntro = &intro;
    Destroy(intro, 1);
  }
};

class DestroyObjectTest : public test::EngineTest {
 protected:
  // A flash of 0.5 s that takes its trail with it.
  void buildFlashWithTrail(Ref<GameObject>& flash, Ref<GameObject>& trail) {
    // Both parameters are filled in here. The trail is created first because the flash's component
    // needs it.
    BuildScene([&](Scene& s) {
      trail = &s.CreateObject("Trail");
      flash = &s.CreateObject("Flash");
      auto& d = flash->AddComponent<DestroyObject>();
      d.destroyTime = 0.5f;
      d.extraObject = trail.get();
    });
  }
  // Runs frames until the handle reads absent; the time at which it went, or -1.
  double timeOfRemoval(const RefBase& ref, double limit = 20) {
    // The limit is a point in game time, not a span from the call. The -1 lies outside the range
    // each caller accepts, so an object that never goes fails the test.
    while (Time::time() < limit) {
      Frames(1);
      if (!ref.alive()) return Time::time();
    }
    return -1;
  }
};

TEST_F(DestroyObjectTest, DefaultLifetimeIsFiveSecondsAfterTheFirstFrame) {
  Ref<GameObject> effect;
  BuildScene([&](Scene& s) {
    effect = &s.CreateObject("Spark");
    effect->AddComponent<DestroyObject>();
    effect->SetActive(false);  // created now, first frame later
  });
  EXPECT_EQ(effect->GetComponent<DestroyObject>()->destroyTime, 5.0f);
  // Three seconds pass while the object is inactive. Counted from creation, only two of its five
  // would be left after activation.
  Seconds(3);
  effect->SetActive(true);
  Frames(1);
  const double firstFrame = Time::time();
  const double gone = timeOfRemoval(effect);
  // Removal can only be seen on a frame, hence the tolerance of one frame at 60 a second, plus
  // rounding.
  EXPECT_NEAR(gone, firstFrame + 5, 1.0 / 60 + 1e-9);
}

TEST_F(DestroyObjectTest, TheObjectIsStillThereJustBeforeItsTime) {
  Ref<GameObject> g;
  BuildScene([&](Scene& s) {
    g = &s.CreateObject("Smoke");
    g->AddComponent<DestroyObject>().destroyTime = 2;
  });
  Frames(1);  // first frame
  // The loop below stops at the first frame at or after start + 1.975, a moment before the two
  // seconds are up; with frames of 1/60 s that is frame 119, at about 1.983.
  const double start = Time::time();
  while (Time::time() < start + 2 - 1.5 / 60) Frames(1);
  EXPECT_TRUE(g);
  const double gone = timeOfRemoval(g);
  EXPECT_GE(gone, start + 2 - 1e-9);
  EXPECT_LT(gone, start + 2 + 1.5 / 60);
}

TEST_F(DestroyObjectTest, PausedTimeHoldsTheLifetime) {
  Ref<GameObject> g;
  BuildScene([&](Scene& s) {
    g = &s.CreateObject("Dust");
    g->AddComponent<DestroyObject>().destroyTime = 1;
  });
  Frames(1);
  // At scale 0 game time stands still, so the ten seconds that follow use up none of the
  // one-second lifetime. The scale must be back at 1 before the rest can run out.
  Time::setTimeScale(0);
  Seconds(10);
  EXPECT_TRUE(g);
  Time::setTimeScale(1);
  Seconds(1.1);
  EXPECT_FALSE(g);
}

TEST_F(DestroyObjectTest, TheExtraObjectGoesAtTheSameMoment) {
  Ref<GameObject> g, extra;
  buildFlashWithTrail(g, extra);
  // Comparing the two handles after every frame catches either object outliving the other, even by
  // one frame. The 5 only keeps the loop from running forever.
  while (g && Time::time() < 5) {
    Frames(1);
    EXPECT_EQ(static_cast<bool>(g), static_cast<bool>(extra)) << Time::time();
  }
  EXPECT_FALSE(g);
  EXPECT_FALSE(extra);
}

TEST_F(DestroyObjectTest, AnExtraObjectAlreadyGoneIsSkipped) {
  Ref<GameObject> g, extra;
  buildFlashWithTrail(g, extra);
  Frames(1);
  // The trail goes well before the flash's 0.5 s are up, so the component holds a handle to a
  // removed object when its time comes.
  Destroy(*extra);
  Frames(1);
  ASSERT_FALSE(extra);
  Seconds(1);
  EXPECT_FALSE(g);
  // Touching the missing object might only log an error while the flash still goes, so the log is
  // checked too.
  for (const auto& l : Log::History()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(DestroyObjectTest, TheDelayedCallGoesByItsName) {
  Ref<GameObject> g;
  BuildScene([&](Scene& s) { g = &s.CreateObject("Spark"); });
  auto& d = g->AddComponent<DestroyObject>();
  // The call is scheduled by the component's first frame, so it can be found and cancelled only
  // after this.
  Frames(1);
  EXPECT_TRUE(d.IsInvoking("DestroyThisObj"));
  d.CancelInvoke("DestroyThisObj");
  // Longer than the default lifetime of 5 s, which would have removed the object by now.
  Seconds(6);
  EXPECT_TRUE(g);  // cancelled: it stays
}

TEST_F(DestroyObjectTest, ACutsceneHandsOverToTheMatchAndIsRemovedASecondLater) {
  Ref<GameObject> intro, extra;
  Ref<FakeMatch> match;
  BuildScene([&](Scene& s) {
    match = &s.CreateObject("GameController").AddComponent<FakeMatch>();
    extra = &s.CreateObject("Unused");
    intro = &s.CreateObject("Intro");
    // The tag selects the hand-over: when the time is up the component calls the match instead of
    // removing the object and its extra.
    intro->tag = "Cutscene";
    auto& d = intro->AddComponent<DestroyObject>();
    d.destroyTime = 3;
    d.extraObject = extra.get();
  });
  Frames(1);
  const double start = Time::time();
  while (match->handOvers.empty() && Time::time() < 10) Frames(1);
  ASSERT_EQ(match->handOvers.size(), 1u);
  EXPECT_NEAR(match->handOvers[0], start + 3, 1.0 / 60 + 1e-9);
  EXPECT_EQ(match->lastIntro.get(), intro.get());
  // The hand-over itself leaves the intro in place; its removal comes from FakeMatch, one second
  // later.
  EXPECT_TRUE(intro);
  const double gone = timeOfRemoval(intro);
  EXPECT_NEAR(gone, match->handOvers[0] + 1, 1.0 / 60 + 1e-9);
  EXPECT_TRUE(extra);  // not used on this path
  // Checked again after the intro's last second, so a repeated hand-over in that time would show.
  EXPECT_EQ(match->handOvers.size(), 1u);
}

TEST_F(DestroyObjectTest, ACutsceneWithoutAMatchStaysUntilTheSceneUnloads) {
  Ref<GameObject> intro;
  BuildScene([&](Scene& s) {
    intro = &s.CreateObject("Intro");
    intro->tag = "Cutscene";
    intro->AddComponent<DestroyObject>().destroyTime = 1;
  });
  // Well past the one-second lifetime: with nobody to take the intro over, the component does not
  // remove it itself.
  Seconds(5);
  EXPECT_TRUE(intro);
  SceneManager::Register("Empty", 95, [](Scene&) {});
  SceneManager::LoadScene("Empty");
  Frames(1);
  EXPECT_FALSE(intro);
}

TEST_F(DestroyObjectTest, ACopiedTemplateKeepsItsLifetimeAndItsOwnExtraObject) {
  Ref<GameObject> copy, copyExtra;
  BuildScene([&](Scene& s) {
    GameObject& tpl = s.CreateTemplate("Burst");
    GameObject& tail = s.CreateObject("Tail", &tpl.transform());
    auto& d = tpl.AddComponent<DestroyObject>();
    d.destroyTime = 1;
    // This points at the template's own child. Instantiate has to redirect it to the matching
    // child of the copy, or the copy would remove the template's tail.
    d.extraObject = &tail;
    copy = &Instantiate(tpl);
    copyExtra = copy->transform().GetChild(0)->gameObject();
  });
  auto* d = copy->GetComponent<DestroyObject>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->destroyTime, 1.0f);
  // This is the check that proves the redirection: the copied tail is a child of the copy and
  // would vanish with it in any case.
  EXPECT_EQ(d->extraObject.get(), copyExtra.get());
  Seconds(1.2);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(copyExtra);
}

}  // namespace
}  // namespace rb::game
