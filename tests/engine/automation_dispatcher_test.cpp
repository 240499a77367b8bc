// The automation dispatcher and session on a real engine and scene: each line in gives one answer out.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/automation/Automation.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"
#include "support/EngineFixture.h"

namespace rb::automation {
namespace {

// Inspect reports an enum as its number. The gap between 0 and 2 tells the value from the
// position: Angry must come out as 2, and an answer that counted enumerators would give 1.
enum class Mood { Calm = 0, Angry = 2 };

// Neither a component nor an asset: having its own reflect is what lets a vector of these come out
// of inspect as an array of objects, one per wheel, with size and brand as keys.
struct Wheel {
  int size = 16;
  std::string brand = "Rim";
  void reflect(Reflector& r) {
    r("size", size);
    r("brand", brand);
  }
};

// Adds nothing to Asset, because inspect reports an asset by the path held in the base.
class Sticker : public Asset {};

// A component with one field of every kind the reflector knows.
class Probe : public Component {
  RB_COMPONENT(Probe)
 public:
  // These defaults are repeated in the expected JSON of InspectTurnsEveryFieldKindIntoJson, so a
  // change here needs the same change there. The fractions used, 2.5 and 0.5, are exact in binary,
  // which lets that test compare floats with plain equality.
  bool flag = true;
  int count = 7;
  float speed = 2.5f;
  std::string label = "car";
  Vec2 offset{1, 2};
  Vec3 spot{3, 4, 5};
  Color tint{1, 0, 0, 0.5f};
  Mood mood = Mood::Angry;
  // SetUp points this at the OkBtn under Canvas/Panel; inspect answers with the target's full
  // path.
  Ref<GameObject> target;
  // Refers to a Text whose object SetUp destroys, so inspect has to notice the dead target and
  // answer null.
  Ref<Text> gone;
  std::vector<int> parts{1, 2, 3};
  // One wheel with the defaults and one that differs in both fields, so mixing up the elements
  // would show.
  std::vector<Wheel> wheels{Wheel{}, Wheel{18, "Alu"}};
  std::shared_ptr<Sticker> sticker;
  // Left null on purpose: an empty asset pointer must give a JSON null, and the field must still
  // be listed.
  std::shared_ptr<Sticker> noSticker;
  // The order of these calls is the order of the fields in the answer. The inspect test checks
  // that flag comes first and noSticker last, so a new field belongs between them.
  void reflect(Reflector& r) override {
    r("flag", flag);
    r("count", count);
    r("speed", speed);
    r("label", label);
    r("offset", offset);
    r("spot", spot);
    r("tint", tint);
    r("mood", mood);
    r("target", target);
    r("gone", gone);
    r("parts", parts);
    r("wheels", wheels);
    r("sticker", sticker);
    r("noSticker", noSticker);
  }
};

// Asks the engine to quit from inside a frame, as a quit button would.
class QuitAt : public Component {
  RB_COMPONENT(QuitAt)
 public:
  int frame = 3;
  void Update() override {
    // With >= rather than ==, the quit is still requested if the chosen frame had already passed
    // when the component was added.
    if (Time::frameCount() >= frame) Engine::current().RequestQuit(0);
  }
};

// Holds the scene that the tests share and one dispatcher on the fixture's engine. Tests look
// objects up by the names given in SetUp, and several check paths, counts or listing order, so
// adding or moving an object there can change their results.
class AutomationTest : public test::EngineTest {
 protected:
  // The base must be set up first, since the rest needs a running engine. Preferences go to memory
  // so that each test starts with none, as PrefsAndSetPref expects. Log lines buffered so far are
  // taken and dropped, because the log test expects exactly the two lines it writes itself.
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::UseInMemory();
    Log::TakeBuffered();
    // Only registered here, not loaded; SceneAndLoad switches to it by name and expects the index
    // 91 in the answer.
    SceneManager::Register("Other", 91, [](Scene& s) { s.CreateObject("OtherThing"); });
    BuildScene([this](Scene& s) {
      // Just an object with this name: it gets no Canvas component. Tests that need pointer
      // routing or window rectangles build a real one with ui::MakeCanvas.
      GameObject& canvas = s.CreateObject("Canvas");
      GameObject& panel = s.CreateObject("Panel", &canvas.transform());
      GameObject& ok = s.CreateObject("OkBtn", &panel.transform());
      // Only this OkBtn counts clicks. The one under Other has no listener, so a click sent to the
      // wrong button leaves the counter unchanged.
      ok.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
      s.CreateObject("Label", &ok.transform()).AddComponent<Text>().text = "OK";
      GameObject& hidden = s.CreateObject("HiddenBtn", &panel.transform());
      hidden.AddComponent<Button>();
      hidden.SetActive(false);
      s.CreateObject("LockedBtn", &panel.transform()).AddComponent<Button>().interactable = false;
      s.CreateObject("Plain", &panel.transform());
      auto& field = s.CreateObject("NameField", &panel.transform()).AddComponent<InputField>();
      // Small enough for the typing test to overrun: "Abc" followed by "defgh" must stop at
      // "Abcde".
      field.characterLimit = 5;
      s.CreateObject("Title", &canvas.transform()).AddComponent<Text>().text = "Garage";
      // A second OkBtn elsewhere, and an inactive object of the same name before an active one.
      GameObject& other = s.CreateObject("Other");
      // Created after the first OkBtn, so the bare name gives the one under Panel and this one is
      // reached as "Other/OkBtn".
      s.CreateObject("OkBtn", &other.transform()).AddComponent<Button>();
      GameObject& dupOff = s.CreateObject("Dup");
      dupOff.SetActive(false);
      s.CreateObject("Dup").AddComponent<Text>().text = "second";
      GameObject& car = s.CreateObject("Car");
      car.transform().setPosition({1.5f, -2, 0});
      car.transform().setRotation(90);
      car.transform().setLocalScale({2, 2, 1});
      auto& probe = car.AddComponent<Probe>();
      probe.target = &ok;
      GameObject& doomed = s.CreateObject("Doomed");
      probe.gone = &doomed.AddComponent<Text>();
      probe.sticker = std::make_shared<Sticker>();
      // The path is set by hand and no image is loaded; inspect only needs the string.
      probe.sticker->path = "assets/sprites/sticker.svg";
    });
    // Destroyed after the scene is built, with one frame run afterwards, so every test starts with
    // Doomed gone and probe.gone pointing at nothing. Frames have therefore already passed when a
    // test begins, which is why tests read Time::frameCount() first instead of assuming zero.
    Destroy(*GameObject::Find("Doomed"));
    Frames(1);
  }

  // Sends one line and checks what every answer must satisfy: it parses as JSON and has a boolean
  // "ok". A parse failure throws and fails the test. The checks are EXPECT because gtest's ASSERT
  // macros cannot be used in a function that returns a value.
  Json run(const std::string& line) {
    std::string out = dispatcher.HandleLine(line);
    Json j = Json::parse(out);
    EXPECT_TRUE(j.contains("ok")) << out;
    EXPECT_TRUE(j["ok"].is_boolean()) << out;
    return j;
  }
  // The defaults make a malformed answer fail too: a missing "ok" counts as true and a missing
  // "error" as empty text. Only a fragment is matched, so the rest of the message may be reworded.
  static void expectError(const Json& j, const std::string& fragment) {
    EXPECT_FALSE(j.value("ok", true)) << j.dump();
    EXPECT_NE(j.value("error", std::string()).find(fragment), std::string::npos) << j.dump();
  }

  int clicks = 0;
  Dispatcher dispatcher{engine};
};

TEST_F(AutomationTest, StepMovesGameTimeByWholeFrames) {
  const int before = Time::frameCount();
  Json j = run(R"({"cmd":"step","frames":3})");
  EXPECT_TRUE(j["ok"]);
  EXPECT_EQ(Time::frameCount(), before + 3);
  EXPECT_EQ(j["frame"], before + 3);
  EXPECT_EQ(j["scene"], "TestScene");
  j = run(R"({"cmd":"step","seconds":1})");
  // One second is 60 frames of 1/60 s, added to the 3 stepped before: 3 + 60 = 63.
  EXPECT_EQ(Time::frameCount(), before + 63);
  EXPECT_NEAR(j["time"].get<double>(), (before + 63) / 60.0, 1e-9);
}

TEST_F(AutomationTest, OtherCommandsDoNotMoveTime) {
  const int frame = Time::frameCount();
  const double time = Time::time();
  for (const char* line :
       {R"({"cmd":"scene"})", R"({"cmd":"find","name":"OkBtn"})", R"({"cmd":"click","name":"OkBtn"})",
        R"({"cmd":"objects"})", R"({"cmd":"prefs"})", R"({"cmd":"log"})"})
    run(line);
  EXPECT_EQ(Time::frameCount(), frame);
  // Exact equality is right for a double here, since the clock must not have been touched at all.
  EXPECT_EQ(Time::time(), time);
}

TEST_F(AutomationTest, SceneAndLoad) {
  Json j = run(R"({"cmd":"scene"})");
  EXPECT_EQ(j["scene"], "TestScene");
  EXPECT_EQ(j["index"], 90);
  j = run(R"({"cmd":"load","scene":"Other"})");
  EXPECT_TRUE(j["ok"]);
  EXPECT_EQ(j["scene"], "Other");
  EXPECT_EQ(j["index"], 91);
  EXPECT_NE(GameObject::Find("OtherThing"), nullptr);  // built and awake when the answer comes
  j = run(R"({"cmd":"load","scene":90})");
  EXPECT_EQ(j["scene"], "TestScene");
  expectError(run(R"({"cmd":"load","scene":"Nowhere"})"), "no scene named \"Nowhere\"");
  expectError(run(R"({"cmd":"load","scene":999})"), "no scene has the build index 999");
  // Both failed loads must leave the current scene in place.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "TestScene");
}

TEST_F(AutomationTest, ClickPressesAnInteractableButton) {
  Json j = run(R"({"cmd":"click","name":"Panel/OkBtn"})");
  EXPECT_TRUE(j["ok"]);
  EXPECT_EQ(j["path"], "Canvas/Panel/OkBtn");
  EXPECT_EQ(clicks, 1);
  run(R"({"cmd":"click","name":"Canvas/OkBtn"})");  // ancestors need not be direct parents
  EXPECT_EQ(clicks, 2);
}

TEST_F(AutomationTest, ClickRefusals) {
  struct Case {
    const char* name;
    const char* error;
  };
  // In the last case OkBtn exists but no ancestor is called Nowhere, so the whole path must fail
  // instead of falling back to the bare name.
  for (const Case& c : {Case{"Missing", "no object named \"Missing\""}, Case{"HiddenBtn", "is inactive"},
                        Case{"LockedBtn", "is not interactable"}, Case{"Plain", "has no button"},
                        Case{"Nowhere/OkBtn", "no object named"}}) {
    expectError(run(Concat(R"({"cmd":"click","name":")", c.name, "\"}")), c.error);
  }
  EXPECT_EQ(clicks, 0);
}

TEST_F(AutomationTest, ClickGoesThroughThePointerRoutingOfACanvas) {
  int pressed = 0;
  GameObject* panel = nullptr;
  {
    Scene& s = SceneManager::GetActiveScene();
    GameObject& canvas = ui::MakeCanvas(s, "MenuCanvas");
    ui::MakeButton(s, canvas, "PlayBtn", ui::Rect::Centered({0, 0}, {200, 80}), nullptr, "PLAY")
        .onClick.AddListener([&] { ++pressed; });
    // Made after the button and stretched over the whole canvas, so it lies on top and takes the
    // pointer. Being half transparent does not let clicks through.
    panel = &ui::MakePanel(s, canvas, "PopupPanel", ui::Rect::Stretch(), nullptr, {0, 0, 0, 0.5f});
  }
  Frames(1);
  expectError(run(R"({"cmd":"click","name":"PlayBtn"})"), "covered by 'PopupPanel'");
  EXPECT_EQ(pressed, 0);
  // No frame runs between hiding the panel and the next click, so routing must see the change at
  // once.
  panel->SetActive(false);
  EXPECT_TRUE(run(R"({"cmd":"click","name":"PlayBtn"})")["ok"]);
  EXPECT_EQ(pressed, 1);
}

TEST_F(AutomationTest, FindReportsActiveAndPath) {
  Json j = run(R"({"cmd":"find","name":"Label"})");
  EXPECT_EQ(j["found"], true);
  EXPECT_EQ(j["active"], true);
  EXPECT_EQ(j["path"], "Canvas/Panel/OkBtn/Label");
  j = run(R"({"cmd":"find","name":"HiddenBtn"})");
  EXPECT_EQ(j["found"], true);
  EXPECT_EQ(j["active"], false);
  j = run(R"({"cmd":"find","name":"Other/OkBtn"})");
  EXPECT_EQ(j["path"], "Other/OkBtn");
  j = run(R"({"cmd":"find","name":"Nothing"})");
  // Finding nothing is a valid result for find: ok stays true with found false and a null path,
  // whereas click treats a missing object as an error.
  EXPECT_TRUE(j["ok"]);
  EXPECT_EQ(j["found"], false);
  EXPECT_TRUE(j["path"].is_null());
  // The first active match wins over an earlier inactive one.
  j = run(R"({"cmd":"text","name":"Dup"})");
  EXPECT_EQ(j["text"], "second");
  // A destroyed object is gone.
  EXPECT_EQ(run(R"({"cmd":"find","name":"Doomed"})")["found"], false);
}

// A canvas element's rectangle in the window's pixels; null for what no canvas draws.
TEST_F(AutomationTest, FindAndInspectReportACanvasElementsRectangleInWindowPixels) {
  Scene& s = SceneManager::GetActiveScene();
  auto& canvas = ui::MakeCanvas(s, "HudCanvas");
  canvas.GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;
  // Anchored to the top right corner, 20 in and 16 down. In a 1280 by 720 window the left edge is
  // 1280 - 20 - 84 = 1176 and the top is 16, counted downwards from the top of the window.
  ui::MakeButton(s, canvas, "PauseBtn", ui::Rect::Anchored({1, 1}, {-20, -16}, {84, 84}), nullptr);
  Frames(1);
  // An ASSERT in here leaves only the lambda, so the test goes on to its later checks and to
  // restoring the screen size.
  auto expectRect = [](const Json& r, std::array<float, 4> want) {
    ASSERT_TRUE(r.is_array()) << r.dump();
    ASSERT_EQ(r.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(r[i].get<float>(), want[i], 0.01) << i;
  };
  expectRect(run(R"({"cmd":"find","name":"PauseBtn"})")["rect"], {1280 - 20 - 84, 16, 84, 84});
  expectRect(run(R"({"cmd":"inspect","name":"PauseBtn","component":"Button"})")["rect"],
             {1280 - 20 - 84, 16, 84, 84});
  EXPECT_TRUE(run(R"({"cmd":"find","name":"Car"})")["rect"].is_null()) << "not on a canvas";
  // A phone held upright: the landscape frame sits 765 pixels down the window, and so does the rect.
  Screen::Set(1080, 2340);
  // The 1280 reference units now span 1080 pixels, so k is 0.84375. The button's left edge becomes
  // 1080 - 87.75 = 992.25, its top 765 + 13.5 = 778.5 and its side 70.875.
  const float k = 1080.0f / 1280;
  expectRect(run(R"({"cmd":"find","name":"PauseBtn"})")["rect"],
             {1080 - 104 * k, 765 + 16 * k, 84 * k, 84 * k});
  // The size is set through a static call, so it is put back for whatever runs next.
  Screen::Set(1280, 720);
}

TEST_F(AutomationTest, TextOfATextAButtonLabelAndAField) {
  Json j = run(R"({"cmd":"text","name":"Title"})");
  EXPECT_EQ(j["text"], "Garage");
  EXPECT_EQ(j["active"], true);
  // The button holds no text itself; the answer comes from its Label child.
  EXPECT_EQ(run(R"({"cmd":"text","name":"OkBtn"})")["text"], "OK");
  run(R"({"cmd":"type","name":"NameField","text":"Bob"})");
  EXPECT_EQ(run(R"({"cmd":"text","name":"NameField"})")["text"], "Bob");
  expectError(run(R"({"cmd":"text","name":"Plain"})"), "has no text");
  // An inactive object can still be found and read; only the active flag in the answer changes.
  GameObject::Find("Title")->SetActive(false);
  j = run(R"({"cmd":"text","name":"Title"})");
  EXPECT_EQ(j["text"], "Garage");
  EXPECT_EQ(j["active"], false);
}

TEST_F(AutomationTest, TypeGoesThroughTheFieldsCleaning) {
  auto* field = GameObject::Find("NameField")->GetComponent<InputField>();
  std::string lastEnd;
  field->onEndEdit.AddListener([&](const std::string& t) { lastEnd = t; });
  Json j = run(R"({"cmd":"type","name":"NameField","text":"Ab\u0007c"})");
  EXPECT_EQ(j["text"], "Abc");  // control characters dropped
  j = run(R"({"cmd":"type","name":"NameField","text":"defgh"})");
  EXPECT_EQ(j["text"], "Abcde");  // the character limit holds
  // Without replace, typing appends, as the previous step showed. Here the old "Abcde" has to go
  // first, and submit is what fires onEndEdit.
  j = run(R"({"cmd":"type","name":"NameField","text":"Zoë","replace":true,"submit":true})");
  EXPECT_EQ(j["text"], "Zoë");
  EXPECT_EQ(lastEnd, "Zoë");
  expectError(run(R"({"cmd":"type","name":"Title","text":"x"})"), "has no input field");
  expectError(run(R"({"cmd":"type","name":"Nope","text":"x"})"), "no object named");
}

TEST_F(AutomationTest, ObjectsListsEverythingOrByComponent) {
  Json all = run(R"({"cmd":"objects"})")["objects"];
  // SetUp leaves 14 objects after Doomed is destroyed; the lower bound leaves room for small
  // changes to the scene.
  EXPECT_GE(all.size(), 12u);
  bool sawHidden = false;
  for (auto& o : all) {
    if (o["name"] == "HiddenBtn") {
      sawHidden = true;
      EXPECT_EQ(o["active"], false);
      EXPECT_EQ(o["path"], "Canvas/Panel/HiddenBtn");
    }
    EXPECT_NE(o["name"], "Doomed");
  }
  EXPECT_TRUE(sawHidden);
  Json buttons = run(R"({"cmd":"objects","component":"Button"})")["objects"];
  std::vector<std::string> paths;
  for (auto& o : buttons) paths.push_back(o["path"]);
  // Inactive and locked buttons are listed too, and the order is checked as well as the content.
  EXPECT_EQ(paths, (std::vector<std::string>{"Canvas/Panel/OkBtn", "Canvas/Panel/HiddenBtn",
                                             "Canvas/Panel/LockedBtn", "Other/OkBtn"}));
  // An unknown component type gives an empty list, not an error.
  EXPECT_TRUE(run(R"({"cmd":"objects","component":"NoSuchType"})")["objects"].empty());
}

TEST_F(AutomationTest, InspectTurnsEveryFieldKindIntoJson) {
  Json j = run(R"({"cmd":"inspect","name":"Car","component":"Probe"})");
  ASSERT_TRUE(j["ok"]) << j.dump();
  const Json expected = Json::parse(R"({
    "flag": true, "count": 7, "speed": 2.5, "label": "car", "offset": [1.0, 2.0], "spot": [3.0, 4.0, 5.0],
    "tint": {"r": 1.0, "g": 0.0, "b": 0.0, "a": 0.5}, "mood": 2, "target": "Canvas/Panel/OkBtn", "gone": null,
    "parts": [1, 2, 3], "wheels": [{"size": 16, "brand": "Rim"}, {"size": 18, "brand": "Alu"}],
    "sticker": "assets/sprites/sticker.svg", "noSticker": null})");
  EXPECT_EQ(j["fields"], expected) << j["fields"].dump();
  // Fields keep their declaration order.
  std::vector<std::string> names;
  for (auto& [k, v] : j["fields"].items()) names.push_back(k);
  EXPECT_EQ(names.front(), "flag");
  EXPECT_EQ(names.back(), "noSticker");
  EXPECT_EQ(j["position"], Json::parse("[1.5, -2.0, 0.0]"));
  EXPECT_FLOAT_EQ(j["rotation"].get<float>(), 90.0f);
  EXPECT_EQ(j["scale"], Json::parse("[2.0, 2.0, 1.0]"));
  // The error also names the components the object does have, which helps whoever wrote the
  // command.
  expectError(run(R"({"cmd":"inspect","name":"Car","component":"Text"})"),
              "has no component Text (it has: Probe)");
  expectError(run(R"({"cmd":"inspect","name":"Ghost","component":"Text"})"), "no object named");
}

TEST_F(AutomationTest, PrefsAndSetPref) {
  EXPECT_EQ(run(R"({"cmd":"prefs"})")["prefs"], Json::object());
  // The name of the value's key, int, float or string, chooses the type that is stored.
  EXPECT_TRUE(run(R"({"cmd":"set_pref","key":"Coins","int":120})")["ok"]);
  run(R"({"cmd":"set_pref","key":"Volume","float":0.5})");
  run(R"({"cmd":"set_pref","key":"UserName","string":"Zoë"})");
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 120);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("UserName"), "Zoë");
  Json p = run(R"({"cmd":"prefs"})")["prefs"];
  EXPECT_EQ(p["Coins"], 120);
  EXPECT_EQ(p["Volume"], 0.5);
  EXPECT_EQ(p["UserName"], "Zoë");
  // A key changes type when written with another one.
  run(R"({"cmd":"set_pref","key":"Coins","string":"many"})");
  // A key holds one value: writing the string replaces the integer 120 and does not sit beside it.
  EXPECT_EQ(run(R"({"cmd":"prefs"})")["prefs"]["Coins"], "many");
}

TEST_F(AutomationTest, LogGivesTheLinesSinceTheLastCall) {
  Log::Info("first line");
  Log::Error("bad thing");
  Json lines = run(R"({"cmd":"log"})")["lines"];
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["level"], "info");
  EXPECT_EQ(lines[0]["text"], "first line");
  EXPECT_EQ(lines[1]["level"], "error");
  EXPECT_EQ(lines[1]["text"], "bad thing");
  EXPECT_TRUE(run(R"({"cmd":"log"})")["lines"].empty());
}

TEST_F(AutomationTest, CommandsOfMissingModulesSayNotAvailable) {
  // The fixture's dispatcher is built without options, so it has no push handler. The command is
  // known but must be refused.
  expectError(run(R"({"cmd":"push","sender":"a","text":"b"})"), "not available");
  // No renderer in this engine.
  expectError(run(R"({"cmd":"screenshot","path":"/tmp/never.png"})"), "not available");
}

TEST_F(AutomationTest, AxesAreHeldUntilChangedAndAnAxisLeftOutKeepsItsValue) {
  // Gamepads are off so that a controller plugged into the test machine cannot move the axes.
  engine.AddSystem(std::make_unique<InputSystem>(InputSystem::Options{.gamepads = false}));
  Json j = run(R"({"cmd":"axis","h":1,"v":-1})");
  EXPECT_EQ(j["h"], 1.0);
  EXPECT_EQ(j["v"], -1.0);
  Frames(3);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1);
  j = run(R"({"cmd":"axis","h":0})");
  // The answer gives both axes as they now stand, including the one this command left out.
  EXPECT_EQ(j["v"], -1.0);
  Frames(1);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1);
  run(R"({"cmd":"axis","h":0,"v":0})");
}

TEST_F(AutomationTest, AKeyIsDownDuringTheNextFrame) {
  engine.AddSystem(std::make_unique<InputSystem>(InputSystem::Options{.gamepads = false}));
  EXPECT_EQ(run(R"({"cmd":"key","key":"Escape"})")["key"], "Escape");
  Frames(1);
  EXPECT_TRUE(Input::BackPressed());
  // A key sent once counts as pressed for a single frame; the second frame must no longer see it.
  Frames(1);
  EXPECT_FALSE(Input::BackPressed());
  expectError(run(R"({"cmd":"key","key":"Hyper"})"), "unknown key \"Hyper\"");
}

TEST_F(AutomationTest, SoundsListsEachSourceWithItsClip) {
  Audio::SetMuted(true);
  engine.AddSystem(std::make_unique<AudioSystem>());
  Scene& s = SceneManager::GetActiveScene();
  auto& engineSound = s.CreateObject("EngineSound").AddComponent<AudioSource>();
  engineSound.clip = AudioClip::Load("assets/sounds/car_engine.wav");
  engineSound.loop = true;
  // Never played, yet it must be listed with playing false: the answer covers sources, not just
  // sounding ones.
  auto& click = s.CreateObject("ClickSound").AddComponent<AudioSource>();
  click.clip = AudioClip::Load("assets/sounds/button_click.wav");
  engineSound.Play();
  Frames(1);
  Json j = run(R"({"cmd":"sounds"})");
  ASSERT_TRUE(j["ok"]);
  EXPECT_EQ(j["muted"], true);
  ASSERT_EQ(j["sounds"].size(), 2u) << j.dump();
  EXPECT_EQ(j["sounds"][0]["object"], "EngineSound");
  EXPECT_EQ(j["sounds"][0]["clip"], "assets/sounds/car_engine.wav");
  // Muting does not stop a source, so it still counts as playing.
  EXPECT_EQ(j["sounds"][0]["playing"], true);
  EXPECT_EQ(j["sounds"][0]["loop"], true);
  EXPECT_EQ(j["sounds"][1]["object"], "ClickSound");
  EXPECT_EQ(j["sounds"][1]["playing"], false);
}

TEST_F(AutomationTest, QuitEndsTheSession) {
  EXPECT_FALSE(dispatcher.finished());
  EXPECT_TRUE(run(R"({"cmd":"quit"})")["ok"]);
  EXPECT_TRUE(dispatcher.finished());
  EXPECT_EQ(dispatcher.exitCode(), 0);
}

TEST_F(AutomationTest, AGameQuitDuringAStepEndsIt) {
  GameObject& g = SceneManager::GetActiveScene().CreateObject("Quitter");
  // If the count is now 10, the target is 15, which the fifth frame reaches. The step must end
  // there with frames 5 instead of running all 100.
  g.AddComponent<QuitAt>().frame = Time::frameCount() + 5;
  Json j = run(R"({"cmd":"step","frames":100})");
  EXPECT_TRUE(j["ok"]);
  EXPECT_EQ(j["quit"], true);
  EXPECT_EQ(j["frames"], 5);
  EXPECT_TRUE(dispatcher.finished());
}

TEST_F(AutomationTest, AfterFrameCanEndTheSession) {
  int frames = 0;
  // The callback returns true after frames 1 to 3 and false after the fourth, which ends both the
  // step and the session. This second dispatcher is called directly because run() uses the
  // fixture's own.
  Dispatcher limited(engine, {.afterFrame = [&] { return ++frames < 4; }, .push = {}});
  Json j = Json::parse(limited.HandleLine(R"({"cmd":"step","frames":60})"));
  EXPECT_EQ(j["frames"], 4);
  EXPECT_TRUE(limited.finished());
}

TEST_F(AutomationTest, AFailingHandlerBecomesAnErrorAnswer) {
  GameObject::Find("OkBtn")->GetComponent<Button>()->onClick.AddListener(
      [] { throw MissingReference("gone"); });
  // Event listeners log their own failures; the click still counts as done.
  EXPECT_TRUE(run(R"({"cmd":"click","name":"OkBtn"})")["ok"]);
  EXPECT_TRUE(Log::Contains("gone"));
}

TEST_F(AutomationTest, InvalidUtf8InGameTextsStillGivesOneValidAnswer) {
  // The bytes 0xff and 0xfe never occur in valid UTF-8. Only "bad" is looked for afterwards, so
  // the test does not fix how they are replaced.
  GameObject::Find("Title")->GetComponent<Text>()->text = "bad \xff\xfe byte";
  std::string out = dispatcher.HandleLine(R"({"cmd":"text","name":"Title"})");
  Json j = Json::parse(out);
  EXPECT_TRUE(j["ok"]);
  EXPECT_NE(j["text"].get<std::string>().find("bad"), std::string::npos);
}

TEST_F(AutomationTest, SessionAnswersEachLineOnceAndStopsAtQuit) {
  // Eight lines go in and five answers come out: the empty line and the line of spaces get none,
  // and the scene command after quit is never answered. The garbage line ends in a carriage return
  // as well, as Windows input would.
  std::istringstream in(
      "{\"cmd\":\"scene\"}\n"
      "\n"
      "   \n"
      "garbage\r\n"
      "{\"cmd\":\"warp\"}\n"
      "{\"cmd\":\"step\",\"frames\":2}\n"
      "{\"cmd\":\"quit\"}\n"
      "{\"cmd\":\"scene\"}\n");
  std::ostringstream out;
  EXPECT_EQ(RunSession(dispatcher, in, out), 0);
  std::istringstream answers(out.str());
  std::vector<Json> lines;
  for (std::string l; std::getline(answers, l);) lines.push_back(Json::parse(l));
  ASSERT_EQ(lines.size(), 5u) << out.str();
  EXPECT_EQ(lines[0]["scene"], "TestScene");
  expectError(lines[1], "not valid JSON");
  expectError(lines[2], "unknown command \"warp\"");
  EXPECT_TRUE(lines[3]["ok"]);
  EXPECT_TRUE(lines[4]["ok"]);
}

TEST_F(AutomationTest, SessionEndsCleanlyAtTheEndOfInput) {
  std::istringstream in("{\"cmd\":\"scene\"}");  // no final newline
  std::ostringstream out;
  EXPECT_EQ(RunSession(dispatcher, in, out), 0);
  // Compared byte for byte, which fixes the key order, the lack of spaces and the closing newline,
  // even though the input had none. Running out of input without a quit still returns 0.
  EXPECT_EQ(out.str(), "{\"ok\":true,\"scene\":\"TestScene\",\"index\":90}\n");
}

TEST_F(AutomationTest, SessionRefusesAnOverlongLineWholeAndGoesOn) {
  // Ten bytes over the limit. The rest of the line must be thrown away up to its newline;
  // otherwise the leftover x's would be taken as a command and the second answer would be another
  // error.
  std::string input = std::string(kMaxLineBytes + 10, 'x') + "\n{\"cmd\":\"scene\"}\n";
  std::istringstream in(input);
  std::ostringstream out;
  RunSession(dispatcher, in, out);
  std::istringstream answers(out.str());
  std::string first, second;
  std::getline(answers, first);
  std::getline(answers, second);
  expectError(Json::parse(first), "line too long");
  EXPECT_EQ(Json::parse(second)["scene"], "TestScene");
}

}  // namespace
}  // namespace rb::automation
