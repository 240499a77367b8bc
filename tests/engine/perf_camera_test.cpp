// Camera::main keeps its own list of cameras instead of scanning every component (it is called on
// every car's collision): the answers must stay those of a scan.
#include <gtest/gtest.h>

#include "engine/render/Render.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

// Camera::main is asked again after each change to the cameras or the scene. An awake camera
// tagged MainCamera wins, otherwise the first awake one, and with none the answer is nullptr.
// Expectations build on the state left by the steps before, so their order matters.
class MainCameraTest : public test::EngineTest {};

Camera& AddCamera(Scene& s, const char* name, bool tagged) {
  auto& g = s.CreateObject(name);
  if (tagged) g.tag = "MainCamera";
  return g.AddComponent<Camera>();
}

// Each step takes away the camera chosen last, Tagged, then First, then Second, until none is
// left.
TEST_F(MainCameraTest, SkipsDisabledInactiveAndDestroyedCameras) {
  Camera *first = nullptr, *second = nullptr, *tagged = nullptr;
  BuildScene([&](Scene& s) {
    first = &AddCamera(s, "First", false);
    second = &AddCamera(s, "Second", false);
    tagged = &AddCamera(s, "Tagged", true);
  });
  EXPECT_EQ(Camera::main(), tagged);
  tagged->setEnabled(false);
  EXPECT_EQ(Camera::main(), first) << "untagged: the first awake one";
  first->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  Destroy(second->gameObject());
  EXPECT_EQ(Camera::main(), nullptr) << "pending destruction already counts as gone";
  // The frame carries out the destruction, after which the list must not still hold the dead
  // camera.
  Frames(1);
  EXPECT_EQ(Camera::main(), nullptr);
  first->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), first);
}

TEST_F(MainCameraTest, FollowsSceneLoadsAndCopies) {
  BuildScene([&](Scene& s) { AddCamera(s, "Old", true); }, "CamA", 91);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->gameObject().name, "Old");
  BuildScene([&](Scene& s) { s.CreateObject("Nothing"); }, "CamB", 92);
  EXPECT_EQ(Camera::main(), nullptr) << "the old scene's camera went with it";
  Camera* tmpl = nullptr;
  BuildScene(
      [&](Scene& s) {
        tmpl = &AddCamera(s, "Template", true);
        // Switched off while the scene is still being built, so it never wakes. Only the copy is
        // switched on later, which makes it the sole candidate.
        tmpl->gameObject().SetActive(false);
      },
      "CamC", 93);
  EXPECT_EQ(Camera::main(), nullptr) << "a camera that never woke is not a camera yet";
  GameObject& copy = Instantiate(tmpl->gameObject());
  copy.SetActive(true);
  EXPECT_EQ(Camera::main(), copy.GetComponent<Camera>());
}

}  // namespace
}  // namespace rb
