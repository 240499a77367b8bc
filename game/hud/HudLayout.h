// Where the battle's HUD sits on a screen of any shape: the coin and kill plates at the upper left with
// the power-up timer beside them, the pause button at the upper right and the stick's resting place at
// the lower left, all kept off the
// arena's floor as it is drawn at the fight zoom. Each goes into the band of the arena's surroundings
// beside or above the floor that holds it largest (phones have room at the sides, tablets and 16:10
// laptops above and below); where a band is thin the item shrinks to fit it. The stick rests in the
// surroundings only where it keeps at least minStickScale; elsewhere it has no resting place and shows
// only under the player's finger.
//
//   HudLayout::Input in;  in.canvas = {1280, 720};  in.floor = {49, 37, 1182, 645};
//   HudLayout::Result out = HudLayout::Compute(in);   // out.coins.position, out.coins.scale, ...
//
// HudPlacement applies the result to the battle's canvas whenever what it reads changes (checked every
// frame), so a resized window re-lays it.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchStick.h"

namespace rb::game {

struct HudLayout {
  struct Input {
    Vec2 canvas{1280, 720};  // the canvas's size in its units
    UiRect floor;            // the floor at the fight zoom, in canvas units (lower-left origin, y up)
    Vec2 coinsPlate{210, 64}, killsPlate{150, 64};
    Vec2 timer{};  // the power-up timer's disc, placed with the plates at their scale (zero: none)
    float plateGap = 16;
    Vec2 pause{84, 84};
    float stick = 200;  // the stick base's diameter
    float margin = 12;  // from the band's edges, less in thin bands
    float minStickScale = 0.6f;
    float minScale = 0.35f;         // plates and pause never shrink further, even with no band at all
    std::vector<UiRect> keepClear;  // start points with room for a car, in canvas units
    bool operator==(const Input&) const = default;
  };
  // An item's lower-left corner in canvas units and the scale it is drawn at (about that corner).
  struct Box {
    Vec2 position;
    float scale = 1;
  };
  struct Result {
    Box coins, kills, timer, pause;
    Box stick;  // the base's box; its centre is where the stick rests
    bool stickRests = false;
  };
  static Result Compute(const Input& in);
  static UiRect boxRect(const Box& b, Vec2 size);
};

// Applies HudLayout to the battle canvas's plates, power-up timer, pause button and stick from the main
// camera, the floor's size and the fight zoom's size.
class HudPlacement : public Component {
  RB_COMPONENT(HudPlacement)
 public:
  Ref<RectTransform> coinsPlate, killsPlate, powerUpTimer, pauseButton;
  Ref<TouchStick> stick;
  Vec2 floorSize{13.2f, 7.2f};    // world units, centred on the camera's home
  float fightSize = 4.02f;        // the camera's orthographic size in the fight
  std::vector<Vec2> startPoints;  // world positions where cars start or arrive
  float carRadius = 0.5f;         // room kept round each start point, world units

  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void Apply();
  // A world rectangle (the floor when no size is given) at the fight zoom in this canvas's units, from
  // the camera (null: Camera::main()).
  UiRect FloorOnCanvas(const Canvas& canvas, const Camera* camera = nullptr, Vec2 centre = {},
                       Vec2 size = {}) const;

  void reflect(Reflector& r) override {
    r("coinsPlate", coinsPlate);
    r("killsPlate", killsPlate);
    r("powerUpTimer", powerUpTimer);
    r("pauseButton", pauseButton);
    r("stick", stick);
    r("floorSize", floorSize);
    r("fightSize", fightSize);
    r("carRadius", carRadius);
  }

 private:
  // A world rectangle in canvas units at `ppu` canvas units per world unit (the floor when no size).
  UiRect onCanvas(float ppu, float W, float H, float scale, Vec2 centre, Vec2 size) const;
  float stickRadius_ = -1, stickDeadZone_ = -1;  // the stick's own, before any shrinking
  HudLayout::Input next_;                        // what this frame reads
  std::optional<HudLayout::Input> laidOut_;      // what the items were last placed for
};

}  // namespace rb::game
