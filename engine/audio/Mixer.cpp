#include "engine/audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace rb {

namespace {

constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(float));  // stereo float
constexpr int kSilentFrames = 4096;
// How long a frame waits for a lockstep device before it gives up on it.
constexpr auto kLockstepPatience = std::chrono::seconds(5);

// About 23 ms of latency at any rate, in a power of two SDL likes.
int bufferFramesFor(int rate) {
  int frames = 256;
  while (frames * 44 < rate) frames *= 2;
  return frames;
}

void raiseTo(std::atomic<float>& a, float v) {
  if (v > a.load(std::memory_order_relaxed)) a.store(v, std::memory_order_relaxed);
}

}  // namespace

Mixer& Mixer::Get() {
  static Mixer m;
  return m;
}

bool Mixer::open(bool dummy, const AudioSystem::Options& options, std::string& error) {
  if (dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Floating point, so that channels add up without clamping and the limiter sees the true peaks;
  // the device is asked to keep this format and rate, and SDL converts for the hardware on its
  // audio thread.
  if (Mix_OpenAudioDevice(options.rate, AUDIO_F32SYS, 2, bufferFramesFor(options.rate), nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_F32SYS || channels != 2 || rate <= 0) {
    error = "the mixer did not keep 32-bit float stereo";
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open_ = true;
  subsystem_ = true;
  rate_ = rate;
  const char* d = SDL_GetCurrentAudioDriver();
  driver_ = d ? d : "";

  const int count = Mix_AllocateChannels(std::max(options.channels, 1));
  voices_.clear();
  for (int i = 0; i < count; ++i) voices_.push_back(std::make_unique<Voice>());
  busy_.assign(static_cast<std::size_t>(count), false);
  running_.assign(static_cast<std::size_t>(count), false);
  for (int i = 0; i < count; ++i) Mix_Volume(i, MIX_MAX_VOLUME);
  silence_.assign(static_cast<std::size_t>(2 * kSilentFrames), 0.0f);
  silentChunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence_.data()),
                                   static_cast<Uint32>(silence_.size() * sizeof(float)));
  limiter_.emplace(rate_);
  advanceThisBuffer_ = true;
  renderedFrames_ = 0;
  clockFrames_ = 0;
  clockRemainder_ = 0;
  bufferFrames_ = 0;
  lockstep_ = false;
  paused_ = false;
  resetStats();
  Mix_HookMusic(&Mixer::onMusicHook, this);
  Mix_SetPostMix(&Mixer::onPostMix, this);
  return true;
}

void Mixer::close(float maxSeconds) {
  if (!open_) return;
  // Whatever still sounds fades out first: a run that ends (or a device that closes) is no cut.
  for (std::size_t ch = 0; ch < busy_.size(); ++ch)
    if (busy_[ch]) voices_[ch]->stop(0.3f);
  lockstep_ = false;
  paused_ = false;
  if (driver_ != "dummy") {
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(std::max(0.0f, maxSeconds) * 1000.0f);
    auto allDone = [&] {
      for (std::size_t ch = 0; ch < busy_.size(); ++ch)
        if (busy_[ch] && !voices_[ch]->finished()) return false;
      return true;
    };
    while (!allDone() && SDL_GetTicks64() < end) SDL_Delay(5);
  }
  Mix_HookMusic(nullptr, nullptr);
  Mix_SetPostMix(nullptr, nullptr);
  reap();  // the faded sounds count in the figures
  if (driver_ != "dummy") logStats();
  Mix_HaltChannel(-1);
  for (auto& v : voices_) v->release();
  if (silentChunk_) Mix_FreeChunk(silentChunk_);
  silentChunk_ = nullptr;
  capturing_ = false;
  Mix_CloseAudio();
  voices_.clear();
  busy_.clear();
  running_.clear();
  silence_.clear();
  capture_.clear();
  capture_.shrink_to_fit();
  limiter_.reset();
  open_ = false;
  rate_ = 0;
  driver_.clear();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

int Mixer::start(const Voice::Start& start) {
  if (!open_ || !silentChunk_) return -1;
  // A channel already running hands its voice over without touching SDL; only a channel's first
  // sound starts it (and puts the voice on it as its effect).
  auto freeChannel = [&](bool running) {
    for (std::size_t ch = 0; ch < busy_.size(); ++ch)
      if (!busy_[ch] && running_[ch] == running) return static_cast<int>(ch);
    return -1;
  };
  int ch = freeChannel(true);
  if (ch < 0) ch = freeChannel(false);
  if (ch < 0) {
    reap();
    ch = freeChannel(true);
  }
  if (ch < 0) {
    ++skipped_;
    return -1;
  }
  const auto c = static_cast<std::size_t>(ch);
  Voice& v = *voices_[c];
  v.begin(start, rate_);
  if (!running_[c]) {
    if (!Mix_RegisterEffect(ch, &Mixer::onChannelEffect, nullptr, &v) ||
        Mix_PlayChannel(ch, silentChunk_, -1) < 0) {
      Mix_UnregisterAllEffects(ch);
      v.release();
      ++skipped_;
      return -1;
    }
    running_[c] = true;
  }
  busy_[c] = true;
  return ch;
}

void Mixer::setTargets(int channel, float gain, float pitch, float pan) {
  if (channel < 0 || static_cast<std::size_t>(channel) >= voices_.size()) return;
  voices_[static_cast<std::size_t>(channel)]->setTargets(gain, pitch, pan);
}

void Mixer::stop(int channel, float fadeSeconds) {
  if (channel < 0 || static_cast<std::size_t>(channel) >= voices_.size() ||
      !busy_[static_cast<std::size_t>(channel)])
    return;
  voices_[static_cast<std::size_t>(channel)]->stop(fadeSeconds);
}

void Mixer::reap() {
  for (std::size_t ch = 0; ch < busy_.size(); ++ch) {
    if (!busy_[ch]) continue;
    // A channel that stopped under us (halted from outside) holds a voice that will never finish.
    const bool lost = !Mix_Playing(static_cast<int>(ch));
    if (!voices_[ch]->finished() && !lost) continue;
    if (lost) running_[ch] = false;
    ++voicesEnded_;
    largestEndStep_ = std::max(largestEndStep_, voices_[ch]->endStep());
    // Silent by now, and the audio thread is done with its clip.
    voices_[ch]->release();
    busy_[ch] = false;
  }
}

void Mixer::frameDone(double seconds) {
  if (!open_ || !lockstep_.load()) return;
  clockRemainder_ += std::max(0.0, seconds) * rate_;
  const auto whole = static_cast<std::int64_t>(clockRemainder_);
  clockRemainder_ -= static_cast<double>(whole);
  clockFrames_.fetch_add(whole);
  waitForAudioThread();
}

void Mixer::waitForAudioThread() {
  std::unique_lock lk(lockMutex_);
  // Done when the next buffer would run past the engine's clock: the audio thread then holds it
  // until the next frame, which therefore lands at the same place in the sound on every run.
  const bool caughtUp = rendered_.wait_for(lk, kLockstepPatience, [&] {
    const int buffer = bufferFrames_.load();
    return buffer > 0 && renderedFrames_.load() + buffer > clockFrames_.load();
  });
  if (!caughtUp) {
    lockstep_ = false;
    Log::Error("The audio device fell behind the game; it keeps its own time from now on");
  }
}

void Mixer::setLockstep(bool on) {
  if (!open_) return;
  if (on) {
    clockFrames_ = renderedFrames_.load();
    clockRemainder_ = 0;
  }
  lockstep_ = on;
  rendered_.notify_all();
}

Audio::MixStats Mixer::stats() const {
  Audio::MixStats s;
  s.frames = statFrames_.load();
  s.peakIn = statPeakIn_.load();
  s.peakOut = statPeakOut_.load();
  s.limitedFrames = statLimited_.load();
  s.voicesEnded = voicesEnded_;
  s.largestEndStep = largestEndStep_;
  s.skipped = skipped_;
  return s;
}

void Mixer::resetStats() {
  statFrames_ = 0;
  statPeakIn_ = 0;
  statPeakOut_ = 0;
  statLimited_ = 0;
  voicesEnded_ = 0;
  largestEndStep_ = 0;
  skipped_ = 0;
}

int Mixer::voicesInUse() const { return static_cast<int>(std::count(busy_.begin(), busy_.end(), true)); }

void Mixer::logStats() const {
  const Audio::MixStats s = stats();
  if (s.frames == 0) return;
  auto db = [](float x) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", x > 0 ? 20.0 * std::log10(x) : -120.0);
    return std::string(text);
  };
  Log::Info("Sound: ", s.frames / static_cast<std::uint64_t>(rate_), " s mixed, peak ", db(s.peakIn),
            " dBFS before the limiter and ", db(s.peakOut), " after, ", s.limitedFrames, " frames limited, ",
            s.voicesEnded, " sounds ended, the largest step one left ", db(s.largestEndStep), " dBFS");
}

void Mixer::syncWithAudioThread() {
  // Setting the hook takes the device's lock, which the audio thread holds while it mixes: once it
  // returns, no buffer is half written.
  if (open_) Mix_SetPostMix(&Mixer::onPostMix, this);
}

void Mixer::startCapture(double maxSeconds) {
  if (!open_) return;
  capturing_ = false;
  syncWithAudioThread();
  const auto frames = static_cast<std::size_t>(std::max(0.0, maxSeconds) * rate_);
  capture_.assign(2 * frames, 0.0f);
  captured_ = 0;
  capturing_ = true;
}

std::vector<float> Mixer::stopCapture() {
  capturing_ = false;
  syncWithAudioThread();
  const std::size_t n = std::min(captured_.load(), capture_.size());
  return {capture_.begin(), capture_.begin() + static_cast<std::ptrdiff_t>(n)};
}

// --- audio thread ----------------------------------------------------------------------------------

void Mixer::onMusicHook(void* self, unsigned char* stream, int len) {
  auto& m = *static_cast<Mixer*>(self);
  std::memset(stream, 0, static_cast<std::size_t>(std::max(len, 0)));
  const int frames = len / kFrameBytes;
  m.bufferFrames_.store(frames);
  m.advanceThisBuffer_ = !m.lockstep_.load(std::memory_order_relaxed) ||
                         m.renderedFrames_.load() + frames <= m.clockFrames_.load();
}

void Mixer::onChannelEffect(int /*channel*/, void* stream, int len, void* voice) {
  Mixer& m = Get();
  static_cast<Voice*>(voice)->render(static_cast<float*>(stream), len / kFrameBytes, m.advanceThisBuffer_,
                                     m.paused_.load(std::memory_order_relaxed));
}

void Mixer::onPostMix(void* self, unsigned char* stream, int len) {
  auto& m = *static_cast<Mixer*>(self);
  auto* samples = reinterpret_cast<float*>(stream);
  const int frames = len / kFrameBytes;
  if (!m.advanceThisBuffer_) {
    std::memset(stream, 0, static_cast<std::size_t>(std::max(len, 0)));
    m.notifyEngine();  // the first buffers tell a waiting frame their size
    return;
  }
  float peakIn = 0;
  std::uint64_t over = 0;
  for (int i = 0; i < frames; ++i) {
    const float p = std::max(std::abs(samples[2 * i]), std::abs(samples[2 * i + 1]));
    peakIn = std::max(peakIn, p);
    over += p > SoftLimiter::Settings{}.threshold ? 1 : 0;
  }
  if (m.limiter_) m.limiter_->process(samples, static_cast<std::size_t>(std::max(frames, 0)));
  float peakOut = 0;
  for (int i = 0; i < 2 * frames; ++i) peakOut = std::max(peakOut, std::abs(samples[i]));
  raiseTo(m.statPeakIn_, peakIn);
  raiseTo(m.statPeakOut_, peakOut);
  m.statLimited_.fetch_add(over, std::memory_order_relaxed);
  m.statFrames_.fetch_add(static_cast<std::uint64_t>(std::max(frames, 0)), std::memory_order_relaxed);

  if (m.capturing_.load(std::memory_order_acquire)) {
    const std::size_t at = m.captured_.load(std::memory_order_relaxed);
    const std::size_t n = std::min(static_cast<std::size_t>(2 * std::max(frames, 0)), m.capture_.size() - at);
    std::copy(samples, samples + n, m.capture_.begin() + static_cast<std::ptrdiff_t>(at));
    m.captured_.store(at + n, std::memory_order_release);
  }

  m.renderedFrames_.fetch_add(frames);
  m.notifyEngine();
}

void Mixer::notifyEngine() {
  if (!lockstep_.load(std::memory_order_relaxed)) return;
  // Taking the mutex orders this after a waiter's check, so the wake-up cannot slip between.
  { std::lock_guard lk(lockMutex_); }
  rendered_.notify_all();
}

}  // namespace rb
