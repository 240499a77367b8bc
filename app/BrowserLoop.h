// The browser's frame loop: the page's animation frames call the engine's frames (the native loop
// blocks, which a page must never do), with the same clock rules as RunFrameLoop. A hidden page
// pauses the battle as a window losing focus does. When the engine quits, the run is ended in two
// steps around the engine's destruction, as natively: `beforeTeardown` with the engine still there,
// `afterTeardown` once it is gone.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Engine.h"

namespace rb::app {

void RunInBrowser(std::unique_ptr<Engine> engine, std::function<int(Engine&)> beforeTeardown,
                  std::function<int(int)> afterTeardown);

}  // namespace rb::app
