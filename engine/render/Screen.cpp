#include "engine/render/Screen.h"

#include <algorithm>

namespace rb {

namespace {
int g_width = 1280, g_height = 720;
}

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::Set(int width, int height) {
  g_width = std::max(1, width);
  g_height = std::max(1, height);
}

}  // namespace rb
