// ObjectLookup keeps what it found between frames: after every kind of change to the scene it must
// answer what GameObject::Find answers then.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace rb::test {
namespace {

class ObjectLookupTest : public EngineTest {
 public:
  using EngineTest::Frames;
  // Walks the live tree instead of calling GameObject::Find, because Find skips inactive objects
  // and some steps have to switch a hidden one back on. The first match in walk order wins.
  GameObject& Obj(const char* path) {
    for (GameObject* g : all())
      if (g->MatchesPath(path)) return *g;
    // The callers use the result as a reference, so there is no null to hand back; throwing ends
    // the test with the path in its message.
    throw std::runtime_error(std::string("no object ") + path);
  }
  // Every live object of the active and the persistent scene, active or not.
  std::vector<GameObject*> all() {
    std::vector<GameObject*> out;
    // A std::function, so that the lambda can call itself. An object goes in before its children,
    // which makes the list depth-first with parents ahead.
    std::function<void(Transform&)> walk = [&](Transform& t) {
      for (const auto& ch : t.children()) {
        out.push_back(ch.get());
        walk(ch->transform());
      }
    };
    walk(SceneManager::GetActiveScene().root());
    walk(SceneManager::persistentScene().root());
    return out;
  }
};

// Steps run in order on one scene, so an expected path rests on the changes of the earlier steps
// as well as on its own.
struct Step {
  const char* what;
  std::function<void(ObjectLookupTest&, Scene&)> change;
  const char* expected;  // the path of the object found, or nullptr
};

TEST_F(ObjectLookupTest, AnswersAsFindDoesAfterEveryChange) {
  Scene& s = BuildScene([](Scene& sc) {
    auto& ui = sc.CreateObject("Ui");
    auto& panel = sc.CreateObject("Panel", &ui.transform());
    sc.CreateObject("OkBtn", &panel.transform());
    auto& other = sc.CreateObject("Other");
    sc.CreateObject("OkBtn", &other.transform());
  });
  // Both lookups live through the whole run, so whatever they keep from one step is there to go
  // stale in the next.
  ObjectLookup ok("OkBtn"), panelOk("Panel/OkBtn");
  const std::vector<Step> steps = {
      {"as built: the first in the walk", [](auto&, auto&) {}, "Ui/Panel/OkBtn"},
      {"its panel hidden: the other one",
       [](ObjectLookupTest& t, Scene&) { t.Obj("Ui/Panel").SetActive(false); }, "Other/OkBtn"},
      {"the other one hidden too: none",
       [](ObjectLookupTest& t, Scene&) { t.Obj("Other/OkBtn").SetActive(false); }, nullptr},
      {"the panel shown again", [](ObjectLookupTest& t, Scene&) { t.Obj("Ui/Panel").SetActive(true); },
       "Ui/Panel/OkBtn"},
      {"the first destroyed, at the end of the frame",
       [](ObjectLookupTest& t, Scene&) {
         // Destroy takes effect when the frame ends, hence the frame run here. The other OkBtn is
         // still inactive from an earlier step, so nothing is left to find.
         Destroy(t.Obj("Ui/Panel/OkBtn"));
         t.Frames(1);
       },
       nullptr},
      {"the other shown again", [](ObjectLookupTest& t, Scene&) { t.Obj("Other/OkBtn").SetActive(true); },
       "Other/OkBtn"},
      {"a new one made in the panel, ahead in the walk",
       [](ObjectLookupTest& t, Scene& sc) { sc.CreateObject("OkBtn", &t.Obj("Ui/Panel").transform()); },
       "Ui/Panel/OkBtn"},
      {"the first renamed: no longer an OkBtn",
       [](ObjectLookupTest& t, Scene&) { t.Obj("Ui/Panel/OkBtn").name = "Done"; }, "Other/OkBtn"},
      {"the other moved under the panel",
       [](ObjectLookupTest& t, Scene&) {
         // The panel's own button was renamed to Done in the step before, so the moved object is
         // the sole OkBtn and its path changes with its parent.
         t.Obj("Other/OkBtn").transform().SetParent(&t.Obj("Ui/Panel").transform());
       },
       "Ui/Panel/OkBtn"},
      {"the panel moved after Other among the top objects",
       [](ObjectLookupTest& t, Scene&) { t.Obj("Ui").transform().SetAsLastSibling(); }, "Ui/Panel/OkBtn"},
      {"a new one under Other, moved to the top",
       [](ObjectLookupTest& t, Scene& sc) {
         // Ui went behind Other in the step before, so an OkBtn under Other now comes ahead of
         // Ui/Panel/OkBtn in the walk.
         sc.CreateObject("OkBtn", &t.Obj("Other").transform());
         t.Obj("Other").transform().SetAsFirstSibling();
       },
       "Other/OkBtn"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(*this, s);
    GameObject* found = ok.get();
    EXPECT_EQ(found, GameObject::Find("OkBtn"));
    if (step.expected) {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->path(), step.expected);
    } else {
      EXPECT_EQ(found, nullptr);
    }
    EXPECT_EQ(panelOk.get(), GameObject::Find("Panel/OkBtn"));
  }
}

TEST_F(ObjectLookupTest, AReloadedSceneGivesItsNewObject) {
  SceneManager::Register("Battle", 91, [](Scene& sc) { sc.CreateObject("Hud"); });
  SceneManager::LoadSceneNow("Battle");
  ObjectLookup hud("Hud");
  // A Ref turns false when its object is destroyed. Comparing raw addresses would prove nothing,
  // since the new Hud may be given the memory of the old one.
  Ref<GameObject> before = hud.get();
  ASSERT_TRUE(before);
  SceneManager::LoadScene("Battle");
  Frames(1);
  EXPECT_FALSE(before);  // the old one is gone
  GameObject* after = hud.get();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after, GameObject::Find("Hud"));
  EXPECT_EQ(after->scene(), &SceneManager::GetActiveScene());
}

TEST_F(ObjectLookupTest, ObjectsKeptOverLoadsAreFoundAfterTheScenesOwn) {
  BuildScene([](Scene& sc) {
    SceneManager::DontDestroyOnLoad(sc.CreateObject("Banner"));
    sc.CreateObject("Other");
  });
  ObjectLookup banner("Banner");
  ASSERT_NE(banner.get(), nullptr);
  EXPECT_TRUE(banner.get()->scene()->isPersistent());
  // The kept Banner is still alive and still matches, so a lookup that merely checked its last
  // answer would go on returning it instead of this new one.
  GameObject& own = SceneManager::GetActiveScene().CreateObject("Banner");
  EXPECT_EQ(banner.get(), &own);  // the active scene first, as Find
  EXPECT_EQ(banner.get(), GameObject::Find("Banner"));
  Destroy(own);
  Frames(1);
  ASSERT_NE(banner.get(), nullptr);
  EXPECT_TRUE(banner.get()->scene()->isPersistent());
}

TEST_F(ObjectLookupTest, AnEmptyPathOrNoEngineFindsNothing) {
  BuildScene([](Scene& sc) { sc.CreateObject("A"); });
  ObjectLookup empty("");
  EXPECT_EQ(empty.get(), nullptr);
  ObjectLookup missing("B");
  EXPECT_EQ(missing.get(), nullptr);
  // A miss must not be remembered: the lookup that has just answered null has to see B at once,
  // without a frame in between.
  SceneManager::GetActiveScene().CreateObject("B");
  EXPECT_NE(missing.get(), nullptr);
}

}  // namespace
}  // namespace rb::test
