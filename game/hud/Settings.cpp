/*
 * Keeps the music and effects buttons in step with the stored off flags, where 0 means on. Start
 * reads both flags, shows the matching buttons and starts or stops the music; a press writes its
 * flag, swaps its pair and plays a click.
 */
#include "game/hud/Settings.h"

#include "game/hud/PlaySound.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {
using GC = GameConfiguration;

void show(const Ref<Button>& b, bool on) {
  if (Button* btn = b.get()) btn->gameObject().SetActive(on);
}
}  // namespace

void Settings::Start() { CheckForMusic(); }

void Settings::CheckForMusic() {
  MusicVal = GC::GetIntegerKeyValue(GC::MusicKey);
  SoundVal = GC::GetIntegerKeyValue(GC::SoundKey);
  if (MusicVal != 0) {
    show(MusicOffBtn, false);
    show(MusicOnBtn, true);
    StopSound(SoundType::BG_sound);
  } else {
    show(MusicOnBtn, false);
    show(MusicOffBtn, true);
    PlaySound(SoundType::BG_sound);
  }
  if (SoundVal != 0) {
    show(SoundOffBtn, false);
    show(SoundOnBtn, true);
  } else {
    show(SoundOnBtn, false);
    show(SoundOffBtn, true);
  }
}

void Settings::OnMusicBtnClick(bool val) {
  if (val) {
    // Stored before the request, because the manager reads the flag and would refuse the music
    // while it still says off.
    GC::SetIntegerKeyValue(GC::MusicKey, 0);
    PlaySound(SoundType::BG_sound);
  } else {
    GC::SetIntegerKeyValue(GC::MusicKey, 1);
    StopSound(SoundType::BG_sound);
  }
  CheckForMusic(val);
  PlaySound(SoundType::btn_click);
}

void Settings::OnSoundBtnClick(bool val) {
  // Written before the click sound, so switching effects off silences this very click and
  // switching them on lets it be heard.
  GC::SetIntegerKeyValue(GC::SoundKey, val ? 0 : 1);
  CheckForSound(val);
  PlaySound(SoundType::btn_click);
}

// Only swaps the pair; the overload without an argument also reads the store.
void Settings::CheckForMusic(bool val) {
  show(MusicOnBtn, !val);
  show(MusicOffBtn, val);
}

void Settings::CheckForSound(bool val) {
  show(SoundOnBtn, !val);
  show(SoundOffBtn, val);
}

void Settings::reflect(Reflector& r) {
  r("MusicOnBtn", MusicOnBtn);
  r("SoundOnBtn", SoundOnBtn);
  r("MusicOffBtn", MusicOffBtn);
  r("SoundOffBtn", SoundOffBtn);
  r("MusicVal", MusicVal);
  r("SoundVal", SoundVal);
}

}  // namespace rb::game
