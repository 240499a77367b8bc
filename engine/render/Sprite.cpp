#include "engine/render/Sprite.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AssetPath.h"

namespace rb {

namespace {
std::map<std::string, std::shared_ptr<Sprite>>& cache() {
  static std::map<std::string, std::shared_ptr<Sprite>> c;
  return c;
}

bool isSpaceChar(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The number written after ` name = "` (or ') in the root tag: its leading digits and dots, as stof
// reads them. The first occurrence that has that form counts.
std::optional<float> attributeNumber(std::string_view head, std::string_view name) {
  for (size_t at = head.find(name); at != std::string_view::npos; at = head.find(name, at + 1)) {
    if (at == 0 || !isSpaceChar(head[at - 1])) continue;  // "stroke-width" is not "width"
    size_t i = at + name.size();
    while (i < head.size() && isSpaceChar(head[i])) ++i;
    if (i >= head.size() || head[i] != '=') continue;
    ++i;
    while (i < head.size() && isSpaceChar(head[i])) ++i;
    if (i >= head.size() || (head[i] != '"' && head[i] != '\'')) continue;
    ++i;
    while (i < head.size() && isSpaceChar(head[i])) ++i;
    size_t end = i;
    while (end < head.size() && (std::isdigit(static_cast<unsigned char>(head[end])) || head[end] == '.'))
      ++end;
    if (end == i) continue;
    try {
      return std::stof(std::string(head.substr(i, end - i)));
    } catch (...) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Reads width and height from the root <svg> element; returns false when absent. A plain scan: the
// loader reads every sprite at start-up, and a regular expression made that a noticeable part of it.
bool readSvgSize(const std::string& text, Vec2& size) {
  auto open = text.find("<svg");
  if (open == std::string::npos) return false;
  auto close = text.find('>', open);
  const std::string_view head =
      std::string_view(text).substr(open, close == std::string::npos ? std::string::npos : close - open);
  const auto w = attributeNumber(head, "width"), h = attributeNumber(head, "height");
  if (!w || !h) return false;
  size = {*w, *h};
  return size.x > 0 && size.y > 0;
}

// The largest magnitude a number of a sprite file may have. The rasteriser works in single floats and
// squares distances: a number near the float limit (a gradient radius of 1e39) becomes infinite, then
// NaN, and the rasteriser reads far outside its colour table. Our pictures never need more than this.
constexpr double kMaxSvgNumber = 1e6;

// True when every number in the text is within kMaxSvgNumber. A number starts at a digit (or a '.'
// before one) that does not continue a number or a '#' colour; letters do not end the scan, since path
// data writes its commands right before their numbers ("M10,20").
bool numbersInRange(const std::string& text) {
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '#') {  // a colour: its hex digits are not a number
      while (i + 1 < n && std::isxdigit(static_cast<unsigned char>(text[i + 1]))) ++i;
      continue;
    }
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    const bool dotDigit = c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (!digit && !dotDigit) continue;
    char* end = nullptr;
    const double v = std::strtod(text.c_str() + i, &end);
    const size_t used = static_cast<size_t>(end - (text.c_str() + i));
    if (!std::isfinite(v) || std::fabs(v) > kMaxSvgNumber) return false;
    if (used > 0) i += used - 1;
  }
  return true;
}

// True when no gradient can be used with a single stop. SDL_image's rasteriser fills a one-stop
// gradient's colour table from 256 stops, reading far past the one it has (a crash the SVG fuzzer
// found). Its parser makes a shape's gradient when it meets the shape, from the stops seen so far, so
// the count is checked at every tag after the gradient's own; a gradient without stops borrows
// another's through href, which can lead to the same. Our pictures give every gradient two stops
// before anything else and never borrow. Tags are read as that parser reads them: from a '<' to the
// next '>', quotes or not, the name running to the first white space.
bool gradientStopsSafe(const std::string& text) {
  struct Gradient {
    int stops = 0;
    bool borrows = false;
  };
  std::vector<Gradient> gradients;
  const auto oneStop = [&] {
    for (const Gradient& g : gradients)
      if (g.stops == 1) return true;
    return false;
  };
  const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open)) {
    const size_t close = text.find('>', open + 1);
    if (close == std::string::npos) break;  // an unclosed tag is never parsed
    const std::string_view tag(text.data() + open + 1, close - open - 1);
    open = close + 1;
    size_t at = 0;
    while (at < tag.size() && space(tag[at])) ++at;
    if (at == tag.size() || tag[at] == '/' || tag[at] == '!' || tag[at] == '?')
      continue;  // end tags, comments
    size_t nameEnd = at;
    while (nameEnd < tag.size() && !space(tag[nameEnd])) ++nameEnd;
    const std::string_view name = tag.substr(at, nameEnd - at);
    if (name == "stop") {
      if (!gradients.empty()) ++gradients.back().stops;  // a stop joins the gradient opened last
      continue;
    }
    if (oneStop()) return false;
    if (name == "linearGradient" || name == "radialGradient")
      gradients.push_back({0, tag.find("href") != std::string_view::npos});
  }
  for (const Gradient& g : gradients)
    if (g.stops == 1 || (g.stops == 0 && g.borrows)) return false;
  return true;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
  auto& c = cache();
  if (auto it = c.find(path); it != c.end()) return it->second;
  auto s = std::make_shared<Sprite>();
  s->path = path;
  std::optional<std::string> text = AssetPath::ReadFile(AssetPath::Resolve(path));
  if (!text || !readSvgSize(*text, s->pixelSize)) {
    Log::Error("Missing or broken sprite: ", path);
    s->placeholder = true;
  } else if (!numbersInRange(*text)) {
    Log::Error("Missing or broken sprite: ", path, " (a number beyond ", kMaxSvgNumber, ")");
    s->placeholder = true;
  } else if (!gradientStopsSafe(*text)) {
    Log::Error("Missing or broken sprite: ", path, " (a gradient with fewer than two stops)");
    s->placeholder = true;
  } else {
    s->text = std::make_shared<const std::string>(std::move(*text));
  }
  c[path] = s;
  return s;
}

void Sprite::ClearCache() { cache().clear(); }

}  // namespace rb
