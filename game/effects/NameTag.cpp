/*
 * Fills the label once, at Start, with the car's roster name or else a display form of its object
 * name.
 */
#include "game/effects/NameTag.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "game/cars/AI_Controller.h"

namespace rb::game {

std::string OpponentDisplayName(std::string_view name) {
  size_t cut = name.size();
  while (cut > 0 && (std::isdigit(static_cast<unsigned char>(name[cut - 1])) || name[cut - 1] == '.')) --cut;
  // A name with no trailing number, or one that is all number such as "42", comes back unchanged.
  if (cut == name.size() || cut == 0) return std::string(name);
  const std::string number(name.substr(cut));
  const double value = std::strtod(number.c_str(), nullptr);
  // The fraction is dropped and the result is at least 1: "Raider0.7" gives "Raider #1".
  const int shown = std::max(1, static_cast<int>(value));
  std::string out(name.substr(0, cut));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + " #" + std::to_string(shown);
}

std::string NameTag::NameOfCar() const {
  const GameObject* c = car.get();
  if (!c) return {};
  if (const auto* ai = c->GetComponent<AI_Controller>(); ai && !ai->rosterName.empty()) return ai->rosterName;
  return OpponentDisplayName(c->name);
}

void NameTag::Start() {
  if (Text* t = label.get()) t->text = NameOfCar();
}

}  // namespace rb::game
