/*
 * Draws the world and its overlays into a window or, when headless, into an offscreen surface, and
 * reads finished frames back as pixels or PNG files. The constructor opens the window, while a
 * headless target waits for the first DrawFrame. Window frames and screenshots both go through
 * DrawFrame, which updates the size, pumps the textures, then draws sprites, overlays and debug
 * shapes in that order. Screen holds the output size they share, so updateSize has to run before
 * anything is placed. RunFrameLoop drives the engine at a steady pace until it is asked to quit.
 */
#include "engine/render/RenderSystem.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ProcessMemory.h"
#include "engine/render/RasterPrep.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace rb {

namespace {
// The system constructed last. A destructor clears it only while it still points to itself, so
// destroying an older system leaves a newer one current.
RenderSystem* g_current = nullptr;
// Kept outside any RenderSystem and sorted by overlayOrder. The pointers are not owned: an overlay
// must be removed before it dies. Callers loop over a copy, so an overlay may add or remove one
// during its call.
std::vector<RenderOverlay*>& overlays() {
  static std::vector<RenderOverlay*> o;
  return o;
}
// Most tiles drawn one by one for a single sprite: 64 x 64 still is, anything above becomes one
// stretched quad.
constexpr size_t kMaxTiles = 4096;
}  // namespace

// --- debug painter ---------------------------------------------------------------------------------

DebugPainter::DebugPainter(Painter& p, const Camera* camera) : p_(p) {
  // The view is taken once here; without a camera toScreen_ keeps its default value.
  if (camera) toScreen_ = camera->worldToScreen();
}
void DebugPainter::Line(Vec2 a, Vec2 b, Color c) { p_.Line(toScreen_.apply(a), toScreen_.apply(b), c); }
// The modulo joins the last point back to the first, which closes the outline. A count of 0 draws
// nothing.
void DebugPainter::Polygon(const Vec2* points, int count, Color c) {
  for (int i = 0; i < count; ++i) Line(points[i], points[(i + 1) % count], c);
}
// Chords of 15 degrees each. They run inside the true circle by at most about 0.9% of the radius.
void DebugPainter::Circle(Vec2 centre, float radius, Color c) {
  constexpr int kSegments = 24;
  Vec2 prev = centre + Vec2{radius, 0};
  for (int i = 1; i <= kSegments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / kSegments;
    Vec2 next = centre + Vec2{std::cos(a) * radius, std::sin(a) * radius};
    Line(prev, next, c);
    prev = next;
  }
}

// --- system ----------------------------------------------------------------------------------------

RenderSystem::RenderSystem() : RenderSystem(Options{}) {}

// Each failure returns before ok_ is set. g_current is assigned early, so current() also returns a
// system whose window could not be opened.
RenderSystem::RenderSystem(Options options) : options_(std::move(options)) {
  options_.width = std::clamp(options_.width, 16, 16384);
  options_.height = std::clamp(options_.height, 16, 16384);
  g_current = this;
  KeepLargeBlocksReturnable();
  Screen::Set(options_.width, options_.height);
  const ScreenFrame f = Screen::frame();
  Input::SetPointerScale(1, 1, options_.width, options_.height, f.x, f.y);
  if (!options_.rasterCacheFolder.empty())
    disk_ = std::make_shared<RasterDiskCache>(options_.rasterCacheFolder);
  // Headless ends here: no SDL video, window, worker or event hook. ensureTarget makes the rest
  // when a picture is asked for.
  if (options_.headless) {
    ok_ = true;  // the target is made on the first picture
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("Could not start the video system: ", SDL_GetError());
    return;
  }
  // Tells the destructor to quit the video subsystem only if this start succeeded; SDL counts the
  // two against each other.
  videoInit_ = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width, options_.height, flags);
  if (!window_) {
    Log::Error("Could not open the window: ", SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);
  fullscreen_ = options_.fullscreen;
  if (!options_.software && ResolveWindowRenderer(options_.renderer, window_) == WindowRenderer::Software) {
    Log::Info("Drawing with the software renderer: this display has no GPU acceleration");
    options_.software = true;
  }
  // Else SDL shows a software renderer's frames through a GL texture and loads GL after all.
  if (options_.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 rflags = options_.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (options_.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
  renderer_ = SDL_CreateRenderer(window_, -1, rflags);
  if (!renderer_ && !options_.software) {
    Log::Error("No accelerated renderer (", SDL_GetError(), "); using the software renderer");
    options_.software = true;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    Log::Error("Could not create a renderer: ", SDL_GetError());
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  // What SDL actually created decides from here on, not what the options asked for.
  bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  windowRenderer_ = software ? WindowRenderer::Software : WindowRenderer::Gpu;
  // In software the renderer draws into the window's surface: the direct copies go there too, as
  // they go into the headless target (several times faster than SDL's own blending of a sprite).
  SDL_Surface* surface = software ? SDL_GetWindowSurface(window_) : nullptr;
  // Vsync was wanted but the renderer does not wait for the display, so RunFrameLoop has to pace
  // the frames. A 144 Hz display gives about 6.9 ms; an unknown rate or one below 30 Hz counts as
  // 60.
  if (options_.vsync && !(info.flags & SDL_RENDERER_PRESENTVSYNC)) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30
                       ? mode.refresh_rate
                       : 60;
    shortestFrame_ = 1.0 / hz;
  }
  painter_ = std::make_unique<Painter>(renderer_, software, surface);
  worker_ = std::make_unique<RasterWorker>(disk_, options_.rasterThreads);
  // The texture cache gets plain pointers, so worker_ and disk_ must outlive the painter. The
  // destructor resets the painter first.
  painter_->textures().SetSources(worker_.get(), disk_.get());
  // The hook captures this, so it must be removed before the system goes away.
  hook_ = Input::AddEventHook([this](const SDL_Event& e) { handleEvent(e); });
  focus_ = true;  // until the window says otherwise (a new window may not report focus at once)
  ok_ = true;
  updateSize();
}

// The order matters. Overlays are told while the renderer still exists, and the painter goes
// before SDL_DestroyRenderer, which frees the textures left in it. The offscreen surface and the
// window go after the renderer that draws into them.
RenderSystem::~RenderSystem() {
  if (hook_) Input::RemoveEventHook(hook_);
  for (RenderOverlay* o : std::vector<RenderOverlay*>(overlays())) o->OnRendererDestroyed();
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (offscreen_) SDL_FreeSurface(offscreen_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (g_current == this) {
    g_current = nullptr;
    Screen::Set(1280, 720);  // the next run (or test) without a window starts from the default again
  }
}

RenderSystem* RenderSystem::current() { return g_current; }

int RenderSystem::width() const { return Screen::width(); }
int RenderSystem::height() const { return Screen::height(); }

// Adding an overlay twice has no effect. Overlays with equal overlayOrder keep the order they were
// added in, and later ones draw on top. The order is read only here, so changing it afterwards
// does nothing until another overlay is added.
void RenderSystem::AddOverlay(RenderOverlay* overlay) {
  auto& o = overlays();
  if (std::find(o.begin(), o.end(), overlay) != o.end()) return;
  o.push_back(overlay);
  std::stable_sort(o.begin(), o.end(), [](const RenderOverlay* a, const RenderOverlay* b) {
    return a->overlayOrder() < b->overlayOrder();
  });
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) { std::erase(overlays(), overlay); }

// Makes the headless target on first use. A windowed system without a renderer gets false: its
// window is not tried again.
bool RenderSystem::ensureTarget() {
  if (renderer_) return true;
  if (!options_.headless) return false;
  // Headless pictures: SDL's software renderer on a plain surface, no video driver involved. No alpha,
  // like a window's surface: SDL's blitters and our own (SoftBlit) expect that layout.
  offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_RGB888);
  if (!offscreen_) {
    Log::Error("Could not create the offscreen target: ", SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(offscreen_);
  if (!renderer_) {
    Log::Error("Could not create the offscreen renderer: ", SDL_GetError());
    return false;
  }
  painter_ = std::make_unique<Painter>(renderer_, true, offscreen_);
  painter_->textures().SetSources(nullptr, disk_.get());
  return true;
}

// Output pixels and window units differ on high-DPI displays: 2560 pixels across a window 1280
// wide give a pointer scale of 2.
void RenderSystem::updateSize() {
  if (options_.headless || !renderer_ || !window_) {
    Screen::Set(options_.width, options_.height);
    return;
  }
  int w = 0, h = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_GetWindowSize(window_, &ww, &wh);
  // An output without area keeps the last good size, so nothing downstream sees a zero.
  if (w <= 0 || h <= 0) return;
  Screen::Set(w, h);
  const ScreenFrame f = Screen::frame();
  Input::SetPointerScale(ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f,
                         wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.0f, w, h, f.x, f.y);
}

void RenderSystem::handleEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    if (Engine* eng = Engine::currentOrNull()) eng->RequestQuit(0);
    return;
  }
  // Events of other windows are told apart by their ID and ignored.
  if (e.type != SDL_WINDOWEVENT || !window_ || e.window.windowID != SDL_GetWindowID(window_)) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      bool now = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      // Listeners hear changes only. As focus_ starts true, the first gain after opening is not
      // reported.
      if (now == focus_) break;
      focus_ = now;
      Log::Info(now ? "Window focus gained" : "Window focus lost");
      onFocusChanged.Invoke(now);
      break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      updateSize();
      break;
    default:
      break;
  }
}

// fullscreen_ changes only once SDL has switched, so a failed attempt can be repeated.
void RenderSystem::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error("Could not switch full screen: ", SDL_GetError());
    return;
  }
  fullscreen_ = on;
  updateSize();
}

void RenderSystem::OnFrameStart() {
  // Must come first: the key checks below read the state it updates.
  Input::Update();
  if (Input::GetKeyDown(Key::F11) ||
      (Input::GetKeyDown(Key::Return) && (Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt))))
    ToggleFullscreen();
  if (Input::GetKeyDown(Key::F3)) debugOverlayVisible = !debugOverlayVisible;
  // After a possible full-screen switch, so the frame about to run already sees the new size.
  updateSize();
}

void RenderSystem::OnRender() {
  if (options_.headless || !renderer_) return;
  DrawFrame(false);
  SDL_RenderPresent(renderer_);
}

// Draws one frame without presenting it, so a caller can still read it back. With `complete` the
// texture cache is synchronous while drawing; it is switched back before returning, so later
// frames are not held up.
bool RenderSystem::DrawFrame(bool complete) {
  if (!ensureTarget()) return false;
  updateSize();
  const long long frame = ++drawn_;
  // Asked for anew each frame: SDL replaces the window's surface after a resize, and the old
  // pointer is then invalid.
  if (window_ && windowRenderer_ == WindowRenderer::Software)
    painter_->SetDirectTarget(SDL_GetWindowSurface(window_));
  TextureCache& textures = painter_->textures();
  textures.Pump(frame);
  textures.SetSynchronous(complete);
  Camera* cam = Camera::main();
  // Outside a letterboxed frame the bars stay black; everything else draws inside the frame.
  const ScreenFrame f = Screen::frame();
  const SDL_Rect frameRect{f.x, f.y, f.w, f.h};
  painter_->BeginFrame(Screen::width(), Screen::height(), frame, cam ? cam->backgroundColor : Color::Black(),
                       Screen::letterboxed() ? &frameRect : nullptr);
  if (cam) drawWorld(cam);
  for (RenderOverlay* o : std::vector<RenderOverlay*>(overlays())) o->DrawOverlay(*painter_);
  if (debugOverlayVisible && debugDraw_) {
    DebugPainter dp(*painter_, cam);
    debugDraw_(dp);
  }
  textures.SetSynchronous(false);
  // SDL renormalises touches to the viewport as they arrive; between frames it covers the whole target,
  // so that Input alone maps them into the frame (and a touch on a bar lands on nothing).
  if (Screen::letterboxed()) SDL_RenderSetViewport(renderer_, nullptr);
  return true;
}

void RenderSystem::OnSceneUnloaded(Scene&) {
  if (painter_) painter_->textures().MarkAllStale();
}

void RenderSystem::OnSceneLoaded(Scene&) {
  ++scenesLoaded_;
  PrepareRasters();
}

// Covers all loaded scenes, not just the newest. A headless system that has drawn nothing yet has
// no painter and skips this.
void RenderSystem::PrepareRasters() {
  Engine* eng = Engine::currentOrNull();
  if (!painter_ || !eng) return;
  const auto t0 = std::chrono::steady_clock::now();
  updateSize();
  std::vector<RasterUse> uses;
  const Camera* cam = Camera::main();
  for (const auto& scene : eng->loadedScenes()) CollectRasterUses(*scene, cam, uses);
  TextureCache& textures = painter_->textures();
  textures.Prepare(uses, drawn_);
  ReturnFreedMemory();  // what the previous scene and the parses of this one freed
  lastPrepareMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void RenderSystem::CollectRasterUses(Scene& scene, const Camera* camera, std::vector<RasterUse>& out) {
  if (camera) CollectWorldRasterUses(scene, *camera, out);
  for (RenderOverlay* o : std::vector<RenderOverlay*>(overlays())) o->CollectRasterUses(scene, out);
}

// Gathers enabled sprite renderers depth first, a parent before its children. An inactive or dying
// object drops its whole subtree.
void RenderSystem::collect(const Transform& t) {
  for (const auto& child : t.children()) {
    GameObject& go = *child;
    if (!go.activeInHierarchy() || go.isDestroyPending()) continue;
    for (const auto& c : go.components())
      if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get()); sr && sr->enabled()) sprites_.push_back(sr);
    if (!go.transform().children().empty()) collect(go.transform());
  }
}

void RenderSystem::drawWorld(const Camera* cam) {
  sprites_.clear();
  Engine* eng = Engine::currentOrNull();
  if (!eng) return;
  for (const auto& scene : eng->loadedScenes()) collect(scene->root());
  // Stable, so sprites with equal sortingOrder stay in hierarchy order and do not swap from frame
  // to frame.
  std::stable_sort(sprites_.begin(), sprites_.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  const Affine2 view = cam->worldToScreen();
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  int count = 0;
  for (SpriteRenderer* sr : sprites_) {
    Sprite* sp = sr->sprite.get();
    Vec2 size = sr->size();
    if (!sp || size.x <= 0 || size.y <= 0 || sr->color.a <= 0) continue;
    const Affine2 m = view * sr->transform().localToWorldMatrix();
    const Vec2 pv = sp->pivot;
    // The rectangle in local units, with the pivot at the origin: pivot (0.5, 0) and size 2 x 3
    // give x from -1 to 1 and y from 0 to 3.
    const float x0 = -pv.x * size.x, x1 = x0 + size.x, y0 = -pv.y * size.y, y1 = y0 + size.y;
    // Lengths of the matrix's two axes: pixels per local unit along the sprite's width and height.
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    const Vec2 centre = m.apply({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
    // Half the diagonal, so rotation does not matter for the test below: a sprite of 40 x 30
    // pixels gets a radius of 25.
    const float radius = 0.5f * std::hypot(size.x * sx, size.y * sy);
    if (centre.x + radius < 0 || centre.x - radius > W || centre.y + radius < 0 || centre.y - radius > H)
      continue;
    ++count;
    const Vec2 offset = sr->material().mainTextureOffset;
    if (!sr->tiled && offset.x == 0 && offset.y == 0) {
      // Screen y runs down, so an unmirrored transform has a negative determinant here.
      const bool mirrored = (m.a * m.d - m.b * m.c) > 0;
      const float w = size.x * sx, h = size.y * sy;
      const Vec2 p = m.apply({0, 0});
      // Measured from the top-left of dst. Pivot y counts up from the bottom while screen y runs
      // down, hence 1 - pv.y: a pivot at the bottom (0) lands at h.
      SDL_FPoint pivot{pv.x * w, mirrored ? pv.y * h : (1 - pv.y) * h};
      SDL_FRect dst{p.x - pivot.x, p.y - pivot.y, w, h};
      int flip = SDL_FLIP_NONE;
      if (sr->flipX) flip |= SDL_FLIP_HORIZONTAL;
      // Mirroring is expressed as a vertical flip, and flipY on top of it cancels out. A sprite
      // scaled by -1 in x gets an angle of 180 degrees plus this flip, which together are a
      // left-right mirror.
      if (sr->flipY != mirrored) flip |= SDL_FLIP_VERTICAL;
      float angle = std::atan2(m.b, m.a) * kRad2Deg;
      painter_->DrawSprite(sp, dst, angle, pivot, sr->color, static_cast<SDL_RendererFlip>(flip));
      continue;
    }
    // Tiles: texture coordinate u runs left to right and v top to bottom, shifted by the offset. Only
    // the offset's fraction shows; wrapped, it keeps the tile indices small and exact.
    Vec2 tile = sr->tiled ? sp->worldSize() : size;
    if (tile.x <= 0 || tile.y <= 0) continue;
    // In tiles: a width of 40 with tiles of 4 and an offset of 0.25 runs from 0.25 to 10.25. That
    // touches 11 columns, with the first and last cut.
    const float u0 = Material::WrapOffset(offset.x), u1 = u0 + size.x / tile.x;
    const float v0 = Material::WrapOffset(offset.y), v1 = v0 + size.y / tile.y;
    // Counted before the casts to int, so a huge count never reaches them.
    const double tiles = (std::ceil(u1) - std::floor(u0)) * (std::ceil(v1) - std::floor(v0));
    quads_.clear();
    if (tiles > static_cast<double>(kMaxTiles)) {
      // Far too many tiles to draw one by one: stretch a single copy instead.
      TexturedQuad q;
      q.corners[0] = m.apply({x0, y1});
      q.corners[1] = m.apply({x1, y1});
      q.corners[2] = m.apply({x1, y0});
      q.corners[3] = m.apply({x0, y0});
      quads_.push_back(q);
    } else {
      const int uFirst = static_cast<int>(std::floor(u0)), uEnd = static_cast<int>(std::ceil(u1));
      const int vFirst = static_cast<int>(std::floor(v0)), vEnd = static_cast<int>(std::ceil(v1));
      for (int iu = uFirst; iu < uEnd; ++iu) {
        const float ui = static_cast<float>(iu);
        float ua = std::max(u0, ui), ub = std::min(u1, ui + 1);
        // Skips slivers that rounding leaves at the edges.
        if (ub - ua <= 1e-6f) continue;
        float xa = x0 + (ua - u0) * tile.x, xb = x0 + (ub - u0) * tile.x;
        for (int iv = vFirst; iv < vEnd; ++iv) {
          const float vi = static_cast<float>(iv);
          float va = std::max(v0, vi), vb = std::min(v1, vi + 1);
          if (vb - va <= 1e-6f) continue;
          // v grows downwards from the top edge y1, hence the subtraction.
          float ya = y1 - (va - v0) * tile.y, yb = y1 - (vb - v0) * tile.y;
          TexturedQuad q;
          q.corners[0] = m.apply({xa, ya});
          q.corners[1] = m.apply({xb, ya});
          q.corners[2] = m.apply({xb, yb});
          q.corners[3] = m.apply({xa, yb});
          // Relative to this tile, so within 0 to 1. In the example above the first column shows
          // 0.25 to 1 and the last 0 to 0.25.
          q.uv0 = {ua - ui, va - vi};
          q.uv1 = {ub - ui, vb - vi};
          quads_.push_back(q);
        }
      }
    }
    // Has to ask for the same width as addUse in RasterPrep.cpp, or the raster prepared at load
    // does not fit.
    painter_->DrawQuads(sp, tile.x * sx, quads_, sr->color);
  }
  lastSprites_ = count;
}

// Fills `out` with one ARGB value per pixel, top row first, no padding between rows. It needs a
// renderer, so a headless system must have drawn before.
bool RenderSystem::ReadPixels(std::vector<std::uint32_t>& out, int& w, int& h) {
  if (!renderer_) return false;
  // The whole target, bars included: reading goes through the viewport, so it is opened up first.
  w = Screen::targetWidth();
  h = Screen::targetHeight();
  out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  SDL_RenderSetViewport(renderer_, nullptr);
  const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
  // Put back before the result is checked, so a failed read restores the viewport too.
  SDL_RenderSetViewport(renderer_, &viewport);
  if (read != 0) {
    Log::Error("Could not read the frame's pixels: ", SDL_GetError());
    return false;
  }
  return true;
}

bool RenderSystem::Screenshot(const std::string& path) {
  if (!DrawFrame()) {
    Log::Error("Could not take the screenshot ", path, ": nothing to draw into");
    return false;
  }
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) return false;
  // The surface uses px's memory without copying it, so px must live until the surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok)
    Log::Error("Could not write the screenshot ", path, ": ", SDL_GetError());
  else
    Log::Info("Screenshot written: ", path);
  if (s) SDL_FreeSurface(s);
  return ok;
}

// A negative maxSeconds runs until the engine is asked to quit. Without a pace from the renderer,
// frames are held to 240 a second.
void RunFrameLoop(Engine& engine, double maxSeconds) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const RenderSystem* render = RenderSystem::current();
  const double period =
      render && render->shortestFrameSeconds() > 0 ? render->shortestFrameSeconds() : 1.0 / 240;
  Uint64 start = SDL_GetPerformanceCounter(), last = start;
  double due = 0;  // when the next frame may start, in seconds since `start`
  while (!engine.quitRequested()) {
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / freq;
    last = now;
    // The step is capped, so a long stall does not reach the game as one huge jump.
    engine.Frame(std::min(dt, kLongestFrameStep));
    // Frames start on a steady beat (sleeps are whole milliseconds); a late frame starts the beat again.
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
    // Adding to the previous due time keeps the milliseconds cut off by SDL_Delay from piling up.
    // With a period of 16.7 ms, a first frame taking 5 ms sleeps 11; one taking 40 ms moves the
    // beat to 40 and does not sleep.
    due = std::max(due + period, elapsed);
    if (due > elapsed) SDL_Delay(static_cast<Uint32>((due - elapsed) * 1000));
    // Checked after the frame, so a limit of 0 still runs one.
    if (maxSeconds >= 0 && static_cast<double>(SDL_GetPerformanceCounter() - start) / freq >= maxSeconds)
      break;
  }
}

}  // namespace rb
