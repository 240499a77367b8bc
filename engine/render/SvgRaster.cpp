#include "engine/render/SvgRaster.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/compat/CharConv.h"
#include "engine/render/RasterThreads.h"

namespace rb {

namespace {

// Below this many pixels a band costs more in threads than it saves; above four bands the parse of
// the whole text for each band eats the gain.
constexpr long kPixelsPerBand = 256 * 1024;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr int kMaxBands = 1;  // a browser build without threads: one band, one parse
#else
constexpr int kMaxBands = 4;
#endif
constexpr int kMinBandRows = 64;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A number with nothing around it (no unit, no percent).
std::optional<double> plainNumber(std::string_view v) {
  double d = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::string number(double v) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// The root element, when it is plain enough to cut: it opens the text, its attributes are
// name="value" pairs, its size is in plain numbers, and its viewBox (if any) has the size's shape,
// so the rasteriser neither centres nor stretches it.
struct Root {
  size_t contentStart = 0;  // just after the root tag's '>'
  std::string otherAttributes;
  double width = 0, height = 0;
  double vbX = 0, vbY = 0, vbW = 0, vbH = 0;
};

std::optional<Root> parseRoot(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && isSpace(text[at])) ++at;
  if (text.substr(at, 5) == "<?xml") {
    const size_t end = text.find("?>", at);
    if (end == std::string_view::npos) return std::nullopt;
    at = end + 2;
    while (at < text.size() && isSpace(text[at])) ++at;
  }
  if (text.substr(at, 4) != "<svg" || at + 4 >= text.size() || !isSpace(text[at + 4])) return std::nullopt;
  at += 4;
  Root r;
  bool haveWidth = false, haveHeight = false, haveViewBox = false;
  for (;;) {
    while (at < text.size() && isSpace(text[at])) ++at;
    if (at >= text.size()) return std::nullopt;
    if (text[at] == '>') {
      r.contentStart = at + 1;
      break;
    }
    const size_t eq = text.find('=', at);
    if (eq == std::string_view::npos || eq + 1 >= text.size() || text[eq + 1] != '"') return std::nullopt;
    const std::string_view name = text.substr(at, eq - at);
    if (name.empty() || name.find_first_of(" \t\r\n\"'<>/") != std::string_view::npos) return std::nullopt;
    const size_t close = text.find('"', eq + 2);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view value = text.substr(eq + 2, close - eq - 2);
    if (value.find_first_of("<>") != std::string_view::npos) return std::nullopt;
    if (name == "width" || name == "height") {
      const auto n = plainNumber(value);
      if (!n) return std::nullopt;
      (name == "width" ? r.width : r.height) = *n;
      (name == "width" ? haveWidth : haveHeight) = true;
    } else if (name == "viewBox") {
      double v[4];
      size_t i = 0, count = 0;
      while (count < 4) {
        while (i < value.size() && (isSpace(value[i]) || value[i] == ',')) ++i;
        size_t j = i;
        while (j < value.size() && !isSpace(value[j]) && value[j] != ',') ++j;
        const auto n = plainNumber(value.substr(i, j - i));
        if (!n) return std::nullopt;
        v[count++] = *n;
        i = j;
      }
      while (i < value.size() && (isSpace(value[i]) || value[i] == ',')) ++i;
      if (i != value.size()) return std::nullopt;
      r.vbX = v[0], r.vbY = v[1], r.vbW = v[2], r.vbH = v[3];
      haveViewBox = true;
    } else if (name == "preserveAspectRatio" || name == "x" || name == "y" || name == "transform") {
      return std::nullopt;
    } else {
      r.otherAttributes += ' ';
      r.otherAttributes += text.substr(at, close + 1 - at);
    }
    at = close + 1;
  }
  if (!haveWidth || !haveHeight || !(r.width > 0) || !(r.height > 0)) return std::nullopt;
  if (!haveViewBox) r.vbW = r.width, r.vbH = r.height;
  if (!(r.vbW > 0) || !(r.vbH > 0)) return std::nullopt;
  const double aspect = r.width / r.height;
  if (std::fabs(r.vbW / r.vbH - aspect) > 1e-6 * aspect) return std::nullopt;
  return r;
}

struct Plan {
  double scale = 0;  // output pixels per unit of the root's width and height
  int width = 0, height = 0, bands = 1;
  int firstRow(int band) const { return static_cast<int>(static_cast<long>(height) * band / bands); }
};

Plan plan(const Root& r, int width, int height) {
  Plan p;
  p.scale = std::min(width / r.width, height / r.height);
  p.width = static_cast<int>(std::ceil(r.width * p.scale - 1e-3));
  p.height = static_cast<int>(std::ceil(r.height * p.scale - 1e-3));
  if (p.width < 1 || p.height < 1) return p;
  const long pixels = static_cast<long>(p.width) * p.height;
  p.bands = static_cast<int>(std::clamp<long>(pixels / kPixelsPerBand, 1, kMaxBands));
  p.bands = std::min(p.bands, std::max(1, p.height / kMinBandRows));
  return p;
}

// The text with its root cut down to the rows of one band: the same scale, the viewBox moved down.
std::string bandText(std::string_view text, const Root& r, const Plan& p, int row0, int row1) {
  const double unitsPerRow = r.vbH / (r.height * p.scale);
  std::string out = "<svg";
  out += r.otherAttributes;
  out += " width=\"" + number(r.width) + "\" height=\"" + number((row1 - row0) / p.scale) + "\" viewBox=\"" +
         number(r.vbX) + ' ' + number(r.vbY + row0 * unitsPerRow) + ' ' + number(r.vbW) + ' ' +
         number((row1 - row0) * unitsPerRow) + "\">";
  out += text.substr(r.contentStart);
  return out;
}

}  // namespace

RasterFailure ClassifyRasterError(std::string_view sdlError) {
  for (std::string_view transient : {"Out of memory", "Couldn't create SVG rasterizer"})
    if (sdlError.find(transient) != std::string_view::npos) return RasterFailure::Transient;
  return RasterFailure::Content;
}

SDL_Surface* RasteriseSvgWhole(std::string_view text, int width, int height) {
  if (text.size() > static_cast<size_t>(INT32_MAX)) {
    SDL_SetError("the file is too large");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  return surface;
}

int SvgBandCount(std::string_view text, int width, int height) {
  if (width < 1 || height < 1) return 1;
  const auto root = parseRoot(text);
  return root ? plan(*root, width, height).bands : 1;
}

SDL_Surface* RasteriseSvg(std::string_view text, int width, int height) {
  const auto root = width >= 1 && height >= 1 ? parseRoot(text) : std::nullopt;
  const Plan p = root ? plan(*root, width, height) : Plan{};
  if (p.bands < 2) return RasteriseSvgWhole(text, width, height);

  std::vector<std::string> texts;
  std::vector<SDL_Surface*> parts(static_cast<size_t>(p.bands), nullptr);
  for (int k = 0; k < p.bands; ++k)
    texts.push_back(bandText(text, *root, p, p.firstRow(k), p.firstRow(k + 1)));
  auto draw = [&](int k) {
    parts[static_cast<size_t>(k)] =
        RasteriseSvgWhole(texts[static_cast<size_t>(k)], p.width, p.firstRow(k + 1) - p.firstRow(k));
  };
  std::vector<std::thread> threads;
  if constexpr (kRasterThreads) {
    threads.reserve(static_cast<size_t>(p.bands));
    for (int k = 1; k < p.bands; ++k) {
      try {
        threads.emplace_back([&draw, k] {
          draw(k);
          SDL_TLSCleanup();  // SDL keeps per-thread error text of threads it did not start
        });
      } catch (const std::system_error&) {
        draw(k);  // no thread to be had: this band on this one
      }
    }
  } else {
    for (int k = 1; k < p.bands; ++k) draw(k);  // the same bands, so the same pixels, in turn
  }
  draw(0);
  for (auto& t : threads) t.join();

  // Every band as wide and as tall as planned (the rasteriser may give a pixel more, never less), in
  // one format; otherwise the picture is drawn whole, which also leaves SDL's error on this thread.
  bool fits = true;
  for (int k = 0; k < p.bands && fits; ++k) {
    const SDL_Surface* s = parts[static_cast<size_t>(k)];
    fits = s && s->format->BytesPerPixel == 4 && s->format->format == parts[0]->format->format &&
           s->w >= p.width && s->h >= p.firstRow(k + 1) - p.firstRow(k);
  }
  SDL_Surface* out =
      fits ? SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, parts[0]->format->format) : nullptr;
  if (out) {
    for (int k = 0; k < p.bands; ++k) {
      const SDL_Surface* s = parts[static_cast<size_t>(k)];
      const int row0 = p.firstRow(k);
      for (int y = 0; y < p.firstRow(k + 1) - row0; ++y)
        std::memcpy(static_cast<Uint8*>(out->pixels) + static_cast<ptrdiff_t>(row0 + y) * out->pitch,
                    static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                    static_cast<size_t>(p.width) * 4);
    }
  }
  for (SDL_Surface* s : parts) SDL_FreeSurface(s);
  return out ? out : RasteriseSvgWhole(text, width, height);
}

}  // namespace rb
