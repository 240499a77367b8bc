// The battle camera's sizes in one place. The orthographic sizes are the design's values for a 16:9
// screen: the approach is shown at 7, the countdown zooms to 4.02 (the whole arena) by 0.02 a physics
// step. The camera's fitAspect keeps that 16:9 view in sight on every other shape (a narrower screen
// draws a larger size, a wider one shows more at the sides; Camera.h), so the zoom takes the same time
// everywhere. What a size draws at on the current screen is Camera::PixelsPerUnitAt(size): anything
// prepared for the zoom (rasters of the arena) asks for the range from kApproachSize to kFightSize.
#pragma once

#include "engine/render/Camera.h"

namespace rb::game::battle_camera {

inline constexpr float kApproachSize = 7.0f;
inline constexpr float kFightSize = 4.02f;
inline constexpr float kZoomStepPerPhysicsStep = 0.02f;
inline constexpr float kFitAspect = 16.0f / 9.0f;

// Screen pixels per world unit at the two ends of the zoom, for the current screen and this camera
// (the battle's, with its fitAspect set): what the arena's pictures are drawn at from the approach to
// the fight.
struct ZoomScales {
  float approach = 0, fight = 0;
};
inline ZoomScales ZoomPixelsPerUnit(const Camera& camera) {
  return {camera.PixelsPerUnitAt(kApproachSize), camera.PixelsPerUnitAt(kFightSize)};
}

}  // namespace rb::game::battle_camera
