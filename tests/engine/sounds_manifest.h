// The sound manifest (assets/data/sounds.json) as the clip tests read it, and WAV decoding
// through SDL's own loader into float samples.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace rb::sounds_test {

// The sound manager's clip fields, in the order of the game's sound types.
inline const std::vector<std::string>& SoundTypeFields() {
  static const std::vector<std::string> fields = {
      "BGSound",           "Croud_Happy_Sound", "Croud_Idle_Sound", "Car_Hit_Sound",     "Car_Engine_Sound",
      "Car_Drift_Sound",   "Wall_Hit_Sound",    "Item_Pick_Sound",  "Nitro_Sound",       "btnClickSound",
      "gameOverSound",     "gameCompleteSound", "Explosion_Sound",  "Popup_Panel_Sound", "Countdown_Sound",
      "Fight_Begin_Sound", "Buzzer_Sound"};
  return fields;
}

// Every clip the manifest names: one per sound type, and the menus' music.
inline const std::vector<std::string>& ManifestFields() {
  static const std::vector<std::string> fields = [] {
    auto f = SoundTypeFields();
    f.insert(f.begin() + 1, "MenuBGSound");
    return f;
  }();
  return fields;
}

// The clips that loop: the two pieces of music, the crowd's murmur, and the engine and the skid the
// game shapes as the cars move.
inline bool LoopsInTheGame(const std::string& field) {
  return field == "BGSound" || field == "MenuBGSound" || field == "Croud_Idle_Sound" ||
         field == "Car_Engine_Sound" || field == "Car_Drift_Sound";
}

inline std::filesystem::path RepoPath(const std::string& relative) {
  return std::filesystem::path(RAMBASH_SOURCE_DIR) / relative;
}

struct ClipEntry {
  std::string field;
  std::string file;  // relative to the repository root
  bool loop = false;
  double minSeconds = 0;
  double maxSeconds = 0;
};

inline nlohmann::json ReadManifestJson() {
  std::ifstream in(RepoPath("assets/data/sounds.json"));
  if (!in) return nlohmann::json::object();
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// The manifest's clips in sound-type order (the menus' music after the battle's); fields the
// manifest lacks are left out.
inline std::vector<ClipEntry> LoadSoundManifest() {
  const nlohmann::json j = ReadManifestJson();
  std::vector<ClipEntry> out;
  if (!j.is_object()) return out;
  for (const auto& field : ManifestFields()) {
    if (!j.contains(field) || !j[field].is_object()) continue;
    const auto& e = j[field];
    out.push_back({field, e.value("file", std::string()), e.value("loop", false), e.value("minSeconds", 0.0),
                   e.value("maxSeconds", 0.0)});
  }
  return out;
}

struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved, in [-1, 1]
  std::size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
  std::vector<float> channel(int c) const {
    std::vector<float> out(frames());
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    return out;
  }
};

// Loads a 16-bit WAV with SDL_LoadWAV; nullopt (and the reason in `error`) otherwise.
inline std::optional<Pcm> LoadWavWithSdl(const std::filesystem::path& file, std::string& error) {
  SDL_AudioSpec desc{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &desc, &buffer, &length)) {
    error = SDL_GetError();
    return std::nullopt;
  }
  std::optional<Pcm> pcm;
  if (desc.format != AUDIO_S16LSB) {
    error = "not 16-bit little-endian PCM";
  } else {
    pcm.emplace();
    pcm->rate = desc.freq;
    pcm->channels = desc.channels;
    pcm->samples.resize(length / 2);
    for (std::size_t i = 0; i < pcm->samples.size(); ++i) {
      const auto v = static_cast<Sint16>(static_cast<Uint16>(buffer[2 * i] | (buffer[2 * i + 1] << 8)));
      pcm->samples[i] = static_cast<float>(v) / 32768.0f;
    }
  }
  SDL_FreeWAV(buffer);
  return pcm;
}

}  // namespace rb::sounds_test
