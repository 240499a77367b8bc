/*
 * Formats vector components and colours as text and parses hex colours, with white as the answer
 * to malformed input.
 */
#include "engine/core/Math.h"

#include <cstdio>

namespace rb {

std::string Vec2::Fixed2(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

Color Color::FromHex(std::string_view hex) {
  if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
  // Checked before any digit is read, so byte never indexes past the end.
  if (hex.size() != 6 && hex.size() != 8) return White();
  // Reads the two hex digits at i, or gives -1 when either is not one. For "fF", v becomes 15,
  // then 15 * 16 + 15 = 255.
  auto byte = [&](size_t i) -> int {
    int v = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char ch = hex[k];
      int digit = (ch >= '0' && ch <= '9')   ? ch - '0'
                  : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                  : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                             : -1;
      if (digit < 0) return -1;
      v = v * 16 + digit;
    }
    return v;
  };
  int r = byte(0), g = byte(2), b = byte(4), a = hex.size() == 8 ? byte(6) : 255;
  if (r < 0 || g < 0 || b < 0 || a < 0) return White();
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

std::string Color::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(r),
                static_cast<double>(g), static_cast<double>(b), static_cast<double>(a));
  return buf;
}

}  // namespace rb
