/*
 * Carries out commands on the running engine and answers each with a JSON object. A text line goes
 * from HandleLine to Request, which parses it, then to Execute, which guards against exceptions,
 * and to run, which picks the handler; DumpLine turns the answer back into text. Handlers that
 * need an object find it by name first and return an error answer if it is missing. The held axis
 * values and the finished flag with its exit code last from one command to the next, and the owner
 * is expected to look at finished() between commands.
 */
#include "engine/automation/Dispatcher.h"

#include "engine/audio/Audio.h"
#include "engine/automation/HeapUsage.h"
#include "engine/automation/JsonReflector.h"
#include "engine/automation/ObjectLookup.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Ui.h"

namespace rb::automation {

using json = Json;

// Adds "ok" before the other members because Json keeps insertion order. A field that is itself
// named "ok" would overwrite the true value, so handlers must not use that name.
json Ok(json fields) {
  json out = json::object();
  out["ok"] = true;
  for (auto& [k, v] : fields.items()) out[k] = std::move(v);
  return out;
}

json Error(std::string message) { return json{{"ok", false}, {"error", std::move(message)}}; }

// Indent -1 selects the compact form, and line breaks inside strings are escaped, so the answer
// stays on one line whatever the texts hold.
std::string DumpLine(const json& answer) {
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

json notAvailable(const char* what) { return Error(Concat(what, " not available in this build")); }

json vec3(Vec3 v) { return json::array({v.x, v.y, v.z}); }

// A canvas element's rectangle in the window's pixels, [x, y, w, h] from the window's top-left; null
// for objects that are not drawn on a canvas.
json windowRect(const GameObject& g) {
  std::optional<SDL_FRect> r = ui::WindowRect(g);
  if (!r) return nullptr;
  return json::array({r->x, r->y, r->w, r->h});
}

json sceneFields() {
  // Without an active scene the answer still has both members, as an empty name and index -1.
  Scene* s = SceneManager::activeScene();
  return json{{"scene", s ? s->name() : std::string()}, {"index", s ? s->buildIndex() : -1}};
}

// Looks up a named object; on failure `error` holds the answer.
GameObject* lookup(const std::string& name, json& error) {
  GameObject* g = FindObject(name);
  if (!g) error = Error(Concat("no object named \"", name, "\""));
  return g;
}

}  // namespace

Dispatcher::Dispatcher(Engine& engine, DispatcherOptions options)
    : engine_(engine), options_(std::move(options)) {}

json Dispatcher::Request(std::string_view line) {
  // A line that fails to parse is answered here and never reaches the engine.
  ParseResult p = ParseCommand(line);
  if (!p.command) return Error(p.error);
  return Execute(*p.command);
}

std::string Dispatcher::HandleLine(std::string_view line) { return DumpLine(Request(line)); }

// Turns exceptions into error answers but undoes nothing: if the fifth frame of a step throws, the
// four before it have been run and game time stays where they left it.
json Dispatcher::Execute(const Command& command) {
  try {
    return run(command);
  } catch (const std::exception& e) {
    Log::Error("Automation command failed: ", e.what());
    return Error(Concat("the command failed: ", e.what()));
  } catch (...) {
    Log::Error("Automation command failed with an unknown exception");
    return Error("the command failed");
  }
}

json Dispatcher::run(const Command& c) {
  switch (c.kind) {
    case CommandKind::Step:
      return step(c);
    case CommandKind::Scene:
      return Ok(sceneFields());
    case CommandKind::Load:
      return load(c);
    case CommandKind::Click:
      return click(c);
    case CommandKind::Axis:
      return axis(c);
    case CommandKind::Key:
      return key(c);
    case CommandKind::Type:
      return type(c);
    case CommandKind::Find:
      return find(c);
    case CommandKind::Text:
      return text(c);
    case CommandKind::Objects:
      return objects(c);
    case CommandKind::Inspect:
      return inspect(c);
    case CommandKind::Prefs:
      return prefs();
    case CommandKind::SetPref:
      return setPref(c);
    case CommandKind::Log:
      return log();
    case CommandKind::Sounds:
      return sounds();
    case CommandKind::Screenshot:
      return screenshot(c);
    case CommandKind::Quit:
      // Only records the wish to end. The answer is still returned normally, and the owner reads
      // finished() and exitCode() to stop.
      finished_ = true;
      exitCode_ = 0;
      return Ok();
    case CommandKind::Memory:
      return Ok({{"heapBytes", HeapBytesInUse()}, {"residentKiB", ResidentKiB()}});
    case CommandKind::Focus:
      return focus();
    case CommandKind::Push: {
      // The callback is optional, and calling an empty std::function would throw, so its absence
      // gets its own answer.
      if (!options_.push) return notAvailable("push messages are");
      std::string error = options_.push(c.sender, c.text);
      return error.empty() ? Ok() : Error(std::move(error));
    }
  }
  // Reached only by a kind outside the enum, since the switch handles each enumerator.
  return Error("unknown command");
}

json Dispatcher::step(const Command& c) {
  std::int64_t ran = 0;
  // The frame that ends the session is counted too, as ran still goes up before the condition is
  // tested again: with 10 frames asked and a quit during the third, ran is 3. If the session had
  // already finished, no frame runs.
  for (; ran < c.frames && !finished_; ++ran) {
    engine_.Frame(Engine::kHeadlessFrame);
    // A quit by the game wins over afterFrame, which is then not called for that frame. Only the
    // game's quit brings an exit code; an end through afterFrame leaves exitCode_ as it was.
    if (engine_.quitRequested()) {
      finished_ = true;
      exitCode_ = engine_.quitCode();
    } else if (options_.afterFrame && !options_.afterFrame()) {
      finished_ = true;
    }
  }
  json out = sceneFields();
  out.erase("index");
  out["time"] = Time::time();
  out["unscaledTime"] = Time::unscaledTime();
  out["frame"] = Time::frameCount();
  // "frames" and "quit" appear only when the session is over, so their presence tells the caller
  // that the step may have been cut short. A step of 0 frames in a live session just reports the
  // clocks.
  if (finished_) {
    out["frames"] = ran;
    out["quit"] = true;
  }
  return Ok(std::move(out));
}

json Dispatcher::load(const Command& c) {
  std::string name = c.scene;
  // An index takes precedence over the name and is first turned into one. Both checks come before
  // the load, so a bad request leaves the current scene in place.
  if (c.sceneIndex) {
    name = SceneManager::NameOfIndex(*c.sceneIndex);
    if (name.empty()) return Error(Concat("no scene has the build index ", *c.sceneIndex));
  } else if (!SceneManager::IsRegistered(name)) {
    return Error(Concat("no scene named \"", name, "\""));
  }
  // At once, between frames: loading through a frame would move game time.
  SceneManager::LoadSceneNow(name);
  return Ok(sceneFields());
}

json Dispatcher::click(const Command& c) {
  json err;
  GameObject* g = lookup(c.name, err);
  if (!g) return err;
  // These checks run from the general to the particular so that the error names the first
  // obstacle; the click itself can still be refused by the pointer routing below.
  if (!g->activeInHierarchy()) return Error(Concat("\"", c.name, "\" is inactive"));
  auto* button = g->GetComponent<Button>();
  if (!button) return Error(Concat("\"", c.name, "\" has no button"));
  if (!button->IsInteractable()) return Error(Concat("\"", c.name, "\" is not interactable"));
  // Through the pointer routing, as a player's click: a panel in front blocks it.
  ClickResult r = ui::Click(*g);
  if (!r.ok) return Error(r.error);
  return Ok({{"path", g->path()}});
}

json Dispatcher::type(const Command& c) {
  json err;
  GameObject* g = lookup(c.name, err);
  if (!g) return err;
  if (!g->activeInHierarchy()) return Error(Concat("\"", c.name, "\" is inactive"));
  auto* field = g->GetComponent<InputField>();
  if (!field) return Error(Concat("\"", c.name, "\" has no input field"));
  if (!field->IsInteractable()) return Error(Concat("\"", c.name, "\" is not interactable"));
  // The field's own cleaning applies, exactly as for typed or pasted text.
  if (c.replace)
    field->SetText(c.text);
  else
    field->Append(c.text);
  if (c.submit) field->EndEdit();
  // Reads the text back after cleaning and any EndEdit, so the answer shows what the field holds,
  // which may differ from what was sent.
  return Ok({{"text", field->text()}});
}

json Dispatcher::find(const Command& c) {
  GameObject* g = FindObject(c.name);
  // A missing object is a successful answer here, not an error, so a script can ask repeatedly
  // until something appears. This answer has no "rect" member.
  if (!g) return Ok({{"found", false}, {"active", false}, {"path", nullptr}});
  return Ok(
      {{"found", true}, {"active", g->activeInHierarchy()}, {"path", g->path()}, {"rect", windowRect(*g)}});
}

json Dispatcher::text(const Command& c) {
  json err;
  GameObject* g = lookup(c.name, err);
  if (!g) return err;
  // The object's own Text comes first, then its input field, and only then a Text found among its
  // children, so a label below cannot hide the object's own text.
  if (auto* t = g->GetComponent<Text>()) return Ok({{"text", t->text}, {"active", t->isActiveAndEnabled()}});
  if (auto* f = g->GetComponent<InputField>())
    return Ok({{"text", f->text()}, {"active", f->isActiveAndEnabled()}});
  // A button's label lives on a child.
  if (auto* t = g->GetComponentInChildren<Text>(true))
    return Ok({{"text", t->text}, {"active", t->isActiveAndEnabled()}});
  return Error(Concat("\"", c.name, "\" has no text"));
}

json Dispatcher::objects(const Command& c) {
  json list = json::array();
  for (GameObject* g : AllObjects()) {
    if (!c.component.empty() && !g->GetComponentByTypeName(c.component)) continue;
    list.push_back({{"name", g->name}, {"path", g->path()}, {"active", g->activeInHierarchy()}});
  }
  return Ok({{"objects", std::move(list)}});
}

json Dispatcher::inspect(const Command& c) {
  json err;
  GameObject* g = lookup(c.name, err);
  if (!g) return err;
  Component* comp = g->GetComponentByTypeName(c.component);
  if (!comp) {
    // Lists the components the object does have, so that a mistyped name can be corrected from the
    // error alone.
    std::string have;
    for (const auto& k : g->components()) have += (have.empty() ? "" : ", ") + std::string(k->typeName());
    return Error(Concat("\"", c.name, "\" has no component ", c.component,
                        " (it has: ", have.empty() ? "none" : have, ")"));
  }
  const Transform& t = g->transform();
  return Ok({{"path", g->path()},
             {"component", comp->typeName()},
             {"enabled", comp->enabled()},
             {"fields", ReflectToJson(*comp)},
             {"position", vec3(t.position())},
             {"rotation", t.rotation()},
             {"scale", vec3(t.localScale())},
             {"rect", windowRect(*g)}});
}

json Dispatcher::prefs() {
  json all = json::object();
  // The visitor stores each value under its own type, so integers, floats and strings stay
  // distinct in the JSON.
  for (auto& e : PlayerPrefs::All()) std::visit([&](auto& v) { all[e.key] = v; }, e.value);
  return Ok({{"prefs", std::move(all)}});
}

json Dispatcher::setPref(const Command& c) {
  json value;
  if (auto* i = std::get_if<std::int32_t>(&c.value)) {
    PlayerPrefs::SetInt(c.key, *i);
    value = *i;
  } else if (auto* f = std::get_if<float>(&c.value)) {
    PlayerPrefs::SetFloat(c.key, *f);
    value = *f;
  } else if (auto* s = std::get_if<std::string>(&c.value)) {
    PlayerPrefs::SetString(c.key, *s);
    value = *s;
  } else {
    // The parser always sets a value; this answers a Command built in code and passed to Execute
    // with the variant still empty.
    return Error("set_pref needs a value");
  }
  return Ok({{"key", c.key}, {"value", std::move(value)}});
}

json Dispatcher::log() {
  json lines = json::array();
  for (auto& l : Log::TakeBuffered())
    lines.push_back({{"level", l.level == LogLevel::Error ? "error" : "info"}, {"text", std::move(l.text)}});
  return Ok({{"lines", std::move(lines)}});
}

json Dispatcher::axis(const Command& c) {
  // Both axes are sent each time, with the held value for the one left out: {"h":1} followed by
  // {"v":0.5} sends 1 and 0.5. An axis returns to rest only when 0 is sent for it.
  if (c.h) h_ = *c.h;
  if (c.v) v_ = *c.v;
  Input::SetAutomationAxes(h_, v_);
  return Ok({{"h", h_}, {"v", v_}});
}

json Dispatcher::key(const Command& c) {
  std::optional<Key> k = Input::KeyFromName(c.key);
  if (!k) return Error(Concat("unknown key \"", c.key, "\""));
  // The game sees the key only once a later step runs a frame.
  Input::InjectKey(*k);  // down during the next frame
  return Ok({{"key", Input::KeyName(*k)}});
}

json Dispatcher::sounds() {
  json list = json::array();
  for (auto& s : Audio::Sources())
    list.push_back({{"object", std::move(s.object)},
                    {"clip", std::move(s.clip)},
                    {"playing", s.playing},
                    {"volume", s.volume},
                    {"pitch", s.pitch},
                    {"loop", s.loop},
                    {"bus", std::move(s.bus)},
                    {"level", s.level}});
  return Ok({{"muted", Audio::muted()}, {"driver", Audio::driver()}, {"sounds", std::move(list)}});
}

json Dispatcher::screenshot(const Command& c) {
  RenderSystem* render = RenderSystem::current();
  if (!render) return notAvailable("the renderer is");
  if (!render->Screenshot(c.path)) return Error(Concat("could not write the screenshot ", c.path));
  return Ok({{"path", c.path}});
}

json Dispatcher::focus() {
  FocusNavigator* f = ui::Focus();
  if (!f) return notAvailable("the interface is");
  json stops = json::array();
  for (GameObject* g : f->Stops()) stops.push_back(g->name);
  GameObject* g = ui::Focused();
  // With nothing focused, "focused" and "path" are null while the stops are still listed.
  return Ok({{"focused", g ? json(g->name) : json(nullptr)},
             {"path", g ? json(g->path()) : json(nullptr)},
             {"ring", f->ringVisible()},
             {"stops", std::move(stops)}});
}

}  // namespace rb::automation
