// FireBaseInit: connects the game to the push-messaging service when its scene starts: listens for the
// registration token and for messages, subscribes to TopicName and starts the service's dependency
// check. A received message is only logged; the token never is.
//
// Its handlers are removed when it goes with its scene, so after a reload a message is logged once.
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "sdk/push/PushService.h"

namespace rb::game {

class FireBaseInit : public Component {
  RB_COMPONENT(FireBaseInit)
 public:
  std::string TopicName;

  FireBaseInit() = default;
  FireBaseInit(const FireBaseInit& o) : Component(o), TopicName(o.TopicName) {}

  void Start() override;
  void OnDestroy() override;

  void OnTokenReceived(const void* sender, const sdk::push::TokenArgs& token);
  void OnMessageReceived(const void* sender, const sdk::push::MessageArgs& e);

  void reflect(Reflector& r) override { r("TopicName", TopicName); }

 private:
  ListenerId tokenHandler_ = 0, messageHandler_ = 0;
};

}  // namespace rb::game
