// Screen: the size in pixels of what is drawn (the window's output, or the offscreen target when
// headless). Cameras and canvases read it; the RenderSystem keeps it current. 1280x720 when nothing set it.
#pragma once

namespace rb {

class Screen {
 public:
  static int width();
  static int height();
  static void Set(int width, int height);
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
};

}  // namespace rb
