// Settings: the settings panel's two pairs of on/off buttons for music and effects. A press stores the
// choice (1 = off) and shows the button that undoes it; the sound manager reads the flags on every
// request, so the change is heard at the next sound.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Button.h"

namespace rb::game {

class Settings : public Component {
  RB_COMPONENT(Settings)
 public:
  Ref<Button> MusicOnBtn;
  Ref<Button> SoundOnBtn;
  Ref<Button> MusicOffBtn;
  Ref<Button> SoundOffBtn;
  int MusicVal = 0;
  int SoundVal = 0;

  void Start() override;

  // Bound by the scene: the "on" buttons with true, the "off" buttons with false.
  void OnMusicBtnClick(bool val);
  void OnSoundBtnClick(bool val);

  void CheckForMusic();
  void CheckForMusic(bool val);
  void CheckForSound(bool val);

  void reflect(Reflector& r) override;
};

}  // namespace rb::game
