// Notices: short messages for the player from anywhere in the engine or game ("Progress will not be
// saved", a corrupt save moved aside). The interface shows them as toasts; a screen that shows notices
// in a panel of its own (the main menu) reads them with ReadSince and, while it is up, keeps them off
// the toasts. Toast() is a passing word ("Link copied") that only ever toasts. Tests read History.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rb {

class Notices {
 public:
  static void Post(std::string text);
  static void Toast(std::string text);
  // What the toasts show, posted since the last call. While a panel reads the notices, only the
  // passing words come here.
  static std::vector<std::string> Take();
  // The notices (not the passing words) posted after `cursor`, oldest first; moves the cursor past
  // them. A cursor of 0 reads every notice still held.
  static std::vector<std::string> ReadSince(std::uint64_t& cursor);
  // A panel that shows the notices itself is up (true) or gone (false).
  static void SetPanelReader(bool reading);
  // Every notice and passing word of the process so far (bounded), for tests and the automation log.
  static std::vector<std::string> History();
  static void Clear();
};

}  // namespace rb
