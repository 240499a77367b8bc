// ShareGame: shares a short text with the store link through the system's share sheet.
// Placeholder with the members the menus call; filled in by the ads/social work.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class ShareGame : public Component {
  RB_COMPONENT(ShareGame)
 public:
  inline static Ref<ShareGame> instance;

  void shareImage() {}
};

}  // namespace rb::game
