// Checks over the source tree for promises that hold everywhere: no shell or program is ever started,
// web pages open only through the platform call and only over https, SQL text is never built from
// values, and no name the language reserves is written in code. They read the code as it is in the
// repository, so a new call anywhere fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/prefs/Sqlite.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = RAMBASH_SOURCE_DIR;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Source {
  fs::path path;     // relative to the repository
  std::string text;  // as written
  std::string code;  // comments and the contents of string and character literals blanked out
};

// Blanks comments and literal contents, keeping line breaks so that offsets still give line numbers.
std::string codeOnly(const std::string& t) {
  std::string out = t;
  enum { Code, Line, Block, Str, Chr, Raw } st = Code;
  std::string rawEnd;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i], n = i + 1 < t.size() ? t[i + 1] : '\0';
    auto blank = [&](size_t k) {
      if (out[k] != '\n') out[k] = ' ';
    };
    switch (st) {
      case Code:
        if (c == '/' && n == '/') {
          st = Line;
          blank(i);
        } else if (c == '/' && n == '*') {
          st = Block;
          blank(i);
        } else if (c == 'R' && n == '"' && (i == 0 || !std::isalnum(static_cast<unsigned char>(t[i - 1])))) {
          const size_t open = t.find('(', i + 2);
          if (open == std::string::npos) break;
          rawEnd = ")" + t.substr(i + 2, open - i - 2) + "\"";
          st = Raw;
          i = open;
        } else if (c == '"') {
          st = Str;
        } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(t[i - 1])))) {
          st = Chr;  // a digit separator (1'000) is not a character literal
        }
        break;
      case Line:
        if (c == '\n')
          st = Code;
        else
          blank(i);
        break;
      case Block:
        blank(i);
        if (c == '*' && n == '/') {
          blank(i + 1);
          ++i;
          st = Code;
        }
        break;
      case Str:
      case Chr:
        if (c == '\\') {
          blank(i);
          if (i + 1 < t.size()) blank(++i);
        } else if ((st == Str && c == '"') || (st == Chr && c == '\'')) {
          st = Code;
        } else {
          blank(i);
        }
        break;
      case Raw:
        if (t.compare(i, rawEnd.size(), rawEnd) == 0) {
          i += rawEnd.size() - 1;
          st = Code;
        } else {
          blank(i);
        }
        break;
    }
  }
  return out;
}

// Every C++ source of the game and its engine, app and SDK stand-ins.
const std::vector<Source>& sources() {
  static const std::vector<Source> all = [] {
    std::vector<Source> v;
    for (const char* dir : {"app", "engine", "game", "sdk"}) {
      for (const auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc")) continue;
        Source s{fs::relative(e.path(), kRoot), readFile(e.path()), {}};
        s.code = codeOnly(s.text);
        v.push_back(std::move(s));
      }
    }
    return v;
  }();
  return all;
}

int lineOf(const std::string& text, size_t offset) {
  return 1 +
         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// "file:line: match" for each match of the pattern in the code (or the text as written).
std::vector<std::string> findAll(const std::regex& re, bool inCode,
                                 const std::vector<std::string>& allowedFiles = {}) {
  std::vector<std::string> hits;
  for (const auto& s : sources()) {
    if (std::find(allowedFiles.begin(), allowedFiles.end(), s.path.string()) != allowedFiles.end()) continue;
    const std::string& hay = inCode ? s.code : s.text;
    for (auto it = std::sregex_iterator(hay.begin(), hay.end(), re); it != std::sregex_iterator(); ++it)
      hits.push_back(s.path.string() + ":" +
                     std::to_string(lineOf(hay, static_cast<size_t>(it->position()))) + ": " + it->str());
  }
  return hits;
}

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += "\n  " + s;
  return out;
}

TEST(ReliabilitySecurity, TheScanSeesTheWholeTree) {
  // A scan that read nothing would pass everything.
  EXPECT_GT(sources().size(), 100u);
  const auto hits = findAll(std::regex(R"(\bPlatform::OpenURL\s*\()"), true);
  EXPECT_FALSE(hits.empty());
  // The blanking keeps code and drops comments and texts.
  EXPECT_EQ(
      codeOnly("a(\"sys"
               "tem(x)\"); // po"
               "pen(y)\nb('\\''); /* exec */ c"),
      std::string("a(\"         \");") + std::string(12, ' ') + "\nb('  ');" + std::string(12, ' ') + "c");
}

TEST(ReliabilitySecurity, NoShellAndNoOtherProgramIsEverStarted) {
  // libc's process and shell calls, by name; member calls through '.' or '->' and an empty parameter
  // list are some other function of the same name.
  const std::regex calls(
      R"((^|[^.>\w])(std::)?(system\s*\(\s*[^)\s]|popen\s*\(|execl[pe]?\s*\(|execv[pe]?\s*\(|execvpe\s*\(|fexecve\s*\(|posix_spawnp?\s*\(|wordexp\s*\(|fork\s*\(|vfork\s*\())");
  EXPECT_EQ(joined(findAll(calls, true)), "");
  const std::regex headers(R"(#\s*include\s*<(spawn\.h|wordexp\.h)>)");
  EXPECT_EQ(joined(findAll(headers, false)), "");
  const std::regex shells(R"(/bin/(ba|da|z)?sh\b|\bsh -c\b|xdg-open|cmd\.exe)");
  EXPECT_EQ(joined(findAll(shells, false)), "");
}

TEST(ReliabilitySecurity, WebPagesOpenOnlyThroughThePlatformCall) {
  // SDL's own call sits behind Platform::OpenURL, which refuses anything but encoded https addresses.
  EXPECT_EQ(joined(findAll(std::regex(R"(\bSDL_OpenURL\b)"), true, {"engine/platform/PlatformUrl.cpp"})), "");
  // No plain-http address anywhere in the code or the data.
  EXPECT_EQ(joined(findAll(std::regex(R"(http://)", std::regex::icase), false)), "");
  for (const auto& e : fs::directory_iterator(kRoot / "assets" / "data")) {
    if (e.path().extension() != ".json") continue;
    EXPECT_EQ(readFile(e.path()).find("http://"), std::string::npos) << e.path();
  }
}

TEST(ReliabilitySecurity, SqlTextIsNeverBuiltFromValues) {
  // Only the thin wrapper talks to SQLite's statement calls; everything else goes through it.
  const std::regex raw(R"(\bsqlite3_(exec|prepare\w*)\s*\()");
  EXPECT_EQ(joined(findAll(raw, true, {"engine/prefs/Sqlite.cpp"})), "");
  // The wrapper's statement text is a compile-time literal: no runtime string converts to it.
  static_assert(std::is_constructible_v<sqlite::Literal, const char(&)[9]>);
  static_assert(!std::is_constructible_v<sqlite::Literal, std::string>);
  static_assert(!std::is_constructible_v<sqlite::Literal, const char*>);
  static_assert(!std::is_constructible_v<sqlite::Literal, std::string_view>);
  static_assert(!std::is_constructible_v<sqlite::Statement, sqlite3*, std::string>);
  static_assert(!std::is_invocable_v<decltype(&sqlite::Exec), sqlite3*, std::string>);
  static_assert(!std::is_invocable_v<decltype(&sqlite::Exec), sqlite3*, const char*>);
  // Inside the store, no statement is assembled with Concat or '+' next to SQL words.
  const std::regex assembled(
      R"((Concat|ToString|to_string|append|\+)\s*\(?\s*"\s*(SELECT|INSERT|UPDATE|DELETE|CREATE|DROP|ALTER|PRAGMA|BEGIN|COMMIT|ROLLBACK|ATTACH)\b)",
      std::regex::icase);
  EXPECT_EQ(joined(findAll(assembled, false, {"engine/prefs/Sqlite.cpp"})), "");
}

// A name with two underscores in a row, or one that starts with an underscore and a capital, is
// reserved to the compiler and its library: writing one makes the program formally undefined. The
// design's spellings of such names live in texts only. What may be written are the implementation's
// own names: its macros, feature tests, sanitizer hooks and intrinsics.
std::vector<std::string> reservedNames(const Source& s) {
  static const std::regex implementation(R"(__\w+__|__(cpp|has|asan|lsan|sanitizer)_\w+|__m\d+\w*|_MM_\w+)");
  auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::vector<std::string> out;
  const std::string& c = s.code;
  for (size_t i = 0; i < c.size();) {
    if (!wordChar(c[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < c.size() && wordChar(c[j])) ++j;
    const std::string word = c.substr(i, j - i);
    const bool number = std::isdigit(static_cast<unsigned char>(word[0]));
    const bool reserved =
        word.find("__") != std::string::npos ||
        (word.size() > 1 && word[0] == '_' && std::isupper(static_cast<unsigned char>(word[1])));
    if (!number && reserved && !std::regex_match(word, implementation))
      out.push_back(s.path.string() + ":" + std::to_string(lineOf(c, i)) + ": " + word);
    i = j;
  }
  return out;
}

TEST(ReliabilitySecurity, NoNameTheLanguageReservesIsWrittenInCode) {
  std::vector<std::string> hits;
  for (const auto& s : sources())
    for (auto& h : reservedNames(s)) hits.push_back(std::move(h));
  EXPECT_EQ(joined(hits), "");
  // The scan itself: names in code are caught; texts, comments, numbers and the implementation's
  // names pass.
  const Source probe{"probe.cpp", "",
                     codeOnly("class __List; int _Wheels, _engine, x__y;\n"
                              "const char* k = \"__List\";  // _Note\n"
                              "#ifdef __EMSCRIPTEN__\nint n = 1'000 + 0x1F;\n#endif")};
  EXPECT_EQ(joined(reservedNames(probe)),
            "\n  probe.cpp:1: __List\n  probe.cpp:1: _Wheels\n  probe.cpp:1: x__y");
}

}  // namespace
}  // namespace rb
