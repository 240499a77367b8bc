// FxTween: one short-lived picture of the fight's feedback (a burst, a puff, a tyre mark, a label) played
// on a pooled object: it grows or shrinks, drifts, turns and fades over its life, then deactivates the
// object so the pool can hand it out again. It runs in game time, so a paused game holds it.
//
//   tween.curve = {.seconds = 0.3f, .scaleFrom = 0.5f, .scaleTo = 1};
//   tween.color = Color::White();
//   tween.Play({x, y}, rotation);   // activates the object and starts from the beginning
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace rb::game {

struct FxCurve {
  float seconds = 0.5f;
  float scaleFrom = 1, scaleTo = 1;  // times the object's size as built
  float alphaFrom = 1, alphaTo = 0;
  float fadeAfter = 0;  // the share of its life before the alpha starts to change
  Vec2 drift;           // world units per second
  float spin = 0;       // degrees per second
  void reflect(Reflector& r) {
    r("seconds", seconds);
    r("scaleFrom", scaleFrom);
    r("scaleTo", scaleTo);
    r("alphaFrom", alphaFrom);
    r("alphaTo", alphaTo);
    r("fadeAfter", fadeAfter);
    r("drift", drift);
    r("spin", spin);
  }
};

class FxTween : public Component {
  RB_COMPONENT(FxTween)
 public:
  FxCurve curve;
  Color color = Color::White();     // the tint; its alpha is multiplied by the curve's
  Ref<SpriteRenderer> sprite;       // tinted, when set
  Ref<Text> text;                   // tinted, when set
  Ref<Transform> scaled;            // what grows (its own transform when not set)
  Ref<Transform> follow;            // a moving object it keeps to (a car); absent: it stays put
  Vec2 offset;                      // from `follow`, or from where it was played
  std::vector<Ref<FxTween>> parts;  // played together with this one (the pieces of a blast)
  float elapsed = 0;

  // Starts the effect at a world point (or at `follow` + offset) turned by `rotation` degrees.
  void Play(Vec2 at, float rotation);
  void Update() override;
  // The effect's progress, 0 at the start and 1 when it has run out.
  float progress() const;

  void reflect(Reflector& r) override {
    r("curve", curve);
    r("color", color);
    r("sprite", sprite);
    r("text", text);
    r("scaled", scaled);
    r("follow", follow);
    r("offset", offset);
    r("parts", parts);
    r("elapsed", elapsed);
  }

 private:
  void apply();
  Vec2 origin_;
  float rotation_ = 0;
  Vec3 builtScale_{1, 1, 1};
  bool scaleTaken_ = false;
  bool placedStill_ = false;  // placed since Play, and nothing moves it
  bool sized_ = false;        // sized since Play, and its size stays
};

}  // namespace rb::game
