// The page's window into the running game, for the browser tests: the automation protocol's
// read-only commands (`scene`, `find`, `text`, `objects`, `inspect`, `prefs`, `log`, `sounds`) and
// `where`, an object's rectangle on the canvas in pixels (from the canvas's top-left, letterbox bars
// included), and `position`, the world position and the
// fields of the first active object with a component (the player's car has no name of its own), and
// `toasts`, the notices on screen, and `frames` (the frame times of app/FrameStats.h, when kept;
// "reset": true starts them afresh). Nothing that
// acts on the game is taken: the tests play through real taps, keys and pads.
//
//   Module.ccall('rambash_query', 'string', ['string'], ['{"cmd":"where","name":"OkBtn"}'])
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <optional>
#include <string>
#include <vector>

#include "app/FrameStats.h"
#include "engine/automation/Automation.h"
#include "engine/automation/ObjectLookup.h"
#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"

namespace {

using rb::automation::Json;

Json where(const Json& request) {
  const std::string name = request.value("name", "");
  rb::GameObject* object = rb::automation::FindObject(name);
  if (!object) return rb::automation::Error("no object named " + name);
  std::optional<SDL_FRect> r = object->activeInHierarchy() ? rb::ui::WindowRect(*object) : std::nullopt;
  if (!r) return rb::automation::Error(name + " is not drawn");
  return rb::automation::Ok({{"x", r->x}, {"y", r->y}, {"w", r->w}, {"h", r->h}});
}

Json position(const Json& request) {
  const std::string component = request.value("component", "");
  for (rb::GameObject* g : rb::automation::AllObjects()) {
    rb::Component* c = g->activeInHierarchy() ? g->GetComponentByTypeName(component) : nullptr;
    if (!c) continue;
    const rb::Vec3 p = g->transform().position();
    return rb::automation::Ok({{"position", {p.x, p.y, p.z}}, {"fields", rb::automation::ReflectToJson(*c)}});
  }
  return rb::automation::Error("no active object has a " + component);
}

Json toasts(rb::Engine& engine) {
  rb::UiSystem* ui = engine.FindSystem<rb::UiSystem>();
  return rb::automation::Ok({{"toasts", ui ? ui->visibleToasts() : std::vector<std::string>{}}});
}

Json frames(rb::Engine& engine, const Json& request) {
  auto* stats = engine.FindSystem<rb::app::FrameStats>();
  if (!stats) return rb::automation::Error("frame times are kept only with RAMBASH_FRAME_STATS set");
  const auto s = stats->summary();
  if (request.value("reset", false)) stats->Reset();
  return rb::automation::Ok(
      {{"firstFrameMs", s.firstFrameMs}, {"frames", s.frames}, {"p50Ms", s.p50Ms}, {"p99Ms", s.p99Ms}});
}

std::string answer(const char* line) {
  rb::Engine* engine = rb::Engine::currentOrNull();
  if (!engine) return rb::automation::DumpLine(rb::automation::Error("the game is not running"));
  const Json request = Json::parse(line, nullptr, false);
  if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string())
    return rb::automation::DumpLine(rb::automation::Error("not a command: " + std::string(line)));
  const std::string cmd = request["cmd"];
  if (cmd == "where") return rb::automation::DumpLine(where(request));
  if (cmd == "position") return rb::automation::DumpLine(position(request));
  if (cmd == "toasts") return rb::automation::DumpLine(toasts(*engine));
  if (cmd == "frames") return rb::automation::DumpLine(frames(*engine, request));
  static const char* const kReadOnly[] = {"scene",   "find",  "text", "objects",
                                          "inspect", "prefs", "log",  "sounds"};
  for (const char* allowed : kReadOnly)
    if (cmd == allowed) return rb::automation::Dispatcher(*engine).HandleLine(line);
  return rb::automation::DumpLine(rb::automation::Error(cmd + " is not taken from the page"));
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* rambash_query(const char* line) {
  static std::string last;
  last = answer(line);
  return last.c_str();
}

#endif  // __EMSCRIPTEN__
