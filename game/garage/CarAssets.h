// CarAssets: a car's visual in the garage. Its holders keep every variant of every part kind as
// children, in variant order, and exactly one of each kind is shown. The visual's object name is the
// car's name: it finds the car's garage record by it, makes that record the selected car and shows the
// fitted parts. The part buttons preview a variant here without touching the record.
//
//   assets.Init();              // select this car's record, show its fitted parts
//   assets.OnEngineClick(3);    // preview engine 3 until the next Init
#pragma once

#include <vector>

#include "engine/core/Core.h"

namespace rb::game {

class CarAssets : public Component {
  RB_COMPONENT(CarAssets)
 public:
  Ref<GameObject> carBody;
  Ref<GameObject> engineParent;
  Ref<GameObject> frontBumperParent;
  Ref<GameObject> backBumperParent;
  std::vector<Ref<GameObject>> wheelParent;  // one holder per wheel position, same variant order
  int currentEngine = 0, currentFrontBumper = 0, currentBackBumpper = 0, currentWheels = 0;

  void OnEnable() override;

  void Init();
  void ResetCar();
  void OnEngineClick(int _index);
  void OnFrontBumperClick(int _index);
  void OnBackBumperClick(int _index);
  void OnWheelClick(int _index);

  // Child k of the holder shown exactly when k == index (a position outside hides them all).
  static void ShowOnly(GameObject* holder, int index);

  void reflect(Reflector& r) override;
};

}  // namespace rb::game
