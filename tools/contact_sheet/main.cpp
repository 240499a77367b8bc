// rambash_contact_sheet: review images of the SVG art, rendered by SDL2_image like the game renders them.
//
//   rambash_contact_sheet grid OUT.png [--cell N] [--cols N] [--bg checker|dark|light|RRGGBB] INPUT...
//     Every INPUT (a file, or a folder whose *.svg files are taken in name order) is fitted into a
//     square cell of a grid. The order is printed, one file a line, since the sheet has no labels.
//   rambash_contact_sheet compose OUT.png WxH [--bg ...] LAYER...
//     LAYER is FILE.svg@x,y,w,h[,rot[,RRGGBB]]: drawn in order, centred rotation in degrees, optional
//     colour tint (multiplied, like a sprite renderer's colour). w,h of 0 keep the file's own size.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/contact_sheet/SvgRaster.h"

namespace {

using rb::tools::SurfacePtr;
namespace fs = std::filesystem;

struct Rgb {
  Uint8 r = 0, g = 0, b = 0;
};

// Accepts exactly six hex digits with no prefix and leaves out untouched otherwise. The check
// comes before strtoul, which would itself accept spaces, a sign or 0x.
bool ParseHex(const std::string& s, Rgb& out) {
  if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  const unsigned long v = std::strtoul(s.c_str(), nullptr, 16);
  // The casts keep the low eight bits: FF8000 shifts to FF, then FF80 cut to 80, then 00, giving
  // 255, 128, 0.
  out = {static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v)};
  return true;
}

// Fills the sheet background; a checkerboard makes transparent areas visible.
bool PaintBackground(SDL_Surface* dst, const std::string& bg) {
  auto fill = [&](Rgb c) { SDL_FillRect(dst, nullptr, SDL_MapRGB(dst->format, c.r, c.g, c.b)); };
  if (bg == "dark") {
    fill({34, 36, 44});
  } else if (bg == "light") {
    fill({236, 236, 236});
  } else if (bg == "checker") {
    fill({150, 150, 156});
    const Uint32 other = SDL_MapRGB(dst->format, 110, 110, 118);
    for (int y = 0; y < dst->h; y += 16) {
      // Odd rows start one square to the right: y = 16 gives x = 16, y = 32 gives x = 0 again. SDL
      // clips squares that run over the edge.
      for (int x = (y / 16) % 2 * 16; x < dst->w; x += 32) {
        SDL_Rect r{x, y, 16, 16};
        SDL_FillRect(dst, &r, other);
      }
    }
  } else {
    Rgb c;
    // Any other name has to be a hex colour. On false nothing has been painted, and both commands
    // answer with the usage text.
    if (!ParseHex(bg, c)) return false;
    fill(c);
  }
  return true;
}

// Keeps the order of the arguments and sorts only within a folder, without descending into
// subfolders. A path that is not a folder passes through unchecked, so a missing file is reported
// later, when it fails to load.
std::vector<std::string> ExpandInputs(const std::vector<std::string>& inputs) {
  std::vector<std::string> files;
  for (const auto& in : inputs) {
    if (fs::is_directory(in)) {
      std::vector<std::string> found;
      for (const auto& e : fs::directory_iterator(in)) {
        if (e.is_regular_file() && e.path().extension() == ".svg") found.push_back(e.path().string());
      }
      // Directory iteration has no specified order; sorting keeps cell numbers the same from run
      // to run.
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      files.push_back(in);
    }
  }
  return files;
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: rambash_contact_sheet grid OUT.png [--cell N] [--cols N] [--bg B] INPUT...\n"
      "       rambash_contact_sheet compose OUT.png WxH [--bg B] FILE.svg@x,y,w,h[,rot[,RRGGBB]]...\n");
  return 2;
}

// Loads each file twice, first for its own size and then at the size that fits the cell, so the
// drawing is rasterised sharp instead of being scaled as pixels. Returns 2 for bad usage, 1 if a
// file or the save failed, 0 otherwise.
int RunGrid(const std::string& out, std::vector<std::string> args) {
  int cell = 160, cols = 8;
  std::string bg = "checker";
  std::vector<std::string> inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--cell" && i + 1 < args.size()) {
      // Text that is not a number reads as 0 and is raised to the minimum, here 16.
      cell = std::max(16, std::atoi(args[++i].c_str()));
    } else if (args[i] == "--cols" && i + 1 < args.size()) {
      cols = std::max(1, std::atoi(args[++i].c_str()));
    } else if (args[i] == "--bg" && i + 1 < args.size()) {
      bg = args[++i];
    } else {
      inputs.push_back(args[i]);
    }
  }
  const std::vector<std::string> files = ExpandInputs(inputs);
  if (files.empty()) return Usage();
  const int pad = 8;
  const int n = static_cast<int>(files.size());
  // Fewer files than columns narrow the sheet. With at least one file and one column, c is never 0
  // in the divisions below.
  const int c = std::min(cols, n);
  // Rounds up: 10 files in 8 columns give (10 + 7) / 8 = 2 rows. With 160-pixel cells the sheet is
  // then 8 * 168 + 8 = 1352 by 2 * 168 + 8 = 344.
  const int rows = (n + c - 1) / c;
  SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, c * (cell + pad) + pad, rows * (cell + pad) + pad, 32,
                                                  SDL_PIXELFORMAT_ARGB8888));
  if (!sheet || !PaintBackground(sheet.get(), bg)) return Usage();
  int failures = 0;
  for (int i = 0; i < n; ++i) {
    std::string err;
    int w = 0, h = 0;
    // A file that fails leaves its cell empty. Positions come from i, so the others keep their
    // place and number.
    if (!rb::tools::SvgNativeSize(files[i], w, h, err) || w <= 0 || h <= 0) {
      std::fprintf(stderr, "%s: cannot load: %s\n", files[i].c_str(), err.c_str());
      ++failures;
      continue;
    }
    // The smaller ratio fits both sides: 320x160 in a 160 cell scales by 0.5 to 160x80. The floor
    // of 1 below matters for thin drawings, since a side of 0 would make LoadSvg fall back to the
    // file's own size.
    const double scale = std::min(static_cast<double>(cell) / w, static_cast<double>(cell) / h);
    SurfacePtr img = rb::tools::LoadSvg(files[i], std::max(1, static_cast<int>(w * scale)),
                                        std::max(1, static_cast<int>(h * scale)), err);
    if (!img) {
      std::fprintf(stderr, "%s: cannot rasterise: %s\n", files[i].c_str(), err.c_str());
      ++failures;
      continue;
    }
    SDL_SetSurfaceBlendMode(img.get(), SDL_BLENDMODE_BLEND);
    // Centres the image in its cell: a 160x80 image in the first cell lands at x = 8, y = 8 + 40 =
    // 48.
    SDL_Rect dst{pad + (i % c) * (cell + pad) + (cell - img->w) / 2,
                 pad + (i / c) * (cell + pad) + (cell - img->h) / 2, img->w, img->h};
    SDL_BlitSurface(img.get(), nullptr, sheet.get(), &dst);
    std::printf("%d\t%s\t%dx%d\n", i, files[i].c_str(), w, h);
  }
  if (IMG_SavePNG(sheet.get(), out.c_str()) != 0) {
    std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), IMG_GetError());
    return 1;
  }
  // The sheet is written even when some files failed; the exit code tells.
  return failures == 0 ? 0 : 1;
}

// One drawing to place, in canvas pixels, with rot in degrees. The tint applies only when tinted
// is set.
struct Layer {
  std::string file;
  double x = 0, y = 0, w = 0, h = 0, rot = 0;
  bool tinted = false;
  Rgb tint;
};

bool ParseLayer(const std::string& desc, Layer& layer) {
  // The last @ splits the text, so the path itself may contain one.
  const size_t at = desc.rfind('@');
  if (at == std::string::npos) return false;
  layer.file = desc.substr(0, at);
  std::vector<std::string> parts;
  std::string cur;
  // The added comma closes the final field through the same branch. Empty fields are kept, so
  // 5,5,0,0,,FF0000 sets a tint and leaves the rotation at 0.
  for (char ch : desc.substr(at + 1) + ",") {
    if (ch == ',') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (parts.size() < 4) return false;
  layer.x = std::atof(parts[0].c_str());
  layer.y = std::atof(parts[1].c_str());
  layer.w = std::atof(parts[2].c_str());
  layer.h = std::atof(parts[3].c_str());
  if (parts.size() > 4 && !parts[4].empty()) layer.rot = std::atof(parts[4].c_str());
  if (parts.size() > 5 && !parts[5].empty()) {
    if (!ParseHex(parts[5], layer.tint)) return false;
    layer.tinted = true;
  }
  return true;
}

// Parses every layer before creating the canvas, so a malformed one stops the run with nothing
// written. A layer that parses but fails to load is skipped, and the rest are still drawn and
// saved.
int RunCompose(const std::string& out, const std::string& size, std::vector<std::string> args) {
  int width = 0, height = 0;
  if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) return Usage();
  std::string bg = "checker";
  std::vector<Layer> layers;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--bg" && i + 1 < args.size()) {
      bg = args[++i];
      continue;
    }
    Layer l;
    if (!ParseLayer(args[i], l)) {
      std::fprintf(stderr, "bad layer: %s\n", args[i].c_str());
      return Usage();
    }
    layers.push_back(l);
  }
  SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!canvas || !PaintBackground(canvas.get(), bg)) return Usage();
  // The renderer draws straight into the canvas's pixels, so the canvas must outlive it and can be
  // saved once it is destroyed.
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas.get());
  if (renderer == nullptr) {
    std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
    return 1;
  }
  int failures = 0;
  for (const Layer& l : layers) {
    std::string err;
    // Unless both sides are at least 1 after truncation, the file is rasterised at its own size.
    SurfacePtr img = rb::tools::LoadSvg(l.file, static_cast<int>(l.w), static_cast<int>(l.h), err);
    if (!img) {
      std::fprintf(stderr, "%s: %s\n", l.file.c_str(), err.c_str());
      ++failures;
      continue;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, img.get());
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (l.tinted) SDL_SetTextureColorMod(tex, l.tint.r, l.tint.g, l.tint.b);
    // Each side falls back separately: a 50x40 file with w = 100, h = 0 is loaded at 50x40 and
    // stretched to 100x40.
    const double w = l.w > 0 ? l.w : img->w, h = l.h > 0 ? l.h : img->h;
    SDL_FRect dst{static_cast<float>(l.x), static_cast<float>(l.y), static_cast<float>(w),
                  static_cast<float>(h)};
    // The null centre turns the layer about the middle of dst, clockwise for positive angles.
    SDL_RenderCopyExF(renderer, tex, nullptr, &dst, l.rot, nullptr, SDL_FLIP_NONE);
    // SDL may queue draw calls; the flush puts this layer on the canvas before its texture is
    // destroyed.
    SDL_RenderFlush(renderer);
    SDL_DestroyTexture(tex);
  }
  SDL_DestroyRenderer(renderer);
  if (IMG_SavePNG(canvas.get(), out.c_str()) != 0) {
    std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), IMG_GetError());
    return 1;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  // The check above guarantees argv[2], so with exactly three arguments this range is empty.
  std::vector<std::string> rest(argv + 3, argv + argc);
  if (mode == "grid") return RunGrid(argv[2], rest);
  if (mode == "compose" && argc >= 4)
    return RunCompose(argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc));
  return Usage();
}
