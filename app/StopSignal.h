// Ctrl-C and kill (SIGINT, SIGTERM) end the run between two frames, so that the store closes cleanly,
// whatever the run is doing: playing frames, or waiting for the next automation command. A waiting
// read cannot rely on the signal interrupting it (the standard streams retry an interrupted read), so
// the handler also makes a descriptor readable that the automation input polls beside its own.
#pragma once

namespace rb::app {

class StopSignal {
 public:
  // Installs the handlers (and ignores SIGPIPE and SIGXFSZ, which show as failed writes instead).
  static void Install();
  // The stop signal received, or 0.
  static int Received();
  // Readable from the moment a stop signal arrives; -1 when none could be made.
  static int WakeFd();
};

}  // namespace rb::app
