/*
 * Plays keyframed clips by sampling them into live objects. Play picks a clip and rewinds it,
 * LateUpdate advances the time and wraps or ends it, and both go through Sample, which finds each
 * track's target, interpolates its keys and writes the result. Colours and anchored positions are
 * written through component reflection, so no component type is named here. The current clip is
 * held by name and looked up again on each use, so it may vanish from the list between frames.
 */
#include "engine/render/Animator.h"

#include <algorithm>

namespace rb {

namespace {

// Writes a colour into a component's top-level "color" field, or a Vec2 into "anchoredPosition".
// Records and arrays are skipped: the colours inside them belong to something else.
class FieldWriter final : public Reflector {
 public:
  FieldWriter(std::string_view field, const Keyframe& v) : field_(field), v_(v) {}
  bool found = false;
  void Colour(std::string_view name, Color& c) override {
    // Depth is above zero inside a record or array, so a nested field of the same name is left
    // alone; after the first match the rest is ignored.
    if (found || depth_ || name != field_) return;
    c = {v_.x, v_.y, v_.z, v_.w};
    found = true;
  }
  void Vector2(std::string_view name, Vec2& p) override {
    if (found || depth_ || name != field_) return;
    p = {v_.x, v_.y};
    found = true;
  }
  void BeginRecord(std::string_view) override { ++depth_; }
  void EndRecord() override { --depth_; }
  void BeginArray(std::string_view, size_t) override { ++depth_; }
  void EndArray() override { --depth_; }

 private:
  std::string_view field_;
  Keyframe v_;
  int depth_ = 0;
};

bool writeField(GameObject& go, std::string_view field, const Keyframe& v) {
  for (const auto& c : go.components()) {
    // A fresh writer for each component starts with its depth and found flag clear; the first
    // component that has the field takes the value.
    FieldWriter w(field, v);
    c->reflect(w);
    if (w.found) return true;
  }
  return false;
}

Keyframe sampleKeys(const std::vector<Keyframe>& keys, float t) {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front();
  if (t >= keys.back().time) return keys.back();
  // This finds the first key later than t. The two early returns ensure it is neither the first
  // key nor the end, so the key before it exists. With x going from 10 at time 0 to 20 at time 2,
  // t = 0.5 gives f = 0.25 and x = 12.5.
  auto it =
      std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float span = b.time - a.time;
  float f = span > 1e-6f ? (t - a.time) / span : 1.0f;
  return {t, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f};
}

}  // namespace

float AnimationClip::length() const {
  float len = 0;
  for (const auto& t : tracks)
    if (!t.keys.empty()) len = std::max(len, t.keys.back().time);
  return len;
}

namespace Animations {
AnimationClip Fade(std::string name, Color from, Color to, float seconds, std::string path) {
  AnimationClip c{std::move(name), false, {}};
  c.tracks.push_back(
      {std::move(path), AnimationTrack::Property::Color, {Keyframe::Of(0, from), Keyframe::Of(seconds, to)}});
  return c;
}
// The first and last keys are equal so the wrap shows no jump: a period of 2 puts small at 0,
// large at 1 and small at 2.
AnimationClip Pulse(std::string name, float small, float large, float period, std::string path) {
  AnimationClip c{std::move(name), true, {}};
  c.tracks.push_back(
      {std::move(path),
       AnimationTrack::Property::Scale,
       {Keyframe::Of(0, Vec3{small, small, 1}), Keyframe::Of(period / 2, Vec3{large, large, 1}),
        Keyframe::Of(period, Vec3{small, small, 1})}});
  return c;
}
AnimationClip Move(std::string name, Vec3 from, Vec3 to, float seconds, std::string path) {
  AnimationClip c{std::move(name), false, {}};
  c.tracks.push_back({std::move(path),
                      AnimationTrack::Property::Position,
                      {Keyframe::Of(0, from), Keyframe::Of(seconds, to)}});
  return c;
}
}  // namespace Animations

const AnimationClip* Animator::find(std::string_view name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void Animator::Play(std::string_view clip) {
  if (!find(clip)) {
    Log::Error("Animator on '", gameObject().name, "' has no clip named '", clip, "'");
    return;
  }
  current_ = std::string(clip);
  time_ = 0;
  playing_ = true;
  // Sampling at once shows the first frame now, without waiting for the next LateUpdate.
  Sample();
}

void Animator::Stop() { playing_ = false; }

void Animator::OnEnable() {
  if (clips.empty()) return;
  Play(defaultClip.empty() ? std::string_view(clips.front().name) : std::string_view(defaultClip));
}

void Animator::LateUpdate() {
  if (!playing_) return;
  const AnimationClip* clip = find(current_);
  if (!clip) {
    playing_ = false;
    return;
  }
  float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  // A NaN or infinite speed counts as 0, as it would otherwise spoil time_ for good.
  time_ += dt * (std::isfinite(speed) ? speed : 0.0f);
  float len = clip->length();
  bool finished = false;
  // A looping clip of length 0 has nothing to wrap over, so it ends like a clip that does not
  // loop.
  if (clip->loop && len > 0) {
    time_ = Mathf::Repeat(time_, len);
  } else if (time_ >= len) {
    time_ = len;
    finished = true;
  }
  Sample();
  if (finished) {
    // Cleared before the event, so that a handler which calls Play to start another clip does not
    // have that start undone.
    playing_ = false;
    onFinished.Invoke(current_);
  }
}

void Animator::Sample() {
  const AnimationClip* clip = find(current_);
  if (!clip) return;
  for (const auto& track : clip->tracks) {
    Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
    // A track whose path finds no object, or which has no keys, is skipped while the others still
    // apply.
    if (!target || track.keys.empty()) continue;
    Keyframe v = sampleKeys(track.keys, time_);
    GameObject& go = target->gameObject();
    switch (track.property) {
      case AnimationTrack::Property::Color:
        writeField(go, "color", v);
        break;
      case AnimationTrack::Property::Scale:
        target->setLocalScale({v.x, v.y, v.z});
        break;
      case AnimationTrack::Property::Position:
        if (!writeField(go, "anchoredPosition", v)) target->setLocalPosition({v.x, v.y, v.z});
        break;
    }
  }
}

}  // namespace rb
