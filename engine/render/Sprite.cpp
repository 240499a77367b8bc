#include "engine/render/Sprite.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/AssetPath.h"

namespace rb {

namespace {
std::map<std::string, std::shared_ptr<Sprite>>& cache() {
  static std::map<std::string, std::shared_ptr<Sprite>> c;
  return c;
}

// Reads width and height from the root <svg> element; returns false when absent.
bool readSvgSize(const std::string& text, Vec2& size) {
  auto open = text.find("<svg");
  if (open == std::string::npos) return false;
  auto close = text.find('>', open);
  std::string head = text.substr(open, close == std::string::npos ? std::string::npos : close - open);
  static const std::regex w(R"(\swidth\s*=\s*["']\s*([0-9.]+))"), h(R"(\sheight\s*=\s*["']\s*([0-9.]+))");
  std::smatch mw, mh;
  if (!std::regex_search(head, mw, w) || !std::regex_search(head, mh, h)) return false;
  try {
    size = {std::stof(mw[1].str()), std::stof(mh[1].str())};
  } catch (...) {
    return false;
  }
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
}  // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
  auto& c = cache();
  if (auto it = c.find(path); it != c.end()) return it->second;
  auto s = std::make_shared<Sprite>();
  s->path = path;
  std::ifstream in(AssetPath::Resolve(path), std::ios::binary);
  std::stringstream buf;
  if (in) buf << in.rdbuf();
  if (!in || !readSvgSize(buf.str(), s->pixelSize)) {
    Log::Error("Missing or broken sprite: ", path);
    s->placeholder = true;
  } else if (!numbersInRange(buf.str())) {
    Log::Error("Missing or broken sprite: ", path, " (a number beyond ", kMaxSvgNumber, ")");
    s->placeholder = true;
  }
  c[path] = s;
  return s;
}

void Sprite::ClearCache() { cache().clear(); }

}  // namespace rb
