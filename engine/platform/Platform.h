// The platform basics the game asks of its host: who the application is, where its data lives,
// opening web pages, the clipboard and quitting.
//
// The app sets the run mode once (SetHeadless) and the data directory from the command line
// (InitDataDirectory) before the first scene. Headless runs never touch SDL here: OpenURL only
// logs "Opening URL: <address>" and the clipboard is ignored, so automated runs have no side effects.
//
// Addresses are opened only when they are https:// URLs whose parts are already percent-encoded
// (build them with PercentEncode). They go to SDL_OpenURL, never through a shell.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace rb {

class Platform {
 public:
  // --- Identity ---
  static const std::string& ProductName();  // "Rambash"
  // The application identifier (the store's package name), "com.rambash.game" until data sets it.
  static const std::string& ApplicationIdentifier();
  // Accepts dot-separated names of letters, digits and '_' (each starting with a letter); anything
  // else is refused with a log line and the previous identifier stays.
  static bool SetApplicationIdentifier(std::string_view identifier);

  // --- Run mode ---
  static void SetHeadless(bool headless);
  static bool IsHeadless();

  // --- Data directory ---
  // The folder for saves and logs: the --data-dir value when given, else $XDG_DATA_HOME/rambash
  // (when absolute), else $HOME/.local/share/rambash. Empty when none of these can be found.
  static std::filesystem::path ResolveDataDirectory(std::string_view fromCommandLine, const char* xdgDataHome,
                                                    const char* home);
  // Resolves from the environment, creates the folder if missing and checks that files can be
  // created in it. On failure logs one line naming the path and returns false; DataDirectory()
  // still names the intended path.
  static bool InitDataDirectory(std::string_view fromCommandLine = {});
  static const std::filesystem::path& DataDirectory();
  static bool DataDirectoryUsable();
  // DataDirectory() as text, the way the game's components ask for it.
  static std::string PersistentDataPath();

  // --- Web pages ---
  // True for "https://host[:port][/path][?query][#fragment]" with a plain host name and every other
  // character either URL syntax or a %XX escape: no spaces, controls, quotes or raw non-ASCII bytes.
  static bool IsOpenableURL(std::string_view url);
  // Encodes every byte except letters, digits and "-._~" as %XX; optionally a space as '+'
  // (query values of the store's pages use '+').
  static std::string PercentEncode(std::string_view text, bool spaceAsPlus = false);
  // Opens the address in the browser or store app. Refused addresses are logged and return false.
  static bool OpenURL(std::string_view url);

  // --- Clipboard ---
  static void SetClipboardText(std::string_view text);

  // --- Quitting ---
  // Asks the app's loop to end after the current frame; the handler (set by the app) runs at once.
  static void Quit();
  static bool QuitRequested();
  static void SetQuitHandler(std::function<void()> handler);
  static void ResetQuit();
};

}  // namespace rb
