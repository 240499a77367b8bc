/*
 * Caches handles to the objects a path matches and repeats the walk only when the tree version or
 * a changed name makes them stale. Whether a match is active is asked anew on each get.
 */
#include "engine/core/ObjectLookup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace rb {

namespace {

// Depth first, parents before children, as Find walks; inactive objects too, since they may become
// active without the tree changing.
void collect(const Transform& t, const std::string& path, std::vector<Ref<GameObject>>& out) {
  for (const auto& ch : t.children()) {
    if (ch->MatchesPath(path)) out.emplace_back(ch.get());
    collect(ch->transform(), path, out);
  }
}

}  // namespace

void ObjectLookup::refresh() {
  matches_.clear();
  version_ = Transform::treeVersion();
  // Set even when nothing matches, so a missing object does not cause a walk on every call.
  found_ = true;
  Engine* e = Engine::currentOrNull();
  if (!e || path_.empty()) return;
  if (Scene* a = e->activeScene()) collect(a->root(), path_, matches_);
  collect(e->persistentScene().root(), path_, matches_);
}

bool ObjectLookup::stillNamed() const {
  // Handles to destroyed objects read as null and are passed over.
  for (const Ref<GameObject>& m : matches_)
    if (GameObject* g = m.get(); g && !g->MatchesPath(path_)) return false;
  return true;
}

GameObject* ObjectLookup::get() {
  if (!found_ || version_ != Transform::treeVersion() || !stillNamed()) refresh();
  for (const Ref<GameObject>& m : matches_)
    if (GameObject* g = m.get(); g && g->activeInHierarchy()) return g;
  return nullptr;
}

}  // namespace rb
