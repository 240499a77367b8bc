// rambash_synth: writes the game's sound clips as 16-bit WAV files.
//   rambash_synth [DIR] [--only NAME]... [--check] [--list]   (DIR defaults to assets/sounds)
// NAME is a clip field ("BGSound") or a file name ("music_loop.wav"). Output is deterministic;
// --check renders the clips and compares them with the files in DIR instead of writing.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/synth/Clips.h"
#include "tools/synth/Wav.h"

namespace {

void Usage(std::FILE* to) {
  std::fprintf(to, "usage: rambash_synth [DIR] [--only NAME]... [--check] [--list]\n");
  std::fprintf(to, "Writes every clip (or only the named ones) into DIR, default assets/sounds.\n");
  std::fprintf(to, "--check compares freshly rendered clips with the files in DIR and writes nothing.\n");
}

// A file that cannot be opened gives an empty vector. An encoded clip has at least its header, so
// --check reports a missing file as DIFFERS.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream f(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Full scale (1.0) gives 0 dB and 0.5 about -6. Silence has no finite logarithm, so it gets a
// floor that still prints as a number.
double Db(double x) { return x > 0 ? 20.0 * std::log10(x) : -999.0; }

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using rb::synth::ClipRecipe;
  fs::path outDir = "assets/sounds";
  std::vector<const ClipRecipe*> chosen;
  bool outGiven = false;
  bool check = false;
  // Arguments act strictly in order: --help and --list return at once, so a bad argument before
  // them is still an error while one after them is never looked at.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    }
    if (arg == "--list") {
      for (const auto& c : rb::synth::AllClips())
        std::printf("%-20.*s %.*s%s\n", static_cast<int>(c.field.size()), c.field.data(),
                    static_cast<int>(c.fileName.size()), c.fileName.data(), c.loop ? " (loop)" : "");
      return 0;
    }
    if (arg == "--check") {
      check = true;
    } else if (arg == "--only") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "--only needs a clip name\n");
        Usage(stderr);
        return 2;
      }
      // Stepping i here consumes the name, so the next pass does not take it for DIR, and argv[i]
      // in the message below is the name itself.
      const ClipRecipe* c = rb::synth::FindClip(argv[++i]);
      if (!c) {
        std::fprintf(stderr, "unknown clip: %s (see --list)\n", argv[i]);
        return 2;
      }
      chosen.push_back(c);
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "unknown option: %s\n", argv[i]);
      Usage(stderr);
      return 2;
    } else if (outGiven) {
      std::fprintf(stderr, "more than one output folder: %s\n", argv[i]);
      Usage(stderr);
      return 2;
    } else {
      outDir = arg;
      outGiven = true;
    }
  }
  // No --only means the whole set. The list holds addresses rather than copies, so the recipes
  // must outlive it.
  if (chosen.empty())
    for (const auto& c : rb::synth::AllClips()) chosen.push_back(&c);

  if (check) {
    int stale = 0;
    for (const ClipRecipe* c : chosen) {
      const fs::path file = outDir / fs::path(std::string(c->fileName));
      // The whole file is compared, header included, so a change in rate or channel count shows up
      // as well as a changed sample.
      const bool same = ReadFile(file) == rb::synth::EncodeWav16(c->render());
      std::printf("%-22s %s\n", file.filename().string().c_str(), same ? "up to date" : "DIFFERS");
      stale += same ? 0 : 1;
    }
    // Status 1 means at least one clip differs; bad arguments return 2, so a calling script can
    // tell them apart.
    return stale == 0 ? 0 : 1;
  }

  std::error_code ec;
  // With the error code passed in, failure is reported below instead of thrown; a folder that
  // already exists is no error.
  fs::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", outDir.string().c_str(), ec.message().c_str());
    return 1;
  }
  for (const ClipRecipe* c : chosen) {
    const rb::synth::Clip clip = c->render();
    const fs::path file = outDir / fs::path(std::string(c->fileName));
    // The first failure ends the run, leaving the clips already written in place.
    if (!rb::synth::WriteWav16(clip, file)) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      return 1;
    }
    std::printf("%-22s %6.2f s  %d ch  peak %6.1f dBFS  rms %6.1f dBFS\n", file.filename().string().c_str(),
                clip.seconds(), clip.channels, Db(clip.peak()), Db(clip.rms()));
  }
  return 0;
}
