#include "engine/core/Scene.h"

#include <map>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rb {

namespace {

struct Registration {
  int index;
  SceneBuilder builder;
};

std::map<std::string, Registration, std::less<>>& registry() {
  static std::map<std::string, Registration, std::less<>> r;
  return r;
}

}  // namespace

// --- Scene -------------------------------------------------------------------------------------------

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {
  root_ = std::unique_ptr<GameObject>(new GameObject("<scene>", this, true));
  root_->isRoot_ = true;
  root_->activeInHierarchy_ = true;
  templates_ = std::unique_ptr<GameObject>(new GameObject("<templates>", this, false));
  templates_->isRoot_ = true;
}

Scene::~Scene() {
  root_.reset();
  templates_.reset();
  services_.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  Transform& p = parent ? *parent : root();
  GameObject& owner = p.gameObject();
  auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name), owner.scene_, owner.live_));
  GameObject& ref = *obj;
  p.attach(std::move(obj));
  ref.joinParentTree();
  ref.refreshActivation();
  return ref;
}

GameObject& Scene::CreateTemplate(std::string name) {
  return CreateObject(std::move(name), &templates_->transform());
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (const auto& c : root_->transform().children()) out.push_back(c.get());
  return out;
}

// --- SceneManager ------------------------------------------------------------------------------------

void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
  auto& r = registry();
  for (auto it = r.begin(); it != r.end();) {
    if (it->second.index == buildIndex && it->first != name)
      it = r.erase(it);
    else
      ++it;
  }
  r[std::move(name)] = {buildIndex, std::move(builder)};
}

bool SceneManager::IsRegistered(std::string_view name) { return registry().find(name) != registry().end(); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(registry().size()); }

std::string SceneManager::NameOfIndex(int buildIndex) {
  for (const auto& [n, reg] : registry())
    if (reg.index == buildIndex) return n;
  return {};
}

void SceneManager::LoadScene(std::string_view name) { Engine::current().requestLoad(std::string(name)); }

void SceneManager::LoadScene(int buildIndex) {
  std::string n = NameOfIndex(buildIndex);
  if (n.empty()) {
    Log::Error("No scene has the build index ", buildIndex);
    return;
  }
  LoadScene(n);
}

void SceneManager::LoadSceneNow(std::string_view name) { Engine::current().loadNow(std::string(name)); }

Scene& SceneManager::GetActiveScene() {
  Engine& e = Engine::current();
  return e.activeScene() ? *e.activeScene() : e.persistentScene();
}

Scene* SceneManager::activeScene() {
  Engine* e = Engine::currentOrNull();
  return e ? e->activeScene() : nullptr;
}

Scene& SceneManager::persistentScene() { return Engine::current().persistentScene(); }

void SceneManager::DontDestroyOnLoad(GameObject& obj) {
  GameObject* top = &obj;
  while (Transform* p = top->transform().parent()) top = &p->gameObject();
  Scene& keep = persistentScene();
  if (top->scene() == &keep || !top->isLive()) return;
  // An unload walks its scene as it was: what it has already destroyed must not carry on elsewhere. (A
  // pending Destroy follows the object, so that one may move.)
  if (top->scene() && top->scene()->isUnloading()) {
    Log::Error("Cannot keep '", top->name, "' over scene loads: its scene is being unloaded");
    return;
  }
  // Nothing of a scene wakes while its builder runs: the move waits for the scene's wake pass.
  if (top->scene() && top->scene()->isBuilding()) {
    top->keepOnLoad_ = true;
    return;
  }
  moveToPersistent(*top);
}

void SceneManager::moveToPersistent(GameObject& top) {
  auto owned = top.transform_.detach();
  if (!owned) return;
  persistentScene().root().attach(std::move(owned));
  top.joinParentTree();
}

const SceneBuilder* SceneManager::builderFor(const std::string& name, int* index) {
  auto it = registry().find(name);
  if (it == registry().end()) return nullptr;
  *index = it->second.index;
  return &it->second.builder;
}

// --- Instantiate / Destroy ------------------------------------------------------------------------------

std::unique_ptr<GameObject> Scene::cloneTree(const GameObject& src, Scene* scene, RemapTable& map,
                                             std::vector<Component*>& cloned) {
  auto g = std::unique_ptr<GameObject>(new GameObject(src.name, scene, false));
  g->tag = src.tag;
  g->layer = src.layer;
  g->activeSelf_ = src.activeSelf();
  g->transform().setLocalPosition(src.transform().localPosition());
  g->transform().setLocalRotation(src.transform().localRotation());
  g->transform().setLocalScale(src.transform().localScale());
  map[&src] = g.get();
  map[&src.transform()] = &g->transform();
  for (const auto& c : src.components()) {
    auto cc = c->clone();
    cc->go_ = g.get();
    map[c.get()] = cc.get();
    cloned.push_back(cc.get());
    g->components_.push_back(std::move(cc));
  }
  for (const auto& ch : src.transform().children()) g->transform_.attach(cloneTree(*ch, scene, map, cloned));
  return g;
}

GameObject& Scene::instantiate(const GameObject& original, Transform* parent, const Vec3* position,
                               const float* rotation) {
  Engine& e = Engine::current();
  Scene* scene = parent ? parent->gameObject().scene() : e.activeScene();
  if (!scene) scene = &e.persistentScene();
  RemapTable map;
  std::vector<Component*> cloned;
  auto copy = cloneTree(original, scene, map, cloned);
  RemapReflector remap(map);
  for (Component* c : cloned) c->reflect(remap);
  Transform& p = parent ? *parent : scene->root();
  GameObject& ref = *copy;
  p.attach(std::move(copy));
  ref.joinParentTree();
  if (position) ref.transform().setPosition(*position);
  if (rotation) ref.transform().setRotation(*rotation);
  ref.refreshActivation();
  return ref;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  return Scene::instantiate(original, parent, nullptr, nullptr);
}

GameObject& Instantiate(const GameObject& original, Vec3 position, float rotation, Transform* parent) {
  return Scene::instantiate(original, parent, &position, &rotation);
}

void Destroy(GameObject& obj, float delay) {
  Engine* e = Engine::currentOrNull();
  if (!e) return;
  if (delay > 0)
    e->scheduler().scheduleDestroy(obj, Time::time() + delay);
  else
    e->queueDestroy(obj);
}

void Destroy(Component& c, float delay) {
  Engine* e = Engine::currentOrNull();
  if (!e) return;
  if (delay > 0)
    e->scheduler().scheduleDestroy(c, Time::time() + delay);
  else
    e->queueDestroy(c);
}

void Destroy(GameObject* obj, float delay) {
  if (obj) Destroy(*obj, delay);
}
void Destroy(Component* c, float delay) {
  if (c) Destroy(*c, delay);
}

}  // namespace rb
