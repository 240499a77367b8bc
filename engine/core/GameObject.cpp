/*
 * Finds objects by path or tag and components by type name, and tears objects down, while
 * activation and component attachment are handed to Lifecycle. The static searches walk the active
 * scene first, then the persistent one, depth first, and pass over inactive objects with their
 * whole subtrees.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace rb {

GameObject::GameObject(std::string n, Scene* s, bool live)
    : name(std::move(n)), transform_(this), scene_(s), live_(live) {}

GameObject::~GameObject() {
  // Components go first, so nothing they hold outlives the children they may refer to.
  components_.clear();
  transform_.children_.clear();
}

// Gives callers a list they can iterate while the hierarchy changes: each entry is a Ref, which
// yields null once its object is gone, where a raw pointer would dangle.
std::vector<Ref<GameObject>> snapshotChildren(const Transform& t) {
  std::vector<Ref<GameObject>> out;
  out.reserve(t.children().size());
  for (const auto& c : t.children()) out.emplace_back(c.get());
  return out;
}

void GameObject::SetActive(bool active) { Lifecycle::SetActive(*this, active); }

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
  return Lifecycle::AddComponent(*this, std::move(c));
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  // Compares with the concrete type's name, so asking for a base class's name does not find
  // components derived from it. The first match in component order wins.
  for (const auto& c : components_)
    if (typeName == c->typeName()) return c.get();
  return nullptr;
}

std::string GameObject::path() const {
  std::string p = name;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
  return p;
}

namespace {

// Whether obj is named by `path`: its own name is the last part, and the earlier parts name ancestors
// in order (not necessarily direct parents).
bool matchesPath(const GameObject& obj, std::string_view path) {
  size_t slash = path.rfind('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (obj.name != last) return false;
  if (slash == std::string_view::npos) return true;
  std::string_view rest = path.substr(0, slash);
  // Climbs while consuming parts from the right. For "A/B" on an object B under Y under A, Y is
  // passed over, A empties rest and the match succeeds; "A/C/B" on the same object leaves "A/C"
  // and fails. Taking the nearest matching ancestor loses nothing, as it leaves the most ancestors
  // for the earlier parts.
  for (const Transform* t = obj.transform().parent(); t; t = t->parent()) {
    if (rest.empty()) break;
    size_t s = rest.rfind('/');
    std::string_view part = s == std::string_view::npos ? rest : rest.substr(s + 1);
    if (t->gameObject().name == part)
      rest = s == std::string_view::npos ? std::string_view{} : rest.substr(0, s);
  }
  return rest.empty();
}

GameObject* findIn(const Transform& t, std::string_view path) {
  for (const auto& ch : t.children()) {
    // Nothing below an inactive object can be active in the hierarchy, so skipping the subtree
    // misses no match.
    if (!ch->activeInHierarchy()) continue;
    if (matchesPath(*ch, path)) return ch.get();
    if (GameObject* g = findIn(ch->transform(), path)) return g;
  }
  return nullptr;
}

void collectTagged(const Transform& t, std::string_view tag, std::vector<GameObject*>& out) {
  for (const auto& ch : t.children()) {
    if (!ch->activeInHierarchy()) continue;
    if (ch->tag == tag) out.push_back(ch.get());
    collectTagged(ch->transform(), tag, out);
  }
}

}  // namespace

bool GameObject::MatchesPath(std::string_view path) const { return matchesPath(*this, path); }

// Returns null when the only match is inactive, unlike automation's FindObject, which falls back
// to it.
GameObject* GameObject::Find(std::string_view name) {
  Engine* e = Engine::currentOrNull();
  if (!e || name.empty()) return nullptr;
  if (Scene* a = e->activeScene())
    if (GameObject* g = findIn(a->root(), name)) return g;
  return findIn(e->persistentScene().root(), name);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Engine* e = Engine::currentOrNull();
  if (!e) return out;
  if (Scene* a = e->activeScene()) collectTagged(a->root(), tag, out);
  collectTagged(e->persistentScene().root(), tag, out);
  return out;
}

}  // namespace rb
