/*
 * Answers bridge calls in-process by comparing class, method and field names as strings; a name it
 * does not know throws BridgeError. Intent objects gather action, type and extras until the
 * activity's startActivity takes one, which is then journalled and, for a plain-text send, passed
 * to the clipboard and a toast. An AndroidObject is a handle on shared state, so its copies change
 * the same intent. One mutex guards the journals and the send switch, but not the objects' state.
 */
#include "sdk/android/AndroidBridge.h"

#include <map>
#include <mutex>

#include "engine/core/Notice.h"
#include "engine/platform/Platform.h"
#include "sdk/Journal.h"

namespace rb::sdk::android {

struct AndroidObject::State {
  std::string className;
  // An intent's parts.
  StartedIntent intent;
};

namespace {

constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kActivity = "android.app.Activity";
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kExtraText = "android.intent.extra.TEXT";

struct BridgeJournal {
  std::mutex mutex;
  Journal<std::string> calls;
  Journal<StartedIntent> intents;
  bool sendTargetAvailable = true;
};
// Built on first use, so it is ready even for a call made during another file's static
// initialisation.
BridgeJournal& journal() {
  static BridgeJournal j;
  return j;
}
// Takes the journal's mutex, which is not recursive: do not call this while holding it.
void record(std::string call) {
  std::lock_guard lock(journal().mutex);
  journal().calls.Add(std::move(call));
}

bool knownClass(const std::string& name) {
  return name == kIntent || name == kActivity || name == kPlayerClass;
}

// Quotes tell a string from an object in the log: the text abc appears as "abc", an intent as its
// bare class name.
std::string describe(const AndroidValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
  return std::get<AndroidObject>(v).className();
}

// A missing argument and an object in a string's place give the same error. The returned reference
// points into args and lives only as long as they do.
const std::string& stringArg(const std::vector<AndroidValue>& args, size_t i, const std::string& method) {
  if (i >= args.size() || !std::holds_alternative<std::string>(args[i]))
    throw BridgeError("No method " + method + " with these arguments");
  return std::get<std::string>(args[i]);
}

// On a phone the system takes the intent; here a plain-text send goes to the clipboard.
void deliver(const StartedIntent& intent) {
  {
    // The inner scope releases the mutex before the clipboard and toast calls, so neither runs
    // under it. The intent is journalled even if the checks below stop it.
    std::lock_guard lock(journal().mutex);
    journal().intents.Add(intent);
  }
  if (intent.action != kActionSend || intent.type != "text/plain") return;
  for (const auto& [key, value] : intent.extras) {
    // With no text extra the loop runs out, and neither the clipboard nor the toast is touched.
    if (key != kExtraText) continue;
    Platform::SetClipboardText(value);
    Notices::Toast(Bridge::kCopiedToast);
    return;
  }
}

}  // namespace

AndroidObject::AndroidObject(const std::string& className) {
  // Recorded before the check, so a failed creation shows in Calls() too.
  record("new " + className);
  if (!knownClass(className)) throw BridgeError("Class not found: " + className);
  state_ = std::make_shared<State>();
  state_->className = className;
}

const std::string& AndroidObject::className() const {
  // The function returns a reference, so a handle without state needs an empty string that
  // outlives the call.
  static const std::string none;
  return state_ ? state_->className : none;
}

AndroidValue AndroidObject::Call(const std::string& method, const std::vector<AndroidValue>& args) {
  std::string line = "call " + className() + "." + method + "(";
  for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + describe(args[i]);
  // Comes before the null check and the dispatch, so calls that end in BridgeError are logged as
  // well.
  record(line + ")");
  if (!state_) throw BridgeError("Call on a null object: " + method);
  if (state_->className == kIntent) {
    auto& in = state_->intent;
    if (method == "setAction") {
      in.action = stringArg(args, 0, method);
      // Returns a handle on the same state, so a caller may chain on the result or drop it and
      // keep using the original.
      return *this;
    }
    if (method == "setType") {
      in.type = stringArg(args, 0, method);
      return *this;
    }
    if (method == "putExtra") {
      // Both arguments are checked before anything is appended; a bad one leaves the extras as
      // they were.
      in.extras.emplace_back(stringArg(args, 0, method), stringArg(args, 1, method));
      return *this;
    }
  } else if (state_->className == kActivity && method == "startActivity") {
    // The size test must come first, as it protects the reads of args[0].
    if (args.size() != 1 || !std::holds_alternative<AndroidObject>(args[0]) ||
        std::get<AndroidObject>(args[0]).className() != kIntent)
      throw BridgeError("No method startActivity with these arguments");
    {
      std::lock_guard lock(journal().mutex);
      // Throwing here keeps a refused intent out of the journal. The scope has to close before
      // deliver, which locks the same mutex again.
      if (!journal().sendTargetAvailable) throw BridgeError("No activity found to handle the intent");
    }
    deliver(std::get<AndroidObject>(args[0]).state()->intent);
    return std::string();
  }
  throw BridgeError("No method " + method + " on " + state_->className);
}

AndroidClass::AndroidClass(const std::string& name) : name_(name) {
  record("class " + name);
  if (!knownClass(name)) throw BridgeError("Class not found: " + name);
}

std::string AndroidClass::GetStaticString(const std::string& field) const {
  record("static " + name_ + "." + field);
  if (name_ == kIntent && field == "ACTION_SEND") return kActionSend;
  if (name_ == kIntent && field == "EXTRA_TEXT") return kExtraText;
  throw BridgeError("No static string field " + field + " on " + name_);
}

AndroidObject AndroidClass::GetStaticObject(const std::string& field) const {
  record("static " + name_ + "." + field);
  if (name_ == kPlayerClass && field == "currentActivity") {
    // One activity state serves the whole process; each request returns a new handle on it.
    static const std::shared_ptr<AndroidObject::State> activity = [] {
      auto s = std::make_shared<AndroidObject::State>();
      s->className = kActivity;
      return s;
    }();
    return AndroidObject(activity);
  }
  throw BridgeError("No static object field " + field + " on " + name_);
}

std::vector<std::string> Bridge::Calls() {
  std::lock_guard lock(journal().mutex);
  return journal().calls.Copy();
}

void Bridge::ClearCalls() {
  std::lock_guard lock(journal().mutex);
  journal().calls.Clear();
}

std::vector<StartedIntent> Bridge::StartedIntents() {
  std::lock_guard lock(journal().mutex);
  return journal().intents.Copy();
}

void Bridge::SetSendTargetAvailable(bool available) {
  std::lock_guard lock(journal().mutex);
  journal().sendTargetAvailable = available;
}

void Bridge::ClearStartedIntents() {
  std::lock_guard lock(journal().mutex);
  journal().intents.Clear();
}

}  // namespace rb::sdk::android
