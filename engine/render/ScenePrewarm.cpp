#include "engine/render/ScenePrewarm.h"

#include <chrono>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace rb {

namespace {

// The camera the scene will draw with once awake: the main-tagged one, else the first.
const Camera* cameraOf(const Transform& t, const Camera* first = nullptr) {
  for (const auto& child : t.children()) {
    const GameObject& go = *child;
    if (const auto* c = go.GetComponent<Camera>(); c && c->enabled() && go.activeSelf()) {
      if (go.CompareTag("MainCamera")) return c;
      if (!first) first = c;
    }
    if (const Camera* inner = cameraOf(go.transform(), first); inner && inner != first) return inner;
  }
  return first;
}

}  // namespace

PrewarmReport PrewarmScene(const std::string& name) {
  PrewarmReport report;
  RenderSystem* render = RenderSystem::current();
  Engine* engine = Engine::currentOrNull();
  if (!engine || !render || render->headless() || !render->painter() || !render->rasterWorker())
    return report;
  const auto t0 = std::chrono::steady_clock::now();
  std::unique_ptr<Scene> next = engine->lifecycle().BuildDormant(name);
  if (!next) return report;  // not registered: its load says so, if it ever comes
  report.built = true;
  std::vector<RasterUse> uses;
  RenderSystem::CollectRasterUses(*next, cameraOf(next->root()), uses);
  // All of them, hidden or not, so that the rasters chosen are those its load will want (one raster may
  // serve a shown picture and a hidden one); only those its first frame draws are asked for now.
  report.uses = static_cast<int>(uses.size());
  TextureCache& textures = render->painter()->textures();
  const size_t before = textures.pendingCount();
  textures.Prepare(uses, render->framesDrawn(), /*ahead=*/true);
  report.asked = textures.pendingCount() - before;
  next.reset();
  report.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  Log::Info("Prepared the scene ", name, " ahead: ", report.asked, " rasters asked of the worker for its ",
            report.uses, " pictures, in ", static_cast<int>(report.ms), " ms");
  return report;
}

}  // namespace rb
