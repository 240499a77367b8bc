/*
 * Chooses between GPU and software drawing for a window. An explicit choice stands as given; Auto
 * looks first at the environment and then, on X11, asks the server which extensions it offers.
 * Where the question cannot be put, the answer is that a GPU is there.
 */
#include "engine/render/DisplayAcceleration.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>

namespace rb {

std::optional<WindowRenderer> ParseWindowRenderer(std::string_view name) {
  if (name == "auto") return WindowRenderer::Auto;
  if (name == "gpu") return WindowRenderer::Gpu;
  if (name == "software") return WindowRenderer::Software;
  return std::nullopt;
}

const char* WindowRendererName(WindowRenderer renderer) {
  switch (renderer) {
    case WindowRenderer::Gpu:
      return "gpu";
    case WindowRenderer::Software:
      return "software";
    case WindowRenderer::Auto:
      break;
  }
  return "auto";
}

namespace {

bool softwareGlForced() {
  const char* v = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  // Unset, empty, "0" and "false" mean not forced; any other text, such as "1", forces software.
  return v && *v && std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// libX11 is already loaded by SDL's X11 driver; looking the call up keeps the game from linking it.
using QueryExtensionFn = int (*)(Display*, const char*, int*, int*, int*);

bool x11OffersGpuRendering(Display* display) {
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return true;
  auto query = reinterpret_cast<QueryExtensionFn>(SDL_LoadFunction(x11, "XQueryExtension"));
  bool gpu = true;
  if (query) {
    // Without the lookup function the answer stays true; once the server can be asked, at least
    // one of the extensions must be present.
    gpu = false;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
      int opcode = 0, event = 0, error = 0;
      if (query(display, name, &opcode, &event, &error)) gpu = true;
    }
  }
  SDL_UnloadObject(x11);
  return gpu;
}
#endif

}  // namespace

bool DisplayHasOnlySoftwareGl(SDL_Window* window) {
  if (softwareGlForced()) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads the version from the struct to know its layout, so it has to be filled in before the
  // call.
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display)
    return !x11OffersGpuRendering(info.info.x11.display);
#else
  (void)window;
#endif
  return false;
}

WindowRenderer ResolveWindowRenderer(WindowRenderer wanted, SDL_Window* window) {
  if (wanted != WindowRenderer::Auto) return wanted;
  return DisplayHasOnlySoftwareGl(window) ? WindowRenderer::Software : WindowRenderer::Gpu;
}

}  // namespace rb
