#include "game/effects/NameTag.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "game/battle/GameController.h"
#include "game/battle/ObjecttiveController.h"

namespace rb::game {

namespace {

constexpr int kTournamentMode = 2;

// The rival of the player's match in a running tournament, or "".
std::string tournamentRival() {
  GameController* gc = GameController::instance.get();
  if (!gc || gc->currentMode != kTournamentMode) return {};
  GameModeController* mode = gc->currentModeController.get();
  ObjecttiveController* objective = mode ? mode->currentObjectiveController.get() : nullptr;
  TournamentController* cup = objective ? objective->currentTournamentController.get() : nullptr;
  if (!cup || cup->matches.empty()) return {};
  return cup->matches.front().Second_Obj_name;
}

}  // namespace

std::string OpponentDisplayName(std::string_view name) {
  size_t cut = name.size();
  while (cut > 0 && (std::isdigit(static_cast<unsigned char>(name[cut - 1])) || name[cut - 1] == '.')) --cut;
  if (cut == name.size() || cut == 0) return std::string(name);
  const std::string number(name.substr(cut));
  const double value = std::strtod(number.c_str(), nullptr);
  const int shown = std::max(1, static_cast<int>(value));
  std::string out(name.substr(0, cut));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + " #" + std::to_string(shown);
}

std::string NameTag::NameOfCar() const {
  if (std::string rival = tournamentRival(); !rival.empty()) return rival;
  const GameObject* c = car.get();
  return c ? OpponentDisplayName(c->name) : std::string();
}

void NameTag::Start() {
  if (Text* t = label.get()) t->text = NameOfCar();
}

}  // namespace rb::game
