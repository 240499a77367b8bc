// <charconv> with floating-point to_chars/from_chars for every toolchain the game builds with. The
// WebAssembly toolchain's libc++ 13 has only the integer ones; there this header adds the plain
// (shortest round-trip) to_chars for float and double and the general-format from_chars, giving
// the same characters as the native library: data files and the save store format floats with them.
//
// rb::compat holds the stand-ins on every build, so a native test can hold them against the
// standard library's own.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace rb::compat {

namespace detail {

// The shortest decimal digits that read back as `v` (nearest among those), as a digit string and
// the power of ten of its first digit: 0.0125 gives "125", -2.
template <class T>
void ShortestDigits(T v, std::string& digits, int& exponent) {
  constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
  char buf[64];
  auto readBack = [](const char* s) -> T {
    if constexpr (sizeof(T) == 4)
      return std::strtof(s, nullptr);
    else
      return std::strtod(s, nullptr);
  };
  // Splits "d.ddde+XX" into its digits and exponent.
  auto split = [&](const char* s) {
    digits.clear();
    const char* p = s;
    for (; *p != 'e'; ++p)
      if (*p != '.') digits += *p;
    exponent = std::atoi(p + 1);
  };
  for (int n = 1; n <= kMaxDigits; ++n) {
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, static_cast<double>(v));
    const T back = readBack(buf);
    if (back == v) {
      split(buf);
      return;
    }
    // The nearest n digits miss, but the next n-digit number on the other side of v may still read
    // back (the gaps between floats differ on the two sides of a power of two).
    split(buf);
    std::string other = digits;
    const bool up = back < v;
    int i = static_cast<int>(other.size()) - 1;
    if (up) {
      while (i >= 0 && other[static_cast<size_t>(i)] == '9') other[static_cast<size_t>(i--)] = '0';
      if (i < 0) continue;  // a carry into a new digit: a shorter form would have read back already
      ++other[static_cast<size_t>(i)];
    } else {
      while (i >= 0 && other[static_cast<size_t>(i)] == '0') other[static_cast<size_t>(i--)] = '9';
      if (i < 0 || (i == 0 && other[0] == '1' && n > 1)) continue;  // would lose its first digit
      --other[static_cast<size_t>(i)];
    }
    // Built by appending: g++ 12 warns falsely on a literal plus a temporary string.
    std::string text(1, other[0]);
    if (other.size() > 1) text.append(1, '.').append(other, 1);
    text.append(1, 'e').append(std::to_string(exponent));
    if (readBack(text.c_str()) == v) {
      digits = other;
      return;
    }
  }
  std::snprintf(buf, sizeof buf, "%.*e", kMaxDigits - 1, static_cast<double>(v));
  split(buf);
}

inline std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

template <class T>
std::to_chars_result ShortestToChars(char* first, char* last, T v) {
  std::string text = std::signbit(v) ? "-" : "";
  if (std::isnan(v)) return Put(first, last, text + "nan");
  if (std::isinf(v)) return Put(first, last, text + "inf");
  if (v == 0) return Put(first, last, text + "0");
  std::string digits;
  int e = 0;
  ShortestDigits(std::fabs(v), digits, e);
  const int n = static_cast<int>(digits.size());

  std::string sci(1, digits[0]);
  if (n > 1) sci.append(1, '.').append(digits, 1);
  const int ae = e < 0 ? -e : e;
  sci += e < 0 ? "e-" : "e+";
  if (ae < 10) sci += '0';
  sci += std::to_string(ae);

  std::string fixed;
  if (e >= n - 1) {
    // A whole number prints exactly, not as its shortest digits padded with zeros (the same length).
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(v)));
    fixed = whole;
  } else if (e >= 0) {
    fixed.assign(digits, 0, static_cast<size_t>(e + 1))
        .append(1, '.')
        .append(digits, static_cast<size_t>(e + 1));
  } else {
    fixed.assign("0.").append(static_cast<size_t>(-e - 1), '0').append(digits);
  }
  // The shorter of the two forms; the fixed one on a tie.
  return Put(first, last, text + (sci.size() < fixed.size() ? sci : fixed));
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p) {
    if (p == last) return false;
    char c = *p;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *word) return false;
  }
  return true;
}

// The general format: [-] digits [. digits] [e[+-]digits], "inf", "infinity", "nan", "nan(...)".
template <class T>
std::from_chars_result GeneralFromChars(const char* first, const char* last, T& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* end = nullptr;
  if (StartsWithNoCase(p, last, "infinity")) {
    end = p + 8;
  } else if (StartsWithNoCase(p, last, "inf")) {
    end = p + 3;
  } else if (StartsWithNoCase(p, last, "nan")) {
    end = p + 3;
    const char* q = end;
    if (q != last && *q == '(') {
      ++q;
      while (q != last && (IsDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_'))
        ++q;
      if (q != last && *q == ')') end = q + 1;
    }
  } else {
    const char* q = p;
    int mantissaDigits = 0;
    while (q != last && IsDigit(*q)) ++q, ++mantissaDigits;
    if (q != last && *q == '.') {
      ++q;
      while (q != last && IsDigit(*q)) ++q, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return {first, std::errc::invalid_argument};
    end = q;
    if (q != last && (*q == 'e' || *q == 'E')) {
      ++q;
      if (q != last && (*q == '+' || *q == '-')) ++q;
      if (q != last && IsDigit(*q)) {
        while (q != last && IsDigit(*q)) ++q;
        end = q;
      }
    }
  }
  const std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  T parsed;
  if constexpr (sizeof(T) == 4)
    parsed = std::strtof(text.c_str(), &stop);
  else
    parsed = std::strtod(text.c_str(), &stop);
  // Out of range either way (overflow, or a non-zero number that reads as zero): value untouched.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

}  // namespace detail

inline std::to_chars_result ToChars(char* first, char* last, double v) {
  return detail::ShortestToChars(first, last, v);
}
inline std::to_chars_result ToChars(char* first, char* last, float v) {
  return detail::ShortestToChars(first, last, v);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& v) {
  return detail::GeneralFromChars(first, last, v);
}
inline std::from_chars_result FromChars(const char* first, const char* last, float& v) {
  return detail::GeneralFromChars(first, last, v);
}

}  // namespace rb::compat

#if !defined(__cpp_lib_to_chars)
namespace std {
inline to_chars_result to_chars(char* first, char* last, double v) {
  return rb::compat::ToChars(first, last, v);
}
inline to_chars_result to_chars(char* first, char* last, float v) {
  return rb::compat::ToChars(first, last, v);
}
inline from_chars_result from_chars(const char* first, const char* last, double& v,
                                    chars_format = chars_format::general) {
  return rb::compat::FromChars(first, last, v);
}
inline from_chars_result from_chars(const char* first, const char* last, float& v,
                                    chars_format = chars_format::general) {
  return rb::compat::FromChars(first, last, v);
}
}  // namespace std
#endif
