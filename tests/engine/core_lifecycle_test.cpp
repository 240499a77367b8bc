#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace rb::test {
namespace {

class Probe : public Component {
  RB_COMPONENT(Probe)
 public:
  std::string id = "P";
  // By value and moved: g++ 12 warns falsely (-Wrestrict) on assigning a short literal here.
  void Named(std::string name) { id = std::move(name); }
  int updates = 0, fixedUpdates = 0;
  void Awake() override { Journal::add(id + ".Awake"); }
  void OnEnable() override { Journal::add(id + ".OnEnable"); }
  void Start() override { Journal::add(id + ".Start"); }
  void Update() override {
    if (updates++ == 0) Journal::add(id + ".Update");
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { Journal::add(id + ".OnDisable"); }
  void OnDestroy() override { Journal::add(id + ".OnDestroy"); }
  void reflect(Reflector& r) override { r("id", id); }
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Journal::clear();
  }
};

TEST_F(LifecycleTest, AwakeEnableBeforeStartBeforeFirstUpdate) {
  BuildScene([](Scene& s) { s.CreateObject("A").AddComponent<Probe>().Named("A"); });
  // Waking happens when the builder returns, before any frame.
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  Frames(1);
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  GameObject* obj = nullptr;
  BuildScene([&](Scene& s) {
    obj = &s.CreateObject("A");
    obj->AddComponent<Probe>().Named("A");
    obj->SetActive(false);
  });
  Frames(3);
  EXPECT_TRUE(Journal::lines().empty());
  obj->SetActive(true);
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  Frames(1);
  EXPECT_EQ(Journal::count("A.Start"), 1);
}

TEST_F(LifecycleTest, OnEnableOnEachActivationAwakeAndStartOnce) {
  GameObject* obj = nullptr;
  BuildScene([&](Scene& s) {
    obj = &s.CreateObject("A");
    obj->AddComponent<Probe>().Named("A");
  });
  Frames(1);
  for (int i = 0; i < 3; ++i) {
    obj->SetActive(false);
    obj->SetActive(true);
    Frames(1);
  }
  EXPECT_EQ(Journal::count("A.Awake"), 1);
  EXPECT_EQ(Journal::count("A.Start"), 1);
  EXPECT_EQ(Journal::count("A.OnEnable"), 4);
  EXPECT_EQ(Journal::count("A.OnDisable"), 3);
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
  GameObject *parent = nullptr, *child = nullptr;
  BuildScene([&](Scene& s) {
    parent = &s.CreateObject("Parent");
    child = &s.CreateObject("Child", &parent->transform());
    child->AddComponent<Probe>().Named("C");
  });
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Journal::count("C.OnDisable"), 1);
  parent->SetActive(true);
  EXPECT_EQ(Journal::count("C.OnEnable"), 2);
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotStartOrUpdate) {
  Probe* p = nullptr;
  BuildScene([&](Scene& s) {
    p = &s.CreateObject("A").AddComponent<Probe>();
    p->Named("A");
    p->setEnabled(false);
  });
  Frames(2);
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"A.Awake"}));
  p->setEnabled(true);
  Frames(1);
  EXPECT_EQ(Journal::count("A.Start"), 1);
  EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, FixedUpdateRunsEveryTwentyMillisecondsOfScaledTime) {
  Probe* p = nullptr;
  BuildScene([&](Scene& s) { p = &s.CreateObject("A").AddComponent<Probe>(); });
  Frames(1);  // Start
  int before = p->fixedUpdates;
  Seconds(1.0);
  EXPECT_NEAR(p->fixedUpdates - before, 50, 1);
  Time::setTimeScale(0);
  before = p->fixedUpdates;
  Seconds(1.0);
  EXPECT_EQ(p->fixedUpdates, before);
}

struct Thrower : Component {
  RB_COMPONENT(Thrower)
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedAndTheFrameGoesOn) {
  Probe* p = nullptr;
  BuildScene([&](Scene& s) {
    s.CreateObject("T").AddComponent<Thrower>();
    p = &s.CreateObject("A").AddComponent<Probe>();
  });
  Frames(2);
  EXPECT_EQ(p->updates, 2);
  EXPECT_TRUE(Log::Contains("Exception in Thrower.Update on 'T': boom"));
}

struct Holder : Component {
  RB_COMPONENT(Holder)
  Ref<GameObject> target;
  void Update() override { target->SetActive(false); }
};

TEST_F(LifecycleTest, MissingReferenceThrowsInsteadOfCrashing) {
  BuildScene([&](Scene& s) { s.CreateObject("H").AddComponent<Holder>(); });
  Frames(1);
  EXPECT_TRUE(Log::Contains("Exception in Holder.Update"));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeWakesAtOnce) {
  GameObject* obj = nullptr;
  BuildScene([&](Scene& s) { obj = &s.CreateObject("A"); });
  obj->AddComponent<Probe>();
  EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"P.Awake", "P.OnEnable"}));
}

// The "let the particles finish" pattern: a child tries to leave its dying parent from a callback of
// the destroy. The destroy goes on: the child is refused and dies with the tree, and its next sibling
// still gets its callbacks.
struct Leaver : Component {
  RB_COMPONENT(Leaver)
  enum class Way { ParentInOnDestroy, ParentInOnDisable, KeepInOnDestroy } way = Way::ParentInOnDestroy;
  void OnDisable() override {
    if (way == Way::ParentInOnDisable) transform().SetParent(nullptr);
  }
  void OnDestroy() override {
    if (way == Way::ParentInOnDestroy) transform().SetParent(nullptr);
    if (way == Way::KeepInOnDestroy) SceneManager::DontDestroyOnLoad(gameObject());
  }
};

TEST_F(LifecycleTest, ChildLeavingItsDyingParentIsRefusedAndItsSiblingStillDies) {
  using Way = Leaver::Way;
  struct Case {
    const char* name;
    Way way;
    bool byUnload;  // the scene is replaced instead of the parent being destroyed
    const char* refusal;
  } cases[] = {
      {"SetParent in OnDestroy, Destroy", Way::ParentInOnDestroy, false, "Cannot re-parent 'Particles'"},
      {"SetParent in OnDisable, Destroy", Way::ParentInOnDisable, false, "Cannot re-parent 'Particles'"},
      {"SetParent in OnDestroy, scene load", Way::ParentInOnDestroy, true, "Cannot re-parent 'Particles'"},
      {"SetParent in OnDisable, scene load", Way::ParentInOnDisable, true, "Cannot re-parent 'Particles'"},
      {"DontDestroyOnLoad in OnDestroy, scene load", Way::KeepInOnDestroy, true, "Cannot keep 'Car'"},
  };
  SceneManager::Register("Elsewhere", 91, [](Scene& s) { s.CreateObject("Floor"); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Journal::clear();
    Log::ClearHistory();
    GameObject* parent = nullptr;
    BuildScene([&](Scene& s) {
      parent = &s.CreateObject("Car");
      GameObject& particles = s.CreateObject("Particles", &parent->transform());
      particles.AddComponent<Leaver>().way = c.way;
      particles.AddComponent<Probe>().Named("Particles");
      s.CreateObject("Wheel", &parent->transform()).AddComponent<Probe>().Named("Wheel");
    });
    Ref<GameObject> particles = GameObject::Find("Particles");
    ASSERT_TRUE(particles);
    if (c.byUnload)
      SceneManager::LoadScene("Elsewhere");
    else
      Destroy(*parent);
    Frames(1);
    EXPECT_EQ(Journal::count("Wheel.OnDisable"), 1);
    EXPECT_EQ(Journal::count("Wheel.OnDestroy"), 1);
    EXPECT_EQ(Journal::count("Particles.OnDestroy"), 1);
    EXPECT_FALSE(particles);
    EXPECT_EQ(GameObject::Find("Particles"), nullptr);
    EXPECT_TRUE(FindObjectsOfType<Probe>().empty());
    EXPECT_TRUE(Log::Contains(c.refusal));
  }
}

TEST_F(LifecycleTest, ObjectPendingDestructionKeepsItsParent) {
  GameObject *a = nullptr, *b = nullptr;
  BuildScene([&](Scene& s) {
    a = &s.CreateObject("A");
    b = &s.CreateObject("B");
    b->AddComponent<Probe>().Named("B");
  });
  Ref<GameObject> hb = b;
  Destroy(*b);
  b->transform().SetParent(&a->transform());
  EXPECT_EQ(b->transform().parent(), nullptr);
  EXPECT_TRUE(Log::Contains("Cannot re-parent 'B': it is being destroyed"));
  // Kept over loads, it is still destroyed at the end of the frame (a copy removing itself does this).
  SceneManager::DontDestroyOnLoad(*b);
  Frames(1);
  EXPECT_FALSE(hb);
  EXPECT_EQ(Journal::count("B.OnDestroy"), 1);
  EXPECT_EQ(a->transform().childCount(), 0);
}

// An object put under a dying parent from a callback of the destroy goes with the tree, callbacks
// included, instead of being freed silently.
struct Adopter : Component {
  RB_COMPONENT(Adopter)
  Ref<GameObject> stray;
  void OnDestroy() override { stray->transform().SetParent(&transform()); }
};

TEST_F(LifecycleTest, ObjectMovedUnderADyingParentDiesWithItsCallbacks) {
  GameObject* parent = nullptr;
  BuildScene([&](Scene& s) {
    parent = &s.CreateObject("Parent");
    GameObject& stray = s.CreateObject("Stray");
    stray.AddComponent<Probe>().Named("Stray");
    parent->AddComponent<Adopter>().stray = &stray;
  });
  Ref<GameObject> stray = GameObject::Find("Stray");
  Destroy(*parent);
  Frames(1);
  EXPECT_FALSE(stray);
  EXPECT_EQ(Journal::count("Stray.OnDisable"), 1);
  EXPECT_EQ(Journal::count("Stray.OnDestroy"), 1);
}

// The engine stops calling a per-frame callback a class does not override; an override anywhere in a
// class's line is called every frame, including the one that is only LateUpdate.
struct LateOnly : Component {
  RB_COMPONENT(LateOnly)
  int lates = 0;
  void LateUpdate() override { ++lates; }
};
struct MiddleProbe : Probe {  // overrides nothing itself: its base's callbacks stand
  RB_COMPONENT(MiddleProbe)
};
struct Leaf : MiddleProbe {
  RB_COMPONENT(Leaf)
  int leafUpdates = 0;
  void Update() override {
    MiddleProbe::Update();  // a base override, not the engine's own
    ++leafUpdates;
  }
};

TEST_F(LifecycleTest, PerFrameCallbacks_EveryOverrideRunsEveryFrame) {
  LateOnly* late = nullptr;
  Leaf* leaf = nullptr;
  Probe* plain = nullptr;
  BuildScene([&](Scene& s) {
    late = &s.CreateObject("L").AddComponent<LateOnly>();
    leaf = &s.CreateObject("F").AddComponent<Leaf>();
    plain = &s.CreateObject("P").AddComponent<Probe>();
  });
  Frames(10);
  EXPECT_EQ(late->lates, 10);
  EXPECT_EQ(leaf->leafUpdates, 10);
  EXPECT_EQ(leaf->updates, 10);
  EXPECT_EQ(plain->updates, 10);
  // Switched off and on again, an override still runs; the skipped base callbacks stay skipped.
  late->setEnabled(false);
  Frames(3);
  late->setEnabled(true);
  Frames(5);
  EXPECT_EQ(late->lates, 15);
}

// No callbacks of its own, like a picture.
class Picture : public Component {
  RB_COMPONENT(Picture)
};

// Says its name in every Update; the first one also wakes a newcomer from inside the pass once asked.
class Caller : public Component {
  RB_COMPONENT(Caller)
 public:
  inline static std::string heard;
  inline static bool spawnInPass = false;
  std::string id;
  void Update() override {
    heard += id;
    if (spawnInPass && id == "C") {
      spawnInPass = false;
      SceneManager::GetActiveScene().CreateObject("E").AddComponent<Caller>().id = "E";
    }
  }
};

TEST_F(LifecycleTest, PerFrameCallbacks_WakeOrderHoldsThroughDestroysAndNewcomers) {
  std::map<std::string, GameObject*> objects;
  BuildScene([&](Scene& s) {
    for (const char* id : {"A", "B", "C"}) {
      GameObject& g = s.CreateObject(id);
      g.AddComponent<Caller>().id = id;
      objects[id] = &g;
      // Pictures and the like between them, which never update.
      for (int i = 0; i < 20; ++i) s.CreateObject("still", &g.transform()).AddComponent<Picture>();
    }
  });
  struct Step {
    const char* what;
    std::function<void()> change;
    std::string heard;  // in the next frame
  };
  const std::vector<Step> steps = {
      {"as woken", [] {}, "ABC"},
      {"B destroyed: gone from the next frame on", [&] { Destroy(*objects["B"]); }, "ABC"},
      {"after the destroy", [] {}, "AC"},
      {"D made between frames joins at the end",
       [&] { SceneManager::GetActiveScene().CreateObject("D").AddComponent<Caller>().id = "D"; }, "ACD"},
      {"A hidden", [&] { objects["A"]->SetActive(false); }, "CD"},
      {"A shown again, in its place", [&] { objects["A"]->SetActive(true); }, "ACD"},
      {"E woken inside the pass waits for the next one", [] { Caller::spawnInPass = true; }, "ACD"},
      {"E's first frame", [] {}, "ACDE"},
  };
  Frames(1);  // the Start pass
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    Caller::heard.clear();
    Frames(1);
    EXPECT_EQ(Caller::heard, step.heard);
  }
}

}  // namespace
}  // namespace rb::test
