// Screen: where the game is drawn. The target is the window's output (or the offscreen target when
// headless); the frame is the part of it the game lays itself out in: the whole target when its shape is
// between kNarrowestAspect (4:3) and kWidestAspect (21:9), else the largest centred rectangle of the
// nearest of those shapes, with bars beside it (a phone held upright shows the landscape game
// letterboxed, never a cropped strip). Cameras, canvases and pointer positions work in frame pixels
// (origin the frame's top-left); width() and height() are the frame's. The RenderSystem keeps it
// current; 1280x720 when nothing set it.
#pragma once

namespace rb {

struct ScreenFrame {
  int x = 0, y = 0, w = 1280, h = 720;  // in target pixels
};

class Screen {
 public:
  static constexpr float kNarrowestAspect = 4.0f / 3.0f;
  static constexpr float kWidestAspect = 21.0f / 9.0f;

  // The frame's size.
  static int width();
  static int height();
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
  // The whole target's size and the frame inside it.
  static int targetWidth();
  static int targetHeight();
  static ScreenFrame frame();
  static bool letterboxed();

  // The target's size; the frame follows from it.
  static void Set(int targetWidth, int targetHeight);
  // The frame a target of this size gets.
  static ScreenFrame FrameFor(int targetWidth, int targetHeight);
};

}  // namespace rb
