// The automation session: one JSON command per line in, exactly one JSON answer per line out, until
// `quit`, the end of the input, or the game ending the run. Blank lines are skipped; a line longer
// than kMaxLineBytes is refused whole (its bytes are read and dropped) so input cannot exhaust memory.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "engine/automation/Dispatcher.h"

namespace rb::automation {

// Reads one line (without its "\n" or "\r\n"); nullopt at the end of the input. `tooLong` is set
// when the line was cut short and its rest dropped.
std::optional<std::string> ReadLine(std::istream& in, bool& tooLong);

// Returns the exit code of the run: 0 after `quit` or the end of the input.
int RunSession(Dispatcher& dispatcher, std::istream& in, std::ostream& out);

}  // namespace rb::automation
