/*
 * Reads the arguments from left to right into options that start at their defaults, so an option
 * given twice keeps its last value. A help or version request ends the reading at once, and so
 * does the first mistake, which comes back through fail(). The small parsers accept a text only
 * when all of it is a number. Rules that tie two options together are checked after the loop, so
 * the order of the arguments does not matter to them.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <optional>

#include "engine/core/Str.h"
#include "engine/core/compat/CharConv.h"

namespace rb::app {

namespace {

// The largest width or height accepted; the --window error message prints this same constant, so
// the two stay in step.
constexpr int kMaxWindowSide = 16384;

std::optional<double> parseSeconds(std::string_view s) {
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so "5s" is caught by comparing the end
  // pointer. It also reads "inf" and "nan" as numbers, which isfinite turns away.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

// A number too large for T is an error, not a wrapped value. An unsigned T takes no minus sign, so
// "--seed -1" fails here; an int does, so parseWindow has to check the lower bound itself.
template <class T>
std::optional<T> parseInteger(std::string_view s) {
  T v{};
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// "1280x720" (an 'X' is accepted too).
bool parseWindow(std::string_view s, int& w, int& h) {
  // Only the first x splits: "1280x720x2" leaves "720x2" as the height, which parseInteger
  // refuses, as it does the empty width of "x720".
  size_t x = s.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  auto pw = parseInteger<int>(s.substr(0, x));
  auto ph = parseInteger<int>(s.substr(x + 1));
  if (!pw || !ph || *pw < 1 || *ph < 1 || *pw > kMaxWindowSide || *ph > kMaxWindowSide) return false;
  // Written only once both sides have passed, so a refused size leaves the caller's values as they
  // were.
  w = *pw;
  h = *ph;
  return true;
}

// Starts from a fresh CommandLine, so options read before the mistake are not passed on.
CommandLine fail(std::string message) {
  CommandLine c;
  c.action = CommandLine::Action::Error;
  c.error = std::move(message);
  return c;
}

}  // namespace

// Written by hand, not built from the parser: an option, choice or default changed elsewhere has
// to be changed here too.
std::string Usage() {
  return "Usage: rambash [--data-dir DIR] [--assets DIR] [--seed N] [--scene Splash|MainMenu|GamePlay]\n"
         "               [--headless] [--automation] [--autoplay] [--seconds S]\n"
         "               [--window WxH] [--fullscreen] [--renderer auto|gpu|software] [--mute]\n"
         "               [--log-level info|error]\n"
         "               [--screenshot FILE --at S] [--checklist] [--ads-test] [--version] [--help]\n"
         "\n"
         "  --data-dir DIR      where preferences and the log are kept (default ~/.local/share/rambash)\n"
         "  --assets DIR        the folder holding assets/ (default: the source tree, then the current "
         "folder)\n"
         "  --seed N            seed of the random generator, so that a run replays exactly\n"
         "  --scene NAME        the first scene (default Splash)\n"
         "  --headless          no window or audio device; frames of 1/60 s as fast as possible\n"
         "  --automation        read JSON commands on stdin, answer on stdout (one per line)\n"
         "  --autoplay          let the built-in driver play through menus and battles\n"
         "  --seconds S         stop after S game seconds\n"
         "  --window WxH        window size (default 1280x720)\n"
         "  --fullscreen        fill the screen\n"
         "  --renderer NAME     how a window draws: gpu, software, or auto (default: software where the\n"
         "                      display has no GPU acceleration, else gpu)\n"
         "  --mute              no sound\n"
         "  --log-level LEVEL   info (default) or error: which lines reach the console\n"
         "  --screenshot FILE   write a PNG of the frame at game time S given with --at S; without\n"
         "                      --seconds the run ends once the picture is written\n"
         "  --checklist         show the release checklist on the splash screen\n"
         "  --ads-test          ad test mode\n"
         "  --version           print the version and exit\n"
         "  --help              print this text and exit\n";
}

std::string VersionLine() { return Concat("Rambash ", RAMBASH_VERSION); }

CommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
  CommandLine out;
  game::LaunchOptions& o = out.options;
  // Kept apart from screenshotAt because 0 is a valid time, so the number alone could not show
  // whether --at was given.
  bool atGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Empty when there is no '='. "--mute=" holds a value of no characters, which still counts as
    // given, so a flag refuses it.
    std::optional<std::string_view> inlineValue;
    if (arg.starts_with("--")) {
      // Cuts at the first '=' only: "--data-dir=a=b" gives the option "--data-dir" and the value
      // "a=b".
      if (size_t eq = arg.find('='); eq != std::string_view::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    const std::string opt(arg);
    // The option's value: after '=' or the next argument.
    auto value = [&]() -> std::optional<std::string_view> {
      // A value after '=' is taken as it is, even if it begins with "--"; this is the way to name
      // such a folder.
      if (inlineValue) return inlineValue;
      // "--data-dir --headless" is a forgotten value, not a folder named "--headless".
      if (i + 1 < args.size() && !args[i + 1].starts_with("--")) return args[++i];
      return std::nullopt;
    };
    // Refuses any attached value, so "--mute=false" is an error instead of turning the sound off.
    auto flag = [&](bool& target) -> bool {
      if (inlineValue) return false;
      target = true;
      return true;
    };

    // Later arguments are not looked at, but a mistake before this one has already been returned.
    if (opt == "--help" || opt == "-h") {
      if (inlineValue) return fail(Concat("option ", opt, " takes no value"));
      out.action = CommandLine::Action::Help;
      return out;
    }
    if (opt == "--version") {
      if (inlineValue) return fail(Concat("option ", opt, " takes no value"));
      out.action = CommandLine::Action::Version;
      return out;
    }

    // Points at the field the flag sets; null means that the argument is not a flag and is tried
    // as an option with a value.
    bool* flagTarget = opt == "--headless"     ? &o.headless
                       : opt == "--automation" ? &o.automation
                       : opt == "--autoplay"   ? &o.autoplay
                       : opt == "--fullscreen" ? &o.fullscreen
                       : opt == "--mute"       ? &o.mute
                       : opt == "--checklist"  ? &o.checklist
                       : opt == "--ads-test"   ? &o.adsTest
                                               : nullptr;
    if (flagTarget) {
      if (!flag(*flagTarget)) return fail(Concat("option ", opt, " takes no value"));
      continue;
    }

    // Settled before value() runs, so an unknown option is reported as unknown and not as lacking
    // a value. A name added here needs its own branch below, or its value would be read and
    // dropped without a word.
    const bool takesValue = opt == "--data-dir" || opt == "--assets" || opt == "--seed" || opt == "--scene" ||
                            opt == "--seconds" || opt == "--window" || opt == "--log-level" ||
                            opt == "--screenshot" || opt == "--at" || opt == "--renderer";
    if (!takesValue) {
      // Quotes args[i] because arg has lost its '=' part by now. This holds only before value() is
      // called, which may move i on to the next argument.
      if (arg.starts_with("-")) return fail(Concat("unknown option '", std::string(args[i]), "'"));
      return fail(Concat("unexpected argument '", opt, "'"));
    }
    auto v = value();
    if (!v) return fail(Concat("option ", opt, " needs a value"));
    // Can still be empty, from "--assets=" or an empty next argument, which is why the folder and
    // file options check for it.
    const std::string val(*v);

    if (opt == "--data-dir") {
      if (val.empty()) return fail("option --data-dir needs a folder");
      o.dataDir = val;
    } else if (opt == "--assets") {
      if (val.empty()) return fail("option --assets needs a folder");
      o.assetsDir = val;
    } else if (opt == "--seed") {
      auto s = parseInteger<std::uint64_t>(val);
      if (!s)
        return fail(
            Concat("option --seed needs a whole number from 0 to 18446744073709551615, not '", val, "'"));
      o.seed = *s;
    } else if (opt == "--scene") {
      if (val != "Splash" && val != "MainMenu" && val != "GamePlay")
        return fail(Concat("option --scene needs Splash, MainMenu or GamePlay, not '", val, "'"));
      o.scene = val;
    } else if (opt == "--seconds") {
      auto s = parseSeconds(val);
      if (!s) return fail(Concat("option --seconds needs a number of seconds of 0 or more, not '", val, "'"));
      o.seconds = *s;
    } else if (opt == "--window") {
      if (!parseWindow(val, o.windowWidth, o.windowHeight))
        return fail(
            Concat("option --window needs WIDTHxHEIGHT (1 to ", kMaxWindowSide, " each), not '", val, "'"));
    } else if (opt == "--renderer") {
      if (val != "auto" && val != "gpu" && val != "software")
        return fail(Concat("option --renderer needs auto, gpu or software, not '", val, "'"));
      o.renderer = val;
    } else if (opt == "--log-level") {
      if (val != "info" && val != "error")
        return fail(Concat("option --log-level needs info or error, not '", val, "'"));
      // Assigned both ways, so a later "--log-level info" undoes an earlier "error".
      o.errorsOnly = val == "error";
    } else if (opt == "--screenshot") {
      if (val.empty()) return fail("option --screenshot needs a file name");
      o.screenshotFile = val;
    } else if (opt == "--at") {
      auto s = parseSeconds(val);
      if (!s) return fail(Concat("option --at needs a number of seconds of 0 or more, not '", val, "'"));
      o.screenshotAt = *s;
      atGiven = true;
    }
  }
  // Neither --screenshot nor --at means anything alone, so each asks for the other.
  if (!o.screenshotFile.empty() && !atGiven)
    return fail("option --screenshot needs --at S (the game time of the picture)");
  if (o.screenshotFile.empty() && atGiven) return fail("option --at needs --screenshot FILE");
  // Equal times pass: with --at 5 --seconds 5, RunLimits takes the picture before it asks for the
  // end in the same frame. With --at 6 the run would be over first.
  if (atGiven && o.seconds && o.screenshotAt > *o.seconds)
    return fail("option --at is after the end of the run given with --seconds");
  return out;
}

}  // namespace rb::app
