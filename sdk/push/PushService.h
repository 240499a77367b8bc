// The push-messaging stand-in: the registration-token and message events, topic subscription, the
// asynchronous dependency check (its continuation runs on a worker thread) and the default
// application object. Events reach their handlers on the main loop (sdk/MainLoop.h).
//
// On this machine a registration token is made up when the service starts and handed to every token
// handler as it is added; it is a secret and never written to a log. Messages are delivered for
// testing with DeliverTestMessage (the automation command `push` uses it). The dependency check reports
// the status set in the settings (Available unless a test asks otherwise).
//
//   auto& push = PushService::Get();
//   ListenerId id = push.messageReceived.AddListener([](const void*, const MessageArgs& e) { ... });
//   push.Subscribe("news");
//   PushApp::CheckAndFixDependencies().ContinueWith([](DependencyStatus s) { ... });  // worker thread
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/Journal.h"
#include "sdk/MainLoop.h"

namespace rb::sdk::push {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* ToString(DependencyStatus s);
// The status of that name; false when there is none.
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out);

struct TokenArgs {
  std::string token;
};
struct PushMessage {
  std::string from;
  std::string text;
};
struct MessageArgs {
  PushMessage message;
};

// What the stand-in is set to do; filled from the game's settings.
struct PushSettings {
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  static PushSettings& Current();
};

class PushService final : public MainLoopService {
 public:
  explicit PushService(MainLoop& loop);
  ~PushService() override;
  PushService(const PushService&) = delete;
  PushService& operator=(const PushService&) = delete;

  static PushService& Get();
  static PushService* current();

  // Adding a token handler hands it the device's token on the main loop.
  ListenerId AddTokenReceived(std::function<void(const void* sender, const TokenArgs&)> handler);
  void RemoveTokenReceived(ListenerId id);
  ListenerId AddMessageReceived(std::function<void(const void* sender, const MessageArgs&)> handler);
  void RemoveMessageReceived(ListenerId id);
  size_t tokenHandlerCount() const { return tokenHandlers_.size(); }
  size_t messageHandlerCount() const { return messageHandlers_.size(); }

  // Passed to the service unchanged, an empty name too. A device is subscribed to a topic once: a
  // topic it already has is not added again (the game subscribes each time its menu starts).
  void Subscribe(const std::string& topic);
  const std::vector<std::string>& subscriptions() const { return subscriptions_; }

  // A message as if it came from the network; its handlers hear it on the main loop.
  void DeliverTestMessage(const std::string& from, const std::string& text);

  // The latest operations made, in order ("token.add", "message.add", "subscribe news",
  // "dependencies.check"); values of tokens never appear here.
  std::vector<std::string> calls() const;
  void Record(std::string call);

  // Runs `fn` on the service's worker thread.
  void RunOnWorker(std::function<void()> fn);
  // Blocks until the worker has run everything handed to it so far (tests).
  void WaitForWorker();

  // The device's token, for code that must send it to a server; never log it.
  const std::string& token() const { return token_; }

 private:
  template <class Args>
  struct Handler {
    ListenerId id;
    std::function<void(const void*, const Args&)> fn;
  };
  template <class Args>
  static void invoke(const std::vector<Handler<Args>>& handlers, const void* sender, const Args& args,
                     ListenerId only = 0);
  void workerLoop();

  MainLoop& loop_;
  std::string token_;
  ListenerId nextId_ = 0;
  std::vector<Handler<TokenArgs>> tokenHandlers_;
  std::vector<Handler<MessageArgs>> messageHandlers_;
  std::vector<std::string> subscriptions_;
  mutable std::mutex callsMutex_;
  Journal<std::string> calls_;

  std::mutex workMutex_;
  std::condition_variable workCv_, idleCv_;
  std::vector<std::function<void()>> work_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

// The result of an asynchronous check: ContinueWith runs its continuation on a worker thread once the
// status is known (not on the main loop: it must touch no game state).
class DependencyCheck {
 public:
  explicit DependencyCheck(DependencyStatus status) : status_(status) {}
  void ContinueWith(std::function<void(DependencyStatus)> continuation) const;

 private:
  DependencyStatus status_;
};

class PushApp {
 public:
  static DependencyCheck CheckAndFixDependencies();
  // Safe from any thread.
  static PushApp& DefaultInstance();
  static int defaultInstanceRequests();
  const std::string& name() const { return name_; }

 private:
  std::string name_ = "[DEFAULT]";
};

}  // namespace rb::sdk::push
