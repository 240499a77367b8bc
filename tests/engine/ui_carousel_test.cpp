/*
 * Drives a ring of four slides with clicks, swipes, keys and arrow buttons, and checks which one
 * comes to the front. The tests read the child order: the last child is drawn on top and is the
 * front slide, with the others behind it, farthest first. A step changes that order and reports it
 * at once, while the positions follow over the animation time, so a test calls Settle before it
 * measures slides again. BuildSlides must run first, since the helpers use the carousel it sets.
 */
#include "support/PresentationFixture.h"

namespace rb::test {
namespace {

class CarouselTest : public PresentationTest {
 protected:
  Carousel* carousel = nullptr;
  // Names reported by onFrontChanged, in firing order. The slide in front at the start is not
  // among them.
  std::vector<std::string> changes;
  // Four mode slides, "Survival" (the last child) in front.
  void BuildSlides() {
    BuildScene([&](Scene& s) {
      auto& c = ui::MakeCanvas(s, "Canvas");
      carousel = &ui::MakeCarousel(s, c, "slidesParent", ui::Rect::Centered({0, 0}, {1280, 400}));
      // Creation order is ring order, and the ring closes on itself: Arena follows Survival, and
      // Tournament comes before it.
      for (const char* name : {"Arena", "Challenge", "Tournament", "Survival"})
        ui::MakePanel(s, *carousel, name, ui::Rect::Centered({0, 0}, {300, 360}), nullptr);
      // The arrows hang on the canvas, because a child of the carousel would become a slide.
      ui::MakeButton(s, c, "NextBtn", ui::Rect::Anchored({1, 0.5f}, {-10, 0}, {80, 80}), nullptr);
      ui::MakeButton(s, c, "PrevBtn", ui::Rect::Anchored({0, 0.5f}, {10, 0}, {80, 80}), nullptr);
    });
    carousel->nextButton = GameObject::Find("NextBtn")->GetComponent<Button>();
    carousel->previousButton = GameObject::Find("PrevBtn")->GetComponent<Button>();
    carousel->gameObject().SetActive(false);  // rebinds the arrow buttons
    carousel->gameObject().SetActive(true);
    carousel->onFrontChanged.AddListener([this](GameObject& g) { changes.push_back(g.name); });
    Frames(1);
  }
  std::string Front() const {
    Transform& t = carousel->transform();
    return t.GetChild(t.childCount() - 1)->gameObject().name;
  }
  Vec2 CentreOf(const char* name) { return Centre(*GameObject::Find(std::string("slidesParent/") + name)); }
  // The extra 0.05 s carries the clock past the end of the animation.
  void Settle() { Seconds(carousel->animationTime + 0.05); }
};

TEST_F(CarouselTest, StartsWithTheLastChildInFrontAndItsNeighboursBeside) {
  BuildSlides();
  EXPECT_EQ(Front(), "Survival");
  EXPECT_NEAR(CentreOf("Survival").x, 640, 0.5);
  EXPECT_NEAR(CentreOf("Arena").x, 640 + 320, 0.5);               // next in the ring, to the right
  EXPECT_NEAR(CentreOf("Tournament").x, 640 - 320, 0.5);          // previous, to the left
  EXPECT_LT(ui::ScreenRect(*GameObject::Find("Arena"))->w, 300);  // smaller beside the front
  // The slide across the ring waits behind a neighbour, smaller still: on screen, out of sight.
  const auto far = ui::ScreenRect(*GameObject::Find("Challenge"));
  const auto beside = ui::ScreenRect(*GameObject::Find("Arena"));
  EXPECT_NEAR(CentreOf("Challenge").x, 640 + 320, 0.5);
  EXPECT_LT(far->w, beside->w);
  EXPECT_LT(GameObject::Find("Challenge")->transform().GetSiblingIndex(),
            GameObject::Find("Arena")->transform().GetSiblingIndex())
      << "drawn first, so the neighbour covers it";
  EXPECT_GE(far->x, 0);
  EXPECT_LE(far->x + far->w, 1280);
}

TEST_F(CarouselTest, ClickingASideSlideBringsItToTheFront) {
  BuildSlides();
  Vec2 p = CentreOf("Arena");
  ClickMouse(p.x + 60, p.y);  // the part not covered by the front slide
  EXPECT_EQ(Front(), "Arena");
  EXPECT_EQ(changes, std::vector<std::string>{"Arena"});
  EXPECT_TRUE(carousel->animating());
  Settle();
  EXPECT_FALSE(carousel->animating());
  EXPECT_NEAR(CentreOf("Arena").x, 640, 0.5);
  EXPECT_NEAR(CentreOf("Survival").x, 640 - 320, 0.5);
}

TEST_F(CarouselTest, SwipingLeftShowsTheNextSlideAndRightThePrevious) {
  BuildSlides();
  // The drag takes two frames, 40 pixels and then 100 more, yet counts as a single step.
  PushMouse(SDL_MOUSEBUTTONDOWN, 640, 360);
  PushMouse(SDL_MOUSEMOTION, 600, 360);
  Frames(1);
  PushMouse(SDL_MOUSEMOTION, 500, 362);
  PushMouse(SDL_MOUSEBUTTONUP, 500, 362);
  Frames(1);
  EXPECT_EQ(Front(), "Arena");
  Settle();
  PushFinger(SDL_FINGERDOWN, 3, 500, 300);
  PushFinger(SDL_FINGERMOTION, 3, 700, 300);
  PushFinger(SDL_FINGERUP, 3, 700, 300);
  Frames(1);
  EXPECT_EQ(Front(), "Survival");
  // A short drag is neither a swipe nor a click.
  PushMouse(SDL_MOUSEBUTTONDOWN, 640, 360);
  PushMouse(SDL_MOUSEMOTION, 620, 360);
  PushMouse(SDL_MOUSEBUTTONUP, 620, 360);
  Frames(1);
  EXPECT_EQ(Front(), "Survival");
  // Two entries for three drags: the 20-pixel one fired nothing.
  EXPECT_EQ(changes, (std::vector<std::string>{"Arena", "Survival"}));
}

TEST_F(CarouselTest, ArrowKeysAndArrowButtonsStepThroughTheRing) {
  BuildSlides();
  // This key goes straight into Input, while the next arrives as a down and an up within one
  // frame; both must give exactly one step. Nothing settles in between, so a step need not wait
  // for the last animation.
  Input::InjectKey(Key::Right);
  Frames(1);
  EXPECT_EQ(Front(), "Arena");
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
  PushKey(SDL_KEYUP, SDL_SCANCODE_RIGHT);
  Frames(1);
  EXPECT_EQ(Front(), "Challenge");
  EXPECT_TRUE(ui::PressButton("PrevBtn").ok);
  EXPECT_EQ(Front(), "Arena");
  EXPECT_TRUE(ui::PressButton("PrevBtn").ok);
  EXPECT_EQ(Front(), "Survival");  // wraps around
  EXPECT_TRUE(ui::PressButton("NextBtn").ok);
  EXPECT_EQ(Front(), "Arena");
  EXPECT_EQ(changes, (std::vector<std::string>{"Arena", "Challenge", "Arena", "Survival", "Arena"}));
  // The order behind the front: farthest first.
  Transform& t = carousel->transform();
  // Tournament is two steps from Arena either way round, so it lies deepest.
  EXPECT_EQ(t.GetChild(0)->gameObject().name, "Tournament");
}

TEST_F(CarouselTest, SlidesAddedLaterJoinTheRing) {
  BuildSlides();
  ui::MakePanel(SceneManager::GetActiveScene(), *carousel, "Extra", ui::Rect::Centered({0, 0}, {300, 360}),
                nullptr);
  Frames(1);
  // The newest child is the last one and so takes the front. In the ring it sits between Survival
  // and Arena, which is why one step right gives Arena.
  EXPECT_EQ(Front(), "Extra");
  Input::InjectKey(Key::Right);
  Frames(1);
  EXPECT_EQ(Front(), "Arena");
}

}  // namespace
}  // namespace rb::test
