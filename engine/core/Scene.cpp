/*
 * Owns a scene's two hidden object trees and its services, and gives the engine its free-standing
 * calls for loading scenes and for copying and destroying objects. Builders live in a process-wide
 * registry keyed by name; a load by build index is first turned into a name and then takes the
 * same path as a load by name. The real work is passed on to Lifecycle, while a destroy with a
 * positive delay goes through the engine's Scheduler and comes back here when it falls due.
 */
#include "engine/core/Scene.h"

#include <map>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rb {

namespace {

struct Registration {
  int index;
  SceneBuilder builder;
};

// The function-local static is built on first use, so registering during static initialisation is
// fine. The transparent std::less<> lets find() take a string_view without building a string.
std::map<std::string, Registration, std::less<>>& registry() {
  static std::map<std::string, Registration, std::less<>> r;
  return r;
}

}  // namespace

// --- Scene -------------------------------------------------------------------------------------------

Scene::Scene(std::string name, int buildIndex)
    : name_(std::move(name)),
      buildIndex_(buildIndex),
      root_(Lifecycle::MakeSceneRoot(*this, true)),
      templates_(Lifecycle::MakeSceneRoot(*this, false)) {}

Scene::~Scene() {
  // Members would otherwise die in reverse declaration order, services first. Resetting the trees
  // by hand keeps the services available while objects are torn down.
  root_.reset();
  templates_.reset();
  services_.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  return Lifecycle::CreateObject(parent ? *parent : root(), std::move(name));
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
    // Keeps each build index on one name: registering "B" at 1 while "A" holds 1 drops "A". An
    // entry with the same name stays and is overwritten below.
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

void SceneManager::LoadScene(std::string_view name) { Lifecycle::current().RequestLoad(std::string(name)); }

void SceneManager::LoadScene(int buildIndex) {
  std::string n = NameOfIndex(buildIndex);
  if (n.empty()) {
    Log::Error("No scene has the build index ", buildIndex);
    return;
  }
  LoadScene(n);
}

void SceneManager::LoadSceneNow(std::string_view name) { Lifecycle::current().LoadNow(std::string(name)); }

Scene& SceneManager::GetActiveScene() {
  Engine& e = Engine::current();
  // With no active scene the persistent one stands in, so a reference can be returned;
  // activeScene() reports null instead.
  return e.activeScene() ? *e.activeScene() : e.persistentScene();
}

Scene* SceneManager::activeScene() {
  Engine* e = Engine::currentOrNull();
  return e ? e->activeScene() : nullptr;
}

Scene& SceneManager::persistentScene() { return Engine::current().persistentScene(); }

void SceneManager::DontDestroyOnLoad(GameObject& obj) { Lifecycle::DontDestroyOnLoad(obj); }

// Writes the index only when the name is found. The pointer aims into the registry and dangles
// once that entry is erased by Register.
const SceneBuilder* SceneManager::builderFor(const std::string& name, int* index) {
  auto it = registry().find(name);
  if (it == registry().end()) return nullptr;
  *index = it->second.index;
  return &it->second.builder;
}

// --- Instantiate / Destroy ------------------------------------------------------------------------------

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  return Lifecycle::Instantiate(original, parent, nullptr, nullptr);
}

GameObject& Instantiate(const GameObject& original, Vec3 position, float rotation, Transform* parent) {
  return Lifecycle::Instantiate(original, parent, &position, &rotation);
}

void Destroy(GameObject& obj, float delay) {
  Engine* e = Engine::currentOrNull();
  if (!e) return;
  // Zero, negative and NaN delays all take the immediate branch. With a delay of 2 at scaled time
  // 10, the entry falls due at 12.
  if (delay > 0)
    e->scheduler().scheduleDestroy(obj, Time::time() + delay);
  else
    e->lifecycle().Destroy(obj);
}

void Destroy(Component& c, float delay) {
  Engine* e = Engine::currentOrNull();
  if (!e) return;
  if (delay > 0)
    e->scheduler().scheduleDestroy(c, Time::time() + delay);
  else
    e->lifecycle().Destroy(c);
}

void Destroy(GameObject* obj, float delay) {
  if (obj) Destroy(*obj, delay);
}
void Destroy(Component* c, float delay) {
  if (c) Destroy(*c, delay);
}

}  // namespace rb
