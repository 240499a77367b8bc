// The settings panel's on/off pairs, pressed through the pointer routing: what they store, which
// button shows, and the click that only sounds when effects are switched on.
#include "game/hud/MySoundManager.h"
#include "game/hud/Settings.h"
#include "game/hud/SoundManagerBuilder.h"
#include "menus_fixture.h"

namespace rb::game::test {
namespace {

// Builds a small scene with a configuration object, the settings buttons and, unless told
// otherwise, the sound manager, then clicks buttons by name and checks the stored flag, the
// visible button of the pair and the state of the audio sources. The stored flags are inverted: 0
// means on and 1 means off, so an empty store starts with both on. A test that wants other flags
// must store them before LoadPanel, because the panel takes its state from the store as it starts.
constexpr const char* kMusic = "MySoundManager/BGAudioSource";
constexpr const char* kEffects = "MySoundManager/SoundAudioSource";

class SettingsTest : public MenusTest {
 protected:
  // withManager is captured by value, so the registered builder does not depend on this call's
  // parameter staying alive. The frame after the load lets the panel's start run before a test
  // looks at buttons or music.
  void LoadPanel(bool withManager = true) {
    SceneManager::Register("SettingsTestScene", 52, [withManager](Scene& s) {
      s.CreateObject("GameConfiguration").AddComponent<GameConfiguration>();
      if (withManager) BuildSoundManager(s);
      GameObject& canvas = ui::MakeCanvas(s, "Canvas");
      GameObject& frame = ui::MakePanel(s, canvas, "SettingsFrame", ui::Rect::Centered({0, 0}, {600, 360}),
                                        nullptr, {0.1f, 0.1f, 0.2f, 1});
      BuildSettingsButtons(s, frame, {0, 0});
    });
    Load("SettingsTestScene");
    Frames(1);
  }
  static Settings& Panel() { return *FindObjectOfType<Settings>(); }
};

TEST_F(SettingsTest, FreshInstall_BothOnTheOffButtonsShowAndTheMusicStarts) {
  LoadPanel();
  // The visible button names what a press will do, not the current state: MusicOffBtn shows while
  // music is on.
  EXPECT_TRUE(Active("MusicOffBtn"));
  EXPECT_FALSE(Active("MusicOnBtn"));
  EXPECT_TRUE(Active("SoundOffBtn"));
  EXPECT_FALSE(Active("SoundOnBtn"));
  EXPECT_EQ(Panel().MusicVal, 0);
  EXPECT_EQ(Panel().SoundVal, 0);
  EXPECT_TRUE(Playing(kMusic)) << "the panel's start plays the music when it is on";
}

TEST_F(SettingsTest, StoredOffFlagsShowTheOnButtonsAndKeepTheMusicSilent) {
  SetInt(GC::MusicKey, 1);
  SetInt(GC::SoundKey, 1);
  LoadPanel();
  EXPECT_TRUE(Active("MusicOnBtn"));
  EXPECT_FALSE(Active("MusicOffBtn"));
  EXPECT_TRUE(Active("SoundOnBtn"));
  EXPECT_FALSE(Active("SoundOffBtn"));
  EXPECT_EQ(Panel().MusicVal, 1);
  EXPECT_EQ(Panel().SoundVal, 1);
  EXPECT_FALSE(Playing(kMusic));
}

TEST_F(SettingsTest, SwitchingEffectsOffPlaysNoClickAndOnPlaysIt) {
  LoadPanel();
  Click("SoundOffBtn");
  EXPECT_EQ(Int(GC::SoundKey), 1);
  EXPECT_FALSE(Playing(kEffects)) << "no click once effects are off";
  EXPECT_TRUE(Active("SoundOnBtn"));
  EXPECT_FALSE(Active("SoundOffBtn"));
  EXPECT_TRUE(Playing(kMusic)) << "effects off leaves the music alone";

  // The flag has gone from 0 to 1 and now returns to 0. The click follows the new value, so this
  // press sounds although effects were off when it began.
  Click("SoundOnBtn");
  EXPECT_EQ(Int(GC::SoundKey), 0);
  EXPECT_TRUE(Playing(kEffects));
  EXPECT_NE(ClipOn(kEffects).find("button_click"), std::string::npos);
  EXPECT_TRUE(Active("SoundOffBtn"));
  EXPECT_FALSE(Active("SoundOnBtn"));
}

TEST_F(SettingsTest, SwitchingMusicOffStopsItAndOnRestartsIt) {
  LoadPanel();
  Click("MusicOffBtn");
  EXPECT_EQ(Int(GC::MusicKey), 1);
  EXPECT_FALSE(Playing(kMusic));
  EXPECT_TRUE(Playing(kEffects)) << "the click still sounds";
  EXPECT_TRUE(Active("MusicOnBtn"));
  EXPECT_FALSE(Active("MusicOffBtn"));

  Seconds(1);
  Click("MusicOnBtn");
  EXPECT_EQ(Int(GC::MusicKey), 0);
  EXPECT_TRUE(Playing(kMusic));
  EXPECT_TRUE(Active("MusicOffBtn"));
  EXPECT_FALSE(Active("MusicOnBtn"));
}

TEST_F(SettingsTest, WithoutASoundManagerTheChoiceIsStillStored) {
  // With no sound manager in the scene there is no audio to check, only the stored flags and the
  // buttons.
  LoadPanel(false);
  Click("MusicOffBtn");
  Click("SoundOffBtn");
  EXPECT_EQ(Int(GC::MusicKey), 1);
  EXPECT_EQ(Int(GC::SoundKey), 1);
  EXPECT_TRUE(Active("MusicOnBtn"));
  EXPECT_TRUE(Active("SoundOnBtn"));
}

}  // namespace
}  // namespace rb::game::test
