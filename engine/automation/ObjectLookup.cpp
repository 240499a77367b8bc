#include "engine/automation/ObjectLookup.h"

#include "engine/core/Engine.h"

namespace rb::automation {

namespace {

// Whether obj is named by `path`: its own name is the last part, the earlier parts name ancestors in
// order (not necessarily direct parents). The same rule as GameObject::Find.
bool matchesPath(const GameObject& obj, std::string_view path) {
  size_t slash = path.rfind('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (obj.name != last) return false;
  if (slash == std::string_view::npos) return true;
  std::string_view rest = path.substr(0, slash);
  for (const Transform* t = obj.transform().parent(); t && !rest.empty(); t = t->parent()) {
    size_t s = rest.rfind('/');
    std::string_view part = s == std::string_view::npos ? rest : rest.substr(s + 1);
    if (t->gameObject().name == part)
      rest = s == std::string_view::npos ? std::string_view{} : rest.substr(0, s);
  }
  return rest.empty();
}

void search(const Transform& t, std::string_view name, GameObject*& firstInactive, GameObject*& active) {
  for (const auto& ch : t.children()) {
    if (active) return;
    if (ch->isDestroyPending()) continue;
    if (matchesPath(*ch, name)) {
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
