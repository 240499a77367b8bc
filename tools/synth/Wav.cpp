/*
 * Lays a clip out in memory as a 44-byte header followed by its samples, then writes that block to
 * disk in one call. The buffer gets its full size before anything is stored, and a cursor fills it
 * front to back, so fields must be emitted in file order.
 */
#include "tools/synth/Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>

namespace rb::synth {

namespace {
// Writes into a buffer sized up front (appending tags trips a false GCC 12 overflow warning).
class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void tag(std::string_view t) {
    for (char c : t) out_[pos_++] = static_cast<std::uint8_t>(c);
  }
  // Low byte first whatever the host's byte order: le(0x1234, 2) stores 0x34, then 0x12.
  void le(std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out_[pos_++] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFFu);
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::size_t pos_ = 0;
};
}  // namespace

std::vector<std::uint8_t> EncodeWav16(const Clip& clip) {
  const auto channels = static_cast<std::uint32_t>(clip.channels);
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataBytes));
  Writer w(out);
  w.tag("RIFF");
  // This size leaves out the tag and itself, 8 bytes of the 44, hence 36; an empty clip stores
  // just 36.
  w.le(36 + dataBytes, 4);
  w.tag("WAVE");
  w.tag("fmt ");
  w.le(16, 4);
  w.le(1, 2);  // PCM
  w.le(channels, 2);
  w.le(rate, 4);
  w.le(rate * channels * 2, 4);
  w.le(channels * 2, 2);
  w.le(16, 2);
  w.tag("data");
  w.le(dataBytes, 4);
  for (double s : clip.samples) {
    // Clamping before scaling makes an overshoot flatten at full scale instead of wrapping to the
    // opposite sign.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
    w.le(static_cast<std::uint16_t>(v), 2);
  }
  return out;
}

bool WriteWav16(const Clip& clip, const std::filesystem::path& file) {
  const auto bytes = EncodeWav16(clip);
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

}  // namespace rb::synth
