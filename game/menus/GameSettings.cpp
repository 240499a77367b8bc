/*
 * Turns the JSON file into a checked GameSettings and builds the web addresses from it. Parse
 * fills a local copy field by field and throws at the first bad one, so a half-read result never
 * reaches the shared slot in cached(). Validate fills that slot at start-up and lets errors
 * through; Get loads only if the slot is still empty and falls back to the defaults.
 */
#include "game/menus/GameSettings.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/content/DataFile.h"

namespace rb::game {

namespace {

std::optional<GameSettings>& cached() {
  static std::optional<GameSettings> s;
  return s;
}

// A plain host name: what OpenURL accepts between "https://" and the path.
std::string hostOf(const content::Node& n) {
  std::string h = n.asNonEmptyString();
  // The listed characters are refused because each would end the host or change its meaning:
  // "host/x" would bring its own path, "host:80" a port.
  if (h.find_first_of("/?#:@") != std::string::npos || !Platform::IsOpenableURL("https://" + h))
    n.fail("a plain host name such as \"store.example.com\"");
  return h;
}

// Each segment of the path encoded, the slashes kept.
std::string encodePath(const std::string& path) {
  // "/a?b/" splits into "", "a?b" and "", which gives "/a%3Fb/". The slashes are added back by
  // hand because encoding the whole path at once could encode them too.
  std::string out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    out += Platform::PercentEncode(path.substr(start, slash - start));
    if (slash < path.size()) out += '/';
    start = slash + 1;
  }
  return out;
}

}  // namespace

std::string GameSettings::ProductPageUrl() const {
  return "https://" + storeHost + "/store/apps/details?id=" + Platform::PercentEncode(applicationIdentifier);
}

std::string GameSettings::DeveloperPageUrl() const {
  return "https://" + storeHost + "/store/apps/developer?id=" + Platform::PercentEncode(developerName, true);
}

std::string GameSettings::PrivacyPolicyUrl() const {
  return "https://" + privacyHost + encodePath(privacyPath);
}

GameSettings GameSettings::Load() { return Parse(content::DataFile::Load(kFile)); }

GameSettings GameSettings::Parse(const content::DataFile& file) {
  auto root = file.root();
  GameSettings s;
  s.productName = root["productName"].asNonEmptyString();
  auto id = root["applicationIdentifier"];
  s.applicationIdentifier = id.asNonEmptyString();
  // The platform's rule: dot-separated names of letters, digits and '_', each starting with a letter.
  bool ok = true;
  // True wherever a name must begin: at the start and after each dot. "com..x" fails at the second
  // dot, "com.2d" at the digit, and "com." only after the loop, where atStart is still true.
  bool atStart = true;
  for (char c : s.applicationIdentifier) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      ok = ok && !atStart;
      atStart = true;
    } else if (atStart) {
      ok = ok && letter;
      atStart = false;
    } else {
      ok = ok && (letter || digit || c == '_');
    }
  }
  if (!ok || atStart) id.fail("dot-separated names of letters, digits and '_', each starting with a letter");
  s.developerName = root["developerName"].asNonEmptyString();
  s.storeHost = hostOf(root["storeHost"]);
  s.privacyHost = hostOf(root["privacyHost"]);
  auto path = root["privacyPath"];
  s.privacyPath = path.asString();
  if (s.privacyPath.empty() || s.privacyPath.front() != '/') path.fail("a path starting with '/'");
  auto audio = root["audio"];
  s.musicVolume = audio["music"].asFloat(0, 1);
  s.effectsVolume = audio["effects"].asFloat(0, 1);
  s.crowdVolume = audio["crowd"].asFloat(0, 1);
  s.buzzerVolume = audio["buzzer"].asFloat(0, 1);
  return s;
}

void GameSettings::Validate() {
  cached() = Load();
  Platform::SetApplicationIdentifier(cached()->applicationIdentifier);
}

const GameSettings& GameSettings::Get() {
  auto& c = cached();
  if (!c) {
    try {
      c = Load();
    } catch (const content::ContentError& e) {
      Log::Error(e.what());
      // Storing the defaults keeps later calls from reading the file and logging the error again.
      c = GameSettings{};
    }
  }
  return *c;
}

}  // namespace rb::game
