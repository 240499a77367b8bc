/*
 * Turns strings into textures and keeps them while they are in use. TextCache::Get looks a text up
 * by its content and style; on a miss, render takes font sizes from FontLibrary, breaks the text
 * with WrapLines, composes outline and fill on one surface and uploads it. FontLibrary opens its
 * sizes from font bytes held in memory. Cache and library age their entries by one frame counter,
 * which EndFrame advances, so idle entries go only if EndFrame keeps being called.
 */
#include "engine/ui/TextRenderer.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/platform/AssetPath.h"

namespace rb {

namespace {

// A file that can't be read comes back as an empty string, which is what loadFont tests for.
std::string readFile(const std::filesystem::path& p) {
  return AssetPath::ReadFile(p).value_or(std::string());
}

// The game's font, else the same family installed on the machine (present on the development machines).
std::string loadFont(const char* asset, const char* installed) {
  static bool told = false;  // once per run, not once per window
  std::string data = readFile(AssetPath::Resolve(asset));
  if (!data.empty()) return data;
  data = readFile(installed);
  if (!data.empty()) {
    if (!told) Log::Info("Font ", asset, " is missing; using ", installed);
    told = true;
    return data;
  }
  if (!told) Log::Error("Missing font: ", asset);
  told = true;
  return {};
}

// Skips continuation bytes (10xxxxxx), so a three-byte character at i ends at i + 3. It moves at
// least one byte, which keeps the cutting loop in WrapLines going forward.
size_t nextCodePointEnd(std::string_view s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

}  // namespace

std::vector<std::string> WrapLines(std::string_view text, int maxWidth,
                                   const std::function<int(std::string_view)>& measure) {
  std::vector<std::string> lines;
  size_t start = 0;
  // With <= rather than <, a trailing newline still yields its empty last line: "a\n" gives "a"
  // and "".
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view para =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (maxWidth <= 0 || measure(para) <= maxWidth) {
      lines.emplace_back(para);
    } else {
      std::string line;
      size_t i = 0;
      while (i < para.size()) {
        size_t sp = para.find(' ', i);
        std::string_view word =
            para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (measure(candidate) <= maxWidth) {
          line = std::move(candidate);
        } else {
          // The word doesn't fit behind the current line, so that line is finished and the word
          // starts afresh. At width 4 with one-unit characters, "ab cdefgh i" becomes "ab",
          // "cdef", "gh i".
          if (!line.empty()) lines.push_back(std::move(line));
          line.clear();
          // A word wider than the line on its own is cut between characters.
          std::string piece;
          for (size_t c = 0; c < word.size();) {
            size_t e = nextCodePointEnd(word, c);
            std::string next = piece + std::string(word.substr(c, e - c));
            // A single character wider than maxWidth still gets a line of its own; without the
            // empty test, empty lines would be pushed.
            if (!piece.empty() && measure(next) > maxWidth) {
              lines.push_back(std::move(piece));
              piece = std::string(word.substr(c, e - c));
            } else {
              piece = std::move(next);
            }
            c = e;
          }
          // The rest of the word stays open, so the next word can join it.
          line = std::move(piece);
        }
        if (sp == std::string_view::npos) break;
        i = sp + 1;
      }
      lines.push_back(std::move(line));
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

// --- fonts -----------------------------------------------------------------------------------------

FontLibrary::FontLibrary() = default;

bool FontLibrary::available() {
  load();
  return !regular_.empty();
}

// Fonts load on the first text drawn: logic-only runs never read them.
void FontLibrary::load() {
  if (tried_) return;
  // Set before the work, so a failed start is not repeated on every draw.
  tried_ = true;
  if (TTF_Init() != 0) {
    Log::Error("Could not start the font renderer: ", TTF_GetError());
    return;
  }
  ttfInit_ = true;
  regular_ = loadFont("assets/fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  bold_ =
      loadFont("assets/fonts/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  // A missing bold file falls back to the regular face, which is why available() tests only
  // regular_.
  if (bold_.empty()) bold_ = regular_;
}

FontLibrary::~FontLibrary() {
  // Fonts must close before TTF_Quit, and before the byte strings they read from are destroyed.
  CloseAll();
  if (ttfInit_) TTF_Quit();
}

void FontLibrary::CloseIdle(long long idleFrames) {
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (frame_ - it->second.lastUsed > idleFrames) {
      TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
}

void FontLibrary::CloseAll() {
  for (auto& [key, f] : fonts_) TTF_CloseFont(f.font);
  fonts_.clear();
}

TTF_Font* FontLibrary::Get(int px, bool bold, int outline) {
  load();
  if (regular_.empty()) return nullptr;
  px = std::clamp(px, 4, 400);
  outline = std::clamp(outline, 0, 32);
  // The clamps keep the fields apart: outline is at most 32 and fits in bits 1 to 6, below px at
  // bit 8. Size 32, outline 2, bold gives 8192 + 4 + 1 = 8197.
  int key = (px << 8) | (outline << 1) | (bold ? 1 : 0);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.font;
  }
  const std::string& data = bold ? bold_ : regular_;
  // SDL reads these bytes in place without copying, so regular_ and bold_ must not change while a
  // font is open. The 1 passed below hands rw to SDL_ttf, which closes it.
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
  if (!f) {
    Log::Error("Could not open the font at size ", px, ": ", TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(f, outline);
  fonts_[key] = Open{f, frame_};
  return f;
}

// --- rendered texts --------------------------------------------------------------------------------

size_t TextCache::Hash::operator()(const KeyView& k) const {
  // Key hashes through the same view, so a lookup by string_view finds a stored Key without
  // building a string.
  size_t h = std::hash<std::string_view>{}(k.text);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(k.px));
  mix(static_cast<size_t>(k.wrap));
  mix(static_cast<size_t>(k.bold) | (static_cast<size_t>(k.outline) << 1) |
      (static_cast<size_t>(k.align) << 2));
  return h;
}

TextCache::~TextCache() { Clear(); }

void TextCache::release(TextTexture& t) {
  if (t.texture) SDL_DestroyTexture(t.texture);
  if (t.pixels) SDL_FreeSurface(t.pixels);
  t.texture = nullptr;
  t.pixels = nullptr;
}

// Open fonts stay, as they don't depend on the renderer. Textures do, so this has to run before
// their renderer is destroyed.
void TextCache::Clear() {
  for (auto& [k, e] : entries_) release(e.tex);
  entries_.clear();
  renderer_ = nullptr;
}

size_t TextCache::keptPixelBytes() const {
  size_t bytes = 0;
  for (const auto& [k, e] : entries_)
    if (e.tex.pixels)
      bytes += static_cast<size_t>(e.tex.pixels->pitch) * static_cast<size_t>(e.tex.pixels->h);
  return bytes;
}

void TextCache::ReleaseAll() {
  for (auto& [k, e] : entries_) release(e.tex);
  entries_.clear();
  fonts_.CloseAll();
}

void TextCache::EndFrame() {
  ++frame_;
  // The library gets the new frame before CloseIdle measures ages against it.
  fonts_.SetFrame(frame_);
  // Sweeping only every 60th frame with a limit of 120 means an idle entry goes 121 to 180 frames
  // after its last use.
  if (frame_ % 60 != 0) return;
  fonts_.CloseIdle(120);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > 120) {
      release(it->second.tex);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// The reference stays valid while other texts are added, but not once its entry is erased: don't
// keep it across EndFrame, ReleaseAll, Clear or a change of renderer.
const TextTexture& TextCache::Get(SDL_Renderer* renderer, std::string_view text, int px, bool bold,
                                  bool outline, int wrapWidth, Align align, bool keepPixels) {
  if (text.empty() || !renderer) return empty_;
  if (renderer != renderer_) {
    Clear();
    renderer_ = renderer;
  }
  KeyView kv{text, px, wrapWidth, bold, outline, align};
  if (auto it = entries_.find(kv); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.tex;
  }
  Entry e{render(renderer, text, px, bold, outline, wrapWidth, align, keepPixels), frame_};
  // The stored key owns a copy of the text, since the caller's view may not outlive the call. A
  // failed render is stored too, as an empty texture.
  auto [it, inserted] = entries_.emplace(Key{std::string(text), px, wrapWidth, bold, outline, align}, e);
  return it->second.tex;
}

TextTexture TextCache::render(SDL_Renderer* renderer, std::string_view text, int px, bool bold, bool outline,
                              int wrap, Align align, bool keepPixels) {
  TextTexture out;
  TTF_Font* font = fonts_.Get(px, bold, 0);
  if (!font) return out;
  // The outline grows with the size and is at least 1 pixel: size 32 gives 2, size 10 gives 1.
  const int o = outline ? std::max(1, px / 14) : 0;
  TTF_Font* ofont = o ? fonts_.Get(px, bold, o) : nullptr;
  // SDL_ttf needs valid UTF-8; player text is cleaned already, this guards everything else.
  std::string clean = utf8::Encode(utf8::Decode(text));
  auto measure = [font](std::string_view s) {
    int w = 0, h = 0;
    // A string_view need not end in a null byte, which SDL_ttf requires.
    std::string tmp(s);
    TTF_SizeUTF8(font, tmp.c_str(), &w, &h);
    return w;
  };
  // The outline adds o on both sides, so the text gets that much less room. The minimum of 1
  // matters because 0 would turn wrapping off.
  std::vector<std::string> lines = WrapLines(clean, wrap > 0 ? std::max(1, wrap - 2 * o) : 0, measure);
  const int skip = TTF_FontLineSkip(font);
  std::vector<SDL_Surface*> fills(lines.size(), nullptr), outlines(lines.size(), nullptr);
  int maxW = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Blank lines have no surface but still count in totalH, so they keep their height.
    if (lines[i].empty()) continue;
    fills[i] = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
    if (ofont) outlines[i] = TTF_RenderUTF8_Blended(ofont, lines[i].c_str(), SDL_Color{0, 0, 0, 255});
    if (fills[i]) maxW = std::max(maxW, fills[i]->w + 2 * o);
  }
  const int totalH = static_cast<int>(lines.size()) * skip + 2 * o;
  if (maxW > 0 && totalH > 0) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, maxW, totalH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas) {
      SDL_FillRect(canvas, nullptr, 0);
      for (size_t i = 0; i < lines.size(); ++i) {
        if (!fills[i]) continue;
        int lw = fills[i]->w + 2 * o;
        // Each line is aligned within the widest one, not within wrap.
        int x = align == Align::Left ? 0 : align == Align::Center ? (maxW - lw) / 2 : maxW - lw;
        int y = static_cast<int>(i) * skip;
        if (outlines[i]) {
          SDL_SetSurfaceBlendMode(outlines[i], SDL_BLENDMODE_NONE);
          SDL_Rect d{x, y, outlines[i]->w, outlines[i]->h};
          SDL_BlitSurface(outlines[i], nullptr, canvas, &d);
        }
        // Without an outline the fill is copied as is: blending onto transparent pixels would darken
        // its soft edges.
        SDL_SetSurfaceBlendMode(fills[i], outlines[i] ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        // Outlined glyphs reach o further out on each side, so the fill moves in by o to sit
        // centred on them.
        SDL_Rect d{x + o, y + o, fills[i]->w, fills[i]->h};
        SDL_BlitSurface(fills[i], nullptr, canvas, &d);
        // Overwritten by each drawn line, so it ends as the right edge of the last one, outline
        // included.
        out.lastLineWidth = x + lw;
      }
      out.texture = SDL_CreateTextureFromSurface(renderer, canvas);
      if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        out.w = maxW;
        out.h = totalH;
        out.outline = o;
        // Ownership of the canvas passes to the result, and release() frees it later; otherwise it
        // is freed just below.
        if (keepPixels) out.pixels = canvas;
      }
      if (!out.pixels) SDL_FreeSurface(canvas);
    }
  }
  for (auto* s : fills)
    if (s) SDL_FreeSurface(s);
  for (auto* s : outlines)
    if (s) SDL_FreeSurface(s);
  return out;
}

}  // namespace rb
