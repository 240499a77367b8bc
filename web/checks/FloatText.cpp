// Prints floats the way the game does (rb::ToString over to_chars) and reads texts back with
// from_chars, for every number of the data files and a seeded spread of others, one line each. The
// web step builds it natively and for WebAssembly (run under node) and compares the two outputs
// line by line: the browser build must write and read floats exactly as the native one does.
//
//   float-text DATA_DIR > lines.txt
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Str.h"
#include "engine/core/compat/CharConv.h"

namespace {

// (The WebAssembly toolchain's libc++ 13 has no std::bit_cast.)
template <class To, class From>
To bits(From v) {
  static_assert(sizeof(To) == sizeof(From));
  To out;
  std::memcpy(&out, &v, sizeof out);
  return out;
}

void collect(const nlohmann::json& j, std::vector<double>& out) {
  if (j.is_number_float()) out.push_back(j.get<double>());
  if (j.is_structured())
    for (const auto& item : j) collect(item, out);
}

// By name: the numbers of the error codes differ between the C libraries.
const char* errorName(std::errc e) {
  if (e == std::errc()) return "ok";
  if (e == std::errc::invalid_argument) return "invalid";
  if (e == std::errc::result_out_of_range) return "out-of-range";
  return "other";
}

template <class T>
std::string readBack(const std::string& text) {
  T v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  char buf[96];
  std::snprintf(
      buf, sizeof buf, "%s used=%d bits=%llx", errorName(r.ec), static_cast<int>(r.ptr - text.data()),
      static_cast<unsigned long long>(bits<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(v)));
  return buf;
}

void line(double d) {
  const float f = static_cast<float>(d);
  const std::string dt = rb::ToString(d), ft = rb::ToString(f);
  std::printf("%s %s | %s | %s\n", dt.c_str(), ft.c_str(), readBack<double>(dt).c_str(),
              readBack<float>(ft).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: float-text DATA_DIR\n");
    return 2;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(argv[1]))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path);
    std::vector<double> values;
    collect(nlohmann::json::parse(in), values);
    std::printf("# %s: %zu floats\n", path.filename().c_str(), values.size());
    for (double v : values) line(v);
  }
  std::printf("# seeded\n");
  std::mt19937_64 rng(27);
  for (int i = 0; i < 20000; ++i) {
    line(bits<double>(rng()));
    line(static_cast<double>(bits<float>(static_cast<uint32_t>(rng()))));
    line(static_cast<double>(rng() % 2000000) / 1000.0 - 1000.0);
  }
  std::printf("# texts\n");
  for (const char* t : {"0.5", "-2.25", "1e", "1.5e+3x", ".5", "5.", "-", "+1", "infinity", "nan(abc)",
                        "1e400", "1e-400", "4e-320", "1e-40", "3.4028236e38", "12.5s", "2.5E-3"})
    std::printf("%s | %s | %s\n", t, readBack<double>(t).c_str(), readBack<float>(t).c_str());
  return 0;
}
