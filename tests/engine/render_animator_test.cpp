/*
 * Plays fade, pulse and move clips on scene objects and checks the colour, scale and position they
 * produce. Each test builds its objects in BuildScene and keeps raw pointers to components that
 * the scene owns. Time then advances through Seconds, and the steps add up, so an expected value
 * depends on all the time played since the clip began.
 */
#include "support/PresentationFixture.h"

namespace rb::test {
namespace {

class AnimatorTest : public EngineTest {};

TEST_F(AnimatorTest, FadePlaysAtItsSpeedAndHoldsTheLastFrame) {
  SpriteRenderer* sr = nullptr;
  Animator* anim = nullptr;
  BuildScene([&](Scene& s) {
    auto& go = s.CreateObject("faderScreen");
    sr = &go.AddComponent<SpriteRenderer>();
    anim = &go.AddComponent<Animator>();
    anim->clips.push_back(Animations::Fade("FadeIn", {0, 0, 0, 1}, {0, 0, 0, 0}, 2.0f));
  });
  EXPECT_FLOAT_EQ(sr->color.a, 1);  // sampled as soon as it is enabled
  std::vector<std::string> finished;
  anim->onFinished.AddListener([&](const std::string& n) { finished.push_back(n); });
  Seconds(1);
  EXPECT_NEAR(sr->color.a, 0.5f, 0.02f);
  Seconds(1.5);
  EXPECT_FLOAT_EQ(sr->color.a, 0);
  EXPECT_EQ(finished, std::vector<std::string>{"FadeIn"});
  // Shown again at speed 2 (a quick fade): it restarts and is done in half the time.
  anim->speed = 2;
  // The clip has ended and holds its last frame; switching the object off and on starts it again
  // from alpha 1.
  anim->gameObject().SetActive(false);
  anim->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(sr->color.a, 1);
  Seconds(0.5);
  EXPECT_NEAR(sr->color.a, 0.5f, 0.04f);
  // 0.5 + 0.6 = 1.1 s, just past the 1 s that the 2 s clip takes at speed 2.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(sr->color.a, 0);
  EXPECT_EQ(finished.size(), 2u);
}

TEST_F(AnimatorTest, DisabledAnimatorWaitsUntilEnabled) {
  Image* img = nullptr;
  Animator* anim = nullptr;
  BuildScene([&](Scene& s) {
    auto& go = s.CreateObject("Splash");
    img = &go.AddComponent<Image>();
    anim = &go.AddComponent<Animator>();
    anim->clips.push_back(Animations::Fade("Show", {1, 1, 1, 0}, {1, 1, 1, 1}, 1.0f));
    anim->setEnabled(false);
  });
  Seconds(1);
  // The clip begins at alpha 0, so an alpha still at 1 shows that it was never sampled.
  EXPECT_FLOAT_EQ(img->color.a, 1);  // untouched
  anim->setEnabled(true);
  EXPECT_FLOAT_EQ(img->color.a, 0);
  Seconds(0.5);
  EXPECT_NEAR(img->color.a, 0.5f, 0.04f);
}

TEST_F(AnimatorTest, PulseLoopsScaleAndMoveTargetsAChildsRectOrTransform) {
  Animator* anim = nullptr;
  GameObject* badge = nullptr;
  GameObject* dot = nullptr;
  BuildScene([&](Scene& s) {
    auto& root = s.CreateObject("Root");
    badge = &s.CreateObject("Badge", &root.transform());
    badge->AddComponent<RectTransform>();
    dot = &s.CreateObject("Dot", &root.transform());
    anim = &root.AddComponent<Animator>();
    AnimationClip clip = Animations::Pulse("Pulse", 1.0f, 1.2f, 1.0f, "Badge");
    // Only the track is taken from each Move clip, so its empty name is dropped and all three
    // tracks play within "Pulse".
    clip.tracks.push_back(Animations::Move("", {0, 0, 0}, {100, 50, 0}, 1.0f, "Badge").tracks[0]);
    clip.tracks.push_back(Animations::Move("", {0, 0, 0}, {2, 0, 0}, 1.0f, "Dot").tracks[0]);
    anim->clips.push_back(clip);
  });
  Seconds(0.5);
  EXPECT_NEAR(badge->transform().localScale().x, 1.2f, 0.02f);
  // Badge has a RectTransform, so the move drives anchoredPosition; Dot has none, so its
  // localPosition moves instead.
  EXPECT_NEAR(badge->GetComponent<RectTransform>()->anchoredPosition.x, 50, 2);
  EXPECT_NEAR(dot->transform().localPosition().x, 1, 0.05f);
  Seconds(0.5);
  EXPECT_NEAR(badge->transform().localScale().x, 1.0f, 0.03f);
  // 1.25 s in all, a quarter into the second loop, where the scale is rising again towards 1.2.
  Seconds(0.25);
  EXPECT_TRUE(anim->isPlaying());  // loops
  EXPECT_GT(badge->transform().localScale().x, 1.05f);
}

TEST_F(AnimatorTest, UnknownClipLogsAndChangesNothing) {
  Animator* anim = nullptr;
  BuildScene([&](Scene& s) {
    anim = &s.CreateObject("A").AddComponent<Animator>();
    anim->clips.push_back(Animations::Fade("Only", {0, 0, 0, 0}, {1, 1, 1, 1}, 1));
  });
  anim->Play("Missing");
  EXPECT_EQ(anim->currentClip(), "Only");
  EXPECT_TRUE(Log::Contains("has no clip named 'Missing'"));
}

}  // namespace
}  // namespace rb::test
