// Which renderer a window draws with. Where the display has no GPU behind it (an X server without
// direct rendering: Xvfb, most remote desktops and virtual machines), "accelerated" GL is Mesa's
// software rasteriser: it draws this game's sprites slower than SDL's own software renderer and
// keeps its compiler resident (a bare window: 96 MB against 19 MB). Such a window draws in software.
#pragma once

#include <optional>
#include <string_view>

struct SDL_Window;

namespace rb {

enum class WindowRenderer { Auto, Gpu, Software };

// "auto", "gpu" or "software"; nothing for anything else.
std::optional<WindowRenderer> ParseWindowRenderer(std::string_view name);
const char* WindowRendererName(WindowRenderer renderer);

// Whether GL on this window's display could only be a software rasteriser: LIBGL_ALWAYS_SOFTWARE is
// set, or the window is on an X server that offers none of the extensions GPU drivers render through
// (DRI3, DRI2, NV-GLX). Any other display (Wayland, a phone, a browser, another system) counts as
// accelerated, as does a failed query.
bool DisplayHasOnlySoftwareGl(SDL_Window* window);

// What `wanted` comes to for this window: Auto is Software where the display has only a software GL,
// else Gpu.
WindowRenderer ResolveWindowRenderer(WindowRenderer wanted, SDL_Window* window);

}  // namespace rb
