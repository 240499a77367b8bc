// The automation command parser fed any line: it is total, so every input gives either a command or
// an error text, and a command's numbers stay within the limits the dispatcher relies on.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/automation/Command.h"
#include "fuzz/FuzzSupport.h"

using namespace rb;
using namespace rb::automation;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const ParseResult r = ParseCommand(line);
  RB_FUZZ_CHECK(r.command.has_value() != !r.error.empty());
  if (!r.command) return 0;
  const Command& c = *r.command;
  if (c.kind == CommandKind::Step) RB_FUZZ_CHECK(c.frames >= 0 && c.frames <= kMaxStepFrames);
  if (c.h) RB_FUZZ_CHECK(std::isfinite(*c.h));
  if (c.v) RB_FUZZ_CHECK(std::isfinite(*c.v));
  if (const float* f = std::get_if<float>(&c.value)) (void)*f;
  return 0;
}
