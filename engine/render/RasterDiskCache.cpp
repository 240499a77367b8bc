/*
 * Keeps pixel surfaces as files made of a fixed header followed by the rows without pitch padding.
 * Store fills the header from the surface, writes everything under a temporary name and renames it
 * into place; Load rebuilds the same header checks and the pixel hash before it hands a surface
 * back, and deletes a file that fails them. Load also refreshes the file's modification time,
 * which is the age Trim sorts by. An atomic enabled flag is shared by all three: the first folder
 * or write failure clears it, and from then on each returns at once.
 */
#include "engine/render/RasterDiskCache.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RasterHash.h"

namespace fs = std::filesystem;

namespace rb {

namespace {

constexpr char kMagic[8] = {'R', 'B', 'R', 'A', 'S', 'T', 'E', 'R'};
// Load compares this for equality, so a change of Header's layout needs a new number: files with
// the old one are then deleted as they are asked for and drawn again.
constexpr std::uint32_t kFormatVersion = 1;
constexpr int kMaxSide = 4096;
constexpr const char* kExtension = ".raster";
// Temporary files of a write that never finished (a crash): removed once they are this old.
constexpr auto kStaleTempAge = std::chrono::minutes(10);

// Fixed-size fields, written in the machine's own order: the cache never leaves the machine.
struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t producer;  // the rasteriser that drew the pixels: SDL_image's version
  std::uint64_t contentHash;
  std::uint32_t width, height;                // the size asked of the rasteriser (the file's key)
  std::uint32_t surfaceWidth, surfaceHeight;  // what it gave: the picture's own shape within that
  std::uint32_t format;
  // Fills the four bytes that alignment would otherwise leave as padding before the 64-bit
  // pixelHash, so every byte written to disk is a set field.
  std::uint32_t reserved;
  std::uint64_t pixelHash;
};
static_assert(sizeof(Header) == 56);

// Packs the three version parts into one number: 1, 2 and 3 give 10203. A different SDL_image
// makes the header check in Load fail, so its rasters are drawn again.
std::uint32_t producer() {
  const SDL_version* v = IMG_Linked_Version();
  return v ? static_cast<std::uint32_t>(v->major) * 10000u + v->minor * 100u + v->patch : 0u;
}

// Four bytes a pixel in each of these; the row sizes here, width * 4, depend on it.
bool acceptedFormat(std::uint32_t f) {
  return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_ABGR8888 || f == SDL_PIXELFORMAT_RGBA8888 ||
         f == SDL_PIXELFORMAT_BGRA8888;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The pixels row by row without the padding of the pitch, hashed as they are laid out on disk.
std::uint64_t pixelHash(const SDL_Surface* s) {
  const size_t row = static_cast<size_t>(s->w) * 4;
  if (static_cast<size_t>(s->pitch) == row) return HashBytes(s->pixels, row * static_cast<size_t>(s->h));
  // With a width of 3 and a pitch of 16, row is 12 and the last 4 bytes of each line are left out.
  // Their content is arbitrary and is not stored, so hashing them would make Load reject good
  // files.
  std::vector<unsigned char> packed(row * static_cast<size_t>(s->h));
  for (int y = 0; y < s->h; ++y)
    std::memcpy(packed.data() + row * static_cast<size_t>(y),
                static_cast<const unsigned char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch, row);
  return HashBytes(packed.data(), packed.size());
}

}  // namespace

std::optional<fs::path> RasterDiskCache::DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "rambash" / "rasters";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".cache" / "rambash" / "rasters";
  return std::nullopt;
}

RasterDiskCache::RasterDiskCache(fs::path folder, std::uintmax_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

fs::path RasterDiskCache::FileFor(std::uint64_t hash, int width, int height) const {
  char name[64];
  // Hash 0xab at 640 x 360 gives 00000000000000ab-640x360.raster.
  std::snprintf(name, sizeof name, "%016llx-%dx%d%s", static_cast<unsigned long long>(hash), width, height,
                kExtension);
  return folder_ / name;
}

void RasterDiskCache::disable(const std::string& why) {
  // The exchange lets only the thread that really switches the flag write the log line.
  if (enabled_.exchange(false)) Log::Info("Raster cache off for this run: ", why);
}

bool RasterDiskCache::ensureFolder() {
  // Two threads may both get past this the first time; that does no harm, as creating a folder
  // that exists is not an error.
  if (folderMade_.load()) return true;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec || !fs::is_directory(folder_, ec)) {
    disable(folder_.string() + " cannot be made (" + (ec ? ec.message() : "not a folder") + ")");
    return false;
  }
  folderMade_ = true;
  return true;
}

// The caller owns the surface returned and frees it with SDL_FreeSurface.
SDL_Surface* RasterDiskCache::Load(std::uint64_t hash, int width, int height) {
  if (!enabled() || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
  const fs::path file = FileFor(hash, width, height);
  File f(std::fopen(file.c_str(), "rb"));
  if (!f) return nullptr;  // not made yet
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  Header h{};
  // The chain stops at the first mismatch, so a short read or a foreign file goes no further. The
  // sides are bounded here, before they size an allocation; a surface may be one pixel larger than
  // asked, as Store allows too.
  bool good = !ec && std::fread(&h, sizeof h, 1, f.get()) == 1 &&
              std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.version == kFormatVersion &&
              h.producer == producer() && h.contentHash == hash &&
              h.width == static_cast<std::uint32_t>(width) &&
              h.height == static_cast<std::uint32_t>(height) && h.surfaceWidth >= 1 && h.surfaceHeight >= 1 &&
              h.surfaceWidth <= h.width + 1 && h.surfaceHeight <= h.height + 1 && acceptedFormat(h.format);
  const size_t row = static_cast<size_t>(h.surfaceWidth) * 4;
  // The length must match exactly: 640 x 360 needs 56 + 2560 * 360 = 921656 bytes.
  good = good && size == sizeof(Header) + row * h.surfaceHeight;
  SDL_Surface* s = nullptr;
  if (good) {
    s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.surfaceWidth), static_cast<int>(h.surfaceHeight),
                                       32, h.format);
    if (!s) return nullptr;  // no memory now; the file may be fine
    for (int y = 0; y < s->h && good; ++y)
      good = std::fread(static_cast<unsigned char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch, 1, row,
                        f.get()) == row;
    good = good && pixelHash(s) == h.pixelHash;
  }
  f.reset();
  if (!good) {
    // Damaged, cut short, from another rasteriser or not ours at all: never trusted, made again.
    if (s) SDL_FreeSurface(s);
    fs::remove(file, ec);
    return nullptr;
  }
  fs::last_write_time(file, fs::file_time_type::clock::now(), ec);  // recently used, for Trim
  return s;
}

void RasterDiskCache::Store(std::uint64_t hash, int width, int height, const SDL_Surface* s) {
  // The same limits as in Load, so that a file written here is not refused there for its size or
  // format.
  if (!enabled() || !s || !s->format || s->format->BytesPerPixel != 4 || !acceptedFormat(s->format->format) ||
      width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || s->w < 1 || s->h < 1 ||
      s->w > width + 1 || s->h > height + 1)
    return;
  if (!ensureFolder()) return;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kFormatVersion;
  h.producer = producer();
  h.contentHash = hash;
  h.width = static_cast<std::uint32_t>(width);
  h.height = static_cast<std::uint32_t>(height);
  h.surfaceWidth = static_cast<std::uint32_t>(s->w);
  h.surfaceHeight = static_cast<std::uint32_t>(s->h);
  h.format = s->format->format;
  h.pixelHash = pixelHash(s);

  const fs::path file = FileFor(hash, width, height);
  fs::path temp = file;
  // Process id and counter keep writers of the same raster apart, across processes and threads.
  // The file sits in the same folder because a rename cannot cross file systems, and its name
  // contains the ".raster.tmp" that Trim looks for.
  temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter_.fetch_add(1));
  bool ok = false;
  {
    File f(std::fopen(temp.c_str(), "wb"));
    if (f) {
      ok = std::fwrite(&h, sizeof h, 1, f.get()) == 1;
      const size_t row = static_cast<size_t>(s->w) * 4;
      for (int y = 0; y < s->h && ok; ++y)
        ok = std::fwrite(static_cast<const unsigned char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                         1, row, f.get()) == row;
      // Flush and close stand before "&& ok" so that they run even after a failed write. A full
      // disk may show only here; release() keeps the File from closing twice.
      ok = std::fflush(f.get()) == 0 && ok;
      ok = std::fclose(f.release()) == 0 && ok;
    }
  }
  std::error_code ec;
  // Replaces an older file of that name in one step: a reader opens either the old file or the
  // complete new one.
  if (ok) fs::rename(temp, file, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    disable(folder_.string() + " cannot be written");
  }
}

void RasterDiskCache::Trim() {
  if (!enabled()) return;
  std::error_code ec;
  struct Item {
    fs::path path;
    std::uintmax_t size;
    fs::file_time_type used;
  };
  std::vector<Item> items;
  std::uintmax_t total = 0;
  const auto now = fs::file_time_type::clock::now();
  // A folder not made yet sets ec and the loop is skipped. Errors inside the body pass over one
  // entry only, since increment sets ec anew.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string name = p.filename().string();
    if (!it->is_regular_file(ec)) continue;
    const auto used = it->last_write_time(ec);
    if (ec) continue;
    // Must come before the extension test: a temporary file's extension begins with ".tmp", so
    // that test would pass over it and leftovers would stay for good.
    if (name.find(".raster.tmp") != std::string::npos) {
      if (now - used > kStaleTempAge) fs::remove(p, ec);
      continue;
    }
    if (p.extension() != kExtension) continue;  // not ours: left alone
    const std::uintmax_t size = it->file_size(ec);
    if (ec) continue;
    items.push_back({p, size, used});
    total += size;
  }
  if (total <= maxBytes_) return;
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.used < b.used; });
  for (const Item& i : items) {
    if (total <= maxBytes_) break;
    // Oldest first: with a limit of 100 and files of 60, 50 and 40, removing the 60 leaves 90 and
    // the loop ends. A file that could not be removed still counts, so the next one goes instead.
    if (fs::remove(i.path, ec)) total -= i.size;
  }
}

}  // namespace rb
