// Outside text quoted in a log line: control bytes are shown as \xNN so that a hostile address or
// name cannot forge extra log lines or terminal escapes.
#pragma once

#include <string>
#include <string_view>

namespace rb {

inline std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace rb
