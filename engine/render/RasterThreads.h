// Whether this build may start threads. A browser build without thread support has none: there the
// rasterising that would go to a worker runs on the main thread in small pieces between frames, and
// nothing ever blocks the main thread on a join.
#pragma once

namespace rb {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kRasterThreads = false;
#else
inline constexpr bool kRasterThreads = true;
#endif

}  // namespace rb
