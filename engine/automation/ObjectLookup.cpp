/*
 * Resolves a name or path to a GameObject and lists objects by walking the scene trees depth
 * first, parents before children. Both walks skip an object that is pending destruction together
 * with everything below it. Without a running engine the results are null or empty.
 */
#include "engine/automation/ObjectLookup.h"

#include "engine/core/Engine.h"

namespace rb::automation {

namespace {

void search(const Transform& t, std::string_view name, GameObject*& firstInactive, GameObject*& active) {
  for (const auto& ch : t.children()) {
    if (active) return;
    if (ch->isDestroyPending()) continue;
    if (ch->MatchesPath(name)) {
      if (ch->activeInHierarchy()) {
        active = ch.get();
        return;
      }
      if (!firstInactive) firstInactive = ch.get();
    }
    search(ch->transform(), name, firstInactive, active);
  }
}

void collect(const Transform& t, std::vector<GameObject*>& out) {
  for (const auto& ch : t.children()) {
    if (ch->isDestroyPending()) continue;
    out.push_back(ch.get());
    collect(ch->transform(), out);
  }
}

}  // namespace

GameObject* FindObject(std::string_view name) {
  Engine* e = Engine::currentOrNull();
  if (!e || name.empty()) return nullptr;
  // Both searches share these two slots: an inactive match in the active scene is kept, yet an
  // active survivor found later still beats it.
  GameObject* inactive = nullptr;
  GameObject* active = nullptr;
  if (Scene* a = e->activeScene()) search(a->root(), name, inactive, active);
  if (!active) search(e->persistentScene().root(), name, inactive, active);
  return active ? active : inactive;
}

std::vector<GameObject*> AllObjects() {
  std::vector<GameObject*> out;
  Engine* e = Engine::currentOrNull();
  if (!e) return out;
  if (Scene* a = e->activeScene()) collect(a->root(), out);
  collect(e->persistentScene().root(), out);
  return out;
}

}  // namespace rb::automation
