#include "engine/render/ProcessMemory.h"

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

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace rb
