/*
 * Plays mouse, finger, key and text events into a canvas scene and checks what its button, text
 * field or scrollbar made of them. A test first builds a scene through one of the fixture's
 * builders or its own, then queues events and runs frames, because queued input has no effect
 * until a frame handles it. Button tests read the result from a click counter fed by a listener;
 * the others watch the widget's own text, value or focus. Presses made by name or position through
 * the ui helpers are checked beside the real events, since they must refuse a button that a
 * pointer could not reach.
 */
#include "engine/core/Utf8.h"
#include "support/PresentationFixture.h"

namespace rb::test {
namespace {

class PointerTest : public PresentationTest {
 protected:
  // Null until BuildButtonScene has run, so a button test calls that first.
  Button* btn = nullptr;
  GameObject* canvas = nullptr;
  int clicks = 0;
  // A name field in the middle of the screen.
  InputField* BuildFieldScene() {
    InputField* field = nullptr;
    BuildScene([&](Scene& s) {
      auto& c = ui::MakeCanvas(s, "Canvas");
      field =
          &ui::MakeInputField(s, c, "NameField", ui::Rect::Centered({0, 0}, {500, 80}), nullptr, "Your name");
    });
    Frames(1);
    return field;
  }
  void BuildButtonScene() {
    BuildScene([&](Scene& s) {
      canvas = &ui::MakeCanvas(s, "Canvas");
      btn = &ui::MakeButton(s, *canvas, "OkBtn", ui::Rect::Centered({0, 0}, {260, 90}), nullptr, "OK");
    });
    btn->onClick.AddListener([this] { ++clicks; });
    Frames(1);
  }
};

TEST_F(PointerTest, AClickInsideAnInteractableButtonFiresItOnce) {
  BuildButtonScene();
  ClickMouse(640, 360);
  EXPECT_EQ(clicks, 1);
  // Further frames without input show that one click is not fired again.
  Frames(3);
  EXPECT_EQ(clicks, 1);
  // The button is 260x90 around (640, 360), so it spans x 510..770 and y 315..405. The point (765,
  // 400) is 5 pixels inside both edges, while x 780 is 10 past the right one.
  ClickMouse(640 + 125, 360 + 40);  // near its corner
  EXPECT_EQ(clicks, 2);
  ClickMouse(640 + 140, 360);  // just outside
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, ClickOnTheLabelReachesTheButton) {
  BuildButtonScene();
  auto* label = GameObject::Find("OkBtn/Text");
  ASSERT_NE(label, nullptr);
  label->GetComponent<Text>()->raycastTarget = true;  // even a label that catches the pointer passes it up
  ClickMouse(640, 360);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, DisabledOrHiddenButtonsNeverFire) {
  BuildButtonScene();
  btn->interactable = false;
  ClickMouse(640, 360);
  EXPECT_FALSE(ui::ClickAt({640, 360}).ok);
  btn->interactable = true;
  // Disabling the component and deactivating its object are separate switches, so each gets its
  // own click.
  btn->setEnabled(false);
  ClickMouse(640, 360);
  btn->setEnabled(true);
  btn->gameObject().SetActive(false);
  ClickMouse(640, 360);
  EXPECT_FALSE(ui::ClickAt({640, 360}).ok);
  EXPECT_EQ(clicks, 0);
  // The last click proves that the zero above came from the switches and not from clicks that
  // missed.
  btn->gameObject().SetActive(true);
  ClickMouse(640, 360);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, APanelInFrontBlocksTheButtonBehindIt) {
  BuildButtonScene();
  GameObject* panel = nullptr;
  {
    Scene& s = SceneManager::GetActiveScene();
    // Added after the button on the same canvas, the panel is the later sibling and so lies in
    // front. It covers the whole canvas.
    panel = &ui::MakePanel(s, *canvas, "PausePanel", ui::Rect::Stretch(), nullptr, {0, 0, 0, 0.5f});
  }
  ClickMouse(640, 360);
  EXPECT_EQ(clicks, 0);
  ClickResult r = ui::PressButton("OkBtn");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("covered by 'PausePanel'"), std::string::npos) << r.error;
  // A panel whose image lets the pointer through does not block.
  panel->GetComponent<Image>()->raycastTarget = false;
  ClickMouse(640, 360);
  EXPECT_EQ(clicks, 1);
  // A panel drawn behind (earlier sibling) does not block either.
  panel->GetComponent<Image>()->raycastTarget = true;
  // The image catches the pointer again here, so only the sibling order can explain the click that
  // gets through.
  panel->transform().SetAsFirstSibling();
  ClickMouse(640, 360);
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, PressAndReleaseMustHitTheSameButton) {
  BuildButtonScene();
  PushMouse(SDL_MOUSEBUTTONDOWN, 640, 360);
  Frames(1);
  PushMouse(SDL_MOUSEMOTION, 200, 200);
  PushMouse(SDL_MOUSEBUTTONUP, 200, 200);
  Frames(1);
  // The reverse case: pressed on empty canvas and released over the button, which must not count
  // either.
  PushMouse(SDL_MOUSEBUTTONDOWN, 200, 200);
  PushMouse(SDL_MOUSEBUTTONUP, 640, 360);
  Frames(1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, TouchesClickToo) {
  BuildButtonScene();
  PushFinger(SDL_FINGERDOWN, 7, 640, 360);
  PushFinger(SDL_FINGERUP, 7, 640, 360);
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, PressButtonReportsWhyItCannotClick) {
  BuildButtonScene();
  // The rows run in order against one scene and share its click counter.
  struct Case {
    std::function<void()> setup;
    const char* name;
    bool ok;
    const char* error;
  } cases[] = {
      {[] {}, "OkBtn", true, ""},
      {[] {}, "Canvas/OkBtn", true, ""},
      {[] {}, "NoSuchBtn", false, "no active object named 'NoSuchBtn'"},
      {[] {}, "Canvas", false, "'Canvas' has no button"},
      {[this] { btn->interactable = false; }, "OkBtn", false, "'OkBtn' is not interactable"},
      {[this] { btn->gameObject().SetActive(false); }, "OkBtn", false, "no active object named 'OkBtn'"},
  };
  int expected = 0;
  for (auto& c : cases) {
    // Undoes what the previous row's setup switched off, so that a row fails only for its own
    // reason.
    btn->interactable = true;
    btn->gameObject().SetActive(true);
    c.setup();
    ClickResult r = ui::PressButton(c.name);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    // Adds 1 for a row that should succeed and 0 otherwise: the count reaches 2 after the first
    // two rows and must stay there.
    expected += c.ok;
    EXPECT_EQ(clicks, expected) << c.name;
  }
}

TEST_F(PointerTest, ButtonsOutsideACanvasArePressedDirectly) {
  Button* b = nullptr;
  BuildScene([&](Scene& s) { b = &s.CreateObject("LogicBtn").AddComponent<Button>(); });
  int n = 0;
  b->onClick.AddListener([&] { ++n; });
  EXPECT_TRUE(ui::PressButton("LogicBtn").ok);
  EXPECT_EQ(n, 1);
}

TEST_F(PointerTest, InputFieldTakesTypedTextUpToSixteenCleanCharacters) {
  InputField* field = BuildFieldScene();
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  PushText("typed before focus");
  Frames(1);
  EXPECT_EQ(field->text(), "");
  ClickMouse(640, 360);
  ASSERT_EQ(ui->router().focused(), field);
  EXPECT_TRUE(field->focused);
  PushText("Zoë ");
  PushText("\xF0\x9F\x8F\x8E");  // an emoji
  PushText("\x01\x1B");          // control characters
  PushText("\xC3\x28");          // invalid UTF-8
  Frames(1);
  // The control characters are dropped. Of the invalid pair, the lead byte 0xC3 has no
  // continuation byte and goes, while 0x28 is a plain "(" and stays.
  EXPECT_EQ(field->text(), "Zoë \xF0\x9F\x8F\x8E(");
  PushText("abcdefghijklmnopqrstuvwxyz");
  Frames(1);
  // The limit counts characters, not bytes: 6 were there already, so 10 letters, a to j, still
  // fit. The text is then 20 bytes long.
  EXPECT_EQ(utf8::Length(field->text()), 16u);
  EXPECT_EQ(field->text(), "Zoë \xF0\x9F\x8F\x8E(abcdefghij");
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
  PushKey(SDL_KEYUP, SDL_SCANCODE_BACKSPACE);
  Frames(1);
  EXPECT_EQ(field->text(), "Zoë \xF0\x9F\x8F\x8E(abcdefghi");
  EXPECT_EQ(GameObject::Find("NameField/Text")->GetComponent<Text>()->text, field->text());
  EXPECT_EQ(GameObject::Find("NameField/Placeholder"), nullptr);  // hidden while there is text
  Draw();  // the caret and an emoji the font may lack draw without trouble
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN);
  Frames(1);
  EXPECT_EQ(ui->router().focused(), nullptr);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], field->text());
}

TEST_F(PointerTest, ClickingElsewhereEndsEditing) {
  InputField* field = BuildFieldScene();
  ClickMouse(640, 360);
  EXPECT_EQ(ui->router().focused(), field);
  ClickMouse(10, 10);
  EXPECT_EQ(ui->router().focused(), nullptr);
  EXPECT_FALSE(field->focused);
}

TEST_F(PointerTest, DraggingAScrollbarMovesItsValueAndHandle) {
  Scrollbar* bar = nullptr;
  BuildScene([&](Scene& s) {
    auto& c = ui::MakeCanvas(s, "Canvas");
    bar = &ui::MakeScrollbar(s, c, "Scroll", ui::Rect::Centered({0, 0}, {600, 40}), nullptr, nullptr, 0.2f);
  });
  Frames(1);
  std::vector<float> values;
  bar->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  // The track spans x 340..940; the handle is 120 wide.
  PushMouse(SDL_MOUSEBUTTONDOWN, 400, 360);
  // The handle can travel 600 - 120 = 480 pixels. Moving 240 to the right of the press at 400
  // gives 240 / 480 = 0.5, and x 2000, far past the track, is clamped to 1.
  PushMouse(SDL_MOUSEMOTION, 640, 360);
  PushMouse(SDL_MOUSEMOTION, 2000, 360);
  PushMouse(SDL_MOUSEBUTTONUP, 2000, 360);
  Frames(1);
  // The press at the far left keeps 0 (no change event), the drag goes through the middle to the end.
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(values[0], 0.5f, 1e-3);
  EXPECT_NEAR(values[1], 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  auto handle = ui::ScreenRect(*GameObject::Find("Scroll/Handle"));
  ASSERT_TRUE(handle);
  EXPECT_NEAR(handle->x, 940 - 120, 0.5);
  EXPECT_NEAR(handle->w, 120, 0.5);
}

}  // namespace
}  // namespace rb::test
