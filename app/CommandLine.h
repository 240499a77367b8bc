// The command line of rambash: turns argv into LaunchOptions, or into a request for the help or the
// version, or into one line saying what is wrong. Pure: no output, no exit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/LaunchOptions.h"

namespace rb::app {

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  game::LaunchOptions options;
  std::string error;  // Action::Error: what is wrong, one line
};

CommandLine ParseCommandLine(const std::vector<std::string_view>& args);  // without argv[0]
std::string Usage();
std::string VersionLine();

}  // namespace rb::app
