// Large pictures are rasterised in bands side by side. The bands must give the picture the rasteriser
// draws whole: the same size, the same pixels but for rounding at shape edges, and no seam where two
// bands meet. Pictures whose root cannot be cut are drawn whole, exactly as SDL_image draws them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SvgRaster.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

// Built from the source directory given at compile time, so the pictures are found from any
// working directory.
const fs::path kSprites = fs::path(RAMBASH_SOURCE_DIR) / "assets" / "sprites";

// Lets unique_ptr free a surface through SDL, also when a failed ASSERT leaves the test early.
struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// A file that cannot be opened gives an empty string and no error, so a caller has to check the
// text before relying on it.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Mean difference per channel over rows [row0, row1).
double MeanDifference(SDL_Surface* a, SDL_Surface* b, int row0, int row1) {
  const int w = std::min(a->w, b->w);
  // The range is cut to the rows both surfaces have, because the two pictures may differ by a
  // pixel in size. The columns are cut in the same way above.
  row0 = std::max(0, row0);
  row1 = std::min({row1, a->h, b->h});
  double total = 0;
  for (int y = row0; y < row1; ++y) {
    // Rows are found through each surface's own pitch, which may be larger than the width. Both
    // surfaces must have 4 bytes per pixel.
    const auto* ra = static_cast<const Uint8*>(a->pixels) + static_cast<ptrdiff_t>(y) * a->pitch;
    const auto* rb = static_cast<const Uint8*>(b->pixels) + static_cast<ptrdiff_t>(y) * b->pitch;
    for (int i = 0; i < w * 4; ++i) total += std::abs(static_cast<int>(ra[i]) - static_cast<int>(rb[i]));
  }
  // An empty range gives 0 instead of a division by zero.
  return row1 > row0 ? total / (static_cast<double>(w) * 4 * (row1 - row0)) : 0;
}

double MeanDifference(SDL_Surface* a, SDL_Surface* b) {
  return MeanDifference(a, b, 0, std::min(a->h, b->h));
}

TEST(SvgRaster, LargeShippedPictures_BandsGiveTheWholePicture) {
  struct Case {
    const char* file;
    int width, height;
  } cases[] = {
      {"ui/menu_bg.svg", 1664, 936},       {"ui/splash_bg.svg", 1280, 720}, {"ui/versus_bg.svg", 1280, 720},
      {"ui/loading_bg.svg", 1024, 576},    {"ui/garage_bg.svg", 1280, 720}, {"arena/floor_0.svg", 1536, 886},
      {"arena/boundary_0.svg", 1400, 800}, {"ui/panel.svg", 1200, 780},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string text = ReadFile(kSprites / c.file);
    ASSERT_FALSE(text.empty());
    // With a single band the comparison below would set the whole drawing against itself and prove
    // nothing.
    EXPECT_GE(SvgBandCount(text, c.width, c.height), 2) << "large enough to be cut";
    Surface whole(RasteriseSvgWhole(text, c.width, c.height)), bands(RasteriseSvg(text, c.width, c.height));
    ASSERT_TRUE(whole && bands) << SDL_GetError();
    // Scaling to fit the requested size may round differently in the two ways of drawing, hence
    // one pixel of play.
    EXPECT_NEAR(bands->w, whole->w, 1);
    EXPECT_NEAR(bands->h, whole->h, 1);
    EXPECT_EQ(bands->format->format, whole->format->format);
    // Edges that fall on the rasteriser's sample rows may land a fifth of a pixel apart; where two
    // bands meet there must be no line of their own.
    EXPECT_LT(MeanDifference(whole.get(), bands.get()), 0.25);
    const int n = SvgBandCount(text, c.width, c.height);
    for (int k = 1; k < n; ++k) {
      // The band borders are spread evenly: 4 bands in 936 rows would meet at 234, 468 and 702.
      const int seam = bands->h * k / n;
      // A bad line hides in the mean of the full picture. One row off by 100 adds about 0.1 over
      // 936 rows, which passes the limit of 0.25, but 25 over the four rows around the seam.
      EXPECT_LT(MeanDifference(whole.get(), bands.get(), seam - 2, seam + 2), 1.0)
          << "a seam at row " << seam;
    }
  }
}

TEST(SvgRaster, BandsAreTheSameOnEveryRun) {
  const std::string text = ReadFile(kSprites / "ui" / "menu_bg.svg");
  // The same input twice: the order in which the bands finish must not show in the pixels.
  Surface a(RasteriseSvg(text, 1664, 936)), b(RasteriseSvg(text, 1664, 936));
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->h, b->h);
  // Compares the visible bytes of each row, as any padding up to the pitch has no defined content.
  for (int y = 0; y < a->h; ++y)
    ASSERT_EQ(std::memcmp(static_cast<Uint8*>(a->pixels) + static_cast<ptrdiff_t>(y) * a->pitch,
                          static_cast<Uint8*>(b->pixels) + static_cast<ptrdiff_t>(y) * b->pitch,
                          static_cast<size_t>(a->w) * 4),
              0)
        << "row " << y;
}

TEST(SvgRaster, RootsThatCannotBeCut_AreDrawnWhole) {
  // The body also closes the svg element, so each case supplies just what comes before it, up to
  // the end of the opening tag.
  const std::string body =
      R"(<rect width="1000" height="1000" fill="#c03"/><circle cx="500" cy="500" r="300"/></svg>)";
  // The bands field is 4 where the root can be cut and 1 where it must be drawn whole. A viewBox
  // of 500 by 500 has the shape of the 1000 by 1000 picture and can be cut; 500 by 250 has not.
  struct Case {
    const char* what;
    std::string text;
    int bands;
  } cases[] = {
      {"a plain root", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">)" + body, 4},
      {"a matching viewBox, with commas", R"(<svg width="1000" height="1000" viewBox="0,0,500,500">)" + body,
       4},
      {"a viewBox of another shape", R"(<svg width="1000" height="1000" viewBox="0 0 500 250">)" + body, 1},
      {"preserveAspectRatio", R"(<svg width="1000" height="1000" preserveAspectRatio="none">)" + body, 1},
      {"a size with a unit", R"(<svg width="1000px" height="1000">)" + body, 1},
      {"no size", R"(<svg viewBox="0 0 1000 1000">)" + body, 1},
      {"a comment before the root", R"(<!-- a --><svg width="1000" height="1000">)" + body, 1},
      {"single quotes", R"(<svg width='1000' height='1000'>)" + body, 1},
      {"an XML declaration first", R"(<?xml version="1.0"?>
<svg width="1000" height="1000">)" + body,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SvgBandCount(c.text, 1024, 1024), c.bands);
    Surface whole(RasteriseSvgWhole(c.text, 1024, 1024)), cut(RasteriseSvg(c.text, 1024, 1024));
    // If the whole drawing fails, the banded one must fail too. With both null there is nothing
    // left to compare.
    ASSERT_EQ(whole == nullptr, cut == nullptr);
    if (!whole) continue;
    EXPECT_NEAR(cut->w, whole->w, 1);
    EXPECT_NEAR(cut->h, whole->h, 1);
    const double d = MeanDifference(whole.get(), cut.get());
    EXPECT_LT(d, 0.25);
    // One band means the same drawing twice, so not a single byte may differ; the looser limit
    // above is for pictures that were cut.
    if (c.bands == 1) {
      EXPECT_EQ(d, 0.0) << "drawn whole, as SDL_image draws it";
    }
  }
}

// Only read, not drawn: SDL_image loses a few bytes on such files.
TEST(SvgRaster, BrokenRoots_AreNeverCut) {
  // Each text lacks something the cutting relies on: an open root tag that ends, four viewBox
  // numbers, a viewBox with an area, or a positive size. 1e999 is beyond the range of a double.
  // The answer must be 1, never 0 or a failure.
  for (const char* text :
       {R"(<svg width="1000" height="1000")", R"(<svg width="1000" height="1000"/>)", "garbage",
        R"(<svg width="1e999" height="1000">)", R"(<svg width="1000" height="1000" viewBox="0 0 1">)",
        R"(<svg width="1000" height="1000" viewBox="0 0 0 0">)", R"(<svg width="-5" height="1000">)", "<svg ",
        ""})
    EXPECT_EQ(SvgBandCount(text, 1024, 1024), 1) << text;
}

TEST(SvgRaster, SmallPicturesAreDrawnWhole) {
  const std::string text = R"(<svg width="64" height="64"><rect width="64" height="64" fill="red"/></svg>)";
  EXPECT_EQ(SvgBandCount(text, 64, 64), 1);
  // 160,000 pixels are still too few to cut, while the 1024 by 1024 pictures above are cut into 4.
  EXPECT_EQ(SvgBandCount(text, 400, 400), 1);
  // This has more pixels than the 400 by 400 case, so the number of rows must count as well as the
  // area.
  EXPECT_EQ(SvgBandCount(text, 4096, 60), 1) << "too few rows for bands";
  // Even an empty size gives 1, so the count can be used as a divisor.
  EXPECT_EQ(SvgBandCount(text, 0, 64), 1);
}

}  // namespace
}  // namespace rb
