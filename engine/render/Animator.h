// Animator: plays keyframed clips of colour, scale and position on its object and its descendants
// (the screen fader, the splash animation, pulsing buttons). A track names its target by a child path
// ("" for the animator's own object) and a property:
//   Color     the first component of the target with a "color" field (Image, Text, SpriteRenderer)
//   Scale     the transform's local scale
//   Position  the RectTransform's anchoredPosition when the target has one, else the local position
// Values between keys are linear. When the animator is enabled it starts its default clip (the first
// clip unless defaultClip names one) from the beginning; `speed` scales its time (2 plays twice as fast,
// 0 holds). A clip that does not loop holds its last frame and fires onFinished once.
//
//   auto& anim = fader.AddComponent<Animator>();
//   anim.clips.push_back(Animations::Fade("FadeIn", {0,0,0,1}, {0,0,0,0}, 1.0f));
//   anim.speed = 2;   // QuickFadeIn
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"

namespace rb {

struct Keyframe {
  float time = 0;
  float x = 0, y = 0, z = 0, w = 0;  // a colour's r, g, b, a or a vector's x, y, z
  static Keyframe Of(float t, Color c) { return {t, c.r, c.g, c.b, c.a}; }
  static Keyframe Of(float t, Vec3 v) { return {t, v.x, v.y, v.z, 0}; }
  void reflect(Reflector& r) {
    r("time", time);
    r("x", x);
    r("y", y);
    r("z", z);
    r("w", w);
  }
};

struct AnimationTrack {
  enum class Property { Color, Scale, Position };
  std::string path;  // child path from the animator's object; empty for the object itself
  Property property = Property::Color;
  std::vector<Keyframe> keys;  // in time order
  void reflect(Reflector& r) {
    r("path", path);
    r("property", property);
    r("keys", keys);
  }
};

struct AnimationClip {
  std::string name;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  float length() const;  // the time of the last key of any track
  void reflect(Reflector& r) {
    r("name", name);
    r("loop", loop);
    r("tracks", tracks);
  }
};

// Ready-made clips.
namespace Animations {
AnimationClip Fade(std::string name, Color from, Color to, float seconds, std::string path = {});
// Scale from `small` to `large` and back over `period` seconds, looping.
AnimationClip Pulse(std::string name, float small, float large, float period, std::string path = {});
AnimationClip Move(std::string name, Vec3 from, Vec3 to, float seconds, std::string path = {});
}  // namespace Animations

class Animator : public Component {
  RB_COMPONENT(Animator)
 public:
  float speed = 1;
  bool unscaledTime = false;  // run on unscaled time (menus that play while the game is frozen)
  std::string defaultClip;    // empty: the first clip
  std::vector<AnimationClip> clips;
  Event<const std::string&> onFinished;

  // Restarts the named clip; an unknown name logs an error and changes nothing.
  void Play(std::string_view clip);
  void Stop();
  bool isPlaying() const { return playing_; }
  const std::string& currentClip() const { return current_; }
  float time() const { return time_; }
  // Applies the current clip at the current time.
  void Sample();

  void OnEnable() override;
  void LateUpdate() override;
  void reflect(Reflector& r) override {
    r("speed", speed);
    r("defaultClip", defaultClip);
    r("clips", clips);
    r("current", current_);
    r("time", time_);
  }

 private:
  const AnimationClip* find(std::string_view name) const;
  std::string current_;
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace rb
