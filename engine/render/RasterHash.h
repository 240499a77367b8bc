// RasterHash: a fast 64-bit hash of bytes. It keys rasters by the content of their SVG file (two paths
// with the same picture share one raster) and checks the pixels of a raster read back from the disk
// cache. It finds damage, not forgery: a cache file holds only pixels whose size is checked first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rb {

namespace detail {
inline constexpr std::uint64_t kHashP1 = 11400714785074694791ull, kHashP2 = 14029467366897019727ull,
                               kHashP3 = 1609587929392839161ull, kHashP4 = 9650029242287828579ull,
                               kHashP5 = 2870177450012600261ull;
inline std::uint64_t HashRotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
inline std::uint64_t HashRound(std::uint64_t acc, std::uint64_t in) {
  return HashRotl(acc + in * kHashP2, 31) * kHashP1;
}
inline std::uint64_t HashMerge(std::uint64_t acc, std::uint64_t v) {
  return (acc ^ HashRound(0, v)) * kHashP1 + kHashP4;
}
inline std::uint64_t HashRead64(const unsigned char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
}  // namespace detail

// Four lanes of multiply-rotate over 32-byte blocks, then the tail and a final mix: several GB/s.
inline std::uint64_t HashBytes(const void* data, size_t size, std::uint64_t seed = 0) {
  using namespace detail;
  const auto* p = static_cast<const unsigned char*>(data);
  const unsigned char* const end = p + size;
  std::uint64_t h;
  if (size >= 32) {
    std::uint64_t v1 = seed + kHashP1 + kHashP2, v2 = seed + kHashP2, v3 = seed, v4 = seed - kHashP1;
    for (; end - p >= 32; p += 32) {
      v1 = HashRound(v1, HashRead64(p));
      v2 = HashRound(v2, HashRead64(p + 8));
      v3 = HashRound(v3, HashRead64(p + 16));
      v4 = HashRound(v4, HashRead64(p + 24));
    }
    h = HashRotl(v1, 1) + HashRotl(v2, 7) + HashRotl(v3, 12) + HashRotl(v4, 18);
    h = HashMerge(HashMerge(HashMerge(HashMerge(h, v1), v2), v3), v4);
  } else {
    h = seed + kHashP5;
  }
  h += static_cast<std::uint64_t>(size);
  for (; end - p >= 8; p += 8) h = HashRotl(h ^ HashRound(0, HashRead64(p)), 27) * kHashP1 + kHashP4;
  if (end - p >= 4) {
    std::uint32_t k;
    std::memcpy(&k, p, 4);
    h = HashRotl(h ^ (static_cast<std::uint64_t>(k) * kHashP1), 23) * kHashP2 + kHashP3;
    p += 4;
  }
  for (; p < end; ++p) h = HashRotl(h ^ (*p * kHashP5), 11) * kHashP1;
  h ^= h >> 33;
  h *= kHashP2;
  h ^= h >> 29;
  h *= kHashP3;
  h ^= h >> 32;
  return h;
}

inline std::uint64_t HashText(std::string_view text) { return HashBytes(text.data(), text.size()); }

}  // namespace rb
