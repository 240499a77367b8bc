/*
 * Keeps one target size and the frame derived from it in file-level variables; Set replaces both
 * together and the getters only read them, so they agree after each call.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace rb {

namespace {
int g_targetW = 1280, g_targetH = 720;
ScreenFrame g_frame;
}  // namespace

int Screen::width() { return g_frame.w; }
int Screen::height() { return g_frame.h; }
int Screen::targetWidth() { return g_targetW; }
int Screen::targetHeight() { return g_targetH; }
ScreenFrame Screen::frame() { return g_frame; }
bool Screen::letterboxed() { return g_frame.w != g_targetW || g_frame.h != g_targetH; }

// Sizes below 1 count as 1, which keeps the division valid. A 720x1280 target has aspect 0.5625,
// under the narrow limit, so the width stays 720, the height becomes 540 and y is (1280 - 540) / 2
// = 370.
ScreenFrame Screen::FrameFor(int targetWidth, int targetHeight) {
  const int w = std::max(1, targetWidth), h = std::max(1, targetHeight);
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  ScreenFrame f{0, 0, w, h};
  // A little tolerance, so that a shape that rounds to the limit is not letterboxed by a pixel.
  if (aspect < kNarrowestAspect * 0.995f) {
    f.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / kNarrowestAspect)));
    f.y = (h - f.h) / 2;
  } else if (aspect > kWidestAspect * 1.005f) {
    f.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * kWidestAspect)));
    f.x = (w - f.w) / 2;
  }
  return f;
}

void Screen::Set(int targetWidth, int targetHeight) {
  g_targetW = std::max(1, targetWidth);
  g_targetH = std::max(1, targetHeight);
  g_frame = FrameFor(g_targetW, g_targetH);
}

}  // namespace rb
