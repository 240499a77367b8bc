// Carries out parsed automation commands on the running engine and builds their answers. Game time
// moves only on `step`; every other command acts between frames. A command that needs a module this
// build does not have answers {"ok":false,"error":"... not available ..."}.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/automation/Command.h"
#include "engine/automation/Json.h"

namespace rb {
class Engine;
}

namespace rb::automation {

struct DispatcherOptions {
  // Called after each frame that `step` runs; returning false ends the session (e.g. --seconds reached).
  std::function<bool()> afterFrame;
  // Delivers a test push message (`push`); returns an error text, empty on success. Unset: the command
  // answers that push messages are not available.
  std::function<std::string(const std::string& sender, const std::string& text)> push;
};

class Dispatcher {
 public:
  explicit Dispatcher(Engine& engine, DispatcherOptions options = {});

  // Never throws: a failure of the game code behind a command becomes an error answer.
  Json Execute(const Command& command);
  // Parses one line and executes it. In-process tests drive the game with the protocol through this:
  //   Dispatcher driver(engine);  driver.Request(R"({"cmd":"click","name":"OkBtn"})")["ok"]
  Json Request(std::string_view line);
  // The same, answered as one line of JSON (without the newline).
  std::string HandleLine(std::string_view line);

  // Set by `quit`, by the game asking to quit during a step, or by afterFrame.
  bool finished() const { return finished_; }
  int exitCode() const { return exitCode_; }

 private:
  Json run(const Command& c);
  Json step(const Command& c);
  Json load(const Command& c);
  Json click(const Command& c);
  Json type(const Command& c);
  Json find(const Command& c);
  Json text(const Command& c);
  Json objects(const Command& c);
  Json inspect(const Command& c);
  Json prefs();
  Json setPref(const Command& c);
  Json log();
  Json axis(const Command& c);
  Json key(const Command& c);
  Json sounds();
  Json screenshot(const Command& c);
  Json focus();

  Engine& engine_;
  DispatcherOptions options_;
  float h_ = 0, v_ = 0;  // the held automation axes
  bool finished_ = false;
  int exitCode_ = 0;
};

// Answer helpers: {"ok":true, ...fields} and {"ok":false,"error":message}.
Json Ok(Json fields = Json::object());
Json Error(std::string message);
// One line of JSON; invalid UTF-8 in game texts is replaced rather than failing the answer.
std::string DumpLine(const Json& answer);

}  // namespace rb::automation
