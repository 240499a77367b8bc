// Notices: short messages for the player from anywhere in the engine or game ("Progress will not be
// saved", a corrupt save moved aside). The interface shows them as toasts; tests read them directly.
#pragma once

#include <string>
#include <vector>

namespace rb {

class Notices {
 public:
  static void Post(std::string text);
  // Notices posted since the last call (the interface takes them to show them).
  static std::vector<std::string> Take();
  // Every notice of the process so far (bounded), for tests and the automation log.
  static std::vector<std::string> History();
  static void Clear();
};

}  // namespace rb
