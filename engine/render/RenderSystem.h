// RenderSystem: owns the window (or, headless, an offscreen target made only when a picture is asked
// for) and draws each frame: the main camera's background, world sprites (by sortingOrder, then
// hierarchy order), then the overlays registered by other modules in their order (UI canvases and
// toasts from engine/ui), then the debug overlay while it is toggled on (F3).
//
// Rasters: when a scene has loaded, the rasters of everything it will draw (its sprites, active or not,
// its templates, the overlays' pictures) are prepared before its first frame, and those the scene
// before needed and this one does not are released. In a window, a raster missing during play is made
// by a worker thread and shown when ready; headless pictures and DrawFrame() make it at once.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/DisplayAcceleration.h"
#include "engine/render/Painter.h"
#include "engine/render/RasterDiskCache.h"
#include "engine/render/RasterWorker.h"

namespace rb {

class SpriteRenderer;
class Camera;

// Something drawn after the world, in increasing order (the UI uses 100 for canvases, 200 for toasts).
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual int overlayOrder() const = 0;
  virtual void DrawOverlay(Painter& painter) = 0;
  // The renderer is going away: free its textures.
  virtual void OnRendererDestroyed() {}
  // The pictures this overlay will draw of a scene that has just loaded, at their sizes on screen.
  virtual void CollectRasterUses(Scene& /*scene*/, std::vector<RasterUse>& /*out*/) {}
};

// World-space lines for debug views (the physics engine's shapes).
class DebugPainter {
 public:
  DebugPainter(Painter& p, const Camera* camera);
  void Line(Vec2 a, Vec2 b, Color c);
  void Polygon(const Vec2* points, int count, Color c);
  void Circle(Vec2 centre, float radius, Color c);

 private:
  Painter& p_;
  Affine2 toScreen_;
};

class RenderSystem : public EngineSystem {
 public:
  struct Options {
    bool headless = false;
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool software = false;  // SDL's software renderer (byte-identical pictures everywhere)
    // A window's renderer: Auto draws in software where the display's GL could only be software.
    WindowRenderer renderer = WindowRenderer::Auto;
    std::string title = "Rambash";
    // Where rasters are kept between runs (RasterDiskCache::DefaultFolder() for the game); empty: nowhere.
    std::string rasterCacheFolder;
    // Windowed: the rasters missing during play made on a thread of their own (else between frames).
    bool rasterThreads = kRasterThreads;
  };

  RenderSystem();
  explicit RenderSystem(Options options);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The render system of the running engine, or nullptr.
  static RenderSystem* current();

  // Whether the window (or the offscreen target) works; false when the window could not open.
  bool ok() const { return ok_; }
  // The renderer a window draws with (Software headless); and the shortest frame the window's loop
  // should take: none when presenting waits for the display, else the display's refresh period.
  WindowRenderer windowRenderer() const { return windowRenderer_; }
  double shortestFrameSeconds() const { return shortestFrame_; }
  bool headless() const { return options_.headless; }
  SDL_Window* window() const { return window_; }
  Painter* painter() const { return painter_.get(); }
  int width() const;
  int height() const;

  void OnFrameStart() override;
  void OnRender() override;
  void OnSceneLoaded(Scene& scene) override;
  void OnSceneUnloaded(Scene& scene) override;

  // Draws the current state of the scenes into the target without showing it (creates the offscreen
  // target when headless). Returns false when there is nowhere to draw. `complete`: every picture made
  // now if need be (screenshots, tests); otherwise as a frame of play, where the worker makes them.
  bool DrawFrame(bool complete = true);
  // Prepares the rasters of the loaded scenes now (done by itself after each scene load).
  void PrepareRasters();
  // What a scene will draw, at its sizes on the screen now: its sprites as `camera` shows them (none
  // without one) and the overlays' pictures. For the loaded scenes and for one still to come.
  static void CollectRasterUses(Scene& scene, const Camera* camera, std::vector<RasterUse>& out);
  long long framesDrawn() const { return drawn_; }
  double lastPrepareMs() const { return lastPrepareMs_; }
  // Scene loads seen so far (each prepares its rasters).
  long long scenesLoaded() const { return scenesLoaded_; }
  RasterWorker* rasterWorker() const { return worker_.get(); }
  RasterDiskCache* rasterCache() const { return disk_.get(); }
  // Draws the current frame and writes it as PNG. Logs and returns false on failure.
  bool Screenshot(const std::string& path);
  // The pixels of the last drawn frame as 0xAARRGGBB, row by row.
  bool ReadPixels(std::vector<std::uint32_t>& out, int& w, int& h);

  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }

  // Window focus: false while another window is in front. Headless runs always have focus.
  bool hasFocus() const { return focus_; }
  Event<bool> onFocusChanged;

  // The physics engine's shape view (the run wires it to the physics world's debug draw), drawn over
  // everything while debugOverlayVisible (toggled by F3).
  void SetDebugOverlay(std::function<void(DebugPainter&)> draw) { debugDraw_ = std::move(draw); }
  bool debugOverlayVisible = false;

  static void AddOverlay(RenderOverlay* overlay);
  static void RemoveOverlay(RenderOverlay* overlay);

  // Sprites drawn in the last frame (after culling).
  int lastSpriteCount() const { return lastSprites_; }

 private:
  bool ensureTarget();
  void updateSize();
  void drawWorld(const Camera* cam);
  void collect(const Transform& t);
  void handleEvent(const SDL_Event& e);

  Options options_;
  bool ok_ = false;
  WindowRenderer windowRenderer_ = WindowRenderer::Software;
  double shortestFrame_ = 0;
  bool videoInit_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* offscreen_ = nullptr;
  std::shared_ptr<RasterDiskCache> disk_;
  std::unique_ptr<RasterWorker> worker_;  // with a window: rasters missing during play
  std::unique_ptr<Painter> painter_;
  long long drawn_ = 0;
  double lastPrepareMs_ = 0;
  long long scenesLoaded_ = 0;
  bool fullscreen_ = false;
  bool focus_ = true;
  int hook_ = 0;
  int lastSprites_ = 0;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<TexturedQuad> quads_;
  std::function<void(DebugPainter&)> debugDraw_;
};

// The longest frame the clock passes on: a stall (a dragged window, a debugger, a hidden page) must
// not leap the game ahead.
inline constexpr double kLongestFrameStep = 0.1;

// Runs frames with the wall clock until the engine quits or `maxSeconds` of wall time have passed
// (the window's frame loop; vsync paces it, else it sleeps to about 240 frames a second, or to the
// display's refresh rate when the renderer cannot wait for the display at all).
void RunFrameLoop(Engine& engine, double maxSeconds = -1);

}  // namespace rb
