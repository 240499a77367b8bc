#include "app/StopSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace rb::app {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;
int g_wake[2] = {-1, -1};  // the self-pipe: the handler writes, the automation input polls

extern "C" void onStopSignal(int sig) {
  g_stopSignal = sig;
  const int saved = errno;
  if (g_wake[1] >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(g_wake[1], "!", 1);
  }
  errno = saved;
}

}  // namespace

void StopSignal::Install() {
  if (g_wake[0] < 0 && ::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // A reader that goes away shows as a failed write, not as a killed process.
  std::signal(SIGPIPE, SIG_IGN);
  // So does a file that reaches the size limit: the store reports the failed write and goes on.
  std::signal(SIGXFSZ, SIG_IGN);
}

int StopSignal::Received() { return g_stopSignal; }

int StopSignal::WakeFd() { return g_wake[0]; }

}  // namespace rb::app
