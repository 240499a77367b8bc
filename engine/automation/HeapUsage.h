// How much the process holds, for the `memory` command: the bytes the allocator has handed out and not
// had back (exact, unlike the resident size, which caches and the sanitizer's quarantine blur), and
// the resident size. The soak tests follow the first across thousands of battles.
#pragma once

#include <cstdint>

namespace rb::automation {

std::int64_t HeapBytesInUse();
// Resident memory in KiB from /proc, or -1.
std::int64_t ResidentKiB();

}  // namespace rb::automation
