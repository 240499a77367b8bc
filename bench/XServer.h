// An X server for the suites that measure the real window: the one of $DISPLAY, else an Xvfb started
// once for the process (1280 x 720 x 24, no TCP) and stopped at its end.
//
//   const std::string& display = XServer::Display();   // empty: no X server to be had
//   XServer::UseForThisProcess();                      // SDL in this process opens its windows there
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Process.h"

namespace rb::bench {

class XServer {
 public:
  static const std::string& Display() { return instance().display_; }
  // Points this process's SDL at the X server instead of the offscreen driver; false without one.
  static bool UseForThisProcess() {
    if (Display().empty()) return false;
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", Display().c_str(), 1);
    return true;
  }
  // The Xvfb started here (its CPU time tells a frame spent waiting on the server); -1 for $DISPLAY's.
  static int ServerPid() {
    Display();
    return instance().xvfb_ ? instance().xvfb_->pid() : -1;
  }
  ~XServer() {
    if (xvfb_) {
      xvfb_->Terminate();
      xvfb_->Wait();
    }
  }

 private:
  static XServer& instance() {
    static XServer server;
    return server;
  }
  XServer() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
      display_ = d;
      return;
    }
    const char* exe = "/usr/bin/Xvfb";
    if (::access(exe, X_OK) != 0) return;
    // -displayfd: the server picks a free display and writes its number on our pipe when ready.
    xvfb_ = std::make_unique<Child>(
        std::vector<std::string>{exe, "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
        std::map<std::string, std::string>{});
    const std::string n = xvfb_->ReadLine(10);
    if (!n.empty()) display_ = ":" + n;
  }
  std::unique_ptr<Child> xvfb_;
  std::string display_;
};

}  // namespace rb::bench
