// NameTag: an opponent's name in small letters over its health bar: the roster name of the rival in a
// tournament, elsewhere the name the arena gave the car (its kind and number: "Raider #37").
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace rb::game {

// "Raider37.4521" (a car's kind with the arena's random number) -> "Raider #37"; a name without a
// number stays as it is.
std::string OpponentDisplayName(std::string_view objectName);

class NameTag : public Component {
  RB_COMPONENT(NameTag)
 public:
  Ref<Text> label;
  Ref<GameObject> car;  // whose name it shows

  // The car is named by the arena after it is made; its first frame comes after that.
  void Start() override;
  std::string NameOfCar() const;

  void reflect(Reflector& r) override {
    r("label", label);
    r("car", car);
  }
};

}  // namespace rb::game
