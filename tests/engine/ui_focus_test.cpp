// The keyboard's and gamepad's focus over a real window: stops measured from the widgets' rectangles,
// directions, reading order, dialogs in front, the ring and the pointer, text fields, carousels and a
// plugged-in pad. Keys arrive as real SDL events through the queue.
#include <string>
#include <vector>

#include "support/PresentationFixture.h"
#include "support/VirtualPad.h"

namespace rb::test {
namespace {

class FocusTest : public PresentationTest {
 protected:
  FocusNavigator& Nav() { return ui->focus(); }
  // The focus as it stands against what is in front now.
  std::string Focus() {
    Nav().Refresh();
    GameObject* g = Nav().focused();
    return g ? g->name : "";
  }
  void Tap(SDL_Scancode sc) {
    PushKey(SDL_KEYDOWN, sc);
    PushKey(SDL_KEYUP, sc);
    Frames(1);
  }
  std::vector<std::string> StopNames() {
    std::vector<std::string> out;
    for (GameObject* g : Nav().Stops()) out.push_back(g->name);
    return out;
  }
  Button& Add(Scene& s, ui::Parent parent, const std::string& name, Vec2 at, Vec2 size = {160, 80}) {
    Button& b = ui::MakeButton(s, parent, name, ui::Rect::Centered(at, size), nullptr, name, 24);
    b.onClick.AddListener([this, name] { pressed.push_back(name); });
    return b;
  }
  // Two rows of three: A B C above, D E F below; E is the main action.
  void BuildGrid() {
    BuildScene([this](Scene& s) {
      GameObject& canvas = ui::MakeCanvas(s, "Canvas");
      const char* names[] = {"A", "B", "C", "D", "E", "F"};
      for (int i = 0; i < 6; ++i)
        Add(s, canvas, names[i], {-300.0f + 300.0f * static_cast<float>(i % 3), i < 3 ? 120.0f : -120.0f});
      ui::MarkMainAction(*GameObject::Find("E"));
    });
    Frames(1);
  }
  std::vector<std::string> pressed;
};

TEST_F(FocusTest, DirectionsMoveToTheNearestStopAndRowEndsGoOnInReadingOrder) {
  BuildGrid();
  EXPECT_EQ(StopNames(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
  EXPECT_FALSE(Nav().ringVisible());
  struct Step {
    SDL_Scancode key;
    const char* want;
  } steps[] = {
      {SDL_SCANCODE_DOWN, "E"},   // the first key only shows the ring, on the main action
      {SDL_SCANCODE_RIGHT, "F"},  //
      {SDL_SCANCODE_RIGHT, "A"},  // the end of the last row: round to the first stop
      {SDL_SCANCODE_S, "D"},      // W A S D do what the arrows do
      {SDL_SCANCODE_D, "E"},      //
      {SDL_SCANCODE_W, "B"},      //
      {SDL_SCANCODE_LEFT, "A"},   //
      {SDL_SCANCODE_LEFT, "F"},   // before the first: round to the last
      {SDL_SCANCODE_UP, "C"},     //
      {SDL_SCANCODE_UP, "C"},     // nothing above: it stays
      {SDL_SCANCODE_RIGHT, "D"},  // the end of a row: the next row's first
      {SDL_SCANCODE_TAB, "E"},    // Tab: the next stop in reading order
  };
  for (const Step& s : steps) {
    Tap(s.key);
    EXPECT_EQ(Focus(), s.want) << "after " << SDL_GetScancodeName(s.key);
    EXPECT_TRUE(Nav().ringVisible());
  }
  EXPECT_TRUE(pressed.empty()) << "moving presses nothing";
}

TEST_F(FocusTest, StopsAreMeasuredFromTheRectanglesAtTheMomentOfTheKey) {
  BuildGrid();
  Tap(SDL_SCANCODE_DOWN);
  ASSERT_EQ(Focus(), "E");
  // A layout moves B below the grid while the game runs: B is now under E, and last in reading order.
  GameObject::Find("B")->GetComponent<RectTransform>()->anchoredPosition = {0, -300};
  Frames(1);
  EXPECT_EQ(StopNames(), (std::vector<std::string>{"A", "C", "D", "E", "F", "B"}));
  Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Focus(), "B");
  // A stop that becomes too small to press, or is covered, is none.
  GameObject::Find("C")->GetComponent<RectTransform>()->sizeDelta = {0, 0};
  Frames(1);
  EXPECT_EQ(StopNames(), (std::vector<std::string>{"A", "D", "E", "F", "B"}));
}

TEST_F(FocusTest, ADialogInFrontLeavesOnlyItsButtonsAndClosingItGivesTheFocusBack) {
  Ref<GameObject> dialog, screen;
  BuildScene([&](Scene& s) {
    GameObject& canvas = ui::MakeCanvas(s, "Canvas");
    Add(s, canvas, "Play", {0, 0});
    ui::MarkMainAction(*GameObject::Find("Play"));
    Button& open = Add(s, canvas, "OpenDialog", {0, -150});
    Button& openScreen = Add(s, canvas, "OpenScreen", {300, -150});
    // A dimmed full-screen panel with a frame and two buttons, as the game's dialogs are.
    GameObject& dim = ui::MakePanel(s, canvas, "Dialog", ui::Rect::Stretch(), nullptr, {0, 0, 0, 0.6f});
    Button& ok = Add(s, dim, "Ok", {100, 0});
    ui::MarkMainAction(ok);
    Button& cancel = Add(s, dim, "Cancel", {-100, 0});
    dim.SetActive(false);
    dialog = &dim;
    ok.onClick.AddListener([dialog] { dialog->SetActive(false); });
    cancel.onClick.AddListener([dialog] { dialog->SetActive(false); });
    open.onClick.AddListener([dialog] { dialog->SetActive(true); });
    GameObject& page =
        ui::MakePanel(s, canvas, "Screen", ui::Rect::Stretch(), nullptr, {0.1f, 0.1f, 0.2f, 1});
    Button& go = Add(s, page, "Go", {0, -200});
    ui::MarkMainAction(go);
    Add(s, page, "Other", {0, 200});
    page.SetActive(false);
    screen = &page;
    openScreen.onClick.AddListener([screen] { screen->SetActive(true); });
  });
  Frames(1);
  Tap(SDL_SCANCODE_DOWN);
  ASSERT_EQ(Focus(), "Play");
  Tap(SDL_SCANCODE_DOWN);
  ASSERT_EQ(Focus(), "OpenDialog");
  Tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(dialog->activeSelf());
  EXPECT_EQ(StopNames(), (std::vector<std::string>{"Cancel", "Ok"})) << "what lies behind is no stop";
  EXPECT_EQ(Focus(), "Ok") << "the dialog's main action";
  Tap(SDL_SCANCODE_LEFT);
  Tap(SDL_SCANCODE_SPACE);
  EXPECT_FALSE(dialog->activeSelf());
  Frames(1);
  EXPECT_EQ(Focus(), "OpenDialog") << "back to the button that opened it";

  // A screen: its main action first; after it closed, it starts there again, not where it was left.
  Tap(SDL_SCANCODE_RIGHT);
  Tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(screen->activeSelf());
  Frames(1);
  EXPECT_EQ(Focus(), "Go");
  Tap(SDL_SCANCODE_UP);
  EXPECT_EQ(Focus(), "Other");
  screen->SetActive(false);
  Frames(1);
  EXPECT_EQ(Focus(), "OpenScreen");
  Tap(SDL_SCANCODE_RETURN);
  Frames(1);
  EXPECT_EQ(Focus(), "Go");
  EXPECT_EQ(pressed, (std::vector<std::string>{"OpenDialog", "Cancel", "OpenScreen", "OpenScreen"}));
}

TEST_F(FocusTest, ThePointerHidesTheRingAndTheFirstKeyAfterItOnlyShowsIt) {
  BuildGrid();
  Tap(SDL_SCANCODE_DOWN);
  Tap(SDL_SCANCODE_LEFT);
  ASSERT_EQ(Focus(), "D");
  EXPECT_TRUE(Nav().RingRect().has_value());
  PushMouse(SDL_MOUSEMOTION, 20, 20);
  Frames(1);
  EXPECT_FALSE(Nav().ringVisible());
  EXPECT_FALSE(Nav().RingRect().has_value());
  Tap(SDL_SCANCODE_RIGHT);
  EXPECT_TRUE(Nav().ringVisible());
  EXPECT_EQ(Focus(), "D") << "shown where it was";
  Tap(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(Focus(), "E");
  // A touch hides it too; a press with Return acts at once (the focus is known).
  PushFinger(SDL_FINGERDOWN, 1, 20, 20);
  PushFinger(SDL_FINGERUP, 1, 20, 20);
  Frames(1);
  EXPECT_FALSE(Nav().ringVisible());
  Tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(pressed, (std::vector<std::string>{"E"}));
  EXPECT_TRUE(Nav().ringVisible());
  // Escape opens or closes a screen: it shows the ring as well, where the focus is. The Android back
  // key is a touch player's: no ring for it.
  PushMouse(SDL_MOUSEMOTION, 20, 20);
  Frames(1);
  Tap(SDL_SCANCODE_AC_BACK);
  EXPECT_FALSE(Nav().ringVisible());
  Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(Nav().ringVisible());
  EXPECT_EQ(Focus(), "E");
}

TEST_F(FocusTest, ReturnSpaceAndKeypadEnterPressTheFocusedButtonLikeAClick) {
  Ref<Button> b;
  BuildScene([&](Scene& s) {
    GameObject& canvas = ui::MakeCanvas(s, "Canvas");
    b = &Add(s, canvas, "Only", {0, 0});
  });
  Frames(1);
  Tap(SDL_SCANCODE_RETURN);
  Tap(SDL_SCANCODE_SPACE);
  Tap(SDL_SCANCODE_KP_ENTER);
  EXPECT_EQ(pressed.size(), 3u);
  // Alt+Return switches full screen and presses nothing.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT);
  Tap(SDL_SCANCODE_RETURN);
  PushKey(SDL_KEYUP, SDL_SCANCODE_LALT);
  Frames(1);
  EXPECT_EQ(pressed.size(), 3u);
  // Not interactable: no stop, nothing pressed.
  b->interactable = false;
  Tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(pressed.size(), 3u);
  EXPECT_TRUE(StopNames().empty());
  EXPECT_EQ(Nav().focused(), nullptr);
}

TEST_F(FocusTest, ATextFieldTakesTheKeysWhileItTypesAndGivesTheFocusBackOnReturn) {
  Ref<InputField> field;
  BuildScene([&](Scene& s) {
    GameObject& canvas = ui::MakeCanvas(s, "Canvas");
    field = &ui::MakeInputField(s, canvas, "Name", ui::Rect::Centered({0, 100}, {400, 80}), nullptr, "", 16);
    Button& save = Add(s, canvas, "Save", {0, -150});
    ui::MarkMainAction(save);
  });
  Frames(1);
  Tap(SDL_SCANCODE_UP);
  Tap(SDL_SCANCODE_UP);
  ASSERT_EQ(Focus(), "Name");
  Tap(SDL_SCANCODE_RETURN);
  ASSERT_EQ(ui->router().focused(), field.get()) << "typing";
  // W A S D and Space are letters now: they type, the focus stays.
  for (SDL_Scancode sc : {SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_DOWN})
    PushKey(SDL_KEYDOWN, sc);
  PushText("wasd ");
  Frames(1);
  EXPECT_EQ(field->text(), "wasd ");
  EXPECT_EQ(Focus(), "Name");
  EXPECT_TRUE(pressed.empty());
  Tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(ui->router().focused(), nullptr) << "Return ends the typing";
  EXPECT_EQ(Focus(), "Name") << "and the focus stays on the field";
  EXPECT_TRUE(pressed.empty()) << "the same Return presses nothing else";
  // Escape ends the typing too, and says so to the back handlers of that frame.
  Tap(SDL_SCANCODE_RETURN);
  ASSERT_EQ(ui->router().focused(), field.get());
  Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(ui->router().focused(), nullptr);
  EXPECT_TRUE(ui::KeysTakenByText());
  Frames(1);
  EXPECT_FALSE(ui::KeysTakenByText());
  Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Focus(), "Save");
}

TEST_F(FocusTest, LeftAndRightTurnTheCarouselInFrontAndTheFocusStaysPut) {
  Ref<Carousel> carousel;
  Ref<GameObject> cover;
  BuildScene([&](Scene& s) {
    GameObject& canvas = ui::MakeCanvas(s, "Canvas");
    carousel = &ui::MakeCarousel(s, canvas, "Slides", ui::Rect::Centered({0, 60}, {300, 200}));
    for (const char* n : {"One", "Two", "Three"})
      ui::MakeButton(s, *carousel, n, ui::Rect::Centered({0, 0}, {300, 200}), nullptr, n);
    Button& select = Add(s, canvas, "Select", {0, -250});
    ui::MarkMainAction(select);
    cover = &ui::MakePanel(s, canvas, "Cover", ui::Rect::Stretch(), nullptr, {0, 0, 0, 0.5f});
    Add(s, *cover, "CoverOk", {0, 0});
    cover->SetActive(false);
  });
  Frames(2);
  const std::string first = carousel->front()->name;
  EXPECT_EQ(StopNames(), (std::vector<std::string>{"Select"})) << "slides are no stops";
  Tap(SDL_SCANCODE_RIGHT);
  Frames(20);
  const std::string second = carousel->front()->name;
  EXPECT_NE(second, first) << "it turns with the first key";
  EXPECT_EQ(Focus(), "Select");
  Tap(SDL_SCANCODE_A);
  Frames(20);
  EXPECT_EQ(carousel->front()->name, first);
  cover->SetActive(true);
  Frames(1);
  Tap(SDL_SCANCODE_RIGHT);
  Frames(20);
  EXPECT_EQ(carousel->front()->name, first) << "a covered carousel keeps its slide";
}

TEST_F(FocusTest, TheRingIsDrawnAroundTheFocusedWidgetAndGoneWithThePointer) {
  BuildScene([this](Scene& s) {
    MakeCamera(s);
    GameObject& canvas = ui::MakeCanvas(s, "Canvas");
    Button& b = Add(s, canvas, "Target", {0, 0}, {200, 100});
    b.GetComponent<Image>()->color = {0.1f, 0.5f, 0.1f, 1};
  });
  Frames(1);
  Draw();
  // The button spans x 540..740, y 310..410 on the 1280x720 screen; the ring lies just outside.
  const Rgb white{255, 255, 255};
  EXPECT_EQ(CountNear(560, 298, 720, 306, white), 0) << "no ring before a key";
  Tap(SDL_SCANCODE_DOWN);
  Draw();
  const std::optional<SDL_FRect> ring = Nav().RingRect();
  ASSERT_TRUE(ring.has_value());
  EXPECT_NEAR(ring->x, 540, 1);
  EXPECT_NEAR(ring->w, 200, 1);
  EXPECT_GT(CountNear(560, 298, 720, 306, white, 70), 300) << "the ring's top edge";
  EXPECT_GT(CountNear(528, 330, 536, 390, white, 70), 200) << "its left edge";
  EXPECT_EQ(CountNear(545, 312, 735, 318, white, 70), 0) << "the button itself is not painted over";
  PushMouse(SDL_MOUSEMOTION, 10, 10);
  Frames(1);
  Draw();
  EXPECT_EQ(CountNear(560, 298, 720, 306, white), 0);
}

TEST_F(FocusTest, APadMovesWithItsDpadAndStickRepeatsWhenHeldAndPressesWithA) {
  BuildGrid();
  VirtualPad pad;
  if (!pad.plugged()) GTEST_SKIP() << "no virtual pad here: " << SDL_GetError();
  Frames(2);
  ASSERT_EQ(Input::connectedGamepads(), 1);
  auto frame = [this] { Frames(1); };
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP, frame);
  EXPECT_EQ(Focus(), "E") << "shown first";
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP, frame);
  EXPECT_EQ(Focus(), "B");
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, frame);
  EXPECT_EQ(Focus(), "A");
  // The stick held right: one step at once, then repeats after the delay.
  pad.Stick(0.9f, 0.1f);
  Frames(3);
  EXPECT_EQ(Focus(), "B");
  Frames(static_cast<int>(Nav().repeatDelay * 60) - 6);
  EXPECT_EQ(Focus(), "B") << "not yet";
  Frames(8);
  EXPECT_EQ(Focus(), "C");
  Frames(static_cast<int>(Nav().repeatInterval * 60) + 1);
  EXPECT_EQ(Focus(), "D") << "the end of the row goes on in reading order";
  pad.Stick(0, 0);
  Frames(2);
  pad.Stick(0.2f, 0.1f);  // a resting stick's drift moves nothing
  Frames(60);
  EXPECT_EQ(Focus(), "D");
  pad.Stick(0, 0);
  pad.Press(SDL_CONTROLLER_BUTTON_A, frame);
  EXPECT_EQ(pressed, (std::vector<std::string>{"D"}));
  // After a click, B or Start (a screen closed or the pause opened) show the ring again.
  for (const auto button : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START}) {
    PushMouse(SDL_MOUSEMOTION, 20, 20);
    Frames(1);
    ASSERT_FALSE(Nav().ringVisible());
    pad.Press(button, frame);
    EXPECT_TRUE(Nav().ringVisible()) << SDL_GameControllerGetStringForButton(button);
    EXPECT_EQ(Focus(), "D");
  }
  // B is the back key.
  pad.Hold(SDL_CONTROLLER_BUTTON_B, true);
  bool back = false;
  for (int i = 0; i < 3 && !back; ++i) {
    Frames(1);
    back = Input::BackPressed();
  }
  EXPECT_TRUE(back);
  pad.Hold(SDL_CONTROLLER_BUTTON_B, false);
}

}  // namespace
}  // namespace rb::test
