// Hearing what the player hears: the engine's audio on SDL's disk driver (writing to nowhere, a
// millisecond per buffer) locked to the engine's clock, so a test that steps frames records the mix
// as it would sound at any speed; and measures of a recorded mix (stereo, interleaved floats).
//
//   DiskAudio disk;                          // before the AudioSystem is added
//   engine.AddSystem(std::make_unique<AudioSystem>());
//   Audio::SetLockstep(true);
//   Audio::StartCapture(10);  ... step ...  auto mix = Audio::StopCapture();
//   EXPECT_LT(mix::Peak(mix), 1.0f);
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace rb::test {

// Points SDL at its disk driver for the lifetime of the object, and puts the old settings back.
class DiskAudio {
 public:
  explicit DiskAudio(const std::string& file = "/dev/null") {
    save("SDL_AUDIODRIVER", "disk");
    save("SDL_DISKAUDIOFILE", file);
    save("SDL_DISKAUDIODELAY", "1");
  }
  ~DiskAudio() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->old)
        setenv(it->name.c_str(), it->old->c_str(), 1);
      else
        unsetenv(it->name.c_str());
    }
  }
  DiskAudio(const DiskAudio&) = delete;
  DiskAudio& operator=(const DiskAudio&) = delete;

 private:
  struct Saved {
    std::string name;
    std::optional<std::string> old;
  };
  void save(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  std::vector<Saved> saved_;
};

namespace mix {

inline std::size_t Frames(const std::vector<float>& m) { return m.size() / 2; }

inline float Peak(const std::vector<float>& m, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  float p = 0;
  to = std::min(to, Frames(m));
  for (std::size_t f = from; f < to; ++f) p = std::max({p, std::abs(m[2 * f]), std::abs(m[2 * f + 1])});
  return p;
}

// Frames with a sample that a 16-bit device would hold at its limit.
inline int FullScaleFrames(const std::vector<float>& m) {
  int n = 0;
  for (std::size_t f = 0; f < Frames(m); ++f)
    n += std::max(std::abs(m[2 * f]), std::abs(m[2 * f + 1])) >= 32767.0f / 32768.0f ? 1 : 0;
  return n;
}

inline double Rms(const std::vector<float>& m, std::size_t from, std::size_t to) {
  to = std::min(to, Frames(m));
  if (to <= from) return 0;
  double sum = 0;
  for (std::size_t f = from; f < to; ++f)
    sum += 0.5 * (double(m[2 * f]) * m[2 * f] + double(m[2 * f + 1]) * m[2 * f + 1]);
  return std::sqrt(sum / static_cast<double>(to - from));
}

inline double Db(double x) { return x > 0 ? 20.0 * std::log10(x) : -200.0; }

// The largest jump from one sample to the next, either channel. A tone of amplitude A at f Hz
// never moves faster than 2 pi f A / rate; a sound cut off mid-wave jumps by up to its whole level.
inline double LargestStep(const std::vector<float>& m) {
  double step = 0;
  for (std::size_t i = 2; i < m.size(); ++i) step = std::max(step, double(std::abs(m[i] - m[i - 2])));
  return step;
}
inline double ToneSlope(double amplitude, double hz, int rate) {
  return 2 * 3.14159265358979323846 * hz * amplitude / rate;
}

// Cuts to silence: a stretch of at least 10 ms under -60 dBFS that begins right after a quarter of a
// millisecond louder than -30 dBFS (RMS). A sound faded over a few milliseconds ends far quieter than
// that; one stopped dead over nothing leaves its whole level there. (A sound cut under others that
// go on shows in the engine's Audio::Stats().largestEndStep instead.)
inline int HardCuts(const std::vector<float>& m, int rate, double loud = 0.03) {
  const std::size_t run = static_cast<std::size_t>(rate / 100);
  const std::size_t tail = static_cast<std::size_t>(std::max(1, rate / 4000));
  const auto quiet = [&](std::size_t f) {
    return std::max(std::abs(m[2 * f]), std::abs(m[2 * f + 1])) < 0.001f;
  };
  int cuts = 0;
  std::size_t silentFrom = 0;
  bool inSilence = false;
  for (std::size_t f = 0; f < Frames(m); ++f) {
    if (!quiet(f)) {
      inSilence = false;
      continue;
    }
    if (!inSilence) silentFrom = f;
    inSilence = true;
    if (f - silentFrom + 1 == run && silentFrom >= tail && Rms(m, silentFrom - tail, silentFrom) > loud)
      ++cuts;
  }
  return cuts;
}

// The frequency of the left channel between two frames, from its upward zero crossings.
inline double Frequency(const std::vector<float>& m, int rate, std::size_t from, std::size_t to) {
  to = std::min(to, Frames(m));
  int crossings = 0;
  std::size_t first = 0, last = 0;
  for (std::size_t f = from + 1; f < to; ++f)
    if (m[2 * (f - 1)] < 0 && m[2 * f] >= 0) {
      if (crossings == 0) first = f;
      last = f;
      ++crossings;
    }
  if (crossings < 2) return 0;
  return static_cast<double>(crossings - 1) * rate / static_cast<double>(last - first);
}

}  // namespace mix
}  // namespace rb::test
