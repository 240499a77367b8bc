// The run's own bounds as an engine system, so that they hold in every loop (headless, windowed,
// automation): the picture of --screenshot FILE --at S and the end of --seconds S, both in game
// seconds since the start (unscaled, so a paused battle does not stop the run's clock). A picture asked
// for without --seconds ends the run once it is taken (an automation session ends by its own `quit`).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace rb::app {

class RunLimits final : public EngineSystem {
 public:
  using Shooter = std::function<bool(const std::string& path)>;
  RunLimits(std::optional<double> seconds, std::string screenshotFile, double screenshotAt, Shooter shoot,
            bool endAfterScreenshot);

  void OnEndOfFrame() override;

  // --seconds 0: not a single frame.
  bool endsBeforeTheFirstFrame() const { return seconds_ && *seconds_ <= 0; }
  // A picture that was asked for and not written (the run ended first, or writing failed).
  bool screenshotMissing() const { return !file_.empty() && !written_; }

 private:
  std::optional<double> seconds_;
  std::string file_;
  double at_;
  Shooter shoot_;
  bool endAfterScreenshot_;
  bool tried_ = false;
  bool written_ = false;
};

}  // namespace rb::app
