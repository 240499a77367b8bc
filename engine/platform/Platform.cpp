/*
 * Keeps the process-wide identity, run mode and quit request, and passes clipboard text to SDL.
 * The setters and getters share one state object, created on first use. Quit raises a flag that
 * the app's loop can poll through QuitRequested, then calls the handler, if there is one. The flag
 * stays up until ResetQuit.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <atomic>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/Printable.h"

namespace rb {
namespace {

struct PlatformState {
  std::string identifier = "com.rambash.game";
  std::atomic<bool> headless{false};
  std::atomic<bool> quit{false};
  std::mutex quitMutex;
  std::function<void()> quitHandler;
};

PlatformState& state() {
  static PlatformState s;
  return s;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// segmentStart means the next character must open a segment. "com.rambash.game" passes;
// "com..game" fails at the second dot, "com.1up" at the digit, and "com." at the end, where a
// segment is still awaited.
bool isValidIdentifier(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  bool segmentStart = true;
  for (char c : id) {
    if (c == '.') {
      if (segmentStart) return false;  // empty segment
      segmentStart = true;
    } else if (segmentStart) {
      if (!isAsciiLetter(c)) return false;
      segmentStart = false;
    } else if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_') {
      return false;
    }
  }
  return !segmentStart;
}

}  // namespace

const std::string& Platform::ProductName() {
  static const std::string name = "Rambash";
  return name;
}

const std::string& Platform::ApplicationIdentifier() { return state().identifier; }

bool Platform::SetApplicationIdentifier(std::string_view identifier) {
  if (!isValidIdentifier(identifier)) {
    Log::Error("Ignoring an invalid application identifier: \"", Printable(identifier), "\"; keeping ",
               state().identifier);
    return false;
  }
  state().identifier = std::string(identifier);
  return true;
}

void Platform::SetHeadless(bool headless) { state().headless = headless; }
bool Platform::IsHeadless() { return state().headless; }

void Platform::SetClipboardText(std::string_view text) {
  if (IsHeadless()) return;
  // SDL takes a C string: text after a NUL byte cannot reach the clipboard anyway.
  const std::string copy(text.substr(0, text.find('\0')));
  if (SDL_SetClipboardText(copy.c_str()) != 0) Log::Error("Cannot set the clipboard: ", SDL_GetError());
}

void Platform::Quit() {
  auto& s = state();
  s.quit = true;
  // The handler is copied under the mutex and called after it is released, so a handler that
  // itself calls SetQuitHandler does not deadlock.
  std::function<void()> handler;
  {
    std::lock_guard lock(s.quitMutex);
    handler = s.quitHandler;
  }
  if (handler) handler();
}

bool Platform::QuitRequested() { return state().quit; }

// An empty function removes the handler; Quit then only raises the flag.
void Platform::SetQuitHandler(std::function<void()> handler) {
  std::lock_guard lock(state().quitMutex);
  state().quitHandler = std::move(handler);
}

void Platform::ResetQuit() { state().quit = false; }

}  // namespace rb
