#include "engine/render/Sprite.h"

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
  }
  c[path] = s;
  return s;
}

void Sprite::ClearCache() { cache().clear(); }

}  // namespace rb
