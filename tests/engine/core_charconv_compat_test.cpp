// The WebAssembly build's stand-ins for floating-point to_chars/from_chars, held against the native
// standard library: every float of the data files, the values the save store keeps, the awkward
// corners, and a seeded spread of bit patterns must come out character for character the same.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/compat/CharConv.h"

namespace rb {
namespace {

// Holds compat::ToChars and compat::FromChars against std::to_chars and std::from_chars of the
// library the test is built with. The printing tests gather values from data files, a list of
// corners and a seeded generator, and pass each one to expectSameText, which formats it both ways
// and compares the strings. The parsing suite sends each text through expectSameParse, which
// compares error code, stopping point and value. Bits names the unsigned integer as wide as the
// float type, so that values can be compared or shown by their exact bits.
template <class T>
using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;

// Without a format argument to_chars writes the shortest text that reads back to the same value.
// For a double that is at most 24 characters, so 64 are plenty and the error code is not looked
// at. No terminator is written; the returned pointer marks the end.
template <class T>
std::string native(T v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

template <class T>
std::string standIn(T v) {
  char buf[64];
  const auto r = compat::ToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

template <class T>
void expectSameText(T v) {
  // Comparing text also works for NaN and tells -0 from 0. The bits are printed because the
  // decimal text is the very thing in doubt. A failed ASSERT leaves only this helper, so the
  // calling loop carries on.
  ASSERT_EQ(standIn(v), native(v)) << "bits " << std::hex << std::bit_cast<Bits<T>>(v);
}

// Walks arrays and objects to any depth and appends to out. Numbers written as plain integers are
// not floats to the JSON library and are passed over.
void collectFloats(const nlohmann::json& j, std::vector<double>& out) {
  if (j.is_number_float()) out.push_back(j.get<double>());
  if (j.is_structured())
    for (const auto& item : j) collectFloats(item, out);
}

TEST(CharConvCompat, DataFileFloatsPrintAsNatively) {
  std::vector<double> values;
  const auto dir = std::filesystem::path(RAMBASH_SOURCE_DIR) / "assets" / "data";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    collectFloats(nlohmann::json::parse(in), values);
  }
  // Without this, a folder that yields no floats would let the loop below pass having compared
  // nothing.
  ASSERT_GT(values.size(), 20u) << "the data files should hold tunable floats";
  for (double v : values) {
    expectSameText(v);
    // The float has its own shortest form: 0.1f prints as 0.1, though widened to double it would
    // need 0.10000000149011612.
    expectSameText(static_cast<float>(v));
  }
}

TEST(CharConvCompat, CornersPrintAsNatively) {
  // Shortest forms, the fixed/scientific switch on both sides, powers of two (uneven gaps), limits.
  const double doubles[] = {0.5,
                            100,
                            1.3,
                            1e-5,
                            1e-4,
                            0.0001234,
                            1e15,
                            1e16,
                            1e21,
                            1e22,
                            123456789,
                            1.0 / 3,
                            2.0 / 3,
                            0.1 + 0.2,
                            9.5367431640625e-07,
                            5e-324,
                            DBL_MIN,
                            DBL_MAX,
                            -0.0,
                            -2.5,
                            1e100,
                            2e-308,
                            8.98846567431158e307,
                            4503599627370496.0,
                            9007199254740993.0,
                            0.3,
                            1234.5,
                            1e-7,
                            12345678901234567890.0};
  for (double v : doubles) expectSameText(v);
  // 16777217 is 2^24 + 1, which a float cannot hold, so it rounds to 16777216 and must print like
  // its neighbour in the list.
  const float floats[] = {0.5f,   0.1f,        0.7f,        1.3f,  1e-5f, 1e-4f, 3.4028235e38f, FLT_MIN,
                          1e-45f, 16777216.0f, 16777217.0f, 1e10f, 0.02f, 4.02f, -0.0f,         8.589973e9f};
  for (float v : floats) expectSameText(v);
  expectSameText(std::numeric_limits<double>::infinity());
  expectSameText(-std::numeric_limits<float>::infinity());
  expectSameText(std::numeric_limits<double>::quiet_NaN());
}

TEST(CharConvCompat, SeededBitPatternsPrintAsNatively) {
  // The fixed seed gives the same sequence on every run, so a failure can be repeated. Adding or
  // removing an rng() call shifts all later values.
  std::mt19937_64 rng(27);
  for (int i = 0; i < 20000; ++i) {
    // Any bit pattern may come up, so subnormals, infinities and NaNs are possible too.
    const double d = std::bit_cast<double>(rng());
    const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    expectSameText(d);
    expectSameText(f);
    // Values near the ones a game uses: short decimals and their neighbours.
    const double g = static_cast<double>(rng() % 2000000) / 1000.0 - 1000.0;
    expectSameText(g);
    expectSameText(static_cast<float>(g));
    // The next double above a short decimal usually needs many more digits, which shows up a
    // printer that rounds too early.
    expectSameText(std::nextafter(g, 1e9));
  }
}

TEST(CharConvCompat, TooSmallBufferIsRefusedAsNatively) {
  char buf[3];
  const auto r = compat::ToChars(buf, buf + sizeof buf, 1234.5);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

struct ParseCase {
  const char* text;
};

class CharConvCompatParse : public ::testing::TestWithParam<ParseCase> {};

template <class T>
void expectSameParse(std::string_view s) {
  T a = 42, b = 42;
  const auto ra = std::from_chars(s.data(), s.data() + s.size(), a);
  const auto rb = compat::FromChars(s.data(), s.data() + s.size(), b);
  EXPECT_EQ(static_cast<int>(rb.ec), static_cast<int>(ra.ec)) << s;
  // Offsets show how much was read: "12.5s" stops after 4 characters and "1e" after 1.
  EXPECT_EQ(rb.ptr - s.data(), ra.ptr - s.data()) << s;
  // NaN equals nothing, itself included, so it gets its own check and its payload is not compared.
  // Other values are compared by bits, which keeps -0 apart from 0.
  if (std::isnan(a))
    EXPECT_TRUE(std::isnan(b)) << s;
  else
    EXPECT_EQ(std::bit_cast<Bits<T>>(b), std::bit_cast<Bits<T>>(a)) << s;
}

// Each text is read at both widths because the limits differ: 3.4028236e38 is ordinary as a double
// but overflows a float.
TEST_P(CharConvCompatParse, ReadsAsNatively) {
  expectSameParse<double>(GetParam().text);
  expectSameParse<float>(GetParam().text);
}

// Many rows are about where reading stops or is refused: from_chars takes no leading plus or
// blank, reads only the 0 of "0x1p3", and drops an exponent without digits. "0e-999" is a true
// zero, not an underflow.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CharConvCompatParse,
    ::testing::Values(ParseCase{"0.5"}, ParseCase{"-2.25"}, ParseCase{"1e"}, ParseCase{"1e+"},
                      ParseCase{"1.5e+3x"}, ParseCase{".5"}, ParseCase{"5."}, ParseCase{"-"}, ParseCase{"."},
                      ParseCase{"+1"}, ParseCase{" 1"}, ParseCase{"0x1p3"}, ParseCase{"infinity"},
                      ParseCase{"-INF"}, ParseCase{"nan(abc)"}, ParseCase{"nan("}, ParseCase{"00012"},
                      ParseCase{"-0"}, ParseCase{"1e400"}, ParseCase{"1e-400"}, ParseCase{"4e-320"},
                      ParseCase{"1e-40"}, ParseCase{"3.4028236e38"},
                      ParseCase{"0.1000000000000000055511151231257827"}, ParseCase{"12.5s"}, ParseCase{""},
                      ParseCase{"2.5E-3"}, ParseCase{"0e-999"}));

}  // namespace
}  // namespace rb
