#include "app/RunLimits.h"

#include "engine/core/Time.h"

namespace rb::app {

namespace {
// Frames of 1/60 s add up to a hair under the whole second they make.
constexpr double kSlack = 1e-9;
}  // namespace

RunLimits::RunLimits(std::optional<double> seconds, std::string screenshotFile, double screenshotAt,
                     Shooter shoot)
    : seconds_(seconds), file_(std::move(screenshotFile)), at_(screenshotAt), shoot_(std::move(shoot)) {}

void RunLimits::OnEndOfFrame() {
  const double t = Time::unscaledTime();
  if (!file_.empty() && !tried_ && t + kSlack >= at_) {
    tried_ = true;
    written_ = shoot_ && shoot_(file_);
  }
  if (seconds_ && t + kSlack >= *seconds_) Engine::current().RequestQuit(0);
}

}  // namespace rb::app
