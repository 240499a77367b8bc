// Sprite: a picture from an SVG file under assets/. Loading reads the file once, keeps it and its size
// (the SVG's width/height, 100 SVG pixels = 1 world unit); the renderer rasterises it at the
// resolution the screen needs. A missing or broken file still gives a sprite, marked as a placeholder.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace rb {

class Sprite : public Asset {
 public:
  // Cached by path; never null. `path` is relative to the asset root (e.g. "assets/sprites/ui/coin.svg").
  static std::shared_ptr<Sprite> Load(const std::string& path);
  static void ClearCache();

  Vec2 pixelSize{100, 100};   // the SVG's own width and height
  float pixelsPerUnit = 100;  // world size = pixelSize / pixelsPerUnit
  Vec2 pivot{0.5f, 0.5f};     // the point placed at the object's position, as a share of the size
  bool placeholder = false;   // the file was missing or unreadable (drawn as a magenta box)
  std::shared_ptr<const std::string> text;  // the file as loaded, for the renderer (none for a placeholder)

  Vec2 worldSize() const { return pixelSize / pixelsPerUnit; }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace rb
