#include "game/social/FireBaseInit.h"

namespace rb::game {

using namespace sdk::push;

void FireBaseInit::Start() {
  PushService& push = PushService::Get();
  tokenHandler_ = push.AddTokenReceived(Bind(this, &FireBaseInit::OnTokenReceived));
  messageHandler_ = push.AddMessageReceived(Bind(this, &FireBaseInit::OnMessageReceived));
  push.Subscribe(TopicName);
  // Not bound to the main loop: the continuation may run on a worker thread and touches no game state.
  PushApp::CheckAndFixDependencies().ContinueWith([](DependencyStatus status) {
    if (status != DependencyStatus::Available) {
      Log::Error("Could not resolve all Firebase dependencies: ", ToString(status));
    } else {
      (void)PushApp::DefaultInstance();
    }
  });
}

void FireBaseInit::OnDestroy() {
  // The service outlives the scene; a reloaded scene's component adds its own handlers.
  PushService* push = PushService::current();
  if (!push) return;
  if (tokenHandler_) push->RemoveTokenReceived(tokenHandler_);
  if (messageHandler_) push->RemoveMessageReceived(messageHandler_);
  tokenHandler_ = messageHandler_ = 0;
}

void FireBaseInit::OnTokenReceived(const void*, const TokenArgs&) {
  // The token is a secret of the device: only its arrival is logged.
  Log::Info("Received Registration Token");
}

void FireBaseInit::OnMessageReceived(const void*, const MessageArgs& e) {
  Log::Info("Received a new message from: ", e.message.from);
}

}  // namespace rb::game
