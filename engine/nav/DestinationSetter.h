// DestinationSetter: points the PathAgent on the same object at a transform, every physics step.
// Writing `target` redirects the agent; an absent target (never set, or destroyed) makes it stand.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/nav/PathAgent.h"

namespace rb {

class DestinationSetter final : public Component {
  RB_COMPONENT(DestinationSetter)
 public:
  DestinationSetter() = default;
  DestinationSetter(const DestinationSetter& o) : Component(o), target(o.target) {}  // not the agent
  Ref<Transform> target;

  void reflect(Reflector& r) override { r("target", target); }
  void OnEnable() override;
  void FixedUpdate() override { Apply(); }

  // Copies the target's position to the agent now (the agent also asks before it plans, so the order
  // of the two components on the object does not matter).
  void Apply();

 private:
  Ref<PathAgent> agent_;
};

}  // namespace rb
