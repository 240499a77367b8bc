// The suite really runs under the sanitizers: a heap overflow and an undefined operation end the
// process with the sanitizer's report (so any such report in any test fails the run). In a build
// without them these tests say so and pass.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RB_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RB_TEST_ASAN 1
#endif

namespace rb {
namespace {

// Kept out of the optimiser's sight so that the faults happen at run time.
[[maybe_unused]] int __attribute__((noinline)) readPast(const std::vector<int>& v, size_t extra) {
  return v.data()[v.size() + extra];
}
[[maybe_unused]] int __attribute__((noinline)) addOne(int x) { return x + 1; }

TEST(ReliabilitySanitizers, HeapOverflowEndsTheTestWithAReport) {
#ifndef RB_TEST_ASAN
  GTEST_SKIP() << "not an AddressSanitizer build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<int> v(4, 1);
  EXPECT_DEATH((void)readPast(v, 0), "AddressSanitizer: heap-buffer-overflow");
#endif
}

TEST(ReliabilitySanitizers, SignedOverflowEndsTheTestWithAReport) {
#ifndef RB_TEST_ASAN
  GTEST_SKIP() << "not a sanitizer build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  volatile int big = INT_MAX;
  EXPECT_DEATH((void)addOne(big), "runtime error: signed integer overflow");
#endif
}

}  // namespace
}  // namespace rb
