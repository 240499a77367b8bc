#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rb::test
