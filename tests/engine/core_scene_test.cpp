/*
 * Checks scene loading, objects that survive loads, template copies, child order, search by path
 * and destruction. The fixture registers two scenes with the same object names but different
 * Marker values, so a test can tell which scene its objects came from. LoadScene and Destroy take
 * effect when a frame ends, so tests request a change, run Frames and then look; LoadSceneNow acts
 * at once. Ref handles show whether an object was really replaced, because they turn false when
 * their target is destroyed.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// A singleton that survives scene loads; a second copy brought by a later scene removes itself.
class Keeper : public Component {
  RB_COMPONENT(Keeper)
 public:
  // Static, so the copies brought by different scenes share it. Once the keeper is destroyed the
  // Ref reads false and the next Awake can claim the place, where a raw pointer would still look
  // taken.
  inline static Ref<Keeper> instance;
  int counter = 0;
  void Awake() override {
    // The duplicate has to return before the assignment below; otherwise it would take over the
    // instance while waiting for its own destruction, and the survivor would be lost.
    if (instance && instance.get() != this) {
      Destroy(gameObject());
      return;
    }
    instance = this;
    SceneManager::DontDestroyOnLoad(gameObject());
  }
};

class Marker : public Component {
  RB_COMPONENT(Marker)
 public:
  int value = 0;
  void reflect(Reflector& r) override { r("value", value); }
};

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::Register("First", 0, [](Scene& s) {
      s.CreateObject("Keeper").AddComponent<Keeper>();
      s.CreateObject("Thing").AddComponent<Marker>().value = 1;
    });
    // The number is the build index: LoadScene(1) and buildIndex() refer to this scene by it.
    SceneManager::Register("Second", 1, [](Scene& s) {
      s.CreateObject("Keeper").AddComponent<Keeper>();
      s.CreateObject("Thing").AddComponent<Marker>().value = 2;
    });
  }
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
  SceneManager::LoadSceneNow("First");
  Ref<Marker> first = FindObjectOfType<Marker>();
  ASSERT_TRUE(first);
  SceneManager::LoadScene("Second");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");  // deferred
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_FALSE(first);  // fresh components in the new scene
  ASSERT_NE(FindObjectOfType<Marker>(), nullptr);
  // First sets its Marker to 1 and Second to 2, so the value proves that the component came from
  // the new builder.
  EXPECT_EQ(FindObjectOfType<Marker>()->value, 2);
}

TEST_F(SceneTest, SurvivorKeepsItsStateAndTheSecondCopyRemovesItself) {
  SceneManager::LoadSceneNow("First");
  ASSERT_TRUE(Keeper::instance);
  Keeper* original = Keeper::instance.get();
  original->counter = 7;
  SceneManager::LoadScene(1);
  // The first frame swaps the scenes and wakes Second's Keeper, which asks for its own
  // destruction; the second frame leaves room for that to finish before the keepers are counted.
  Frames(2);
  EXPECT_EQ(Keeper::instance.get(), original);
  EXPECT_EQ(Keeper::instance->counter, 7);
  EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
  EXPECT_EQ(Keeper::instance->gameObject().scene(), &SceneManager::persistentScene());
}

// A survivor marked by the builder itself (not by its own Awake) wakes with the scene, in its place
// among the scene's objects, and keeps running after the next load.
class Counter : public Component {
  RB_COMPONENT(Counter)
 public:
  std::string id;
  int updates = 0;
  // The id is assigned after AddComponent returns. The journal shows it in full because Awake
  // waits for the builder to return; a component woken inside AddComponent would log a bare
  // ".Awake".
  void Awake() override { Journal::add(id + ".Awake"); }
  void OnEnable() override { Journal::add(id + ".OnEnable"); }
  void Start() override { Journal::add(id + ".Start"); }
  void Update() override { ++updates; }
};

TEST_F(SceneTest, SurvivorMarkedByTheBuilderWakesWithTheScene) {
  Journal::clear();
  Ref<Counter> kept, keptChild, late;
  SceneManager::Register("Marking", 2, [&](Scene& s) {
    s.CreateObject("Before").AddComponent<Counter>().id = "B";
    GameObject& k = s.CreateObject("Kept");
    kept = &k.AddComponent<Counter>();
    kept->id = "K";
    keptChild = &s.CreateObject("Child", &k.transform()).AddComponent<Counter>();
    keptChild->id = "KC";
    // Moving Kept to the persistent scene here must not change its turn: it still wakes between
    // Before and After, where it was created.
    SceneManager::DontDestroyOnLoad(k);
    // Added after the move: it still waits for the builder to return.
    late = &k.AddComponent<Counter>();
    late->id = "KL";
    s.CreateObject("After").AddComponent<Counter>().id = "A";
  });
  SceneManager::LoadSceneNow("Marking");
  // An object wakes all its own components before its children's, so KL precedes KC although it
  // was added later. Awake and OnEnable run as a pair per component, and no Start appears until a
  // frame runs.
  EXPECT_EQ(Journal::lines(),
            (std::vector<std::string>{"B.Awake", "B.OnEnable", "K.Awake", "K.OnEnable", "KL.Awake",
                                      "KL.OnEnable", "KC.Awake", "KC.OnEnable", "A.Awake", "A.OnEnable"}));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->gameObject().scene(), &SceneManager::persistentScene());
  Frames(1);
  EXPECT_EQ(Journal::count("K.Start"), 1);
  EXPECT_EQ(Journal::count("KC.Start"), 1);
  EXPECT_EQ(Journal::count("KL.Start"), 1);
  SceneManager::LoadScene("First");
  Frames(3);
  ASSERT_TRUE(kept);
  ASSERT_TRUE(keptChild);
  // One frame before LoadScene and three after it make 4 updates, so the survivors missed no frame
  // during the swap.
  EXPECT_EQ(kept->updates, 4);
  EXPECT_EQ(keptChild->updates, 4);
  EXPECT_EQ(late->updates, 4);
  EXPECT_EQ(GameObject::Find("Kept/Child"), &keptChild->gameObject());
}

TEST_F(SceneTest, ReloadingTheActiveSceneByName) {
  SceneManager::LoadSceneNow("First");
  Ref<Marker> before = FindObjectOfType<Marker>();
  SceneManager::LoadScene(SceneManager::GetActiveScene().name());
  Frames(1);
  // Loading the scene that is already active is not skipped: the old Marker is gone and the
  // builder has run again.
  EXPECT_FALSE(before);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
}

TEST_F(SceneTest, UnknownSceneIsAnError) {
  SceneManager::LoadSceneNow("First");
  SceneManager::LoadScene("Nowhere");
  Frames(1);
  // A bad name is logged and the request dropped, which leaves the running scene in place instead
  // of an empty one.
  EXPECT_TRUE(Log::Contains("Scene \"Nowhere\" is not registered"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
}

// --- templates -------------------------------------------------------------------------------------

class Car : public Component {
  RB_COMPONENT(Car)
 public:
  Ref<Marker> bumper;       // inside the template: follows the copy
  Ref<GameObject> outside;  // outside the template: kept
  std::vector<Ref<GameObject>> parts;
  // Left out of reflect, so it stands for the wake-ups of this one instance: 0 on the template and
  // 1 on a fresh copy.
  int awakened = 0;
  void Awake() override { ++awakened; }
  // These are the handles shown to the Reflector; the template test below relies on them being
  // followed or kept when the object is copied.
  void reflect(Reflector& r) override {
    r("bumper", bumper);
    r("outside", outside);
    r("parts", parts);
  }
};

TEST_F(SceneTest, InstantiateCopiesTheTreeAndRewiresInnerHandles) {
  GameObject *tpl = nullptr, *world = nullptr;
  BuildScene([&](Scene& s) {
    world = &s.CreateObject("World");
    tpl = &s.CreateTemplate("CarTemplate");
    auto& car = tpl->AddComponent<Car>();
    auto& bumperObj = s.CreateObject("Bumper", &tpl->transform());
    bumperObj.tag = "FrontBumper";
    bumperObj.transform().setLocalPosition({0.5f, 0, 0});
    car.bumper = &bumperObj.AddComponent<Marker>();
    car.outside = world;
    // One handle inside the template and one outside it, so each element of the vector has to be
    // decided separately.
    car.parts = {&bumperObj, world};
  });
  EXPECT_EQ(tpl->GetComponent<Car>()->awakened, 0);  // templates never wake
  EXPECT_EQ(GameObject::Find("CarTemplate"), nullptr);

  GameObject& copy = Instantiate(*tpl, Vec3{2, 3, 0}, 90.0f);
  Car* car = copy.GetComponent<Car>();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->awakened, 1);
  EXPECT_EQ(copy.name, "CarTemplate");
  ASSERT_TRUE(car->bumper);
  // The copy's handle must lead to the copy's own child. Were it left as it was, the new car would
  // drive the bumper of the template.
  EXPECT_EQ(&car->bumper->gameObject(), &copy.transform().GetChild(0)->gameObject());
  EXPECT_EQ(car->outside.get(), world);
  EXPECT_EQ(car->parts[0].get(), &copy.transform().GetChild(0)->gameObject());
  EXPECT_EQ(car->parts[1].get(), world);
  Vec3 bumperPos = copy.transform().GetChild(0)->position();
  EXPECT_NEAR(bumperPos.x, 2.0f, 1e-5);
  // The bumper's local (0.5, 0) turned by 90 degrees becomes (0, 0.5); added to the copy's
  // position (2, 3) that gives (2, 3.5).
  EXPECT_NEAR(bumperPos.y, 3.5f, 1e-5);
  EXPECT_EQ(copy.transform().GetChild(0)->gameObject().tag, "FrontBumper");
}

TEST_F(SceneTest, InstantiateUnderAParentKeepsTheLocalPose) {
  GameObject *tpl = nullptr, *point = nullptr;
  BuildScene([&](Scene& s) {
    point = &s.CreateObject("SpawnPoint");
    point->transform().setPosition({5, -2, 0});
    point->transform().setLocalRotation(180);
    tpl = &s.CreateTemplate("Pickup");
    tpl->transform().setLocalPosition({1, 0, 0});
  });
  GameObject& copy = Instantiate(*tpl, &point->transform());
  EXPECT_EQ(copy.transform().parent(), &point->transform());
  // The template's local (1, 0) is kept and read in the parent's space: turned by 180 degrees it
  // is (-1, 0), and from (5, -2) that leads to (4, -2).
  EXPECT_NEAR(copy.transform().position().x, 4.0f, 1e-5);
  EXPECT_NEAR(copy.transform().position().y, -2.0f, 1e-5);
  // Detaching keeps the world position.
  copy.transform().SetParent(nullptr);
  EXPECT_EQ(copy.transform().parent(), nullptr);
  EXPECT_NEAR(copy.transform().position().x, 4.0f, 1e-5);
  EXPECT_NEAR(copy.transform().rotation(), 180.0f, 1e-4);
}

// --- hierarchy -------------------------------------------------------------------------------------

TEST_F(SceneTest, ChildOrderAndLastSibling) {
  GameObject* parent = nullptr;
  BuildScene([&](Scene& s) {
    parent = &s.CreateObject("Slides");
    for (const char* n : {"A", "B", "C"}) s.CreateObject(n, &parent->transform());
  });
  Transform& t = parent->transform();
  ASSERT_EQ(t.childCount(), 3);
  // A, B, C becomes B, C, A: the others close up, and the sibling indices follow the new order.
  t.GetChild(0)->SetAsLastSibling();
  EXPECT_EQ(t.GetChild(2)->gameObject().name, "A");
  EXPECT_EQ(t.GetChild(0)->gameObject().name, "B");
  EXPECT_EQ(t.GetChild(2)->GetSiblingIndex(), 2);
  // An index past the end gives null and a log line rather than an exception, so callers have to
  // check the result.
  EXPECT_EQ(t.GetChild(7), nullptr);
  EXPECT_TRUE(Log::Contains("Transform child out of bounds"));
}

TEST_F(SceneTest, FindByNameAndPathSuffix) {
  BuildScene([&](Scene& s) {
    auto& a = s.CreateObject("Panel");
    auto& inner = s.CreateObject("Frame", &a.transform());
    s.CreateObject("OkBtn", &inner.transform());
    auto& b = s.CreateObject("Other");
    auto& hidden = s.CreateObject("OkBtn", &b.transform());
    hidden.SetActive(false);
  });
  GameObject* ok = GameObject::Find("OkBtn");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->path(), "Panel/Frame/OkBtn");
  // The names in a path must occur in order among the ancestors but need not be adjacent: Frame
  // lies between Panel and OkBtn and is passed over.
  EXPECT_EQ(GameObject::Find("Panel/OkBtn"), ok);
  EXPECT_EQ(GameObject::Find("Other/OkBtn"), nullptr);  // inactive objects are not found
  EXPECT_EQ(GameObject::Find("Nope"), nullptr);
}

TEST_F(SceneTest, WorldTransformsComposeThroughParents) {
  GameObject *parent = nullptr, *child = nullptr;
  BuildScene([&](Scene& s) {
    parent = &s.CreateObject("P");
    parent->transform().setLocalPosition({1, 1, 0});
    parent->transform().setLocalRotation(90);
    parent->transform().setLocalScale({2, 2, 1});
    child = &s.CreateObject("C", &parent->transform());
    child->transform().setLocalPosition({1, 0, 0});
  });
  // Scale comes first, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90
  // degrees to (0, 2) and moves by (1, 1) to (1, 3).
  Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 1.0f, 1e-5);
  EXPECT_NEAR(p.y, 3.0f, 1e-5);
  EXPECT_NEAR(child->transform().rotation(), 90.0f, 1e-5);
  // The direction carries the parent's rotation but not its scale of 2, so its length stays 1.
  EXPECT_NEAR(child->transform().right().y, 1.0f, 1e-5);
  // A world position is set by undoing the parent's pose: the local position has to become (-0.5,
  // 0.5) for the child to land on the origin.
  child->transform().setPosition({0, 0, 0});
  EXPECT_NEAR(child->transform().position().x, 0.0f, 1e-5);
  EXPECT_NEAR(child->transform().position().y, 0.0f, 1e-5);
}

TEST_F(SceneTest, DestroyedObjectReadsAbsentAtTheNextFrame) {
  GameObject* obj = nullptr;
  BuildScene([&](Scene& s) {
    obj = &s.CreateObject("Doomed");
    s.CreateObject("Child", &obj->transform()).AddComponent<Marker>();
  });
  Ref<GameObject> h = obj;
  Ref<Marker> childMarker = obj->transform().GetChild(0)->gameObject().GetComponent<Marker>();
  Ref<Transform> tr = &obj->transform();
  Destroy(*obj);
  // Between Destroy and the end of the frame the two views differ: handles still reach the object,
  // while searches already leave it and its children out.
  EXPECT_TRUE(h);
  EXPECT_TRUE(FindObjectsOfType<Marker>().empty());  // pending objects are no longer found
  Frames(1);
  EXPECT_FALSE(h);
  EXPECT_FALSE(childMarker);
  EXPECT_FALSE(tr);
  // Using a dead handle throws instead of touching freed memory.
  EXPECT_THROW(h->SetActive(true), MissingReference);
}

TEST_F(SceneTest, DestroyingOnlyAComponent) {
  GameObject* obj = nullptr;
  BuildScene([&](Scene& s) {
    obj = &s.CreateObject("O");
    obj->AddComponent<Marker>();
  });
  Ref<Marker> m = obj->GetComponent<Marker>();
  // Passing a component removes just that component. The raw obj pointer stays valid afterwards
  // because its object lives on.
  Destroy(*m);
  Frames(1);
  EXPECT_FALSE(m);
  EXPECT_EQ(obj->GetComponent<Marker>(), nullptr);
  EXPECT_TRUE(obj->components().empty());
}

}  // namespace
}  // namespace rb::test
