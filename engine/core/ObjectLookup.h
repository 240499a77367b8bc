// ObjectLookup: a name or path looked up the way GameObject::Find looks it up, kept as handles between
// frames, so a question asked every frame ("is the pause panel up?") does not walk the scene every
// frame. It walks again only when a scene tree has changed shape (Transform::treeVersion) or a kept
// object no longer answers to the path (renamed). An object renamed to the path while no tree changes
// is not seen until one does: name objects when they are made.
//
//   ObjectLookup pause{"PauseCanvas/GamePausePanel"};
//   if (pause.get()) ...   // the same object GameObject::Find would give now, or nullptr
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace rb {

class GameObject;

class ObjectLookup {
 public:
  explicit ObjectLookup(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // The first active live object named by the path: the active scene first, then the objects that
  // survive scene loads.
  GameObject* get();

 private:
  void refresh();
  bool stillNamed() const;
  std::string path_;
  std::vector<Ref<GameObject>> matches_;  // every live match, active or not, in the order Find walks
  std::uint64_t version_ = 0;
  bool found_ = false;  // matches_ were collected at version_
};

}  // namespace rb
