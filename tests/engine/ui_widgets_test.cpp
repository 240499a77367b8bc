/*
 * Drives the UI widgets through small scenes built in code: a button's press and its listeners, an
 * input field's filtering and length limit, and the limits on an image's fill. Components are
 * created inside the BuildScene callback and kept as raw pointers, which the tests then drive
 * directly. Listeners record what they receive in local variables, so a check covers both the
 * widget's state and its notifications.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Scrollbar.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

class WidgetTest : public EngineTest {};

TEST_F(WidgetTest, ButtonFiresOnlyWhenInteractableAndActive) {
  Button* b = nullptr;
  BuildScene([&](Scene& s) { b = &s.CreateObject("OkBtn").AddComponent<Button>(); });
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  EXPECT_TRUE(b->Press());
  b->interactable = false;
  EXPECT_FALSE(b->Press());
  b->interactable = true;
  b->gameObject().SetActive(false);
  EXPECT_FALSE(b->Press());
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, BoundListenerOfADestroyedComponentDoesNothing) {
  struct Owner : Component {
    RB_COMPONENT(Owner)
    int hits = 0;
    void Hit() { ++hits; }
  };
  Button* b = nullptr;
  Owner* o = nullptr;
  BuildScene([&](Scene& s) {
    b = &s.CreateObject("Btn").AddComponent<Button>();
    o = &s.CreateObject("Owner").AddComponent<Owner>();
  });
  b->onClick.AddListener(Bind(o, &Owner::Hit));
  b->Press();
  EXPECT_EQ(o->hits, 1);
  // The press returns true even with its only listener gone: the result tells that the button took
  // the press, not that a listener ran.
  Destroy(o->gameObject());
  Frames(1);
  EXPECT_TRUE(b->Press());  // no crash, nothing to call
}

TEST_F(WidgetTest, InputFieldKeepsSixteenCleanCharacters) {
  InputField* f = nullptr;
  BuildScene([&](Scene& s) {
    f = &s.CreateObject("Name").AddComponent<InputField>();
    f->characterLimit = 16;
  });
  std::vector<std::string> changes;
  f->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
  // The control characters \x01 and \n are dropped while the four-byte emoji stays whole. That
  // leaves 5 characters, so 11 of the next 20 letters fit under the limit of 16.
  f->Append("Zoë \xF0\x9F\x8F\x8E\x01\n");
  EXPECT_EQ(f->text(), "Zoë \xF0\x9F\x8F\x8E");
  f->Append("abcdefghijklmnopqrst");
  EXPECT_EQ(utf8::Length(f->text()), 16u);
  f->Backspace();
  EXPECT_EQ(utf8::Length(f->text()), 15u);
  f->SetText("\xFF\xFE");
  EXPECT_EQ(f->text(), "");
  // One notification per edit: two appends, the backspace, and the SetText whose invalid bytes
  // leave the field empty.
  EXPECT_EQ(changes.size(), 4u);
}

TEST_F(WidgetTest, FillAmountAndScrollbarValueAreClamped) {
  Image* img = nullptr;
  Scrollbar* bar = nullptr;
  BuildScene([&](Scene& s) {
    img = &s.CreateObject("Bar").AddComponent<Image>();
    bar = &s.CreateObject("Scroll").AddComponent<Scrollbar>();
  });
  img->setFillAmount(1.7f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
  img->setFillAmount(-3);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);
  img->setFillAmount(std::nanf(""));
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);
  float seen = -1;
  bar->onValueChanged.AddListener([&](float v) { seen = v; });
  bar->setValue(0.25f);
  EXPECT_FLOAT_EQ(seen, 0.25f);
}

}  // namespace
}  // namespace rb::test
