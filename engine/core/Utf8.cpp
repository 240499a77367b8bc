/*
 * Turns UTF-8 bytes into code points and back, and filters player text through that pair. Decode
 * does the validation; Length and SanitizePlayerText build on its result, so neither looks at raw
 * bytes. No state is kept between calls.
 */
#include "engine/core/Utf8.h"

namespace rb::utf8 {

std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b0 = static_cast<unsigned char>(s[i]);
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      // Only one byte is skipped, so a broken sequence never swallows valid text after it: for E2
      // 82 41 the third byte fails as a continuation, E2 and then 82 are dropped, and 41 still
      // decodes as "A".
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest value that needs each length, indexed by len. C0 80 decodes to 0, below the 0x80
    // required of two bytes, and is rejected as overlong.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      ++i;  // resynchronise on the next byte
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Does not validate cp, so callers pass a real code point, as Decode yields. 0x20AC takes the
// three-byte branch and becomes E2 82 AC.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Encode(const std::vector<char32_t>& cps) {
  std::string out;
  for (char32_t c : cps) Append(out, c);
  return out;
}

size_t Length(std::string_view s) { return Decode(s).size(); }

bool IsAllowedInPlayerText(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;  // C0, DEL, C1 controls
  if (cp >= 0x202A && cp <= 0x202E) return false;              // bidi embeddings and overrides
  if (cp >= 0x2066 && cp <= 0x2069) return false;              // bidi isolates
  if (cp == 0x200E || cp == 0x200F || cp == 0x061C) return false;  // directional marks
  if (cp == 0x2028 || cp == 0x2029) return false;                   // line and paragraph separators
  if (cp == 0xFEFF || cp == 0xFFFE || cp == 0xFFFF) return false;   // byte-order mark, non-characters
  if (cp >= 0xFFF9 && cp <= 0xFFFB) return false;                   // interlinear annotation controls
  return true;
}

std::string SanitizePlayerText(std::string_view s, size_t maxChars) {
  std::string out;
  size_t count = 0;
  for (char32_t cp : Decode(s)) {
    if (count >= maxChars) break;
    // Rejected characters are skipped before the count, so they use up none of maxChars.
    if (!IsAllowedInPlayerText(cp)) continue;
    Append(out, cp);
    ++count;
  }
  return out;
}

}  // namespace rb::utf8
