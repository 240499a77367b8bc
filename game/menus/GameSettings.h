// The game's settings from assets/data/game.json: its identity (product name, application identifier,
// developer name), the hosts of the store and of the privacy policy, and the channel volumes. The web
// addresses the game opens are built here, every variable part percent-encoded, and are always https.
//
//   const GameSettings& gs = GameSettings::Get();
//   Platform::OpenURL(gs.ProductPageUrl());   // https://<store>/store/apps/details?id=<app id>
#pragma once

#include <string>

namespace rb::game {

namespace content {
class DataFile;
}

struct GameSettings {
  static constexpr const char* kFile = "assets/data/game.json";

  std::string productName = "Rambash";
  std::string applicationIdentifier = "com.rambash.game";
  std::string developerName;
  std::string storeHost;
  std::string privacyHost;
  std::string privacyPath = "/privacy-policy/";

  float musicVolume = 0.55f;
  float effectsVolume = 1;
  float crowdVolume = 0.5f;
  float buzzerVolume = 1;

  // The store's product page of the application, its developer page and the privacy-policy page.
  std::string ProductPageUrl() const;
  std::string DeveloperPageUrl() const;
  std::string PrivacyPolicyUrl() const;

  // The settings of this run: loaded from kFile on first use. A file that cannot be read logs one
  // error and leaves the defaults (start-up validation stops the game before that can happen).
  static const GameSettings& Get();
  // Reads and checks kFile; throws content::ContentError naming the field at fault.
  static GameSettings Load();
  static GameSettings Parse(const content::DataFile& file);
  // The start-up check: loads the file, keeps it for Get() and gives the platform the identifier.
  static void Validate();
};

}  // namespace rb::game
