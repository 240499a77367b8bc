// Small types shared by the stand-in ad networks: show results, event arguments, banner placement.
#pragma once

#include <string>

namespace rb::sdk::ads {

// The engine vendor network's show result; the numbers are the network's own.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* ToString(ShowResult r);

// Arguments of events that carry nothing.
struct NoArgs {};
// A load that got no ad.
struct LoadFailure {
  std::string message;
};
// What a watched rewarded video earned.
struct RewardArgs {
  std::string type;
  double amount = 0;
};

struct AdSize {
  int width = 320;
  int height = 50;
  static constexpr AdSize StandardBanner() { return {320, 50}; }
};
enum class AdPosition { Bottom, Top };

}  // namespace rb::sdk::ads
