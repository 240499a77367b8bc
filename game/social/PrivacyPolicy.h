// PrivacyPolicy: a button that opens the publisher's privacy-policy page.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class PrivacyPolicy : public Component {
  RB_COMPONENT(PrivacyPolicy)
 public:
  void Start() override;
  void Privacy_Policy();
};

}  // namespace rb::game
