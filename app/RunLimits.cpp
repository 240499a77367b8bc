#include "app/RunLimits.h"

#include "engine/core/Time.h"

namespace rb::app {

namespace {
// Frames of 1/60 s add up to a hair under the whole second they make.
constexpr double kSlack = 1e-9;
}  // namespace

RunLimits::RunLimits(std::optional<double> seconds, std::string screenshotFile, double screenshotAt,
                     Shooter shoot, bool endAfterScreenshot)
    : seconds_(seconds),
      file_(std::move(screenshotFile)),
      at_(screenshotAt),
      shoot_(std::move(shoot)),
      endAfterScreenshot_(endAfterScreenshot && !seconds_) {}

void RunLimits::OnEndOfFrame() {
  const double t = Time::unscaledTime();
  if (!file_.empty() && !tried_ && t + kSlack >= at_) {
    tried_ = true;
    written_ = shoot_ && shoot_(file_);
    // Written or not, the picture was what the run was for.
    if (endAfterScreenshot_) Engine::current().RequestQuit(0);
  }
  if (seconds_ && t + kSlack >= *seconds_) Engine::current().RequestQuit(0);
}

}  // namespace rb::app
