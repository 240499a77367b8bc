#include "engine/render/ProcessMemory.h"

#include <atomic>
#include <cstdlib>  // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rb {

void KeepLargeBlocksReturnable() {
#if defined(__GLIBC__)
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);  // fixed: no longer raised by each free
    mallopt(M_ARENA_MAX, 2);
    return true;
  }();
  (void)done;
#endif
}

namespace {
std::atomic<long long> g_returns{0};
}  // namespace

void ReturnFreedMemory() {
  g_returns.fetch_add(1, std::memory_order_relaxed);
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

long long FreedMemoryReturns() { return g_returns.load(std::memory_order_relaxed); }

}  // namespace rb
