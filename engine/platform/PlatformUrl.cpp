// Opening web pages: only https:// addresses whose parts are encoded, through SDL_OpenURL.
#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Printable.h"

namespace rb {
namespace {

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
// '%' is left out on purpose: IsOpenableURL handles it separately, since it is valid only before
// two hex digits.
bool isUrlSyntax(char c) {
  switch (c) {
    case ':':
    case '/':
    case '?':
    case '#':
    case '[':
    case ']':
    case '@':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
      return true;
    default:
      return false;
  }
}

bool startsWithHttps(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kScheme[i]) return false;
  }
  return true;
}

// A plain DNS name: labels of letters, digits and '-', no empty label, no '-' at a label's edge.
bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  size_t labelStart = 0;
  // Runs one step past the last character so that the end closes the final label just as a dot
  // does.
  for (size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '.') {
      const size_t len = i - labelStart;
      // The empty-label test must come first: it keeps host[labelStart] and host[i - 1] in range.
      // For "a.b." the last label starts at 4, the end, and has length 0.
      if (len == 0 || len > 63 || host[labelStart] == '-' || host[i - 1] == '-') return false;
      labelStart = i + 1;
    } else if (!isAlnum(host[i]) && host[i] != '-') {
      return false;
    }
  }
  return true;
}

bool isPort(std::string_view port) {
  // Five digits at most, so value cannot exceed 99999 and never overflows before the range check.
  if (port.empty() || port.size() > 5) return false;
  unsigned value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

bool Platform::IsOpenableURL(std::string_view url) {
  if (!startsWithHttps(url)) return false;
  const std::string_view rest = url.substr(8);
  const size_t authorityEnd = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authorityEnd);
  // No user name before the host: "https://store.example@elsewhere" would open elsewhere.
  const size_t colon = authority.find(':');
  // Without a colon the host is the whole authority. An '@' is refused on either side of the
  // colon, as neither a host name nor a port may contain it.
  const std::string_view host = authority.substr(0, colon);
  if (!isHostName(host)) return false;
  if (colon != std::string_view::npos && !isPort(authority.substr(colon + 1))) return false;

  const std::string_view tail = authorityEnd == std::string_view::npos ? "" : rest.substr(authorityEnd);
  for (size_t i = 0; i < tail.size(); ++i) {
    const char c = tail[i];
    if (c == '%') {
      // Both hex digits must lie inside the tail: "%4" is refused, "%41" passes and the loop skips
      // its digits.
      if (i + 2 >= tail.size() || !isHex(tail[i + 1]) || !isHex(tail[i + 2])) return false;
      i += 2;
    } else if (!isUnreserved(c) && !isUrlSyntax(c)) {
      return false;
    }
  }
  return true;
}

std::string Platform::PercentEncode(std::string_view text, bool spaceAsPlus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Bytes are taken as unsigned so that the shift below gives an index from 0 to 15: byte 0xE9
  // becomes "%E9".
  for (unsigned char c : text) {
    if (isUnreserved(static_cast<char>(c))) {
      out += static_cast<char>(c);
    } else if (c == ' ' && spaceAsPlus) {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

bool Platform::OpenURL(std::string_view url) {
  if (!IsOpenableURL(url)) {
    Log::Error("Refusing to open URL: \"", Printable(url), "\" (only https:// addresses with encoded parts)");
    return false;
  }
  Log::Info("Opening URL: ", url);
  // A headless run reports success for an address that passed the check, without calling SDL.
  if (IsHeadless()) return true;
  // SDL needs a NUL-terminated string, which a string_view does not promise.
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Error("Could not open URL: ", address, ": ", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace rb
