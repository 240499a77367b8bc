// A child process for the benchmarks that time whole programs: started with posix_spawn (no shell),
// its stdin and stdout on pipes, stderr discarded, the environment of this process with some
// variables replaced. Ends with the child: the destructor closes its input and waits for it.
//
//   Child c({"/path/rambash", "--headless"}, {{"SDL_VIDEODRIVER", "offscreen"}});
//   c.Write("{\"cmd\":\"quit\"}\n");
//   std::string line = c.ReadLine(5.0);
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace rb::bench {

class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
      ::close(in[0]);
      ::close(in[1]);
      return;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
      std::string kv(*e);
      if (!env.count(kv.substr(0, kv.find('=')))) envText.push_back(kv);
    }
    for (const auto& [k, v] : env)
      if (!v.empty()) envText.push_back(k + "=" + v);  // an empty value removes the variable
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &fa, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~Child() { Wait(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  bool Write(const std::string& text) {
    return in_ >= 0 && ::write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // One line of its stdout (without the newline); empty when none came within `seconds`.
  std::string ReadLine(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (out_ < 0 || left.count() <= 0) return {};
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t n = ::read(out_, chunk, sizeof chunk);
      if (n <= 0) {
        ::close(out_);
        out_ = -1;
        return {};
      }
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }
  // Closes its input and waits for it to end; its exit status, -1 when it did not start or was killed.
  int Wait(rusage* usage = nullptr) {
    if (in_ >= 0) ::close(in_), in_ = -1;
    if (out_ >= 0) ::close(out_), out_ = -1;
    if (pid_ <= 0) return -1;
    int status = 0;
    rusage ru{};
    const pid_t got = ::wait4(pid_, &status, 0, &ru);
    pid_ = -1;
    if (usage) *usage = ru;
    return got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Terminate() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
};

}  // namespace rb::bench
