// Inputs the fuzzers found that broke the data-file loader, kept as regression tests: each one now
// gives the one message naming the file instead of an escaped exception.
#include <gtest/gtest.h>

#include <string>

#include "game/content/DataFile.h"

namespace rb::game::content {
namespace {

struct Finding {
  const char* name;
  const char* text;
};

class DataFileFinding : public ::testing::TestWithParam<Finding> {};

TEST_P(DataFileFinding, IsAContentErrorNamingTheFile) {
  try {
    (void)DataFile::FromText(GetParam().text, "flags.json");
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file, "flags.json");
    EXPECT_NE(std::string(e.what()).find("valid JSON"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, DataFileFinding,
                         ::testing::Values(
                             // A number beyond a double's range is not a syntax error to the JSON library: it
                             // threw its own out_of_range, which escaped the loader.
                             Finding{"NumberBeyondDouble", R"({"flags": 1e400})"},
                             Finding{"NegativeNumberBeyondDouble", R"([-1e999])"},
                             // The syntax errors that were already handled stay so.
                             Finding{"Truncated", R"({"flags": [)"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rb::game::content
