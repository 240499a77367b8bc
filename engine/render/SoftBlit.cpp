/*
 * Draws one 32-bit surface onto another on the CPU, row by row. Both entry points clip the
 * destination rectangle, build one RowBlend for the whole copy, and hand it each row as a plain
 * left-to-right run of source pixels. Flipping and scaling are therefore finished before blending
 * starts, and RowBlend knows nothing of either. Pixel formats are not checked: both surfaces must
 * hold four bytes per pixel with blue lowest and alpha or the unused byte highest.
 */
#include "engine/render/SoftBlit.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace rb {

namespace {

// x / 255 for x in 0..65025, rounded: (x + 128 + ((x + 128) >> 8)) >> 8.
inline __m128i div255(__m128i x) {
  // The largest input gives 65025 + 128 + 254 = 65407, which still fits an unsigned 16-bit lane.
  // The shifts must be the logical ones, since lanes above 32767 would count as negative in an
  // arithmetic shift.
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
inline Uint32 div255(Uint32 x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Two pixels as 16-bit lanes (b, g, r, a, b, g, r, a) blended with their own alpha onto two destination
// pixels in the same layout.
inline __m128i blendLanes(__m128i s, __m128i d) {
  // Spreads each pixel's alpha over its four lanes. The two products add up to at most 255 * 255,
  // so the low halves that mullo keeps are the full values.
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}

// The scalar counterpart of blendLanes, with the same rounding, so a row's last pixels match those
// done in fours. Half-transparent red 0x80FF0000 over blue 0xFF0000FF has alpha 128 and gives red
// 128, blue 127: 0xFF80007F.
inline Uint32 blendPixel(Uint32 s, Uint32 d, const Uint32 mod[4], bool tinted) {
  Uint32 sb = s & 0xFF, sg = (s >> 8) & 0xFF, sr = (s >> 16) & 0xFF, sa = s >> 24;
  if (tinted) {
    sb = div255(sb * mod[0]);
    sg = div255(sg * mod[1]);
    sr = div255(sr * mod[2]);
    sa = div255(sa * mod[3]);
  }
  if (sa == 0) return d;
  Uint32 ia = 255 - sa;
  Uint32 b = div255(sb * sa + (d & 0xFF) * ia), g = div255(sg * sa + ((d >> 8) & 0xFF) * ia),
         r = div255(sr * sa + ((d >> 16) & 0xFF) * ia);
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace

namespace {

// What every row of one copy shares: the tint as scalars and as 16-bit lanes.
struct RowBlend {
  // _mm_set_epi16 takes the highest lane first, so the lanes end up as b, g, r, a twice, the order
  // that unpacking a pixel's bytes gives.
  explicit RowBlend(SDL_Color tint, bool opaqueSource)
      : tinted(tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255),
        opaque(opaqueSource),
        mod{tint.b, tint.g, tint.r, tint.a},
        modLanes(_mm_set_epi16(static_cast<short>(tint.a), static_cast<short>(tint.r),
                               static_cast<short>(tint.g), static_cast<short>(tint.b),
                               static_cast<short>(tint.a), static_cast<short>(tint.r),
                               static_cast<short>(tint.g), static_cast<short>(tint.b))) {}

  // Blends n source pixels onto n destination pixels.
  void operator()(Uint32* d, const Uint32* s, int n) const {
    if (opaque && !tinted) {
      std::memcpy(d, s, static_cast<size_t>(n) * 4);
      return;
    }
    const __m128i zero = _mm_setzero_si128(), alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    // Loads and stores are the unaligned kind because a clipped row can start at any pixel. The
    // shortcuts for clear and solid groups look at the source's own alpha, so they apply only
    // without a tint, which could change it.
    for (; i + 4 <= n; i += 4) {
      __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      if (!tinted) {
        __m128i alpha = _mm_and_si128(sp, alphaMask);
        int m = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero));
        if (m == 0xFFFF) continue;  // four clear pixels
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);  // four solid pixels
          continue;
        }
      }
      __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      __m128i slo = _mm_unpacklo_epi8(sp, zero), shi = _mm_unpackhi_epi8(sp, zero);
      if (tinted) {
        slo = div255(_mm_mullo_epi16(slo, modLanes));
        shi = div255(_mm_mullo_epi16(shi, modLanes));
      }
      __m128i lo = blendLanes(slo, _mm_unpacklo_epi8(dp, zero));
      __m128i hi = blendLanes(shi, _mm_unpackhi_epi8(dp, zero));
      // The blended alpha lanes are overwritten with 255 here, keeping the target opaque.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask));
    }
    for (; i < n; ++i) d[i] = opaque && !tinted ? s[i] : blendPixel(s[i], d[i], mod, tinted);
  }

  bool tinted, opaque;
  Uint32 mod[4];
  __m128i modLanes;
};

// The pitch is in bytes and may exceed width * 4, so the row offset is added to a byte pointer
// before the cast.
const Uint32* sourceRow(const SDL_Surface* src, int row) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + row * src->pitch);
}
Uint32* targetRow(SDL_Surface* dst, int row) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + row * dst->pitch);
}

}  // namespace

void SoftBlend(SDL_Surface* dst, const SDL_Surface* src, int x, int y, SDL_Color tint, bool opaque,
               SDL_RendererFlip flip) {
  // A 10-pixel-wide source at x = -3 gives x0 = 0 and x1 = 7 on a wide enough target: seven pixels
  // are drawn, starting at source column 3.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
  if (x1 <= x0 || y1 <= y0) return;
  const RowBlend blend(tint, opaque);
  const bool mirrorX = (flip & SDL_FLIP_HORIZONTAL) != 0, mirrorY = (flip & SDL_FLIP_VERTICAL) != 0;
  thread_local std::vector<Uint32> mirrored;  // one visible row of a horizontally flipped source
  const int n = x1 - x0;
  for (int row = y0; row < y1; ++row) {
    const Uint32* line = sourceRow(src, mirrorY ? src->h - 1 - (row - y) : row - y);
    const Uint32* s = line + (x0 - x);
    if (mirrorX) {
      // Destination column c shows source column w - 1 - (c - x).
      mirrored.resize(static_cast<size_t>(n));
      // Starts at the source column that lands on x0 and walks left. With width 10 and x = -3 that
      // is column 6, down to column 0.
      const Uint32* last = line + (src->w - 1 - (x0 - x));
      for (int i = 0; i < n; ++i) mirrored[static_cast<size_t>(i)] = *(last - i);
      s = mirrored.data();
    }
    blend(targetRow(dst, row) + x0, s, n);
  }
}

void SoftBlendScaled(SDL_Surface* dst, const SDL_Surface* src, const SDL_FRect& to, SDL_Color tint,
                     bool opaque, SDL_RendererFlip flip) {
  // Empty sizes must leave here: the taps divide by the extent and clamp to size - 1.
  if (to.w <= 0 || to.h <= 0 || src->w <= 0 || src->h <= 0) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(to.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(to.y)));
  const int x1 = std::min(dst->w, static_cast<int>(std::ceil(to.x + to.w)));
  const int y1 = std::min(dst->h, static_cast<int>(std::ceil(to.y + to.h)));
  if (x1 <= x0 || y1 <= y0) return;
  const RowBlend blend(tint, opaque);
  const bool mirrorX = (flip & SDL_FLIP_HORIZONTAL) != 0, mirrorY = (flip & SDL_FLIP_VERTICAL) != 0;
  // Bilinear, as the textures' linear scale mode has SDL do it: the two source pixels around each
  // destination pixel's centre and the weight of the second (0..256).
  struct Tap {
    int a, b, w;
  };
  // Stretching 2 pixels to 4 from 0, destination pixel 1 gives u = 0.25: pixels 0 and 1, second
  // weight 64. Pixel 0 gives u = -0.25, and clamping turns both neighbours into pixel 0, repeating
  // the edge. Mirroring comes after the clamp and keeps the weight with its pixel.
  auto tap = [](int d, float start, float extent, int size, bool mirror) {
    const float u = (static_cast<float>(d) + 0.5f - start) * static_cast<float>(size) / extent - 0.5f;
    const float base = std::floor(u);
    int a = static_cast<int>(base), b = a + 1;
    int w = static_cast<int>(std::lround((u - base) * 256.0f));
    a = std::clamp(a, 0, size - 1);
    b = std::clamp(b, 0, size - 1);
    if (mirror) a = size - 1 - a, b = size - 1 - b;
    return Tap{a, b, w};
  };
  // Works on two channels at once. The weights add up to 256, so a channel reaches at most 255 *
  // 256 and never carries into its neighbour. Alpha and green were shifted down beforehand, so
  // their products already sit in the right bytes.
  auto mix = [](Uint32 p, Uint32 q, int w) {
    const Uint32 iw = 256 - static_cast<Uint32>(w), uw = static_cast<Uint32>(w);
    const Uint32 rb = (((p & 0x00FF00FFu) * iw + (q & 0x00FF00FFu) * uw) >> 8) & 0x00FF00FFu;
    const Uint32 ag = ((((p >> 8) & 0x00FF00FFu) * iw + ((q >> 8) & 0x00FF00FFu) * uw)) & 0xFF00FF00u;
    return rb | ag;
  };
  // Column taps are the same for every row, so they are worked out once. Both buffers keep their
  // capacity between calls on a thread.
  thread_local std::vector<Tap> columns;
  thread_local std::vector<Uint32> row;
  const int n = x1 - x0;
  columns.resize(static_cast<size_t>(n));
  row.resize(static_cast<size_t>(n));
  for (int c = 0; c < n; ++c) columns[static_cast<size_t>(c)] = tap(x0 + c, to.x, to.w, src->w, mirrorX);
  for (int y = y0; y < y1; ++y) {
    const Tap t = tap(y, to.y, to.h, src->h, mirrorY);
    const Uint32* upper = sourceRow(src, t.a);
    const Uint32* lower = sourceRow(src, t.b);
    for (int c = 0; c < n; ++c) {
      const Tap& h = columns[static_cast<size_t>(c)];
      // Mixes across in the upper and lower source rows, then between the two results by the row's
      // weight.
      row[static_cast<size_t>(c)] =
          mix(mix(upper[h.a], upper[h.b], h.w), mix(lower[h.a], lower[h.b], h.w), t.w);
    }
    blend(targetRow(dst, y) + x0, row.data(), n);
  }
}

}  // namespace rb
