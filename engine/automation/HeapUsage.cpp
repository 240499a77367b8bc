/*
 * Measures the process's memory in two ways: bytes handed out by whichever allocator is built in,
 * and resident size read from Linux's /proc.
 */
#include "engine/automation/HeapUsage.h"

#include <malloc.h>

#include <fstream>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RB_ASAN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RB_ASAN_ALLOCATOR 1
#endif

#ifdef RB_ASAN_ALLOCATOR
#include <sanitizer/allocator_interface.h>
#endif

namespace rb::automation {

std::int64_t HeapBytesInUse() {
#ifdef RB_ASAN_ALLOCATOR
  // The sanitizer's allocator replaces malloc: glibc's figures would stay at zero.
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
  // Large blocks that glibc maps separately are missing from uordblks, so hblkhd is added.
  const struct mallinfo2 m = mallinfo2();
  return static_cast<std::int64_t>(m.uordblks + m.hblkhd);
#else
  const struct mallinfo m = mallinfo();
  return static_cast<std::int64_t>(m.uordblks) + m.hblkhd;
#endif
}

std::int64_t ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

}  // namespace rb::automation
