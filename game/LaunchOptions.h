// What the player (or a script) asked for on the command line. The app fills it once at start-up;
// game code only reads it: the splash reads `checklist`, the ads code `adsTest`, the driver `autoplay`.
// Deliberately free of engine types so that any code can use it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace rb::game {

struct LaunchOptions {
  std::string dataDir;                // empty: the platform's default folder
  std::string assetsDir;              // empty: found by AssetPath
  std::optional<std::uint64_t> seed;  // seeds the engine's random generator when given
  std::string scene = "Splash";       // the first scene
  bool headless = false;              // no window, no audio device, frames of exactly 1/60 s
  bool automation = false;            // JSON lines on stdin/stdout drive the game
  bool autoplay = false;              // a built-in driver plays through menus and battles
  std::optional<double> seconds;      // stop after this many game seconds
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  std::string renderer = "auto";  // a window's renderer: auto, gpu or software
  bool mute = false;
  bool errorsOnly = false;     // --log-level error: only errors reach the console
  std::string screenshotFile;  // empty: no screenshot
  double screenshotAt = 0;     // game seconds at which the screenshot is taken
  bool checklist = false;      // show the release checklist overlay on the splash
  bool adsTest = false;        // the ad test panel and test placements
};

namespace detail {
inline LaunchOptions& launchOptionsStorage() {
  static LaunchOptions options;
  return options;
}
}  // namespace detail

// The options of this run (the defaults until the app has parsed its command line).
inline const LaunchOptions& Launch() { return detail::launchOptionsStorage(); }
// Set by the app's start-up, and by tests that need a flag.
inline void SetLaunchOptions(LaunchOptions options) { detail::launchOptionsStorage() = std::move(options); }

}  // namespace rb::game
