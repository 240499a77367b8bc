// PortRef<Port>: a handle to an interface that a component implements: a port between two of the
// game's subsystems (the battle's flow the interface asks, the match a tournament's screens ask). Like
// Ref, it reads as absent once that component has been destroyed.
//
//   PortRef<BattleFlow> flow;  flow.Set(matchController);  if (BattleFlow* f = flow.get()) f->Paused();
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

template <class Port>
class PortRef {
 public:
  template <class Implementation>
  void Set(Implementation& implementation) {
    owner_ = &implementation;
    port_ = &implementation;
  }
  Port* get() const { return owner_ ? port_ : nullptr; }

 private:
  Ref<Component> owner_;
  Port* port_ = nullptr;
};

}  // namespace rb::game
