#include "game/hud/SoundManagerBuilder.h"

#include <array>
#include <utility>

#include "engine/ui/Ui.h"
#include "game/content/DataFile.h"
#include "game/menus/GameSettings.h"

namespace rb::game {

namespace {

constexpr const char* kSoundsFile = "assets/data/sounds.json";

struct ClipEntry {
  const char* field;
  SoundType type;
};
// The clip fields in declaration order, with the type each one serves.
constexpr std::array<ClipEntry, kSoundTypeCount> kClips = {{
    {"BGSound", SoundType::BG_sound},
    {"Croud_Happy_Sound", SoundType::Croud_Happy},
    {"Croud_Idle_Sound", SoundType::Croud_Idle},
    {"Car_Hit_Sound", SoundType::Car_Hit},
    {"Car_Engine_Sound", SoundType::Car_Engine},
    {"Car_Drift_Sound", SoundType::Car_Drift},
    {"Wall_Hit_Sound", SoundType::Wall_Hit},
    {"Item_Pick_Sound", SoundType::Item_Pick},
    {"Nitro_Sound", SoundType::Nitro},
    {"btnClickSound", SoundType::btn_click},
    {"gameOverSound", SoundType::gameOver},
    {"gameCompleteSound", SoundType::gameComplete},
    {"Explosion_Sound", SoundType::Explosion},
    {"Popup_Panel_Sound", SoundType::Popup_Panel},
    {"Countdown_Sound", SoundType::countdown},
    {"Fight_Begin_Sound", SoundType::Fight_Begin},
    {"Buzzer_Sound", SoundType::Buzzer},
}};

struct ClipData {
  std::string file;
  bool loop = false;
};

std::array<ClipData, kSoundTypeCount> readClips() {
  auto file = content::DataFile::Load(kSoundsFile);
  auto root = file.root();
  std::array<ClipData, kSoundTypeCount> out;
  for (size_t i = 0; i < kClips.size(); ++i) {
    auto entry = root[kClips[i].field];
    out[i].file = entry["file"].asAssetPath();
    out[i].loop = entry["loop"].asBool();
  }
  return out;
}

AudioSource& makeChannel(Scene& s, GameObject& parent, const char* name, float volume, bool loop) {
  auto& src = s.CreateObject(name, &parent.transform()).AddComponent<AudioSource>();
  src.volume = volume;
  src.loop = loop;
  return src;
}

}  // namespace

MySoundManager& BuildSoundManager(Scene& s) {
  const GameSettings& settings = GameSettings::Get();
  std::array<ClipData, kSoundTypeCount> clips{};
  try {
    clips = readClips();
  } catch (const content::ContentError& e) {
    // Start-up validation stops the game first; a test or tool that skipped it gets a silent manager.
    Log::Error(e.what());
  }
  auto loopOf = [&](SoundType t) {
    for (size_t i = 0; i < kClips.size(); ++i)
      if (kClips[i].type == t) return clips[i].loop;
    return false;
  };

  GameObject& go = s.CreateObject("MySoundManager");
  auto& sm = go.AddComponent<MySoundManager>();
  sm.BGAudioSource = &makeChannel(s, go, "BGAudioSource", settings.musicVolume, loopOf(SoundType::BG_sound));
  // One effect at a time, never looping: each request restarts this channel.
  sm.SoundAudioSource = &makeChannel(s, go, "SoundAudioSource", settings.effectsVolume, false);
  sm.CroudAudioSource =
      &makeChannel(s, go, "CroudAudioSource", settings.crowdVolume, loopOf(SoundType::Croud_Idle));
  sm.BuzzerAudioSource = &makeChannel(s, go, "BuzzerAudioSource", settings.buzzerVolume, false);
  for (size_t i = 0; i < kClips.size(); ++i) {
    if (clips[i].file.empty()) continue;
    if (AudioClipPtr* field = sm.ClipFor(kClips[i].type)) *field = AudioClip::Load(clips[i].file);
  }
  return sm;
}

Settings& BuildSettingsButtons(Scene& s, GameObject& frame, Vec2 centre) {
  auto& settings = frame.AddComponent<Settings>();
  auto row = [&](const char* label, float y, const char* onName, const char* offName, const char* onIcon,
                 const char* offIcon, Ref<Button>& onRef, Ref<Button>& offRef) {
    Text& t = ui::MakeText(s, frame, std::string(label) + "Label",
                           ui::Rect::Centered(centre + Vec2{-110, y}, {260, 70}), label, 36,
                           TextAnchor::MiddleLeft);
    (void)t;
    // The "on" button shows while the channel is off (it switches it on), and the other way round.
    Button& on = ui::MakeButton(s, frame, onName, ui::Rect::Centered(centre + Vec2{140, y}, {110, 110}),
                                Sprite::Load("assets/sprites/ui/button_round.svg"));
    ui::MakeImage(s, on, "Icon", ui::Rect::Stretch(18), Sprite::Load(offIcon), {0.75f, 0.75f, 0.75f, 1});
    Button& off = ui::MakeButton(s, frame, offName, ui::Rect::Centered(centre + Vec2{140, y}, {110, 110}),
                                 Sprite::Load("assets/sprites/ui/button_round.svg"));
    ui::MakeImage(s, off, "Icon", ui::Rect::Stretch(18), Sprite::Load(onIcon));
    onRef = &on;
    offRef = &off;
  };
  row("MUSIC", 65, "MusicOnBtn", "MusicOffBtn", "assets/sprites/ui/icon_music_on.svg",
      "assets/sprites/ui/icon_music_off.svg", settings.MusicOnBtn, settings.MusicOffBtn);
  row("SOUND", -65, "SoundOnBtn", "SoundOffBtn", "assets/sprites/ui/icon_sound_on.svg",
      "assets/sprites/ui/icon_sound_off.svg", settings.SoundOnBtn, settings.SoundOffBtn);
  Settings* sp = &settings;
  settings.MusicOnBtn->onClick.AddListener([r = Ref<Settings>(sp)] {
    if (r) r->OnMusicBtnClick(true);
  });
  settings.MusicOffBtn->onClick.AddListener([r = Ref<Settings>(sp)] {
    if (r) r->OnMusicBtnClick(false);
  });
  settings.SoundOnBtn->onClick.AddListener([r = Ref<Settings>(sp)] {
    if (r) r->OnSoundBtnClick(true);
  });
  settings.SoundOffBtn->onClick.AddListener([r = Ref<Settings>(sp)] {
    if (r) r->OnSoundBtnClick(false);
  });
  return settings;
}

namespace sound_content {
void Validate() { readClips(); }
}  // namespace sound_content

}  // namespace rb::game
