// The sound manager through real audio sources on the dummy driver: which clip each request puts on
// which channel, the two "off" flags read on every request, and one manager per scene.
#include <map>

#include "engine/audio/Audio.h"
#include "game/content/DataFile.h"
#include "game/hud/MySoundManager.h"
#include "game/hud/PlaySound.h"
#include "game/hud/SoundManagerBuilder.h"
#include "menus_fixture.h"

namespace rb::game::test {
namespace {

// Each path names a source's object under the manager's own, so a test can take away a single
// channel, as the missing-channel test does with the buzzer, and leave the manager and its other
// sources running.
constexpr const char* kMusic = "MySoundManager/BGAudioSource";
constexpr const char* kEffects = "MySoundManager/SoundAudioSource";
constexpr const char* kCrowd = "MySoundManager/CroudAudioSource";
constexpr const char* kBuzzer = "MySoundManager/BuzzerAudioSource";

// The file of a clip field as the data names it.
std::string fileOf(const char* field) {
  // The expected file comes from the data, so replacing a sound there needs no change in these
  // tests: they check which field lands on which channel. Only paths are compared, so two fields
  // naming the same file could not be told apart.
  return content::DataFile::Load("assets/data/sounds.json").root()[field]["file"].asString();
}

class SoundManagerTest : public MenusTest {
 protected:
  // A battle-like scene: the name is what makes the manager start the music and the crowd.
  void LoadSoundScene(const std::string& name, int managers = 1) {
    // The battle's name gets index 2 and any other name 50. The manager count is copied into the
    // callback, which therefore doesn't depend on this call's parameter whenever the scene is
    // built.
    SceneManager::Register(name, name == kGamePlayScene ? 2 : 50, [managers](Scene& s) {
      s.CreateObject("GameConfiguration").AddComponent<GameConfiguration>();
      for (int i = 0; i < managers; ++i) BuildSoundManager(s);
    });
    Load(name);
  }
  // Dereferences the current instance unchecked, so a scene with a manager must be loaded first.
  // Each load brings another manager, so a reference kept from before a load must not be used
  // after it.
  static MySoundManager& Sm() { return *MySoundManager::instance; }
};

TEST_F(SoundManagerTest, FreshInstall_TheBattleStartsTheMusicAndTheCrowdOnItsFirstFrame) {
  LoadSoundScene(kGamePlayScene);
  EXPECT_FALSE(Playing(kMusic)) << "nothing before the first frame";
  Frames(1);
  EXPECT_EQ(ClipOn(kMusic), fileOf("BGSound"));
  EXPECT_TRUE(Playing(kMusic));
  EXPECT_EQ(ClipOn(kCrowd), fileOf("Croud_Idle_Sound"));
  EXPECT_TRUE(Playing(kCrowd));
  EXPECT_FALSE(Playing(kEffects));
  EXPECT_FALSE(Playing(kBuzzer));
  // Both loop: still going long after their files' length.
  Seconds(40);
  EXPECT_TRUE(Playing(kMusic));
  EXPECT_TRUE(Playing(kCrowd));
}

// No bare scene is registered by this test: it loads the battle by name, so it also covers that
// the battle's own setup includes a manager.
TEST_F(SoundManagerTest, TheRealBattleSceneStartsItsMusicAndCrowd) {
  Load(kGamePlayScene);
  Frames(1);
  EXPECT_EQ(MySoundManager::instance->gameObject().scene(), &SceneManager::GetActiveScene());
  EXPECT_EQ(ClipOn(kMusic), fileOf("BGSound"));
  EXPECT_TRUE(Playing(kMusic));
  EXPECT_EQ(ClipOn(kCrowd), fileOf("Croud_Idle_Sound"));
  EXPECT_TRUE(Playing(kCrowd));
}

TEST_F(SoundManagerTest, TheMenuSceneHoldsItsOwnManagerWithItsOwnQuietLoop) {
  SetInt(GC::FirstTimePlayedKey, 1);
  Load(kMainMenuScene);
  Frames(1);
  ASSERT_NE(MySoundManager::instance.get(), nullptr);
  EXPECT_EQ(MySoundManager::instance->gameObject().scene(), &SceneManager::GetActiveScene());
  EXPECT_EQ(ClipOn(kMusic), fileOf("MenuBGSound")) << "the menus' own loop, not the battle's music";
  EXPECT_TRUE(Playing(kMusic));
  EXPECT_FALSE(Playing(kCrowd));
  Click("MainMenuPanel/StartBtn");
  EXPECT_EQ(ClipOn(kEffects), fileOf("btnClickSound"));
  EXPECT_TRUE(Playing(kEffects));
  // Opening the settings panel asks for the music: the menu loop already runs and goes on as it was.
  const int channel = ComponentOf<AudioSource>(kMusic)->channel();
  Click("ModeSelectionPanel/backBtn");
  Click("settingsBtn");
  Frames(1);
  EXPECT_EQ(ClipOn(kMusic), fileOf("MenuBGSound"));
  EXPECT_TRUE(Playing(kMusic));
  // The clip and the playing state would read the same after a restart, so the channel number
  // noted before the clicks is compared as well.
  EXPECT_EQ(ComponentOf<AudioSource>(kMusic)->channel(), channel) << "not started over";
}

TEST_F(SoundManagerTest, TheMusicSettingSwitchesTheMenuLoop) {
  SetInt(GC::FirstTimePlayedKey, 1);
  // The stored flags mean "off": 1 silences and 0 lets play. The fresh-install test writes neither
  // key and hears both the music and the crowd.
  SetInt(GC::MusicKey, 1);
  Load(kMainMenuScene);
  Frames(1);
  EXPECT_FALSE(Playing(kMusic)) << "music off: the menus are quiet";
  Click("settingsBtn");
  Frames(1);
  EXPECT_FALSE(Playing(kMusic)) << "opening the settings with music off starts nothing";
  Click("MusicOnBtn");
  EXPECT_EQ(ClipOn(kMusic), fileOf("MenuBGSound"));
  EXPECT_TRUE(Playing(kMusic));
  Click("MusicOffBtn");
  EXPECT_FALSE(Playing(kMusic));
}

// Neither flag is set, so the silence comes from the scene's name. That is why the tests that
// start from quiet channels use this scene: whatever sounds there was asked for by the test.
TEST_F(SoundManagerTest, OtherScenesStartNoMusicOnTheirOwn) {
  LoadSoundScene("SoundTestScene");
  Frames(2);
  EXPECT_FALSE(Playing(kMusic));
  EXPECT_FALSE(Playing(kCrowd));
}

TEST_F(SoundManagerTest, EachTypeGoesToItsChannelWithTheClipOfItsField) {
  LoadSoundScene("SoundTestScene");
  Frames(1);
  struct Case {
    SoundType type;
    const char* field;
    const char* channel;
  };
  const Case cases[] = {
      {SoundType::BG_sound, "BGSound", kMusic},
      {SoundType::Croud_Happy, "Croud_Happy_Sound", kEffects},
      {SoundType::Croud_Idle, "Croud_Idle_Sound", kCrowd},
      {SoundType::Car_Hit, "Car_Hit_Sound", kEffects},
      {SoundType::Car_Engine, "Car_Engine_Sound", kEffects},
      {SoundType::Car_Drift, "Car_Drift_Sound", kEffects},
      {SoundType::Wall_Hit, "Wall_Hit_Sound", kEffects},
      {SoundType::Item_Pick, "Item_Pick_Sound", kEffects},
      {SoundType::Nitro, "Nitro_Sound", kEffects},
      {SoundType::btn_click, "btnClickSound", kEffects},
      {SoundType::gameOver, "gameOverSound", kEffects},
      {SoundType::gameComplete, "gameCompleteSound", kEffects},
      {SoundType::Explosion, "Explosion_Sound", kEffects},
      {SoundType::Popup_Panel, "Popup_Panel_Sound", kEffects},
      {SoundType::countdown, "Countdown_Sound", kEffects},
      {SoundType::Fight_Begin, "Fight_Begin_Sound", kEffects},
      {SoundType::Buzzer, "Buzzer_Sound", kBuzzer},
  };
  // Nothing is stopped between the cases, so most requests find the previous effect still on the
  // shared channel. The clip check is what proves that the new request took over; the playing
  // check alone could be met by the sound before it.
  for (const auto& c : cases) {
    Sm().PlaySounds(c.type);
    EXPECT_EQ(ClipOn(c.channel), fileOf(c.field)) << c.field;
    EXPECT_TRUE(Playing(c.channel)) << c.field;
  }
}

TEST_F(SoundManagerTest, EffectsOff_OnlyTheMusicIsHeard) {
  SetInt(GC::SoundKey, 1);
  LoadSoundScene(kGamePlayScene);
  Frames(1);
  EXPECT_TRUE(Playing(kMusic));
  EXPECT_FALSE(Playing(kCrowd)) << "the crowd is an effect";
  // Starts at 1 and so leaves out the type whose value is 0. The music check after the loop shows
  // that none of the refused requests disturbed the loop already running.
  for (int t = 1; t < kSoundTypeCount; ++t) Sm().PlaySounds(static_cast<SoundType>(t));
  EXPECT_FALSE(Playing(kEffects));
  EXPECT_FALSE(Playing(kCrowd));
  EXPECT_FALSE(Playing(kBuzzer));
  EXPECT_TRUE(Playing(kMusic));
}

TEST_F(SoundManagerTest, MusicOff_EffectsPlayAndTheMusicDoesNot) {
  SetInt(GC::MusicKey, 1);
  LoadSoundScene(kGamePlayScene);
  Frames(1);
  EXPECT_FALSE(Playing(kMusic));
  EXPECT_TRUE(Playing(kCrowd));
  // An outright request for the music has to be refused too, not just the automatic start on the
  // first frame.
  Sm().PlaySounds(SoundType::BG_sound);
  EXPECT_FALSE(Playing(kMusic));
  Sm().PlaySounds(SoundType::Car_Hit);
  EXPECT_TRUE(Playing(kEffects));
}

TEST_F(SoundManagerTest, TheFlagsAreReadOnEveryRequest) {
  LoadSoundScene("SoundTestScene");
  Frames(1);
  // The flag changes with no reload and no frame before the request, so a manager that kept a copy
  // of the flags from its start would fail here.
  SetInt(GC::SoundKey, 1);
  Sm().PlaySounds(SoundType::Wall_Hit);
  EXPECT_FALSE(Playing(kEffects));
  SetInt(GC::SoundKey, 0);
  Sm().PlaySounds(SoundType::Wall_Hit);
  EXPECT_TRUE(Playing(kEffects));
}

TEST_F(SoundManagerTest, ANewEffectCutsThePreviousOneWhileCrowdAndBuzzerPlayAlongside) {
  LoadSoundScene(kGamePlayScene);
  Frames(1);
  Sm().PlaySounds(SoundType::countdown);
  // The countdown's clip must last longer than this half second, or the hit would find a free
  // channel and nothing would be cut.
  Seconds(0.5);
  Sm().PlaySounds(SoundType::Car_Hit);
  EXPECT_EQ(ClipOn(kEffects), fileOf("Car_Hit_Sound")) << "the countdown is cut off";
  EXPECT_TRUE(Playing(kEffects));

  Sm().PlaySounds(SoundType::Fight_Begin);
  // Asked for second on purpose: if the buzzer shared the effects channel, it would have replaced
  // the fight-begin clip and the next check would see the buzzer's file.
  Sm().PlaySounds(SoundType::Buzzer);
  EXPECT_EQ(ClipOn(kEffects), fileOf("Fight_Begin_Sound")) << "the buzzer has its own channel";
  EXPECT_TRUE(Playing(kEffects));
  EXPECT_TRUE(Playing(kBuzzer));
  EXPECT_TRUE(Playing(kCrowd));
  EXPECT_TRUE(Playing(kMusic));
}

TEST_F(SoundManagerTest, AnEffectEndsAfterItsClip) {
  LoadSoundScene("SoundTestScene");
  Frames(1);
  Sm().PlaySounds(SoundType::btn_click);
  EXPECT_TRUE(Playing(kEffects));
  // One second has to outlast the click's clip, so a longer click file in the data would fail this
  // test without any change in the manager.
  Seconds(1);
  EXPECT_FALSE(Playing(kEffects));
}

TEST_F(SoundManagerTest, StopSoundsOfAnyEffectStopsWhateverEffectPlays) {
  LoadSoundScene(kGamePlayScene);
  Frames(1);
  Sm().PlaySounds(SoundType::Nitro);
  Sm().PlaySounds(SoundType::Explosion);
  Sm().PlaySounds(SoundType::Buzzer);
  // The nitro was already replaced by the explosion, yet this still silences the channel: a stop
  // goes by the channel of the type, not by the clip on it. A caller that stops its own effect
  // late can therefore end somebody else's.
  Sm().StopSounds(SoundType::Nitro);
  EXPECT_FALSE(Playing(kEffects)) << "the explosion was on the effects channel";
  EXPECT_TRUE(Playing(kBuzzer));
  EXPECT_TRUE(Playing(kCrowd));
  EXPECT_TRUE(Playing(kMusic));
  Sm().StopSounds(SoundType::BG_sound);
  EXPECT_FALSE(Playing(kMusic));
  EXPECT_TRUE(Playing(kCrowd));
}

TEST_F(SoundManagerTest, ASecondManagerInTheSceneRemovesItself) {
  LoadSoundScene(kGamePlayScene, 2);
  // Walks the root objects instead of looking up one name, so that both managers are returned,
  // including one that is only waiting to be destroyed.
  auto managerObjects = [] {
    std::vector<GameObject*> out;
    for (GameObject* g : SceneManager::GetActiveScene().GetRootGameObjects())
      if (g->name == "MySoundManager") out.push_back(g);
    return out;
  };
  auto objects = managerObjects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_FALSE(objects[0]->isDestroyPending());
  EXPECT_TRUE(objects[1]->isDestroyPending()) << "the second one asked to be removed when it woke";
  EXPECT_EQ(MySoundManager::instance.get(), objects[0]->GetComponent<MySoundManager>());
  // Destruction is deferred: after the load the second object is still listed with its flag set,
  // and it is gone once this frame has run. The instance must point to the first manager both
  // before and after.
  Frames(1);
  objects = managerObjects();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(MySoundManager::instance.get(), objects[0]->GetComponent<MySoundManager>());
  EXPECT_TRUE(Playing(kMusic));
}

TEST_F(SoundManagerTest, EachSceneHoldsItsOwnManager) {
  LoadSoundScene("SoundTestScene");
  Frames(1);
  // Checked only for null and never compared with the battle's manager. The load below ends this
  // one, and a new object may be given the same address, so unequal pointers would not be a sound
  // test.
  MySoundManager* menuManager = MySoundManager::instance.get();
  ASSERT_NE(menuManager, nullptr);
  LoadSoundScene(kGamePlayScene);
  Frames(1);
  MySoundManager* battleManager = MySoundManager::instance.get();
  ASSERT_NE(battleManager, nullptr);
  EXPECT_EQ(battleManager->gameObject().scene(), &SceneManager::GetActiveScene());
  EXPECT_EQ(FindObjectsOfType<MySoundManager>().size(), 1u);
  EXPECT_TRUE(Playing(kMusic));
}

TEST_F(SoundManagerTest, AMissingClipOrChannelPlaysNothing) {
  LoadSoundScene("SoundTestScene");
  Frames(1);
  Sm().Car_Hit_Sound.reset();
  Sm().PlaySounds(SoundType::Car_Hit);
  EXPECT_FALSE(Playing(kEffects));
  // The frame after this is needed because the object goes away only when the frame runs; without
  // it the buzzer's source could still be there to take the request.
  Destroy(Find(kBuzzer));
  Frames(1);
  Sm().PlaySounds(SoundType::Buzzer);
  Sm().StopSounds(SoundType::Buzzer);
  // The two buzzer calls have no check of their own: they must simply return. This request then
  // shows that the manager still serves its remaining channels.
  Sm().PlaySounds(SoundType::Wall_Hit);
  EXPECT_TRUE(Playing(kEffects));
}

// The menus decode only what they play at once (their loop, the click, the panel's pop); the battle's
// sounds wait undecoded until a menu plays one, which is heard at once. The battle decodes all of its
// clips at its load, and the menu's loop is let go of there.
TEST_F(SoundManagerTest, TheMenuDecodesWhatItPlaysAtOnceAndTheRestOnItsFirstPlay) {
  SetInt(GC::FirstTimePlayedKey, 1);
  // Clips decoded by an earlier test in the same process would otherwise still count as decoded
  // and spoil both the flags and the byte counts below.
  AudioClip::ClearCache();
  Load(kMainMenuScene);
  Frames(1);
  struct Field {
    const char* name;
    // A pointer to member, so the table names a field and not a clip; it is applied to the current
    // manager only in the loop.
    AudioClipPtr MySoundManager::*clip;
    bool decodedInTheMenu;
  };
  const Field fields[] = {
      {"MenuBGSound", &MySoundManager::BGSound, true},
      {"btnClickSound", &MySoundManager::btnClickSound, true},
      {"Popup_Panel_Sound", &MySoundManager::Popup_Panel_Sound, true},
      {"Croud_Idle_Sound", &MySoundManager::Croud_Idle_Sound, false},
      {"Explosion_Sound", &MySoundManager::Explosion_Sound, false},
      {"Countdown_Sound", &MySoundManager::Countdown_Sound, false},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    const AudioClipPtr& clip = Sm().*f.clip;
    ASSERT_TRUE(clip);
    // The path is known even for a clip that has not been decoded, so a waiting clip can already
    // be told from a wrong one.
    EXPECT_EQ(clip->path, fileOf(f.name));
    EXPECT_EQ(clip->decoded(), f.decodedInTheMenu);
  }
  // Taken before the explosion is asked for, so the growth checked below comes from decoding on
  // first play. The limit of 4u << 20 is 4 * 1,048,576 = 4,194,304 bytes.
  const std::size_t menuBytes = AudioClip::CachedBytes();
  EXPECT_LT(menuBytes, 4u << 20) << "the menu's loop and two short sounds";
  Sm().PlaySounds(SoundType::Explosion);
  EXPECT_EQ(ClipOn(kEffects), fileOf("Explosion_Sound"));
  EXPECT_TRUE(Playing(kEffects)) << "heard on its first request";
  EXPECT_TRUE(Sm().Explosion_Sound->decoded());
  EXPECT_GT(Sm().Explosion_Sound->length, 1.0f);
  EXPECT_GT(AudioClip::CachedBytes(), menuBytes);

  Load(kGamePlayScene);
  Frames(1);
  for (SoundType t : {SoundType::BG_sound, SoundType::Croud_Idle, SoundType::Car_Hit, SoundType::gameOver,
                      SoundType::Buzzer}) {
    const AudioClipPtr* clip = Sm().ClipFor(t);
    // Two levels to check: the manager may have no field for the type, and the field itself may
    // hold no clip.
    ASSERT_TRUE(clip && *clip);
    EXPECT_TRUE((*clip)->decoded()) << (*clip)->path;
  }
  EXPECT_NE(Sm().BGSound->path, fileOf("MenuBGSound"));
  // Asking this way does not decode, so the result reports what the cache still holds: true here
  // would mean that the menu loop's samples had outlived the menu.
  EXPECT_EQ(AudioClip::LoadOnFirstPlay(fileOf("MenuBGSound"))->decoded(), false)
      << "the menu's loop went with the menu";
}

TEST_F(SoundManagerTest, PlaySoundAsksTheScenesManagerAndWithoutOneNothingPlays) {
  LoadSoundScene("SoundTestScene");
  Frames(1);
  PlaySound(SoundType::Popup_Panel);
  EXPECT_EQ(ClipOn(kEffects), fileOf("Popup_Panel_Sound"));
  EXPECT_TRUE(Playing(kEffects));
  StopSound(SoundType::Popup_Panel);
  EXPECT_FALSE(Playing(kEffects));

  // This scene has neither a configuration nor a manager, which leaves the free functions with
  // nobody to ask.
  SceneManager::Register("QuietScene", 51, [](Scene& s) { s.CreateObject("Nothing"); });
  Load("QuietScene");
  Frames(1);
  // The instance has to fall back to null when its scene goes, otherwise the two calls below would
  // reach a manager that no longer exists.
  ASSERT_EQ(MySoundManager::instance.get(), nullptr);
  PlaySound(SoundType::btn_click);
  StopSound(SoundType::BG_sound);
  Frames(1);
  // Counts the sources instead of asking whether one plays, so it also shows that no source was
  // created to serve the requests.
  EXPECT_EQ(FindObjectsOfType<AudioSource>().size(), 0u);
}

}  // namespace
}  // namespace rb::game::test
