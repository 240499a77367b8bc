// Transforms keep their world matrices between reads: after every kind of change, a read must give
// exactly (to the bit) what composing the parents' local poses from scratch gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// The world pose from the local poses up the chain, with nothing kept.
Affine2 Composed(const Transform& t) {
  // Multiplies from the root down, parent times local. Floating-point products depend on their
  // grouping, so another order could differ in the last bits and fail the exact comparisons.
  const Affine2 local = Affine2::TRS(t.localPosition().xy(), t.localRotation(), t.localScale().xy());
  return t.parent() ? Composed(*t.parent()) * local : local;
}
// The matrices are two-dimensional, so depth is a plain sum up the chain that rotation and scale
// do not touch.
float ComposedZ(const Transform& t) {
  return t.parent() ? ComposedZ(*t.parent()) + t.localPosition().z : t.localPosition().z;
}

// The comparisons allow no tolerance: a kept value has to equal the recomputed one exactly, so
// even a small leftover from an earlier pose shows.
void ExpectFresh(const Transform& t) {
  SCOPED_TRACE(t.gameObject().path());
  const Affine2 want = Composed(t), got = t.localToWorldMatrix();
  EXPECT_EQ(got.a, want.a);
  EXPECT_EQ(got.b, want.b);
  EXPECT_EQ(got.c, want.c);
  EXPECT_EQ(got.d, want.d);
  EXPECT_EQ(got.tx, want.tx);
  EXPECT_EQ(got.ty, want.ty);
  const Vec3 p = t.position();
  EXPECT_EQ(p.x, want.tx);
  EXPECT_EQ(p.y, want.ty);
  EXPECT_EQ(p.z, ComposedZ(t));
  // The expected inverse comes from the recomposed matrix, so an inverse kept too long shows even
  // when the forward matrix is up to date.
  const Affine2 inv = t.worldToLocalMatrix(), wantInv = want.inverse();
  EXPECT_EQ(inv.a, wantInv.a);
  EXPECT_EQ(inv.tx, wantInv.tx);
  EXPECT_EQ(inv.ty, wantInv.ty);
}

// The change is handed all four transforms because some steps move an object from one parent to
// another.
struct Change {
  const char* what;
  std::function<void(Transform& top, Transform& mid, Transform& leaf, Transform& other)> apply;
};

TEST(WorldCacheTest, ReadsFollowEveryChangeAboveAndBelow) {
  Engine engine;
  GameObject *top = nullptr, *mid = nullptr, *leaf = nullptr, *other = nullptr;
  SceneManager::Register("Chain", 90, [&](Scene& s) {
    top = &s.CreateObject("Top");
    mid = &s.CreateObject("Mid", &top->transform());
    leaf = &s.CreateObject("Leaf", &mid->transform());
    other = &s.CreateObject("Other");
    top->transform().setLocalPosition({1, 2, 0.5f});
    // The rotation and uneven scale sit in the middle of the chain, so a skipped level or a
    // swapped multiplication shows in the leaf's pose.
    mid->transform().setLocalRotation(30);
    mid->transform().setLocalScale({2, 0.5f, 1});
    leaf->transform().setLocalPosition({0.3f, -0.7f, 0.25f});
    other->transform().setLocalPosition({-4, 1, 0});
    other->transform().setLocalRotation(-45);
  });
  SceneManager::LoadSceneNow("Chain");
  const std::vector<Change> changes = {
      {"nothing", [](auto&, auto&, auto&, auto&) {}},
      {"the top moved",
       [](Transform& t, auto&, auto&, auto&) {
         t.setLocalPosition({3, -1, 1});
       }},
      {"the top moved twice before a read",
       [](Transform& t, auto&, auto&, auto&) {
         // The second write has to build on the first although nothing was read in between: x goes
         // to 5 and then to 5.25.
         t.setPosition({5, 5, 0});
         t.Translate({0.25f, 0, 0});
       }},
      {"the middle turned", [](auto&, Transform& m, auto&, auto&) { m.setLocalRotation(100); }},
      {"the middle turned by Rotate", [](auto&, Transform& m, auto&, auto&) { m.Rotate(12.5f); }},
      {"the middle's world rotation set", [](auto&, Transform& m, auto&, auto&) { m.setRotation(-20); }},
      {"the middle scaled",
       [](auto&, Transform& m, auto&, auto&) {
         m.setLocalScale({0.5f, 3, 1});
       }},
      {"the leaf placed in the world",
       [](auto&, auto&, Transform& l, auto&) {
         // A world position is turned into a local one through the middle's pose, which earlier
         // steps have rotated and scaled; a stale parent matrix would put the leaf elsewhere.
         l.setPosition({-2, 2, 3});
       }},
      {"the top moved after the leaf was read, then the leaf",
       [](Transform& t, auto&, Transform& l, auto&) {
         (void)l.position();
         // The read just before refreshed the leaf, so this move above it has to outdate the leaf
         // again, and the leaf's own change must not hide that.
         t.setLocalPosition({0, 0, 0});
         l.setLocalPosition({1, 1, 0});
       }},
      {"the middle moved under another parent, keeping its world pose",
       [](auto&, Transform& m, auto&, Transform& o) { m.SetParent(&o, true); }},
      {"the middle's new parent moved", [](auto&, auto&, auto&, Transform& o) { o.setLocalRotation(75); }},
      {"the middle moved back, keeping its local pose",
       [](Transform& t, Transform& m, auto&, auto&) { m.SetParent(&t, false); }},
      {"the middle to the top level", [](auto&, Transform& m, auto&, auto&) { m.SetParent(nullptr, true); }},
      {"the old parent moved: the middle stays",
       [](Transform& t, auto&, auto&, auto&) {
         // The middle is at the top level by now, so this must reach neither it nor the leaf below
         // it.
         t.setLocalPosition({9, 9, 9});
       }},
      {"the same values set again",
       [](Transform& t, Transform& m, Transform& l, auto&) {
         t.setLocalPosition(t.localPosition());
         m.setLocalRotation(m.localRotation());
         l.setLocalScale(l.localScale());
       }},
      {"a negative zero",
       [](Transform& t, auto&, auto&, auto&) {
         t.setLocalPosition({-0.0f, 0, 0});
       }},
  };
  // The changes add up: each starts from the poses and parents that the previous one left.
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Everything read (and kept) before the change.
    for (GameObject* g : {top, mid, leaf, other}) (void)g->transform().localToWorldMatrix();
    // All four matrices have just been read, so one that the change fails to outdate would be
    // returned stale by the checks that follow.
    c.apply(top->transform(), mid->transform(), leaf->transform(), other->transform());
    for (GameObject* g : {top, mid, leaf, other}) ExpectFresh(g->transform());
  }
}

TEST(WorldCacheTest, ACopyAndAKeptObjectReadTheirNewPlace) {
  Engine engine;
  GameObject *tmpl = nullptr, *holder = nullptr;
  SceneManager::Register("Copies", 90, [&](Scene& s) {
    tmpl = &s.CreateTemplate("Spark");
    s.CreateObject("Glow", &tmpl->transform()).transform().setLocalPosition({0.5f, 0, 0});
    holder = &s.CreateObject("Holder");
    holder->transform().setLocalPosition({10, 0, 0});
    holder->transform().setLocalRotation(90);
  });
  SceneManager::LoadSceneNow("Copies");
  (void)tmpl->transform().GetChild(0)->position();  // the template's own pose read first
  // The position and angle are world values even with a parent given. Under a holder at (10, 0)
  // turned by 90 degrees, the copy's local position becomes (2, 9) and its local angle -45.
  GameObject& copy = Instantiate(*tmpl, Vec3{1, 2, 0}, 45, &holder->transform());
  ExpectFresh(copy.transform());
  // Glow was read in the template before the copy was made, so a world pose carried over would
  // show here. It belongs near (1.354, 2.354): 0.5 along 45 degrees from (1, 2).
  ExpectFresh(*copy.transform().GetChild(0));
  EXPECT_NEAR(copy.transform().position().x, 1, 1e-5);
  EXPECT_NEAR(copy.transform().position().y, 2, 1e-5);
  (void)copy.transform().GetChild(0)->position();
  SceneManager::DontDestroyOnLoad(*holder);  // the holder's tree moves to the objects kept over loads
  // Changing scenes must leave the poses as they were for the whole tree, so the copy and its
  // child are checked although the holder was the one moved.
  ExpectFresh(copy.transform());
  ExpectFresh(*copy.transform().GetChild(0));
}

}  // namespace
}  // namespace rb::test
