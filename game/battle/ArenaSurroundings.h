// ArenaSurroundings: the arena's picture carried on past its edges, so that a screen of another shape
// than the picture shows stands and backdrop around the arena instead of the void: eight mirrored
// copies of the floor's picture around it (mirrored, so each seam joins like for like), drawn just
// under it. The copies follow the floor when the battle picks another picture or tint.
//
//   ArenaSurroundings::AddTo(scene, floorRenderer);   // in the scene builder
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"

namespace rb::game {

class ArenaSurroundings : public Component {
  RB_COMPONENT(ArenaSurroundings)
 public:
  Ref<SpriteRenderer> floor;
  std::vector<Ref<SpriteRenderer>> copies;  // left to right, bottom to top, the middle left out

  // The component on the floor's object with its eight copies as the floor's children.
  static ArenaSurroundings& AddTo(Scene& s, SpriteRenderer& floor);
  void Start() override { Follow(); }
  void LateUpdate() override { Follow(); }
  // Gives the copies the floor's picture, tint and size, mirrored about its edges.
  void Follow();

  void reflect(Reflector& r) override {
    r("floor", floor);
    r("copies", copies);
  }
};

}  // namespace rb::game
