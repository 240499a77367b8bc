// Entry point: parses the command line and runs the game windowed, headless or under automation.
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args;
  // Starting at 1 skips the program name, so an argc of 0 or 1 gives an empty list; the views
  // borrow argv's storage, which lasts as long as the process.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const rb::app::CommandLine cl = rb::app::ParseCommandLine(args);
  switch (cl.action) {
    case rb::app::CommandLine::Action::Help:
      std::fputs(rb::app::Usage().c_str(), stdout);
      return 0;
    case rb::app::CommandLine::Action::Version:
      std::printf("%s\n", rb::app::VersionLine().c_str());
      return 0;
    case rb::app::CommandLine::Action::Error:
      // A bad command line puts the usage on stderr and exits with 2, so stdout stays empty and
      // scripts can tell it from a requested help, which exits with 0.
      std::fprintf(stderr, "rambash: %s\n%s", cl.error.c_str(), rb::app::Usage().c_str());
      return 2;
    case rb::app::CommandLine::Action::Run:
      break;
  }
  return rb::app::Run(cl.options);
}
