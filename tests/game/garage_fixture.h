// The garage's tests on the game's fixture: the real menu scene with its garage screen, opened the way
// a player reaches it, and helpers that read the browser, the records and what a car's visual shows.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/SpriteRenderer.h"
#include "game/content/CarsCatalog.h"
#include "game/garage/AssetsSelectionPanel.h"
#include "game/garage/CarAssets.h"
#include "game/garage/CarsData.h"
#include "game/garage/ItemSelectionManager.h"
#include "game/menus/MainMenuController.h"
#include "support/GameFixture.h"

namespace rb::game::test {

class GarageTest : public GameFixture {
 protected:
  // Loads "MainMenu" as a returning player and opens the garage from the main menu.
  void OpenGarage() {
    SetInt(GC::FirstTimePlayedKey, 1);
    LoadScene("MainMenu");
    Frames(1);
    ASSERT_NE(MainMenuController::instance.get(), nullptr);
    MainMenuController::instance->ShowItemSelectionPanel(true);
    Frames(1);
    ASSERT_TRUE(Active("ItemSelectionPanel"));
  }

  static ItemSelectionManager& Ism() { return *ItemSelectionManager::instance; }
  static GarageCarsList& Garage() { return *GarageCarsList::Get(); }
  static const CarsCatalog& Cars() { return CarsCatalog::Get(); }
  static std::string CarName(int i) { return Cars().playerCars[static_cast<size_t>(i)].name; }
  static CarsData& Record(int i) { return *Garage().carsDatas[static_cast<size_t>(i)]; }
  static std::string SelectedName() { return Garage().SelectedCar ? Garage().SelectedCar->vehicleName : ""; }
  static std::string ShownName() { return TextOf("ItemSelectionPanel/itemNameTxt"); }
  static AssetsSelectionPanel& Panel(std::string_view name) {
    return *GameObject::Find(name)->GetComponent<AssetsSelectionPanel>();
  }
  static bool Shown(std::string_view name) { return Active(name); }

  // The position of the one visible child of a car's holder, -1 for none, -2 for several.
  static int VisibleVariant(const std::string& car, const char* holder) {
    GameObject* obj = FindCar(car);
    Transform* h = obj ? obj->transform().Find(holder) : nullptr;
    if (!h) return -3;
    int found = -1;
    for (int k = 0; k < h->childCount(); ++k)
      if (h->GetChild(k)->gameObject().activeSelf()) found = found == -1 ? k : -2;
    return found;
  }
  // The car's visual (active or not), under the turntable.
  static GameObject* FindCar(const std::string& car) {
    GameObject* table = GameObject::Find("ItemSelectionPanel/Turntable");
    Transform* t = table ? table->transform().Find(car) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  // Which car the battle drives: the body picture of the player's car.
  static std::string BattleCarBody() {
    auto* gc = GameController::instance.get();
    GameObject* car = gc ? gc->cuurentPlayerController.get() : nullptr;
    Transform* body = car ? car->transform().Find("Body") : nullptr;
    auto* sr = body ? body->gameObject().GetComponent<SpriteRenderer>() : nullptr;
    return sr && sr->sprite ? sr->sprite->path : "<no player car>";
  }
  // Shows car `i` by clicking next from the car on show.
  void BrowseTo(int i) {
    for (int n = 0; n < 20 && Ism().counter != i; ++n) Click("ItemSelectionPanel/nextItemBtn");
    ASSERT_EQ(Ism().counter, i);
  }
};

}  // namespace rb::game::test
