// Text drawing: the game's font (assets/fonts/DejaVuSans.ttf and -Bold.ttf, else the installed DejaVu
// copy) at the pixel sizes texts need, word wrapping, and a cache of rendered texts as textures. A text
// is rendered white with a black outline into one texture and tinted when drawn, so colour changes and
// fades cost nothing. Without any font, texts draw as magenta boxes (one log line).
//
// Memory: each open size of a font carries its own FreeType size, shaping plans and glyph cache (a
// hundred kilobytes and more at large sizes, and a scene opens dozens), yet a font is only needed when a
// text is rendered anew. So sizes idle for a couple of seconds are closed (reopening one takes ~50 us),
// and a scene change closes them all and lets the old scene's texts go.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rb {

// Greedy word wrap: lines no wider than maxWidth (as measured) except single words that do not fit
// alone, which are cut between characters. '\n' always breaks. maxWidth <= 0: only '\n' breaks.
std::vector<std::string> WrapLines(std::string_view text, int maxWidth,
                                   const std::function<int(std::string_view)>& measure);

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool available();
  // A font at a pixel size; nullptr without a font file. Marks it used at the current frame.
  TTF_Font* Get(int px, bool bold, int outline);
  // The frame count Get marks fonts with.
  void SetFrame(long long frame) { frame_ = frame; }
  // Closes the sizes not asked for in the last `idleFrames` frames; CloseAll closes every one.
  void CloseIdle(long long idleFrames);
  void CloseAll();
  size_t openCount() const { return fonts_.size(); }

 private:
  struct Open {
    TTF_Font* font = nullptr;
    long long lastUsed = 0;
  };
  std::string regular_, bold_;  // file contents, kept alive for SDL_ttf
  void load();
  std::map<int, Open> fonts_;
  long long frame_ = 0;
  bool ttfInit_ = false, tried_ = false;
};

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  int outline = 0;
  int lastLineWidth = 0;          // where a caret goes after the text
  SDL_Surface* pixels = nullptr;  // the same picture in memory (ARGB8888), for the offscreen blitter
};

class TextCache {
 public:
  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  enum class Align { Left, Center, Right };
  // The texture of a text, rendered on first use. Returns an empty TextTexture for empty text or
  // without fonts. `keepPixels`: its pixels stay in memory beside the texture (TextTexture::pixels), for
  // the offscreen target's own blitter; a GL window never reads them.
  const TextTexture& Get(SDL_Renderer* renderer, std::string_view text, int px, bool bold, bool outline,
                         int wrapWidth, Align align, bool keepPixels = true);
  // Frees textures unused for a while and closes idle font sizes; call once per drawn frame.
  void EndFrame();
  // Frees every texture and closes every font size (a scene change: its texts are gone).
  void ReleaseAll();
  // Frees every texture (the renderer is going away).
  void Clear();
  size_t size() const { return entries_.size(); }
  // Bytes of the texts' pixels kept in memory beside their textures.
  size_t keptPixelBytes() const;
  bool fontsAvailable() { return fonts_.available(); }
  FontLibrary& fonts() { return fonts_; }

 private:
  struct Key {
    std::string text;
    int px, wrap;
    bool bold, outline;
    Align align;
  };
  struct KeyView {
    std::string_view text;
    int px, wrap;
    bool bold, outline;
    Align align;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const;
    size_t operator()(const Key& k) const {
      return (*this)(KeyView{k.text, k.px, k.wrap, k.bold, k.outline, k.align});
    }
  };
  struct Eq {
    using is_transparent = void;
    static KeyView view(const Key& k) { return {k.text, k.px, k.wrap, k.bold, k.outline, k.align}; }
    static const KeyView& view(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const KeyView& x = view(a);
      const KeyView& y = view(b);
      return x.text == y.text && x.px == y.px && x.wrap == y.wrap && x.bold == y.bold &&
             x.outline == y.outline && x.align == y.align;
    }
  };
  struct Entry {
    TextTexture tex;
    long long lastUsed = 0;
  };
  static void release(TextTexture& t);
  TextTexture render(SDL_Renderer* renderer, std::string_view text, int px, bool bold, bool outline, int wrap,
                     Align align, bool keepPixels);

  FontLibrary fonts_;
  std::unordered_map<Key, Entry, Hash, Eq> entries_;
  SDL_Renderer* renderer_ = nullptr;
  long long frame_ = 0;
  TextTexture empty_;
};

}  // namespace rb
