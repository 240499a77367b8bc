/*
 * Spawns the test binary over close-on-exec pipes and turns its output and its end into values a
 * test can check. An AppProcess is held open for a dialogue: sends go into one pipe, reads collect
 * chunks from the other and cut them into lines, and the wait status is stored once so that later
 * calls agree. RunApp is the one-shot form, which drains both outputs under one deadline and then
 * reaps. Both share the helpers for arguments, deadlines and reaping, and a child must be reaped
 * exactly once, since its pid may be reused afterwards.
 */
#include "support/AppProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace rb::test {

namespace {

using Clock = std::chrono::steady_clock;

// The pointers borrow from `bin` and `args`, so both must outlive the vector. The closing null is
// what exec takes as the end of the list.
std::vector<char*> argvFor(const std::string& bin, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(bin.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

int remainingMs(Clock::time_point deadline) {
  // The cast drops fractions: 0.9 ms left gives 0, which makes poll look once without blocking. A
  // past deadline must not go negative, as poll would then wait forever.
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

std::optional<int> decodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell's convention: a child killed by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return std::nullopt;
}

// Polls for the child's end; nullopt at the deadline.
std::optional<int> waitUntil(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    // The child is checked before the clock, so a zero timeout still gets one real look; Running()
    // depends on that.
    if (r == pid) return decodeStatus(status);
    if (r < 0 && errno != EINTR) return -1;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// SIGKILL cannot be caught, so the blocking wait can do without a deadline. The wait leaves no
// zombie behind.
void killAndReap(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::string AppProcess::BinaryPath() {
  const char* bin = std::getenv("RAMBASH_BIN");
  return bin ? bin : "";
}

AppProcess::AppProcess(const std::vector<std::string>& args, const std::filesystem::path& stderrFile,
                       const Launch& launch) {
  ::signal(SIGPIPE, SIG_IGN);  // a child that has gone shows as a failed write
  const std::string bin = BinaryPath();
  if (bin.empty()) return;
  int inPipe[2], outPipe[2];
  // Close-on-exec keeps the child from inheriting the parent's ends; holding the write end of its
  // own stdin, it would never see end of input. The dup2 copies on 0, 1 and 2 do survive exec.
  if (::pipe2(inPipe, O_CLOEXEC) != 0) return;
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    ::close(inPipe[0]);
    ::close(inPipe[1]);
    return;
  }
  if (!launch.readOnlyFolder.empty()) {
    // The helper takes over all four descriptors.
    spawnWithReadOnlyFolder(bin, args, stderrFile, launch.readOnlyFolder, inPipe, outPipe);
    return;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, inPipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&fa, outPipe[1], STDOUT_FILENO);
  const std::string errPath = stderrFile.empty() ? std::string("/dev/null") : stderrFile.string();
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  auto argv = argvFor(bin, args);
  pid_t pid = -1;
  if (posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&fa);
  ::close(inPipe[0]);
  ::close(outPipe[1]);
  // Stored even when the spawn failed: pid_ alone tells whether a child exists, and the destructor
  // closes both ends either way.
  in_ = inPipe[1];
  out_ = outPipe[0];
}

// Root may write anywhere, whatever the permission bits say: the child then gets a read-only bind
// mount of the folder in a mount namespace of its own, or, where that is not allowed, runs as the
// unprivileged user "nobody" (the folder must then be readable by all and writable by none). Between
// fork and exec only system calls run.
void AppProcess::spawnWithReadOnlyFolder(const std::string& bin, const std::vector<std::string>& args,
                                         const std::filesystem::path& stderrFile,
                                         const std::filesystem::path& folder, int inPipe[2], int outPipe[2]) {
  const std::string errPath = stderrFile.empty() ? std::string("/dev/null") : stderrFile.string();
  const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const std::string dir = folder.string();
  // Everything that allocates is done before the fork, because another thread could hold the
  // heap's lock at that moment.
  auto argv = argvFor(bin, args);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(inPipe[0], STDIN_FILENO);
    ::dup2(outPipe[1], STDOUT_FILENO);
    if (errFd >= 0) ::dup2(errFd, STDERR_FILENO);
    if (::geteuid() == 0) {
      // Mounts are made private first, so the bind does not spread back to the parent's namespace.
      // Read-only takes a second step, since a plain bind ignores that flag.
      const bool mounted =
          ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
          ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
          ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
      // Groups go before the user id: after setuid the process has no right left to change them.
      if (!mounted && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
        _exit(126);
    }
    ::execve(bin.c_str(), argv.data(), environ);
    // _exit skips the exit handlers and stdio buffers copied from the parent. A failed exec thus
    // shows as exit code 127 from Wait, while started() is true.
    _exit(127);
  }
  if (pid > 0) pid_ = pid;
  if (errFd >= 0) ::close(errFd);
  ::close(inPipe[0]);
  ::close(outPipe[1]);
  in_ = inPipe[1];
  out_ = outPipe[0];
}

AppProcess::~AppProcess() {
  CloseInput();
  if (out_ >= 0) ::close(out_);
  // An empty exit_ means the child has not been reaped, so the pid is still its own.
  if (pid_ > 0 && !exit_) killAndReap(pid_);
}

bool AppProcess::SendRaw(std::string_view bytes) {
  if (in_ < 0) return false;
  // A pipe may accept only part of the bytes, so the loop sends on from where the last write
  // stopped.
  while (!bytes.empty()) {
    ssize_t n = ::write(in_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool AppProcess::Send(std::string_view line) { return SendRaw(std::string(line) + "\n"); }

std::optional<std::string> AppProcess::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // One read may bring several lines: from "a\nb\nc" two calls return "a" and "b" without
    // polling, and "c" waits for its newline.
    if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    if (outClosed_ || out_ < 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    int r = ::poll(&p, 1, remainingMs(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return std::nullopt;
    char chunk[4096];
    ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of output is remembered, so later calls serve the lines still buffered and then return
      // at once.
      outClosed_ = true;
      continue;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

std::optional<nlohmann::json> AppProcess::Request(std::string_view line, std::chrono::milliseconds timeout) {
  if (!Send(line)) return std::nullopt;
  auto answer = ReadLine(timeout);
  if (!answer) return std::nullopt;
  // With exceptions turned off, bad JSON comes back as a discarded value.
  auto j = nlohmann::json::parse(*answer, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

void AppProcess::CloseInput() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
}

bool AppProcess::Signal(int sig) { return pid_ > 0 && !exit_ && ::kill(pid_, sig) == 0; }

std::optional<int> AppProcess::Wait(std::chrono::milliseconds timeout) {
  if (exit_) return exit_;
  if (pid_ <= 0) return -1;
  exit_ = waitUntil(pid_, Clock::now() + timeout);
  return exit_;
}

// A look that finds the child ended also reaps it and stores the code for later Wait calls.
bool AppProcess::Running() { return pid_ > 0 && !Wait(std::chrono::milliseconds(0)); }

RunResult RunApp(const std::vector<std::string>& args, std::chrono::milliseconds timeout) {
  RunResult result;
  const std::string bin = AppProcess::BinaryPath();
  if (bin.empty()) return result;
  int outPipe[2], errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return result;
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    return result;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&fa, errPipe[1], STDERR_FILENO);
  auto argv = argvFor(bin, args);
  pid_t pid = -1;
  const bool spawned = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), environ) == 0;
  // The parent's write ends must be closed after the spawn, or the reads below would never reach
  // end of output.
  posix_spawn_file_actions_destroy(&fa);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  const auto deadline = Clock::now() + timeout;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (spawned && open > 0 && Clock::now() < deadline) {
    int r = ::poll(fds, 2, remainingMs(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    for (int i = 0; i < 2; ++i) {
      // A hang-up can arrive with data still in the pipe, so it leads to a read too; only a read
      // of 0 or a real error closes the end. poll skips entries whose fd is -1.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char chunk[4096];
      ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        sinks[i]->append(chunk, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  if (!spawned) return result;
  // The same deadline covers reading and exit. A child that overruns is killed, and the output
  // gathered so far is still returned, with exitCode left at -1.
  auto code = waitUntil(pid, deadline);
  if (!code) {
    killAndReap(pid);
    return result;
  }
  result.exitCode = *code;
  return result;
}

}  // namespace rb::test
