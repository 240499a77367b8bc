// Text conversion for log lines and player-facing texts.
// Numbers print the way the game's texts expect: integers in decimal, floats in their shortest
// round-trip form ("0.5", "100", "1.3"), booleans as "True"/"False".
#pragma once

#include <cmath>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/compat/CharConv.h"

namespace rb {

inline std::string ToString(std::string_view s) { return std::string(s); }
inline std::string ToString(const std::string& s) { return s; }
inline std::string ToString(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string ToString(char c) { return std::string(1, c); }
inline std::string ToString(bool b) { return b ? "True" : "False"; }

template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string ToString(T v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

template <std::floating_point T>
std::string ToString(T v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  // Exponents print as "1E-05" like the original texts do.
  if (auto e = s.find('e'); e != std::string::npos) s[e] = 'E';
  return s;
}

template <class T>
concept HasToString = requires(const T& t) {
  { t.ToString() } -> std::convertible_to<std::string>;
};

template <HasToString T>
std::string ToString(const T& v) {
  return v.ToString();
}

template <class E>
  requires std::is_enum_v<E>
std::string ToString(E e) {
  return ToString(static_cast<std::underlying_type_t<E>>(e));
}

// Concat("Selected Mode index : ", 2) == "Selected Mode index : 2"
template <class... A>
std::string Concat(const A&... parts) {
  std::string out;
  (out += ... += ToString(parts));
  return out;
}

}  // namespace rb
