// The sound's two costs. Loading: every clip of assets/data/sounds.json read and decoded once at
// start-up (the voices never resample on the main thread), against SDL's own WAV loader reading the
// same files. Mixing: one device buffer (1,024 frames, 23 ms at 44,100 Hz) of the loudest moment of a
// fight (music, crowd, fight-begin, buzzer, two engines at a pitch, a hit at a pitch), rendered by the
// voices and the limiter on the audio thread, against SDL adding the same number of already converted
// buffers as SDL_mixer does for plain channels. Starting a hit: what a frame spends on the main thread.
// RAMBASH_ASSETS points at another folder holding assets/ (to compare a set of clips at another rate).
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "BenchSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoftLimiter.h"
#include "engine/audio/Voice.h"
#include "engine/platform/AssetPath.h"

namespace rb::bench {
namespace {

using Clock = std::chrono::steady_clock;
double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

std::vector<std::string> ClipFiles() {
  if (const char* root = std::getenv("RAMBASH_ASSETS"); root && *root) AssetPath::SetRoot(root);
  std::vector<std::string> files;
  const auto text = AssetPath::ReadFile(AssetPath::Resolve("assets/data/sounds.json")).value_or("{}");
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_object())
    for (const auto& [field, entry] : j.items())
      if (entry.is_object() && entry.contains("file")) files.push_back(entry["file"].get<std::string>());
  return files;
}

void BM_LoadEveryClip(benchmark::State& state) {
  const auto files = ClipFiles();
  std::vector<double> ours, bare;
  double decodedMb = 0, fileMb = 0;
  for (auto _ : state) {
    AudioClip::ClearCache();
    const auto t0 = Clock::now();
    double bytes = 0;
    for (const auto& f : files)
      if (auto pcm = AudioClip::Load(f)->pcm()) bytes += static_cast<double>(pcm->samples.size() * 2);
    const auto t1 = Clock::now();
    double read = 0;
    for (const auto& f : files) {
      const std::string data = AssetPath::ReadFile(AssetPath::Resolve(f)).value_or(std::string());
      read += static_cast<double>(data.size());
      SDL_AudioSpec format{};
      Uint8* buf = nullptr;
      Uint32 len = 0;
      if (SDL_LoadWAV_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, &format, &buf,
                         &len))
        SDL_FreeWAV(buf);
    }
    const auto t2 = Clock::now();
    ours.push_back(millis(t1 - t0));
    bare.push_back(millis(t2 - t1));
    decodedMb = bytes / 1048576.0;
    fileMb = read / 1048576.0;
  }
  AudioClip::ClearCache();
  Figures f(state);
  f.Row("", "ms").Value(Median(ours)).Baseline(Median(bare)).BudgetRatio(1.5);
  // What the clips keep in memory while the game runs, against the size of their files.
  f.Row("memory", "MB").Value(decodedMb).Baseline(fileMb).BudgetRatio(1.0);
}
BENCHMARK(BM_LoadEveryClip)->Unit(benchmark::kMillisecond);

void BM_MixOneBufferOfAFightStart(benchmark::State& state) {
  constexpr int kFrames = 1024;
  constexpr int kRate = 44100;
  struct Layer {
    const char* file;
    bool loop;
    float pitch;
  };
  const Layer layers[] = {
      {"assets/sounds/music_loop.wav", true, 1.0f},  {"assets/sounds/crowd_idle_loop.wav", true, 1.0f},
      {"assets/sounds/fight_begin.wav", true, 1.0f}, {"assets/sounds/buzzer.wav", true, 1.0f},
      {"assets/sounds/car_engine.wav", true, 1.37f}, {"assets/sounds/car_engine.wav", true, 0.91f},
      {"assets/sounds/car_hit.wav", true, 1.09f}};
  ClipFiles();  // the assets folder
  std::vector<std::unique_ptr<Voice>> voices;
  std::vector<std::vector<float>> converted;  // the baseline's buffers: what SDL_mixer would hold
  for (const auto& l : layers) {
    auto v = std::make_unique<Voice>();
    v->begin({AudioClip::Load(l.file)->pcm(), l.loop, 0.5f, l.pitch, 0}, kRate);
    voices.push_back(std::move(v));
    converted.emplace_back(2 * kFrames, 0.25f);
  }
  SoftLimiter limiter(kRate);
  std::vector<float> mix(2 * kFrames), channel(2 * kFrames);
  std::vector<double> ours, bare;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::fill(mix.begin(), mix.end(), 0.0f);
    for (auto& v : voices) {
      v->render(channel.data(), kFrames, true, false);
      for (size_t i = 0; i < mix.size(); ++i) mix[i] += channel[i];
    }
    limiter.process(mix.data(), kFrames);
    const auto t1 = Clock::now();
    std::fill(mix.begin(), mix.end(), 0.0f);
    for (auto& c : converted)
      SDL_MixAudioFormat(reinterpret_cast<Uint8*>(mix.data()), reinterpret_cast<const Uint8*>(c.data()),
                         AUDIO_F32SYS, static_cast<Uint32>(c.size() * sizeof(float)), SDL_MIX_MAXVOLUME);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(mix.data());
    ours.push_back(micros(t1 - t0));
    bare.push_back(micros(t2 - t1));
  }
  for (auto& v : voices) v->release();
  AudioClip::ClearCache();
  // On the audio thread: the whole buffer must be done far inside its 23 ms, on a phone as well.
  Figures f(state);
  f.Row("p50", "us").Value(Median(ours)).Baseline(Median(bare));
  f.Row("p99", "us").Value(Percentile(ours, 0.99)).Baseline(Percentile(bare, 0.99)).BudgetMax(1000);
}
BENCHMARK(BM_MixOneBufferOfAFightStart)->Unit(benchmark::kMicrosecond);

// Starting a hit on the main thread, as a frame does when two cars meet: the source's Play (a free
// voice handed over on a channel that runs) against the previous engine's way, halting a channel and
// playing an already converted chunk on it, which both take the audio device's lock and wait for a
// buffer being mixed. The dummy driver mixes in real time under both.
void BM_StartAHitOnTheMainThread(benchmark::State& state) {
  ClipFiles();
  Audio::SetMuted(false);
  Engine engine;
  engine.AddSystem(std::make_unique<AudioSystem>());
  SceneManager::Register("BenchAudio", 90,
                         [](Scene& s) { s.CreateObject("Hit").AddComponent<AudioSource>(); });
  SceneManager::LoadSceneNow("BenchAudio");
  auto* src = GameObject::Find("Hit")->GetComponent<AudioSource>();
  src->clip = AudioClip::Load("assets/sounds/car_hit.wav");
  Mix_Chunk* chunk = Mix_LoadWAV(AssetPath::Resolve("assets/sounds/car_hit.wav").string().c_str());
  std::vector<double> ours, old;
  float pitch = 0.9f;
  for (auto _ : state) {
    pitch = pitch > 1.1f ? 0.9f : pitch + 0.013f;
    src->pitch = pitch;
    const auto t0 = Clock::now();
    src->Play();
    const auto t1 = Clock::now();
    Mix_HaltChannel(31);
    Mix_PlayChannel(31, chunk, 0);
    const auto t2 = Clock::now();
    ours.push_back(micros(t1 - t0));
    old.push_back(micros(t2 - t1));
    // Let the audio thread take it up, as the next frames would.
    engine.Frame(Engine::kHeadlessFrame);
    SDL_Delay(2);
  }
  Mix_HaltChannel(31);
  if (chunk) Mix_FreeChunk(chunk);
  Figures f(state);
  f.Row("p50", "us").Value(Median(ours)).Baseline(Median(old));
  f.Row("p99", "us").Value(Percentile(ours, 0.99)).Baseline(Percentile(old, 0.99)).BudgetMax(100);
}
BENCHMARK(BM_StartAHitOnTheMainThread)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(std::getenv("RAMBASH_BENCH_SMOKE") ? 5 : 300);

}  // namespace
}  // namespace rb::bench

BENCHMARK_MAIN();
