// The SVG art set: every sprite must load through SDL2_image's rasteriser (the game's loader), have the
// size its folder's convention gives, draw something, and use only what that rasteriser understands.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace {

namespace fs = std::filesystem;

// The asset paths below are all built from this macro's path and not from the working directory
// the test was started in.
const fs::path kRoot = RAMBASH_SOURCE_DIR;
// Built from kRoot, so it must stay below it: globals in one source file are initialised from top
// to bottom.
const fs::path kSprites = kRoot / "assets" / "sprites";

// Whole SVG units, as written in a file's width and height attributes; the viewBox has to repeat
// the same two numbers.
struct Size {
  int w = 0, h = 0;
};

// The size each sprite must declare, by folder and name pattern (first match wins).
std::optional<Size> ExpectedSize(const std::string& folder, const std::string& name) {
  // The folder is compared exactly, while the pattern is a regular expression that must cover the
  // whole file name without its extension.
  struct Rule {
    const char* folder;
    const char* pattern;
    Size size;
  };
  // Order matters where patterns overlap. "cars/shield_attack" stops at the first row with 180 by
  // 140; below the ".*" row of its folder it would get 140 by 100. In the same way button_round
  // has to come before button_[a-z]+, or it would be expected to be 300 by 90.
  static const Rule rules[] = {
      {"cars", "shield_(attack|defence)", {180, 140}},
      {"cars", "health_bar_(back|fill)", {100, 14}},
      {"cars", ".*", {140, 100}},
      {"ai", "ai[0-9]+_(body|flash)", {140, 100}},
      {"portraits", "(car|ai)[0-9]+", {400, 300}},
      {"powerups", ".*", {60, 60}},
      {"effects", "hit_spark", {80, 80}},
      {"effects", "coin_burst", {100, 100}},
      {"effects", "explosion", {200, 200}},
      {"effects", "health_buff", {140, 140}},
      {"effects", "dust_puff", {60, 60}},
      {"effects", "(shock_ring|scorch)", {200, 200}},
      {"effects", "soft_puff", {80, 80}},
      {"effects", "skid_mark", {24, 12}},
      {"effects", "you_ring", {160, 160}},
      {"arena", "floor_[0-9]+", {2600, 1500}},
      {"arena", "boundary_[0-9]+", {1400, 800}},
      {"arena", "crate", {100, 100}},
      {"arena", "concrete_block", {200, 60}},
      {"arena", "tire_stack", {80, 80}},
      {"arena", "barrel", {60, 60}},
      {"arena", "jump_ramp", {160, 100}},
      {"arena", "jump_arrows", {100, 50}},
      {"arena", "wall_segment", {100, 40}},
      {"ui", "panel", {800, 520}},
      {"ui", "panel_small", {600, 360}},
      {"ui", "button_round", {100, 100}},
      {"ui", "button_[a-z]+", {300, 90}},
      {"ui", "icon_[a-z_]+", {64, 64}},
      {"ui", "coin", {48, 48}},
      {"ui", "lock", {64, 64}},
      {"ui", "stick_base", {240, 240}},
      {"ui", "stick_knob", {110, 110}},
      {"ui", "logo", {900, 260}},
      {"ui", "[a-z]+_bg", {1920, 1080}},
      {"ui", "fader", {16, 16}},
      {"ui", "highlight_frame", {220, 220}},
      {"ui", "level_button", {200, 200}},
      {"ui", "toast", {600, 80}},
      {"ui", "timer_(ring|disc)", {100, 100}},
      {"modes", ".*", {600, 400}},
      {"thumbs", "arena_[0-9]+", {480, 270}},
      {"tournaments", "header_[0-9]+", {800, 200}},
      {"flags", "[a-z_]+", {120, 80}},
  };
  for (const Rule& r : rules) {
    // regex_match needs the full name to fit, so "panel" does not take "panel_small". The folder
    // is tested first, which spares building a regex for the rows of other folders.
    if (folder == r.folder && std::regex_match(name, std::regex(r.pattern))) return r.size;
  }
  // No row fits. The tests assert on this, so a sprite in a new folder or under a new kind of name
  // needs a rule above before it passes.
  return std::nullopt;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string and no error,
// which the callers then notice because the viewBox they look for is not found.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Lets SurfacePtr release surfaces through SDL, which allocated them. unique_ptr does not call it
// for a null pointer, so a failed Rasterise costs nothing here.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Draws the SVG to fit inside w by h with its aspect kept, then converts it to the one pixel
// layout that Measure and the edge test read. Passing 0 for both sizes keeps the size the file
// declares. The result is null if opening, drawing or converting fails; the caller owns it
// otherwise.
SurfacePtr Rasterise(const fs::path& p, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(p.string().c_str(), "rb");
  if (rw == nullptr) return nullptr;
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
  // The SVG loader leaves the stream open, so it is closed here, ahead of the null check, and a
  // failed drawing does not leak it.
  SDL_RWclose(rw);
  if (raw == nullptr) return nullptr;
  SurfacePtr out(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0));  // bytes R,G,B,A in memory
  // The conversion made a separate surface, so the first one is released whether or not that
  // conversion worked.
  SDL_FreeSurface(raw);
  return out;
}

// Pixel statistics over a surface in ABGR8888 (R, G, B, A bytes).
struct PixelStats {
  double opaqueFraction = 0;  // alpha > 16
  // On the 0 to 255 scale; it stays 0 when the picture has no solid pixel.
  double meanRedOfSolid = 0;  // alpha > 128, so soft shadows do not count
  double lightFraction = 0;   // of pixels with alpha > 128, the share whose darkest channel is above 200
};

// Walks the surface once and gathers the three figures together. It reads four bytes per pixel in
// R, G, B, A order without checking the format, so pass it only surfaces that came from Rasterise.
PixelStats Measure(SDL_Surface* s) {
  PixelStats st;
  long opaque = 0, solid = 0, light = 0;
  double red = 0;
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch and not by width times four, because SDL may pad the end of a row.
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* px = row + x * 4;
      if (px[3] > 16) ++opaque;
      // A stricter limit than the one above: a pixel with alpha 100 counts as drawn, but its
      // colour has no say in the red and light figures.
      if (px[3] > 128) {
        ++solid;
        red += px[0];
        // The darkest channel decides, so a strong colour is not taken for white: (201, 230, 255)
        // is light, (255, 255, 200) is not.
        if (std::min({px[0], px[1], px[2]}) > 200) ++light;
      }
    }
  }
  // Made a double before multiplying, so that the fraction below is not cut to 0 by integer
  // division.
  const double area = static_cast<double>(s->w) * s->h;
  st.opaqueFraction = opaque / area;
  // With no solid pixel both averages are 0, which fails the minimum-light and minimum-red checks
  // instead of dividing by zero.
  st.meanRedOfSolid = solid ? red / solid : 0;
  st.lightFraction = solid ? static_cast<double>(light) / solid : 0;
  return st;
}

// Collects the .svg files at any depth. A missing sprites folder gives an empty list instead of an
// exception, and a loop over an empty list passes without checking anything, so tests built on it
// need a minimum count somewhere.
std::vector<fs::path> AllSvgs() {
  std::vector<fs::path> out;
  if (!fs::is_directory(kSprites)) return out;
  for (const auto& e : fs::recursive_directory_iterator(kSprites)) {
    if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path());
  }
  // Directory order is unspecified; sorting makes failures appear in the same order on each run.
  std::sort(out.begin(), out.end());
  return out;
}

// Only the nearest directory counts: for "cars/extra/a.svg" this is "extra", which has no size
// rule.
std::string Folder(const fs::path& p) { return p.parent_path().filename().string(); }

TEST(AssetsSprites, EverySvgUsesOnlyWhatTheRasteriserSupports) {
  const auto files = AllSvgs();
  // Guards the loops over AllSvgs: without it, a wrong root path would leave nothing to check and
  // the test would pass.
  ASSERT_GT(files.size(), 150u);
  // These are plain substrings, so "<text" also catches "<textPath", and a match inside an XML
  // comment counts too. The style attribute is allowed; only the "<style" element is refused.
  const char* forbidden[] = {"<text",     "<use",  "<image",   "<filter",    "<style", "clip-path",
                             "<clipPath", "<mask", "<pattern", "xlink:href", "class="};
  for (const auto& f : files) {
    const std::string text = ReadFile(f);
    for (const char* bad : forbidden) {
      EXPECT_EQ(text.find(bad), std::string::npos) << f << " contains " << bad;
    }
    EXPECT_NE(text.find("viewBox="), std::string::npos) << f << " has no viewBox";
  }
}

TEST(AssetsSprites, EverySvgDeclaresTheSizeOfItsFolderConvention) {
  // Wants width, height and viewBox side by side in this order, in whole numbers without units and
  // with the viewBox starting at 0 0. The whitespace before width keeps an attribute such as
  // stroke-width from matching.
  const std::regex head(
      R"re(<svg[^>]*\swidth="([0-9]+)"\s+height="([0-9]+)"\s+viewBox="0 0 ([0-9]+) ([0-9]+)")re");
  for (const auto& f : AllSvgs()) {
    const auto expected = ExpectedSize(Folder(f), f.stem().string());
    ASSERT_TRUE(expected.has_value()) << f << ": no size convention for this file name";
    // Kept in a named variable because the match results point into this string and are read after
    // the search.
    const std::string text = ReadFile(f);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, head)) << f << ": width/height/viewBox not found";
    EXPECT_EQ(std::stoi(m[1]), expected->w) << f;
    EXPECT_EQ(std::stoi(m[2]), expected->h) << f;
    EXPECT_EQ(std::stoi(m[3]), expected->w) << f << ": viewBox must match the size";
    EXPECT_EQ(std::stoi(m[4]), expected->h) << f << ": viewBox must match the size";
  }
}

TEST(AssetsSprites, EverySvgRasterisesAndDrawsSomething) {
  for (const auto& f : AllSvgs()) {
    const auto expected = ExpectedSize(Folder(f), f.stem().string());
    ASSERT_TRUE(expected.has_value()) << f;
    // Large pictures are checked at a reduced size; the aspect must survive.
    const double scale = std::min(1.0, 480.0 / std::max(expected->w, expected->h));
    // At least 1, because the rasteriser takes 0 to mean "choose this side yourself".
    const int w = std::max(1, static_cast<int>(expected->w * scale));
    const int h = std::max(1, static_cast<int>(expected->h * scale));
    SurfacePtr s = Rasterise(f, w, h);
    ASSERT_TRUE(s) << f << ": " << IMG_GetError();
    // The slack is one pixel plus one percent in whole numbers: 1 for a side of 60, 5 for a side
    // of 480. It absorbs the rounding of the scaled sides.
    EXPECT_NEAR(s->w, w, 1 + w / 100) << f;
    EXPECT_NEAR(s->h, h, 1 + h / 100) << f;
    // More than one percent must be drawn: for the 24 by 12 skid mark, 288 pixels, that means at
    // least 3.
    EXPECT_GT(Measure(s.get()).opaqueFraction, 0.01) << f << " is (nearly) empty";
  }
}

TEST(AssetsSprites, EverySvgPassesTheSpriteLoadersChecks) {
  // The loader turns suspicious files into placeholders; none of the shipped pictures may be one.
  rb::Sprite::ClearCache();
  for (const auto& f : AllSvgs()) EXPECT_FALSE(rb::Sprite::Load(f.string())->placeholder) << f;
  // Emptied again so that the whole art set does not stay cached for tests that run later in this
  // process.
  rb::Sprite::ClearCache();
}

// The names are spelled out here because a scan of the folder, as in the other tests, cannot
// notice a file that is absent.
TEST(AssetsSprites, TheSpritesTheGameComposesAllExist) {
  std::vector<std::string> names;
  for (int n = 0; n < 5; ++n) {
    names.push_back("cars/car" + std::to_string(n) + "_body");
    names.push_back("cars/car" + std::to_string(n) + "_flash");
    names.push_back("portraits/car" + std::to_string(n));
  }
  // Each pass adds seven names: four car parts and three pictures of a computer-driven car. For v
  // = 2 they include cars/engine_2 and portraits/ai2.
  for (int v = 0; v < 4; ++v) {
    for (const char* part : {"front_bumper_", "back_bumper_", "engine_", "wheels_"}) {
      names.push_back(std::string("cars/") + part + std::to_string(v));
    }
    names.push_back("ai/ai" + std::to_string(v) + "_body");
    names.push_back("ai/ai" + std::to_string(v) + "_flash");
    names.push_back("portraits/ai" + std::to_string(v));
  }
  for (int i = 0; i < 3; ++i) {
    names.push_back("arena/floor_" + std::to_string(i));
    names.push_back("arena/boundary_" + std::to_string(i));
    names.push_back("tournaments/header_" + std::to_string(i));
  }
  for (int i = 0; i < 6; ++i) names.push_back("thumbs/arena_" + std::to_string(i));
  for (const char* n : {"cars/damage_overlay",
                        "cars/shield_attack",
                        "cars/shield_defence",
                        "cars/nitro_flame",
                        "cars/health_bar_back",
                        "cars/health_bar_fill",
                        "powerups/coins",
                        "powerups/nitro",
                        "powerups/shield_attack",
                        "powerups/shield_defence",
                        "powerups/health",
                        "effects/hit_spark",
                        "effects/coin_burst",
                        "effects/explosion",
                        "effects/health_buff",
                        "effects/dust_puff",
                        "effects/shock_ring",
                        "effects/scorch",
                        "effects/soft_puff",
                        "effects/skid_mark",
                        "effects/you_ring",
                        "ui/timer_ring",
                        "ui/timer_disc",
                        "arena/crate",
                        "arena/concrete_block",
                        "arena/tire_stack",
                        "arena/barrel",
                        "arena/jump_ramp",
                        "arena/jump_arrows",
                        "arena/wall_segment",
                        "ui/panel",
                        "ui/panel_small",
                        "ui/button_green",
                        "ui/button_blue",
                        "ui/button_red",
                        "ui/button_yellow",
                        "ui/button_grey",
                        "ui/button_round",
                        "ui/coin",
                        "ui/lock",
                        "ui/stick_base",
                        "ui/stick_knob",
                        "ui/logo",
                        "ui/splash_bg",
                        "ui/menu_bg",
                        "ui/loading_bg",
                        "ui/garage_bg",
                        "ui/versus_bg",
                        "ui/fader",
                        "ui/highlight_frame",
                        "ui/level_button",
                        "ui/toast",
                        "modes/arena",
                        "modes/challenge",
                        "modes/tournament",
                        "modes/survival"}) {
    names.push_back(n);
  }
  // Thirty-two icons; the tint test below counts on them, plus the health bar, for its minimum of
  // 33.
  for (const char* icon :
       {"pause",     "play",     "home",      "restart", "next",   "garage",  "settings",   "music_on",
        "music_off", "sound_on", "sound_off", "share",   "star",   "privacy", "more_games", "exit",
        "video",     "coin",     "gem",       "gold",    "lock",   "back",    "arrow_left", "arrow_right",
        "profile",   "trophy",   "check",     "close",   "swords", "speed",   "damage",     "health"}) {
    names.push_back(std::string("ui/icon_") + icon);
  }
  // EXPECT and not ASSERT, so one run lists all the missing files.
  for (const auto& n : names)
    EXPECT_TRUE(fs::is_regular_file(kSprites / (n + ".svg"))) << n << ".svg is missing";
}

// Sprites tinted by code must be light, or the tint turns them muddy.
TEST(AssetsSprites, TintedSpritesAreLightEnoughToTakeAColour) {
  struct Case {
    std::string file;
    double minLight;  // share of solid pixels that are near white
  };
  // The bar is listed by hand with a stricter share than the icons, which are picked up from the
  // folder by their prefix.
  std::vector<Case> cases = {{"cars/health_bar_fill.svg", 0.9}};
  for (const auto& f : AllSvgs()) {
    // rfind with position 0 only looks at the start of the name, so this is a prefix test. The
    // path is rebuilt under ui/, so an icon_ file in another folder would fail to load below.
    if (f.filename().string().rfind("icon_", 0) == 0) cases.push_back({"ui/" + f.filename().string(), 0.75});
  }
  EXPECT_GE(cases.size(), 33u);
  for (const Case& c : cases) {
    SurfacePtr s = Rasterise(kSprites / c.file, 0, 0);
    ASSERT_TRUE(s) << c.file;
    // A picture with no solid pixels measures 0 and fails here as well.
    EXPECT_GE(Measure(s.get()).lightFraction, c.minLight) << c.file;
  }
}

// Computer-driven cars are tinted pure red in battle: their pictures must keep enough red to read.
TEST(AssetsSprites, AiBodiesKeepTheirShapeUnderARedTint) {
  int count = 0;
  for (const auto& f : AllSvgs()) {
    // The computer-driven cars' portraits live in another folder and are left out.
    if (Folder(f) != "ai") continue;
    ++count;
    SurfacePtr s = Rasterise(f, 140, 100);
    ASSERT_TRUE(s) << f;
    // A pure red tint that multiplies the colours leaves only the red channel: (90, 200, 200)
    // would end as (90, 0, 0). The mean red therefore tells how bright the tinted body will be.
    const double red = Measure(s.get()).meanRedOfSolid;
    EXPECT_GT(red, 120.0) << f << " turns too dark under a red tint";
  }
  // Also fails when the folder is empty and the loop above checked nothing.
  EXPECT_GE(count, 4);
}

// Scrolling strips must tile: the first and last pixel columns agree.
TEST(AssetsSprites, TilingStripsHaveMatchingEdges) {
  for (const char* file : {"arena/jump_arrows.svg", "arena/wall_segment.svg"}) {
    SurfacePtr s = Rasterise(kSprites / file, 0, 0);
    ASSERT_TRUE(s) << file;
    int mismatched = 0;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      const Uint8* a = row;
      // The last pixel of the row: at a width of 100 it starts 396 bytes in.
      const Uint8* b = row + (s->w - 1) * 4;
      for (int c = 0; c < 4; ++c) {
        // Up to 40 steps of difference per channel are tolerated, since smoothed edges rarely
        // agree exactly. The break counts a row once, however many of its channels differ.
        if (std::abs(a[c] - b[c]) > 40) {
          ++mismatched;
          break;
        }
      }
    }
    // A tenth of the rows may differ: 5 of the 50 rows of the arrows, 4 of the 40 rows of the
    // wall.
    EXPECT_LE(mismatched, s->h / 10) << file << ": left and right edges differ in " << mismatched << " rows";
  }
}

TEST(AssetsSprites, FlagListParsesAndNamesExistingSprites) {
  std::ifstream in(kRoot / "assets" / "data" / "flags.json");
  ASSERT_TRUE(in.good());
  // The last argument turns exceptions off, so broken JSON comes back as a discarded value that
  // the next line reports.
  const nlohmann::json flags = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(flags.is_discarded()) << "flags.json is not valid JSON";
  ASSERT_TRUE(flags.is_array());
  EXPECT_GE(flags.size(), 24u);
  EXPECT_EQ(flags.at(0).value("name", ""), "World");
  std::set<std::string> names, sprites;
  for (const auto& e : flags) {
    ASSERT_TRUE(e.is_object());
    // contains has to come before the lookup: indexing a const JSON object with a key it lacks is
    // undefined.
    ASSERT_TRUE(e.contains("name") && e["name"].is_string());
    ASSERT_TRUE(e.contains("sprite") && e["sprite"].is_string());
    const std::string name = e["name"], sprite = e["sprite"];
    EXPECT_FALSE(name.empty());
    // insert reports false when the value was there already, which is how a repeated name or
    // sprite shows up.
    EXPECT_TRUE(names.insert(name).second) << "duplicate flag name " << name;
    EXPECT_TRUE(sprites.insert(sprite).second) << "duplicate flag sprite " << sprite;
    // A prefix test: each entry holds a full path from the project root, extension included, which
    // is why the next check joins it to kRoot and not to kSprites.
    EXPECT_EQ(sprite.rfind("assets/sprites/flags/", 0), 0u) << sprite;
    EXPECT_TRUE(fs::is_regular_file(kRoot / sprite)) << sprite << " does not exist";
  }
}

TEST(AssetsSprites, FontsAndTheirLicenceAreShipped) {
  for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "LICENSE-DejaVu.txt"}) {
    const fs::path p = kRoot / "assets" / "fonts" / f;
    // Stops the test on a missing file, because file_size below would throw for it.
    ASSERT_TRUE(fs::is_regular_file(p)) << p;
    // A size floor that catches an empty or cut-off file; the contents are not looked at.
    EXPECT_GT(fs::file_size(p), 1000u) << p;
  }
}

}  // namespace
