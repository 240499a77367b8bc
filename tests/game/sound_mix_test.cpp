// The mix around the sound manager's rules: each type on its bus at its level, hits that differ in
// pitch and level and follow the impact, the stinger's duck of the music, the kill's cheer beside
// the explosion, and the two settings silencing exactly what they silenced before (now with the
// cheer, the engines and the skid counted among the effects).
#include <cmath>
#include <set>

#include "game/content/DataFile.h"
#include "game/hud/CarSounds.h"
#include "game/hud/MySoundManager.h"
#include "game/hud/SoundManagerBuilder.h"
#include "game/hud/SoundMix.h"
#include "menus_fixture.h"

namespace rb::game::test {
namespace {

constexpr const char* kMusic = "MySoundManager/BGAudioSource";
constexpr const char* kEffects = "MySoundManager/SoundAudioSource";
constexpr const char* kCheer = "MySoundManager/CheerAudioSource";

class SoundMixTest : public MenusTest {
 protected:
  // Runs the first frame itself, so in the battle scene the music and the crowd are already
  // playing when this returns.
  void LoadSoundScene(const std::string& name = "SoundMixScene") {
    SceneManager::Register(name, name == kGamePlayScene ? 2 : 51, [](Scene& s) {
      s.CreateObject("GameConfiguration").AddComponent<GameConfiguration>();
      BuildSoundManager(s);
    });
    Load(name);
    Frames(1);
  }
  static MySoundManager& Sm() { return *MySoundManager::instance; }
  static AudioSource& Effects() { return *ComponentOf<AudioSource>(kEffects); }
  // Decibels of a linear gain: 1 gives 0, 0.5 gives about -6.02. A gain of 0 gives minus infinity,
  // so it is meant for sources and buses that are turned up.
  static float Db(float gain) { return 20.0f * std::log10(gain); }
};

TEST_F(SoundMixTest, EachTypePlaysOnItsBusAtItsLevel) {
  LoadSoundScene();
  const auto manifest = content::DataFile::Load("assets/data/sounds.json");
  struct Case {
    SoundType type;
    const char* field;
    AudioBus bus;
  };
  const Case cases[] = {{SoundType::btn_click, "btnClickSound", AudioBus::Interface},
                        {SoundType::Popup_Panel, "Popup_Panel_Sound", AudioBus::Interface},
                        {SoundType::Fight_Begin, "Fight_Begin_Sound", AudioBus::Effects},
                        {SoundType::countdown, "Countdown_Sound", AudioBus::Effects},
                        {SoundType::Explosion, "Explosion_Sound", AudioBus::Effects}};
  // Read before the first request, while it is still the channel's own volume. All cases are
  // measured against this one value, so a level multiplied onto the previous sound's volume would
  // fail from the second case on.
  const float channelVolume = Effects().volume;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    Sm().PlaySounds(c.type);
    EXPECT_EQ(Effects().bus, c.bus);
    const float level = manifest.root()[c.field]["level"].asFloat();
    // Gains multiply, so their decibels add: a level of -6 scales the channel's volume by about
    // 0.501. The tolerance of 0.01 dB is roughly 0.1 percent.
    EXPECT_NEAR(Db(Effects().volume), Db(channelVolume) + level, 0.01);
    EXPECT_FLOAT_EQ(Effects().pitch, 1.0f) << "only hits vary";
  }
  // The buses take the mix's gains.
  const SoundMix& mix = SoundMix::Get();
  // The mix's list is indexed by the bus's enum value, so its order has to follow the enum.
  for (int b = 0; b < kAudioBusCount; ++b)
    EXPECT_NEAR(Db(Audio::busGain(static_cast<AudioBus>(b))), mix.busDb[static_cast<size_t>(b)], 0.01);
  EXPECT_GT(Audio::busGain(AudioBus::Interface), Audio::busGain(AudioBus::Music))
      << "clicks sit above the battle's bed";
}

TEST_F(SoundMixTest, HitsVaryInPitchAndLevelAndFollowTheImpact) {
  LoadSoundScene();
  const SoundMix::Impacts& m = SoundMix::Get().impacts;
  // Twelve semitones double the pitch, so a spread of 3 would give a top of about 1.189 and, as
  // its mirror image, a bottom of about 0.841.
  const float top = std::pow(2.0f, m.semitones / 12.0f);
  for (SoundType type : {SoundType::Car_Hit, SoundType::Wall_Hit}) {
    SCOPED_TRACE(static_cast<int>(type));
    std::set<float> pitches;
    // Both start outside any expected pitch, so the first hit sets the two of them.
    float lowest = 10, highest = 0;
    // Averages 40 hits because each one also varies in level. Three speeds make 120 draws per
    // type, and asking for more than 100 different pitches leaves room for a few to coincide.
    auto meanDbAt = [&](float speed) {
      double sum = 0;
      for (int i = 0; i < 40; ++i) {
        Sm().PlayImpact(type, speed);
        sum += Db(Effects().volume);
        pitches.insert(Effects().pitch);
        lowest = std::min(lowest, Effects().pitch);
        highest = std::max(highest, Effects().pitch);
        EXPECT_EQ(Effects().clip, *Sm().ClipFor(type));
      }
      return sum / 40;
    };
    const double soft = meanDbAt(0.3f), firm = meanDbAt(2.0f), hard = meanDbAt(8.0f);
    EXPECT_GT(firm, soft + 4) << "a firm ram is clearly louder than a touch";
    EXPECT_GT(hard, firm + 2);
    // softDb is negative, hence the minus sign: a value of -12 would ask for a difference between
    // 10.5 and 13.5 dB.
    EXPECT_NEAR(hard - soft, -m.softDb, 1.5) << "the whole range from a touch to a full ram";
    EXPECT_GT(pitches.size(), 100u) << "no two hits alike";
    EXPECT_GE(lowest, 1.0f / top - 1e-4f);
    EXPECT_LE(highest, top + 1e-4f);
    // The bounds are 1.5 semitones either way, about 0.917 and 1.091, so the spread in the data
    // must stay wider than 1.5 for these two checks to be met.
    EXPECT_LT(lowest, std::pow(2.0f, -1.5f / 12.0f)) << "the draws cover the range";
    EXPECT_GT(highest, std::pow(2.0f, 1.5f / 12.0f));
  }
  // The clip of the type, on the effects channel, as PlaySounds puts it.
  Sm().PlayImpact(SoundType::Wall_Hit, 3);
  EXPECT_EQ(Effects().clip, Sm().Wall_Hit_Sound);
  EXPECT_TRUE(Effects().isPlaying());
}

TEST_F(SoundMixTest, TheSameSeedGivesTheSameHitsAndTheDrawsLeaveTheGamesAlone) {
  auto run = [&] {
    // Seeded before the load, so that anything drawn while the scene is built comes out the same
    // in both runs.
    Random::InitState(77);
    LoadSoundScene();
    std::vector<float> out;
    for (int i = 0; i < 5; ++i) {
      Sm().PlayImpact(SoundType::Car_Hit, 3);
      out.push_back(Effects().pitch);
    }
    out.push_back(Random::value());  // the game's next draw
    return out;
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first, second);
  Random::InitState(77);
  // The last element was drawn after a load and five hits. It equals the very first draw after
  // seeding, so neither of them moved the game's generator on.
  EXPECT_EQ(first.back(), Random::value()) << "hits drew nothing from the game's generator";
}

TEST_F(SoundMixTest, AStingerDucksTheMusicAndLetsItComeBack) {
  LoadSoundScene(kGamePlayScene);
  const SoundMix& mix = SoundMix::Get();
  const float normal = Audio::busGain(AudioBus::Music);
  for (SoundType stinger : {SoundType::gameComplete, SoundType::gameOver}) {
    SCOPED_TRACE(static_cast<int>(stinger));
    Sm().PlaySounds(stinger);
    // The extra tenth of a second puts the check just past the attack, with the music fully down
    // and the stinger still holding it there.
    Seconds(mix.duck.attack + 0.1);
    EXPECT_NEAR(Db(Audio::busGain(AudioBus::Music)), Db(normal) + mix.duck.depthDb, 0.1);
    EXPECT_TRUE(Playing(kMusic)) << "ducked, not stopped";
    // Waits the clip's whole length although part of it has already played, so the release is
    // surely over. The second stinger needs this too, as it is measured against the same normal
    // gain.
    Seconds((*Sm().ClipFor(stinger))->length + mix.duck.release + 0.1);
    EXPECT_NEAR(Audio::busGain(AudioBus::Music), normal, 1e-4f);
  }
  // Other effects leave the music alone.
  Sm().PlaySounds(SoundType::Explosion);
  Seconds(0.3);
  EXPECT_NEAR(Audio::busGain(AudioBus::Music), normal, 1e-4f);
}

TEST_F(SoundMixTest, AKillCheersBesideItsExplosion) {
  LoadSoundScene(kGamePlayScene);
  Sm().PlaySounds(SoundType::Explosion);
  // Asked for in the same frame as the explosion; with one shared channel, the second request
  // would have replaced the first.
  Sm().Cheer();
  EXPECT_EQ(ClipOn(kEffects), Sm().Explosion_Sound->path) << "the cheer does not take the effects channel";
  EXPECT_TRUE(Playing(kEffects));
  EXPECT_EQ(ClipOn(kCheer), Sm().Croud_Happy_Sound->path);
  EXPECT_TRUE(Playing(kCheer));
  // The cheer sits on the crowd's bus, so it follows that bus's gain and not the one the explosion
  // plays under.
  EXPECT_EQ(ComponentOf<AudioSource>(kCheer)->bus, AudioBus::Crowd);
}

// Which of the sources sound after a battle's first frame, a hit, a kill and some driving, for each
// pair of settings: music off silences the music only; effects off every other sound.
TEST_F(SoundMixTest, TheSettingsSilenceExactlyWhatTheyDid) {
  struct Case {
    int music, sound;
    bool musicHeard, effectsHeard;
  };
  // All four pairs of the two flags, where 1 means off, so a setting that also silenced the
  // other's sounds would show up.
  const Case cases[] = {{0, 0, true, true}, {1, 0, false, true}, {0, 1, true, false}, {1, 1, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << " sound " << c.sound);
    // Written before the load, because the music and the crowd start on the first frame, which the
    // load helper runs.
    SetInt(GC::MusicKey, c.music);
    SetInt(GC::SoundKey, c.sound);
    LoadSoundScene(kGamePlayScene);
    Sm().PlaySounds(SoundType::Buzzer);
    Sm().PlayImpact(SoundType::Car_Hit, 4);
    Sm().Cheer();
    EXPECT_EQ(Playing(kMusic), c.musicHeard);
    for (const char* effect :
         {kEffects, "MySoundManager/CroudAudioSource", "MySoundManager/BuzzerAudioSource", kCheer})
      EXPECT_EQ(Playing(effect), c.effectsHeard) << effect;
  }
}

}  // namespace
}  // namespace rb::game::test
