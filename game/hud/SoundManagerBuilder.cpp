#include "game/hud/SoundManagerBuilder.h"

#include <array>
#include <utility>

#include "engine/ui/Ui.h"
#include "game/SceneNames.h"
#include "game/content/DataFile.h"
#include "game/hud/BattleSounds.h"
#include "game/hud/CarSounds.h"
#include "game/hud/SoundMix.h"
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

// The menus' music: heard where the battle scene plays BGSound.
constexpr const char* kMenuMusicField = "MenuBGSound";

// What the menus play as soon as they are clicked; the battle's sounds, which a menu plays rarely if
// ever, are decoded when first played there (four megabytes of samples otherwise held for nothing).
bool menuPlaysAtOnce(SoundType t) {
  return t == SoundType::BG_sound || t == SoundType::btn_click || t == SoundType::Popup_Panel;
}

struct ClipData {
  std::string file;
  bool loop = false;
  MySoundManager::TypeMix mix;
};

AudioBus busNamed(const content::Node& n) {
  const std::string name = n.asString();
  for (int b = 0; b < kAudioBusCount; ++b)
    if (name == AudioBusName(static_cast<AudioBus>(b))) return static_cast<AudioBus>(b);
  n.fail("one of \"music\", \"crowd\", \"effects\", \"interface\"");
}

ClipData readClip(const content::Node& entry) {
  ClipData c;
  c.file = entry["file"].asAssetPath();
  c.loop = entry["loop"].asBool();
  c.mix.bus = busNamed(entry["bus"]);
  c.mix.levelDb = entry["level"].asFloat(-40, 0);
  return c;
}

struct Clips {
  std::array<ClipData, kSoundTypeCount> types;
  ClipData menuMusic;
};

Clips readClips() {
  auto file = content::DataFile::Load(kSoundsFile);
  auto root = file.root();
  Clips out;
  for (size_t i = 0; i < kClips.size(); ++i) out.types[i] = readClip(root[kClips[i].field]);
  out.menuMusic = readClip(root[kMenuMusicField]);
  return out;
}

AudioSource& makeChannel(Scene& s, GameObject& parent, const char* name, float volume, bool loop,
                         AudioBus bus, float releaseFade) {
  auto& src = s.CreateObject(name, &parent.transform()).AddComponent<AudioSource>();
  src.volume = volume;
  src.loop = loop;
  src.bus = bus;
  src.fadeOut = SoundMix::Get().fades.cut;
  src.releaseFade = releaseFade;
  return src;
}

}  // namespace

MySoundManager& BuildSoundManager(Scene& s) {
  const GameSettings& settings = GameSettings::Get();
  const SoundMix& mix = SoundMix::Get();
  Clips clips{};
  try {
    clips = readClips();
  } catch (const content::ContentError& e) {
    // Start-up validation stops the game first; a test or tool that skipped it gets a silent manager.
    Log::Error(e.what());
  }
  const bool menu = s.name() == kMainMenuScene;
  if (menu) clips.types[static_cast<size_t>(SoundType::BG_sound)] = clips.menuMusic;
  auto clipOf = [&](SoundType t) -> const ClipData& { return clips.types[static_cast<size_t>(t)]; };

  GameObject& go = s.CreateObject("MySoundManager");
  auto& sm = go.AddComponent<MySoundManager>();
  go.AddComponent<BattleSounds>();
  const ClipData& music = clipOf(SoundType::BG_sound);
  sm.BGAudioSource = &makeChannel(s, go, "BGAudioSource", settings.musicVolume, music.loop, AudioBus::Music,
                                  mix.fades.musicRelease);
  // One effect at a time, never looping: each request restarts this channel.
  sm.SoundAudioSource = &makeChannel(s, go, "SoundAudioSource", settings.effectsVolume, false,
                                     AudioBus::Effects, mix.fades.effectsRelease);
  sm.CroudAudioSource =
      &makeChannel(s, go, "CroudAudioSource", settings.crowdVolume, clipOf(SoundType::Croud_Idle).loop,
                   AudioBus::Crowd, mix.fades.musicRelease);
  sm.BuzzerAudioSource = &makeChannel(s, go, "BuzzerAudioSource", settings.buzzerVolume, false,
                                      AudioBus::Effects, mix.fades.effectsRelease);
  // The cheer plays beside the effects: a kill's explosion and its cheer are heard together.
  sm.CheerAudioSource = &makeChannel(s, go, "CheerAudioSource", settings.crowdVolume, false, AudioBus::Crowd,
                                     mix.fades.effectsRelease);
  for (size_t i = 0; i < kClips.size(); ++i) {
    sm.typeMix[static_cast<size_t>(kClips[i].type)] = clips.types[i].mix;
    // A scene built ahead only to be looked at plays nothing: decoding its clips was most of its build.
    if (clips.types[i].file.empty() || s.isDormant()) continue;
    const std::string& file = clips.types[i].file;
    if (AudioClipPtr* field = sm.ClipFor(kClips[i].type))
      *field =
          menu && !menuPlaysAtOnce(kClips[i].type) ? AudioClip::LoadOnFirstPlay(file) : AudioClip::Load(file);
  }
  if (s.name() == kGamePlayScene) BuildCarSounds(s);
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
void Validate() {
  readClips();
  SoundMix::Validate();
}
}  // namespace sound_content

}  // namespace rb::game
