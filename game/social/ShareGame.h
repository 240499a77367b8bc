// ShareGame: lets the player recommend the game. shareImage() sends a short text (the product name,
// an invitation line and the store's product page of this application) through the Android share
// interface; on this machine the text lands on the clipboard with a toast. One request at a time; a
// share the platform refuses ends that request (one log line and a notice for the player), so the next
// press shares again.
//
//   if (auto* sg = ShareGame::instance.get()) sg->shareImage();
#pragma once

#include <ctime>
#include <string>

#include "engine/core/Core.h"

namespace rb::game {

class ShareGame : public Component {
  RB_COMPONENT(ShareGame)
 public:
  inline static Ref<ShareGame> instance;
  bool isProcessing = false;
  std::string shareText;
  std::string gameLink;

  void Awake() override;

  void shareImage();

  // The text that is shared: shareText followed directly by gameLink.
  std::string SharedText() const { return shareText + gameLink; }
  static constexpr const char* kFailedNotice = "Sharing did not work this time. Please try again.";
  // "yyyy-MM-dd-HHmmss.png" of a local time, 24-hour clock.
  static std::string FileNameFor(const std::tm& local);

  void reflect(Reflector& r) override;

 private:
  Routine ShareRoutine();
};

}  // namespace rb::game
