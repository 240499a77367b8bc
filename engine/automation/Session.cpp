/*
 * Reads commands from a stream, hands them to the dispatcher and writes the answers back, looping
 * until the dispatcher is finished, the input ends or the output fails.
 */
#include "engine/automation/Session.h"

#include "engine/core/Str.h"

namespace rb::automation {

std::optional<std::string> ReadLine(std::istream& in, bool& tooLong) {
  tooLong = false;
  std::streambuf* buf = in.rdbuf();
  if (!buf) return std::nullopt;
  std::string line;
  bool any = false;
  for (;;) {
    int ch = buf->sbumpc();
    if (ch == std::char_traits<char>::eof()) {
      // Reading the buffer directly leaves the stream's state untouched, so the end is recorded by
      // hand.
      in.setstate(std::ios::eofbit);
      if (!any) return std::nullopt;
      break;
    }
    any = true;
    if (ch == '\n') break;
    if (line.size() < kMaxLineBytes)
      line.push_back(static_cast<char>(ch));
    else
      tooLong = true;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

namespace {
bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\f\v") == std::string::npos; }
}  // namespace

int RunSession(Dispatcher& dispatcher, std::istream& in, std::ostream& out) {
  bool tooLong = false;
  while (!dispatcher.finished()) {
    auto line = ReadLine(in, tooLong);
    if (!line) break;  // the end of the input ends the run cleanly
    // The length flag is tested first: even if the kept bytes of a cut line are blank, it must
    // still get an answer.
    if (!tooLong && blank(*line)) continue;
    std::string answer = tooLong
                             ? DumpLine(Error(Concat("line too long (at most ", kMaxLineBytes, " bytes)")))
                             : dispatcher.HandleLine(*line);
    out << answer << '\n';
    // The other side may wait for this answer before sending its next command.
    out.flush();
    if (!out) break;  // nobody reads the answers any more
  }
  return dispatcher.exitCode();
}

}  // namespace rb::automation
