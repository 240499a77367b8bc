// The mixer's two pieces of signal work, run directly: a voice renders its clip at a pitch, glides to
// a new level, fades out when stopped and never sounds when stopped before it began; the soft limiter
// lets quiet mixes through untouched and keeps loud ones under its ceiling.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/SoftLimiter.h"
#include "engine/audio/Voice.h"
#include "support/MixCapture.h"

namespace rb::test {
namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

std::shared_ptr<ClipPcm> Sine(double hz, double seconds, double amplitude = 0.5, int rate = kRate) {
  auto pcm = std::make_shared<ClipPcm>();
  pcm->rate = rate;
  pcm->channels = 1;
  const auto n = static_cast<std::size_t>(seconds * rate);
  for (std::size_t i = 0; i < n; ++i)
    pcm->samples.push_back(static_cast<std::int16_t>(
        std::lround(32767 * amplitude * std::sin(2 * kPi * hz * double(i) / rate))));
  return pcm;
}

// Renders buffers of 512 frames until the voice finishes or `seconds` pass.
std::vector<float> Render(Voice& v, double seconds, bool stopAtEnd = true) {
  std::vector<float> out;
  std::vector<float> buf(2 * 512);
  const auto buffers = static_cast<int>(std::ceil(seconds * kRate / 512));
  for (int b = 0; b < buffers && !(stopAtEnd && v.finished()); ++b) {
    v.render(buf.data(), 512, true, false);
    out.insert(out.end(), buf.begin(), buf.end());
  }
  return out;
}

TEST(AudioVoice, PlaysItsClipAtItsPitchForItsLengthOverPitch) {
  struct Case {
    float pitch;
    int clipRate;
    double hz;  // what comes out
  };
  // A clip at half the mixer's rate plays at its own pitch: the rate is part of the speed.
  const Case cases[] = {{1.0f, kRate, 440},
                        {2.0f, kRate, 880},
                        {0.5f, kRate, 220},
                        {1.0f, kRate / 2, 440},
                        {std::pow(2.0f, 2.0f / 12), kRate, 440 * std::pow(2.0, 2.0 / 12)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitch);
    Voice v;
    v.begin({Sine(440, 0.5, 0.5, c.clipRate), false, 1.0f, c.pitch, 0}, kRate);
    const auto out = Render(v, 3);
    EXPECT_TRUE(v.finished());
    EXPECT_NEAR(mix::Frames(out) / double(kRate), 0.5 / c.pitch, 512.0 / kRate);
    EXPECT_NEAR(mix::Frequency(out, kRate, 0, mix::Frames(out)), c.hz, c.hz * 0.01);
    EXPECT_NEAR(mix::Peak(out), 0.5, 0.02);
  }
}

TEST(AudioVoice, ChangesOfLevelGlideAndAStopFadesOverItsTime) {
  Voice v;
  v.begin({Sine(200, 5, 0.8), true, 1.0f, 1.0f, 0}, kRate);
  auto out = Render(v, 0.1);
  v.setTargets(0.25f, 1.0f, 0);
  const auto glide = Render(v, 0.1);
  out.insert(out.end(), glide.begin(), glide.end());
  // No step where the level changes: nothing moves faster than the loud tone itself does.
  double largestStep = 0;
  for (std::size_t f = 1; f < mix::Frames(out); ++f)
    largestStep = std::max(largestStep, double(std::abs(out[2 * f] - out[2 * (f - 1)])));
  EXPECT_LT(largestStep, 0.8 * 2 * kPi * 200 / kRate * 1.02);
  EXPECT_NEAR(mix::Peak(glide, mix::Frames(glide) - 300), 0.2, 0.02);

  v.stop(0.01f);
  const auto fade = Render(v, 1);
  EXPECT_TRUE(v.finished());
  // 10 ms of fade (plus the rest of the buffer it ended in), and what it leaves behind is tiny.
  std::size_t lastSound = 0;
  for (std::size_t f = 0; f < mix::Frames(fade); ++f)
    if (std::abs(fade[2 * f]) > 0) lastSound = f;
  EXPECT_NEAR(double(lastSound), 0.01 * kRate, 4);
  EXPECT_LT(v.endStep(), 0.001f);
  EXPECT_LT(mix::LargestStep(fade), 1.25 * mix::ToneSlope(0.2, 200, kRate));
}

TEST(AudioVoice, AVoiceStoppedBeforeItsFirstBufferNeverSounds) {
  Voice v;
  v.begin({Sine(300, 1), false, 1.0f, 1.0f, 0}, kRate);
  v.stop(0.008f);
  const auto out = Render(v, 0.1, /*stopAtEnd=*/false);
  EXPECT_TRUE(v.finished());
  EXPECT_EQ(mix::Peak(out), 0.0f);
  EXPECT_EQ(v.endStep(), 0.0f);
}

TEST(AudioVoice, ALoopRunsOnWithoutASeamAndPausesHoldIt) {
  // 220.5 Hz: exactly 100 samples a period, so a clip of 4,400 samples holds whole periods.
  Voice v;
  v.begin({Sine(220.5, 4400.0 / kRate), true, 1.0f, 1.0f, 0}, kRate);
  const auto out = Render(v, 1);
  EXPECT_FALSE(v.finished());
  double largestStep = 0;
  for (std::size_t f = 1; f < mix::Frames(out); ++f)
    largestStep = std::max(largestStep, double(std::abs(out[2 * f] - out[2 * (f - 1)])));
  EXPECT_LT(largestStep, 0.5 * 2 * kPi * 220.5 / kRate * 1.05) << "no step beyond the tone's own slope";

  std::vector<float> buf(2 * 512);
  v.render(buf.data(), 512, true, true);
  EXPECT_LT(std::abs(buf[2 * 511]), 1e-6f) << "paused: faded out within the buffer";
  v.render(buf.data(), 512, true, true);
  EXPECT_EQ(mix::Peak(buf), 0.0f);
  v.render(buf.data(), 512, true, false);
  EXPECT_LT(std::abs(buf[0]), 0.02f) << "resumed: fades back in";
  EXPECT_GT(mix::Peak(buf), 0.45f);
}

TEST(AudioVoice, BalanceTurnsTheOtherSideDown) {
  Voice v;
  v.begin({Sine(300, 1), true, 1.0f, 1.0f, -1.0f}, kRate);
  auto out = Render(v, 0.05);
  double left = 0, right = 0;
  for (std::size_t f = 0; f < mix::Frames(out); ++f) {
    left = std::max(left, double(std::abs(out[2 * f])));
    right = std::max(right, double(std::abs(out[2 * f + 1])));
  }
  EXPECT_NEAR(left, 0.5, 0.02);
  EXPECT_EQ(right, 0.0);
}

std::vector<float> StereoSine(double amplitude, double seconds) {
  std::vector<float> out;
  for (int i = 0; i < static_cast<int>(seconds * kRate); ++i) {
    const float s = static_cast<float>(amplitude * std::sin(2 * kPi * 300 * i / kRate));
    out.push_back(s);
    out.push_back(s);
  }
  return out;
}

TEST(AudioLimiter, QuietMixesPassUntouchedAndLoudOnesStayUnderTheCeiling) {
  struct Case {
    double amplitude;
    bool touched;
  };
  const Case cases[] = {{0.5, false}, {0.88, false}, {1.0, true}, {2.0, true}, {8.0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amplitude);
    SoftLimiter limiter(kRate);
    const auto in = StereoSine(c.amplitude, 0.5);
    auto out = in;
    limiter.process(out.data(), mix::Frames(out));
    const int d = limiter.lookAhead();
    EXPECT_LT(mix::Peak(out), SoftLimiter::Settings{}.ceiling);
    EXPECT_EQ(mix::FullScaleFrames(out), 0);
    if (!c.touched) {
      for (std::size_t f = static_cast<std::size_t>(d); f < mix::Frames(out); f += 97)
        ASSERT_FLOAT_EQ(out[2 * f], in[2 * (f - static_cast<std::size_t>(d))]) << f;
      EXPECT_EQ(limiter.deepestGain(), 1.0f);
    } else {
      // Held near the threshold, not squashed far below it.
      EXPECT_GT(mix::Peak(out, mix::Frames(out) / 2), 0.85f);
    }
  }
}

TEST(AudioLimiter, ComesBackUpAfterALoudMoment) {
  SoftLimiter limiter(kRate);
  auto loud = StereoSine(3.0, 0.2);
  limiter.process(loud.data(), mix::Frames(loud));
  EXPECT_LT(limiter.deepestGain(), 0.35f);
  auto quiet = StereoSine(0.4, 1.0);
  limiter.process(quiet.data(), mix::Frames(quiet));
  EXPECT_NEAR(mix::Peak(quiet, mix::Frames(quiet) / 2), 0.4, 0.01);
  EXPECT_FLOAT_EQ(SoftLimiter::Shoulder(0.5f, 0.93f, 0.966f), 0.5f);
  EXPECT_LT(SoftLimiter::Shoulder(100.0f, 0.93f, 0.966f), 0.966f);
  EXPECT_GT(SoftLimiter::Shoulder(-100.0f, 0.93f, 0.966f), -0.966f);
  EXPECT_EQ(SoftLimiter::Shoulder(std::nanf(""), 0.93f, 0.966f), 0.0f);
}

// The measures the mix tests rely on: a tone stopped dead over silence is a cut, the same tone faded
// over 8 ms is not, nor is a deep bass that keeps going, passing slowly through zero.
TEST(MixMeasures, TellACutFromAFadeAndFromAWave) {
  struct Case {
    const char* name;
    double hz;
    int fadeFrames;  // 0: stopped dead; -1: never stopped
    int cuts;
    bool steps;  // jumps faster than the tone itself moves
  };
  const Case cases[] = {
      {"cut", 300, 0, 1, true}, {"faded", 300, 176, 0, false}, {"slow bass", 40, -1, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> m;
    const int sound = c.fadeFrames < 0 ? kRate : kRate / 2 + 18;  // ends at a crest of the 300 Hz tone
    for (int i = 0; i < kRate; ++i) {
      double g = i < sound ? 1.0 : 0.0;
      if (c.fadeFrames > 0 && i >= sound - c.fadeFrames && i < sound) g = double(sound - i) / c.fadeFrames;
      const auto v = static_cast<float>(0.3 * g * std::sin(2 * kPi * c.hz * i / kRate));
      m.push_back(v);
      m.push_back(v);
    }
    EXPECT_EQ(mix::HardCuts(m, kRate), c.cuts);
    EXPECT_EQ(mix::LargestStep(m) > 1.25 * mix::ToneSlope(0.3, c.hz, kRate), c.steps);
  }
}

}  // namespace
}  // namespace rb::test
