// The bridge to Android classes, as the share code uses it: look up a class, create an object of a
// named class, read a class's static string or object field, call a method with arguments, and the
// engine's player class whose static field "currentActivity" is the running activity. Every call is
// recorded in order (Calls()).
//
// On this machine a small built-in runtime answers for the classes the game uses. Starting a send
// intent of plain text puts the text on the clipboard and shows the toast "Link copied — share it
// anywhere"; on a phone the system's share sheet would take it. Unknown classes, fields and methods
// throw BridgeError, as the real bridge raises its errors into the caller.
//
//   AndroidClass intentClass("android.content.Intent");
//   AndroidObject intent("android.content.Intent");
//   intent.Call("setAction", {intentClass.GetStaticString("ACTION_SEND")});
//   AndroidClass(kPlayerClass).GetStaticObject("currentActivity").Call("startActivity", {intent});
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace rb::sdk::android {

// The engine's Android player class.
inline constexpr const char* kPlayerClass = "rb.engine.player.GamePlayer";

class BridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AndroidObject;
// An argument or a result: a string or an object.
using AndroidValue = std::variant<std::string, AndroidObject>;

class AndroidObject {
 public:
  // A new object of the named class with no constructor arguments.
  explicit AndroidObject(const std::string& className);
  const std::string& className() const;
  // Calls a method; returns what it returns (the empty string for void methods).
  AndroidValue Call(const std::string& method, const std::vector<AndroidValue>& args = {});

  struct State;
  explicit AndroidObject(std::shared_ptr<State> state) : state_(std::move(state)) {}
  const std::shared_ptr<State>& state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

class AndroidClass {
 public:
  // Looks the class up; an unknown class throws BridgeError.
  explicit AndroidClass(const std::string& name);
  const std::string& name() const { return name_; }
  std::string GetStaticString(const std::string& field) const;
  AndroidObject GetStaticObject(const std::string& field) const;

 private:
  std::string name_;
};

// What a started intent carried (the last one, for tests and tools).
struct StartedIntent {
  std::string action;
  std::string type;
  std::vector<std::pair<std::string, std::string>> extras;
};

class Bridge {
 public:
  // The latest bridge calls (sdk/Journal.h), in order: "class android.content.Intent", "new
  // android.content.Intent", "static android.content.Intent.ACTION_SEND", "call
  // android.content.Intent.setAction(...)".
  static std::vector<std::string> Calls();
  static void ClearCalls();
  static std::vector<StartedIntent> StartedIntents();
  static void ClearStartedIntents();
  // Whether an app takes a plain-text send. Off, starting one throws BridgeError as a phone does when no
  // app can take the intent (for tests of a failed share); on by default.
  static void SetSendTargetAvailable(bool available);
  // The toast shown after a plain-text send on this machine.
  static constexpr const char* kCopiedToast = "Link copied — share it anywhere";
};

}  // namespace rb::sdk::android
