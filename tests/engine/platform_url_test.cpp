// Which addresses the game may open, how URL parts are encoded, and what a headless run does.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace rb {
namespace {

// Judges addresses with IsOpenableURL, encodes text with PercentEncode, and calls OpenURL with the
// headless flag on. The encoder's output is fed back into the address check, which ties the two
// sets of allowed characters together. The headless tests read the outcome from the return value
// and the log.
struct UrlCase {
  const char* url;
  bool openable;
};

class OpenableUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenableUrl, IsJudgedByShape) {
  EXPECT_EQ(Platform::IsOpenableURL(GetParam().url), GetParam().openable) << GetParam().url;
}

// Each entry runs as a test of its own. Many refused entries differ from an accepted one in a
// single detail: port 8443 passes while 0, 99999 and an empty port fail, and "%C3%A4" passes while
// the same two bytes unencoded fail.
INSTANTIATE_TEST_SUITE_P(
    Platform, OpenableUrl,
    ::testing::Values(
        UrlCase{"https://store.example.com/store/apps/details?id=com.rambash.game", true},
        UrlCase{"https://store.example.com/store/apps/developer?id=Rambash+Games+Ltd", true},
        UrlCase{"https://example.com", true}, UrlCase{"https://example.com/", true},
        UrlCase{"HTTPS://Example.COM/Privacy-Policy/", true}, UrlCase{"https://example.com:8443/a%20b", true},
        UrlCase{"https://example.com/p?q=%C3%A4&x=1#top", true},
        UrlCase{"https://example.com/a;b,c!$'()*", true},
        // Only https.
        UrlCase{"http://example.com", false}, UrlCase{"file:///etc/passwd", false},
        UrlCase{"javascript:alert(1)", false}, UrlCase{"ftp://example.com", false},
        UrlCase{"//example.com", false}, UrlCase{"", false}, UrlCase{" https://example.com", false},
        // A real host name, nothing hidden before it.
        UrlCase{"https://", false}, UrlCase{"https:///path", false}, UrlCase{"https://.example.com", false},
        UrlCase{"https://exa_mple.com", false}, UrlCase{"https://-example.com", false},
        UrlCase{"https://store.example.com@elsewhere.net/", false}, UrlCase{"https://[::1]/", false},
        UrlCase{"https://example.com:0/", false}, UrlCase{"https://example.com:99999/", false},
        UrlCase{"https://example.com:/", false},
        // Parts must be encoded.
        UrlCase{"https://example.com/a b", false}, UrlCase{"https://example.com/a\nb", false},
        UrlCase{"https://example.com/\"quoted\"", false}, UrlCase{"https://example.com/<tag>", false},
        UrlCase{"https://example.com/back\\slash", false}, UrlCase{"https://example.com/`cmd`", false},
        UrlCase{"https://example.com/%zz", false}, UrlCase{"https://example.com/%4", false},
        UrlCase{"https://example.com/\xc3\xa4", false}, UrlCase{"https://example.com/a|b", false}));

TEST(PercentEncode, EncodesEveryByteButTheUnreservedOnes) {
  struct Case {
    std::string in;
    // Chooses how a space is written: "+" when true, "%20" when false. A real plus sign must then
    // become "%2B", or "a+b" would read back as "a b".
    bool plus;
    std::string out;
  };
  // The last case gives its length, 4, because a string built from the pointer alone would end at
  // the leading zero byte.
  const Case cases[] = {
      {"", false, ""},
      {"com.rambash.game", false, "com.rambash.game"},
      {"AZaz09-._~", false, "AZaz09-._~"},
      {"Rambash Games", false, "Rambash%20Games"},
      {"Rambash Games", true, "Rambash+Games"},
      {"a+b", true, "a%2Bb"},
      {"/?&=#%", false, "%2F%3F%26%3D%23%25"},
      {"\xc3\xa4", false, "%C3%A4"},
      {std::string("\0\x1f\x7f\xff", 4), false, "%00%1F%7F%FF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::PercentEncode(c.in, c.plus), c.out) << c.in;
}

TEST(PercentEncode, AnyEncodedTextMakesAnOpenableQuery) {
  std::string every;
  // The counter is an int because a char could not reach 256. By the rules above, 66 bytes stay as
  // they are, the space becomes "+", and the other 189 take three characters each, 634 in all.
  for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
  EXPECT_TRUE(Platform::IsOpenableURL("https://example.com/p?id=" + Platform::PercentEncode(every, true)));
}

class HeadlessUrl : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::SetHeadless(true);
    Log::ClearHistory();
  }
  // Runs even when an ASSERT ends the test early, so the headless flag does not leak into later
  // tests.
  void TearDown() override { Platform::SetHeadless(false); }
};

TEST_F(HeadlessUrl, OpenURL_OnlyLogsTheAddress) {
  const std::string url = "https://store.example.com/store/apps/details?id=com.rambash.game";
  EXPECT_TRUE(Platform::OpenURL(url));
  const auto lines = Log::History();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[0].text, "Opening URL: " + url);
}

TEST_F(HeadlessUrl, RefusedAddress_IsLoggedAsAnErrorAndNotOpened) {
  // The scheme alone gets this refused. The line break is there because, logged raw, the rest
  // would look like a genuine line about an opened address.
  EXPECT_FALSE(Platform::OpenURL("http://example.com/\nOpening URL: https://fake"));
  const auto lines = Log::History();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  // rfind with position 0 matches only at the start, so this says the line does not begin with
  // those words; they may still appear later, inside the quoted address.
  EXPECT_NE(lines[0].text.rfind("Opening URL", 0), 0u);
  EXPECT_EQ(lines[0].text.find('\n'), std::string::npos);  // shown escaped, one line
  EXPECT_NE(lines[0].text.find("\\x0A"), std::string::npos);
}

}  // namespace
}  // namespace rb
