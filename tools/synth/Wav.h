// 16-bit PCM WAV encoding of a clip, to memory or to a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/synth/Clip.h"

namespace rb::synth {

// Samples are rounded to the nearest 16-bit step (no dither, so the bytes are reproducible).
std::vector<std::uint8_t> EncodeWav16(const Clip& clip);
// False when the file cannot be written.
bool WriteWav16(const Clip& clip, const std::filesystem::path& file);

}  // namespace rb::synth
