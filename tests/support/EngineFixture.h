// A test fixture with a fresh engine and a scene built by the test itself.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace rb::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ClearHistory();
    Random::InitState(12345);
  }
  // Registers a one-off scene and loads it at once.
  Scene& BuildScene(std::function<void(Scene&)> builder, const std::string& name = "TestScene", int index = 90) {
    SceneManager::Register(name, index, std::move(builder));
    SceneManager::LoadSceneNow(name);
    return SceneManager::GetActiveScene();
  }
  void Frames(int n) { engine.RunFrames(n); }
  void Seconds(double s) { engine.RunSeconds(s); }

  Engine engine;
};

// Records callbacks into a shared journal, e.g. "A.Awake".
class Journal {
 public:
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
  static void add(const std::string& s) { lines().push_back(s); }
  static void clear() { lines().clear(); }
  static int count(const std::string& s) {
    int n = 0;
    for (auto& l : lines()) n += l == s;
    return n;
  }
};

}  // namespace rb::test
