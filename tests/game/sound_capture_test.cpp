// What a player hears, recorded: the real battle scene on SDL's disk driver locked to the engine's
// clock, from its load through the objective, the countdown and the fight start into the fight, and
// across the scene change back to the menu. No sample reaches full scale, the loudest moment sits
// near -1 dBFS before the limiter (so the buses, not the limiter, make the headroom), every sound that
// stops or is replaced fades instead of leaving a step, and the objective's OK click stands out of
// the battle's bed.
#include <cmath>

#include "battle_fixture.h"
#include "game/hud/MySoundManager.h"
#include "support/MixCapture.h"

namespace rb::game::test {
namespace {

namespace mix = rb::test::mix;

class FightMixTest : public BattleTest {
 protected:
  bool audible() override { return true; }
  static double Db(double x) { return mix::Db(x); }
  // The capture's frame at a moment of unscaled time (the device follows the engine's clock).
  std::size_t FrameAt(double unscaled) const {
    return static_cast<std::size_t>(std::max(0.0, unscaled - captureStart_) * Audio::mixRate());
  }
  void StartHearing(double seconds) {
    Audio::ResetStats();
    Audio::StartCapture(seconds);
    captureStart_ = Time::unscaledTime();
  }
  double captureStart_ = 0;
};

TEST_F(FightMixTest, AFightStartNeverReachesFullScaleAndNothingIsCutOff) {
  ASSERT_EQ(Audio::driver(), "disk");
  LoadBattle(0, 0);
  StartHearing(40);
  const double ok = PressOk();
  const double clicked = Time::unscaledTime();
  // A hit in the middle of the countdown: the countdown's beeps are replaced on the effects channel.
  UntilGameTime(ok + 9.5);
  MySoundManager::instance->PlayImpact(SoundType::Car_Hit, 5);
  ASSERT_TRUE(StepUntil([] { return FightRunning(); }, 12));
  const double fightStart = Time::unscaledTime();
  Seconds(3);  // fight-begin and the buzzer over the music and the crowd, the first rams
  const auto heard = Audio::StopCapture();
  const Audio::MixStats stats = Audio::Stats();
  const int rate = Audio::mixRate();
  ASSERT_GT(mix::Frames(heard), static_cast<std::size_t>(15 * rate)) << "the whole start was heard";

  EXPECT_EQ(mix::FullScaleFrames(heard), 0);
  EXPECT_LT(mix::Peak(heard), 0.97f);
  EXPECT_LT(stats.peakOut, 0.97f);
  // The fight start is the loudest moment, and the buses put it near -1 dBFS: the limiter has
  // almost nothing to do.
  // (The cars are let go a second after "LET THE FIGHT BEGIN!!!!" and its sounds.)
  const float fightPeak = mix::Peak(heard, FrameAt(fightStart - 1.5), FrameAt(fightStart + 2));
  EXPECT_GT(Db(stats.peakIn), -3.0) << "the mix uses its headroom";
  EXPECT_LT(Db(stats.peakIn), -0.2) << "the buses leave headroom";
  EXPECT_GT(Db(fightPeak), Db(stats.peakIn) - 2.0) << "the fight start is the loudest moment";
  EXPECT_LT(stats.limitedFrames, static_cast<std::uint64_t>(rate / 20)) << "limited for under 50 ms in all";

  // Every sound found a channel, and every one that ended on the way faded out: none left a step.
  EXPECT_EQ(stats.skipped, 0);
  EXPECT_LE(Audio::voicesInUse(), Audio::channelCount());
  EXPECT_GE(stats.voicesEnded, 4);
  EXPECT_LT(stats.largestEndStep, 0.01f) << "a sound stopped at " << Db(stats.largestEndStep) << " dBFS";
  EXPECT_EQ(mix::HardCuts(heard, rate), 0);

  // The OK click over the bed: its loudest 10 ms (it sounds within a device buffer of the press) well
  // above the 300 ms before it.
  const std::size_t at = FrameAt(clicked);
  const double bed = mix::Rms(heard, at - static_cast<std::size_t>(0.3 * rate), at);
  double click = 0;
  const auto w = static_cast<std::size_t>(0.01 * rate);
  for (std::size_t f = at; f < at + static_cast<std::size_t>(0.06 * rate); f += w / 2)
    click = std::max(click, mix::Rms(heard, f, f + w));
  EXPECT_GT(bed, 0.01) << "music and crowd are playing under it";
  EXPECT_GT(Db(click) - Db(bed), 6.0) << "the click stands out of the bed";
}

TEST_F(FightMixTest, LeavingTheBattleFadesItsMusicIntoTheMenus) {
  LoadBattle(0, 0);
  StartFight();
  Seconds(1);
  StartHearing(4);
  Seconds(0.5);
  const double left = Time::unscaledTime();
  SceneManager::LoadScene(kMainMenuScene);
  Seconds(2.5);
  const auto heard = Audio::StopCapture();
  const Audio::MixStats stats = Audio::Stats();
  const int rate = Audio::mixRate();
  EXPECT_EQ(SceneName(), kMainMenuScene);
  EXPECT_EQ(mix::FullScaleFrames(heard), 0);
  EXPECT_EQ(mix::HardCuts(heard, rate), 0);
  EXPECT_GE(stats.voicesEnded, 3) << "the battle's music, crowd and engine ended";
  EXPECT_LT(stats.largestEndStep, 0.01f);
  // Still sounding a moment after the load, then gone down to the menus' quiet loop.
  const double before = mix::Rms(heard, 0, FrameAt(left));
  const double justAfter = mix::Rms(heard, FrameAt(left + 0.05), FrameAt(left + 0.15));
  const double menus = mix::Rms(heard, FrameAt(left + 1.5), FrameAt(left + 2.4));
  EXPECT_GT(justAfter, 0.5 * before) << "faded, not cut";
  EXPECT_LT(menus, 0.7 * before) << "the menus are quieter than a fight";
  EXPECT_GT(menus, 0.003) << "and have their own music";
}

}  // namespace
}  // namespace rb::game::test
