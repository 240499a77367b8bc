/*
 * Delivers token and message events on the main loop and runs continuations on one worker thread,
 * or in the caller's thread when no thread could be started. Posted events reach the handlers
 * registered when the post runs, not when it was made. The handler lists and subscriptions have no
 * lock and so belong to the main loop's thread, while the call journal and the work queue each
 * have their own mutex. The destructor lets the worker finish queued work before joining it.
 */
#include "sdk/push/PushService.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <random>
#include <system_error>

#include "engine/core/Log.h"

namespace rb::sdk::push {

namespace {
// Serves both directions, ToString and ParseDependencyStatus. A status without an entry here
// prints as "UnavailableOther" and cannot be parsed.
constexpr std::array<std::pair<DependencyStatus, const char*>, 8> kStatusNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

// A token of the shape a device gets, from the system's entropy: never from the game's seeded
// generator, which would make it guessable and shift the game's own draws.
std::string makeToken() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::random_device rd;
  // Both bounds are inclusive: 0 to 63 covers the 64 characters and leaves out the terminating
  // zero.
  std::uniform_int_distribution<int> pick(0, 63);
  std::string t;
  for (int i = 0; i < 152; ++i) {
    // The colon is extra to the 152 picks, so the token has 153 characters with the colon at index
    // 22.
    if (i == 22) t += ':';
    t += kAlphabet[pick(rd)];
  }
  return t;
}
}  // namespace

const char* ToString(DependencyStatus s) {
  for (const auto& [status, name] : kStatusNames)
    if (status == s) return name;
  return "UnavailableOther";
}

bool ParseDependencyStatus(std::string_view name, DependencyStatus& out) {
  for (const auto& [status, n] : kStatusNames)
    if (name == n) {
      // Written only on an exact match; after a false return the caller's value is unchanged.
      out = status;
      return true;
    }
  return false;
}

PushSettings& PushSettings::Current() {
  static PushSettings s;
  return s;
}

PushService::PushService(MainLoop& loop) : loop_(loop), token_(makeToken()) {
  try {
    // Started in the body, when the mutexes, queue and flags that the loop uses already exist. If
    // this throws, worker_ stays unjoinable, which is what RunOnWorker tests.
    worker_ = std::thread([this] { workerLoop(); });
  } catch (const std::system_error& e) {
    // No threads here (the browser build): continuations run where they are posted.
    Log::Info("Push continuations run on the main thread: ", e.what());
  }
}

PushService::~PushService() {
  {
    std::lock_guard lock(workMutex_);
    // Set under the mutex, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  workCv_.notify_all();
  if (worker_.joinable()) worker_.join();
}

PushService& PushService::Get() { return MainLoop::Get().Service<PushService>(); }

PushService* PushService::current() {
  MainLoop* m = MainLoop::current();
  return m ? m->FindService<PushService>() : nullptr;
}

void PushService::Record(std::string call) {
  std::lock_guard lock(callsMutex_);
  calls_.Add(std::move(call));
}

std::vector<std::string> PushService::calls() const {
  std::lock_guard lock(callsMutex_);
  return calls_.Copy();
}

// Calls every handler, or just the one whose id is `only`; 0 means all. A std::exception from one
// handler is logged and the next still runs. A handler removed during the pass is still called,
// since the snapshot holds it.
template <class Args>
void PushService::invoke(const std::vector<Handler<Args>>& handlers, const void* sender, const Args& args,
                         ListenerId only) {
  // Handlers may add or remove handlers while running; work on a snapshot.
  auto snapshot = handlers;
  for (auto& h : snapshot) {
    if (only && h.id != only) continue;
    try {
      h.fn(sender, args);
    } catch (const std::exception& e) {
      Log::Error("Exception in a push handler: ", e.what());
    }
  }
}

ListenerId PushService::AddTokenReceived(std::function<void(const void*, const TokenArgs&)> handler) {
  Record("token.add");
  // One counter serves both lists and is incremented first, so ids start at 1 and 0 stays free for
  // "all" in invoke.
  const ListenerId id = ++nextId_;
  tokenHandlers_.push_back({id, std::move(handler)});
  // The token is already known: the new handler hears it, if it is still there by then.
  loop_.Post([this, id] { invoke(tokenHandlers_, this, TokenArgs{token_}, id); });
  return id;
}

void PushService::RemoveTokenReceived(ListenerId id) {
  Record("token.remove");
  std::erase_if(tokenHandlers_, [id](const auto& h) { return h.id == id; });
}

ListenerId PushService::AddMessageReceived(std::function<void(const void*, const MessageArgs&)> handler) {
  Record("message.add");
  const ListenerId id = ++nextId_;
  messageHandlers_.push_back({id, std::move(handler)});
  return id;
}

void PushService::RemoveMessageReceived(ListenerId id) {
  Record("message.remove");
  std::erase_if(messageHandlers_, [id](const auto& h) { return h.id == id; });
}

void PushService::Subscribe(const std::string& topic) {
  Record("subscribe " + topic);
  // A repeated topic is recorded as a call but not listed twice.
  if (std::find(subscriptions_.begin(), subscriptions_.end(), topic) == subscriptions_.end())
    subscriptions_.push_back(topic);
}

void PushService::DeliverTestMessage(const std::string& from, const std::string& text) {
  Record("message.deliver");
  loop_.Post([this, args = MessageArgs{PushMessage{from, text}}] { invoke(messageHandlers_, this, args); });
}

void PushService::RunOnWorker(std::function<void()> fn) {
  // Without a worker, fn has finished before this returns, and its exceptions are logged just as
  // the worker would log them.
  if (!worker_.joinable()) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error("Exception in a push continuation: ", e.what());
    }
    return;
  }
  {
    std::lock_guard lock(workMutex_);
    work_.push_back(std::move(fn));
  }
  workCv_.notify_all();
}

void PushService::WaitForWorker() {
  std::unique_lock lock(workMutex_);
  // An empty queue is not enough, because the worker empties it before running the batch; busy_
  // covers that time. Do not call this from a continuation: busy_ would stay set and the wait
  // would not end.
  idleCv_.wait(lock, [this] { return work_.empty() && !busy_; });
}

void PushService::workerLoop() {
  std::unique_lock lock(workMutex_);
  for (;;) {
    workCv_.wait(lock, [this] { return stopping_ || !work_.empty(); });
    // Work still queued when stopping_ is set is run first; the loop leaves only once the queue is
    // empty.
    if (work_.empty()) return;  // stopping with nothing left
    // Takes the whole queue so the functions run unlocked. One that calls RunOnWorker adds to the
    // next batch instead of deadlocking.
    auto batch = std::move(work_);
    work_.clear();
    // Must be set before the unlock, or WaitForWorker could see an empty queue and return while
    // the batch is running.
    busy_ = true;
    lock.unlock();
    for (auto& fn : batch) {
      try {
        fn();
      } catch (const std::exception& e) {
        Log::Error("Exception in a push continuation: ", e.what());
      }
    }
    lock.lock();
    busy_ = false;
    idleCv_.notify_all();
  }
}

void DependencyCheck::ContinueWith(std::function<void(DependencyStatus)> continuation) const {
  // Captures the status by value, so the DependencyCheck may be gone by the time the worker runs
  // this.
  PushService::Get().RunOnWorker([continuation = std::move(continuation), s = status_] {
    if (continuation) continuation(s);
  });
}

DependencyCheck PushApp::CheckAndFixDependencies() {
  PushService::Get().Record("dependencies.check");
  // The status is read now; changing the settings later does not alter a check already returned.
  return DependencyCheck(PushSettings::Current().dependencyStatus);
}

namespace {
std::atomic<int> g_defaultRequests{0};
}

PushApp& PushApp::DefaultInstance() {
  // Counts requests, not objects: three calls give 3 and the same instance. Atomic, since calls
  // may come from several threads.
  g_defaultRequests.fetch_add(1);
  static PushApp app;
  return app;
}

int PushApp::defaultInstanceRequests() { return g_defaultRequests.load(); }

}  // namespace rb::sdk::push
