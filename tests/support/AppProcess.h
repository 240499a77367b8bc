// Runs the real rambash executable (its path comes from RAMBASH_BIN, which CTest sets) as a child
// process with pipes, without a shell: for end-to-end tests of the command line and the automation
// protocol. stderr goes to a file so that a chatty child can never block on a full pipe.
//
//   AppProcess app({"--headless", "--automation", "--data-dir", dir.string()}, dir / "stderr.txt");
//   auto answer = app.Request(R"({"cmd":"scene"})");   // one JSON answer, or nullopt on timeout
//   app.Request(R"({"cmd":"quit"})");
//   EXPECT_EQ(app.Wait(), 0);
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rb::test {

class AppProcess {
 public:
  // The executable under test; empty when RAMBASH_BIN is not set.
  static std::string BinaryPath();

  struct Launch {
    // A folder the child sees read-only, even when the tests run as root.
    std::filesystem::path readOnlyFolder;
  };

  // Starts the binary with these arguments; stderr to `stderrFile` (or /dev/null when empty).
  explicit AppProcess(const std::vector<std::string>& args, const std::filesystem::path& stderrFile = {},
                      const Launch& launch = {});
  ~AppProcess();  // a child still running is killed
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Writes the text and a newline to the child's stdin; false when the child no longer reads.
  bool Send(std::string_view line);
  bool SendRaw(std::string_view bytes);
  // The next line of the child's stdout, or nullopt on timeout or end of output.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Sends one line and parses the answer line; nullopt when none comes or it is not JSON.
  std::optional<nlohmann::json> Request(std::string_view line,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(20));
  void CloseInput();
  bool Signal(int sig);
  // The exit code (128 + signal for a killed child), or nullopt when it is still running at the timeout.
  std::optional<int> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  bool Running();

 private:
  void spawnWithReadOnlyFolder(const std::string& bin, const std::vector<std::string>& args,
                               const std::filesystem::path& stderrFile, const std::filesystem::path& folder,
                               int inPipe[2], int outPipe[2]);

  pid_t pid_ = -1;
  int in_ = -1;   // our end of the child's stdin
  int out_ = -1;  // our end of the child's stdout
  std::string buffer_;
  bool outClosed_ = false;
  std::optional<int> exit_;
};

// Runs the binary to its end with empty stdin; stdout and stderr captured.
struct RunResult {
  int exitCode = -1;  // -1: did not end within the timeout (it was killed)
  std::string out, err;
};
RunResult RunApp(const std::vector<std::string>& args,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace rb::test
