/*
 * Checks the core helpers on their own, without an engine or a scene: random numbers, number
 * texts, the cleaning of player text and events. The random tests share one global generator, so
 * they seed it first, which makes their draws repeatable.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Core.h"
#include "engine/core/Utf8.h"

namespace rb {
namespace {

TEST(RandomTest, SeededRunsReplay) {
  Random::InitState(42);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 1000));
  Random::InitState(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), a[static_cast<size_t>(i)]);
}

TEST(RandomTest, RangesRespectTheirBounds) {
  Random::InitState(7);
  std::map<int, int> exclusive, inclusive;
  for (int i = 0; i < 20000; ++i) {
    ++exclusive[Random::Range(1, 4)];
    ++inclusive[Random::RangeInclusive(1, 4)];
    float f = Random::Range(0.01f, 100.0f);
    ASSERT_GE(f, 0.01f);
    ASSERT_LE(f, 100.0f);
    Vec3 p = Random::insideUnitSphere();
    ASSERT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
  }
  EXPECT_EQ(exclusive.size(), 3u);
  EXPECT_EQ(exclusive.begin()->first, 1);
  EXPECT_EQ(exclusive.rbegin()->first, 3);
  EXPECT_EQ(inclusive.size(), 4u);
  EXPECT_EQ(inclusive.rbegin()->first, 4);
  // 20000 draws over four values average 5000 each with a standard deviation of about 61, so 300
  // allows nearly five deviations.
  for (auto& [v, n] : inclusive) EXPECT_NEAR(n, 5000, 300) << v;
  EXPECT_EQ(Random::Range(5, 5), 5);
  // With the bounds reversed the lower argument comes back.
  EXPECT_EQ(Random::RangeInclusive(5, 2), 5);
}

TEST(StrTest, NumbersPrintLikeTheGameTexts) {
  EXPECT_EQ(ToString(0.5f), "0.5");
  EXPECT_EQ(ToString(100.0f), "100");
  EXPECT_EQ(ToString(1.3f), "1.3");
  EXPECT_EQ(ToString(-12), "-12");
  EXPECT_EQ(ToString(true), "True");
  EXPECT_EQ(Concat("Counter : ", 8), "Counter : 8");
}

TEST(Utf8Test, PlayerTextIsCleanedAndCutAtCharacterBoundaries) {
  struct Case {
    std::string in;
    // Counts characters, not bytes: sixteen of the two-byte letters fit although they take 32
    // bytes, and a cut does not split one.
    size_t max;
    std::string out;
  };
  const Case cases[] = {
      {"Zoë", 16, "Zoë"},
      {"Racer\n\t\x01X", 16, "RacerX"},
      {"abc\xE2\x80\xAE" "def", 16, "abcdef"},          // right-to-left override dropped
      {"\xF0\x9F\x9A\x97 car", 16, "\xF0\x9F\x9A\x97 car"},  // emoji kept
      {"bad\xC3(\xFF\xFE" "ok", 16, "bad(ok"},           // invalid bytes dropped
      {"\xC0\xAF", 16, ""},                               // overlong form dropped
      {"\xED\xA0\x80x", 16, "x"},                         // surrogate dropped
      {"abcdefghijklmnopqrstu", 16, "abcdefghijklmnop"},
      {"ééééééééééééééééé", 16, "éééééééééééééééé"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8::SanitizePlayerText(c.in, c.max), c.out) << c.in;
}

TEST(EventTest, ListenersRunInOrderAndCanBeRemoved) {
  Event<> e;
  std::string log;
  e.AddListener([&] { log += "a"; });
  auto id = e.AddListener([&] { log += "b"; });
  // Invoke has to contain this exception, or "c" would not run. The second Invoke, without "b",
  // adds "ac" to "abc".
  e.AddListener([&] { throw std::runtime_error("listener failed"); });
  e.AddListener([&] { log += "c"; });
  e.Invoke();
  EXPECT_EQ(log, "abc");
  e.RemoveListener(id);
  e.Invoke();
  EXPECT_EQ(log, "abcac");
  Event<> copy = e;  // copies carry no listeners
  EXPECT_EQ(copy.listenerCount(), 0u);
  e.RemoveAllListeners();
  EXPECT_EQ(e.listenerCount(), 0u);
}

}  // namespace
}  // namespace rb
