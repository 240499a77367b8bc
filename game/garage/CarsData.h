// The garage records: one CarsData per car (owned or not, which variants of each upgrade-part kind are
// owned, which are fitted) and the one process-wide list of them, GarageCarsList (the data asset
// "__GarageCarsList": the C++ name drops the underscores the language reserves), in garage order with
// the selected car. Both scenes share the list; the battle builds the player's car from its selection.
//
//   auto garage = GarageCarsList::Get();           // loaded from the preference store on first use
//   garage->SelectCarFromGarage(2);
//   garage->SelectedCar->PurchaseIndividualItem(ItemType::Engine, 1, 1);   // stored at once
//   std::array<int, 4> fitted = garage->GetSelectedItemsIndex();           // back, front, engine, wheels
//
// Persistence: the list that Get() returns writes itself to the preference store as one document after
// every change made through these operations (fields written directly are not noticed). A purchase that
// also spends coins should hold a PlayerPrefs::BeginBatch() around both, so they commit together.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "game/Types.h"

namespace rb::game {

class GarageCarsList;

class CarsData {
 public:
  std::string vehicleName;
  int isCarPurchased = 0;
  std::vector<int> BackBumpers;
  std::vector<int> FrontBumpers;
  std::vector<int> Engines;
  std::vector<int> Wheels;
  int _selectedBack = 0;
  int _selectedFront = 0;
  int _selectedEngine = 0;
  int _selectedWheel = 0;

  CarsData() = default;
  // The arrays only give the lengths: each kind gets a fresh array of that length with only the base
  // variant (element 0) owned.
  CarsData(std::string _name, int _carPurchased, const std::vector<int>& _back,
           const std::vector<int>& _front, const std::vector<int>& _engines, const std::vector<int>& _wheels);
  // A copy is a free-standing record: it belongs to no list.
  CarsData(const CarsData& o);
  CarsData& operator=(const CarsData& o);

  static void SetDefaultValueToZero(std::vector<int>& _array);
  void SetSelectedItemsValue(int _back, int _front, int _engine, int _wheel);
  void SelectIndividualItem(ItemType type, int index);
  // A position outside the kind's array writes nothing.
  void PurchaseIndividualItem(ItemType type, int index, int val);
  // 0 for another type or a position outside the array.
  int GetIndividualItemVal(ItemType type, int index) const;
  // Back bumper, front bumper, engine, wheels.
  std::array<int, 4> GetSelectedItemsIndexes() const;
  void CarPurchased();

  // The array of a part kind; nullptr for a type that is not a part kind.
  std::vector<int>* partArray(ItemType type);
  const std::vector<int>* partArray(ItemType type) const;

  void reflect(Reflector& r);

 private:
  friend class GarageCarsList;
  void changed();
  GarageCarsList* owner_ = nullptr;  // the list holding this record, told of every change
};

class GarageCarsList : public Asset {
 public:
  static constexpr const char* kAssetName = "__GarageCarsList";
  // The preference-store document the records live in.
  static constexpr const char* kDocumentName = "GarageCarsList";

  int selectedCarIndex = 0;
  std::vector<std::shared_ptr<CarsData>> carsDatas;
  std::shared_ptr<CarsData> SelectedCar;

  GarageCarsList() = default;
  GarageCarsList(const GarageCarsList&) = delete;
  GarageCarsList& operator=(const GarageCarsList&) = delete;
  ~GarageCarsList() override;

  // The game's one list (the data asset "__GarageCarsList"). The first call of a run loads it from
  // the preference store, matches it to the cars of cars.json, fills it from them when empty, and
  // from then on stores it after every change.
  static std::shared_ptr<GarageCarsList> Get();

  // Appends the record; returns the stored one.
  CarsData& AddCar(CarsData data);
  void ResetData();
  void SelectCarFromGarage(int _index);
  std::array<int, 4> GetSelectedItemsIndex() const;
  void SaveSelectedItems(int _bBumper, int _fBumper, int _engine, int Wheels);
  void SetCarPurchased();

  // Persistence. A list keeps itself in the store only once persistence is switched on.
  void SetPersistent(bool on) { persistent_ = on; }
  bool persistent() const { return persistent_; }
  void Save() const;
  std::string ToDocument() const;
  // Replaces the contents with a stored document; false (contents unchanged) when it is unreadable.
  bool LoadDocument(std::string_view text, std::string* problem = nullptr);

  // Shape of a car as the game knows it now: its name and its variant count per kind.
  struct CarShape {
    std::string name;
    std::array<int, 4> variants{};  // back, front, engine, wheels
  };
  // Makes the records fit the current cars, in their order: records of unknown cars are dropped,
  // missing cars get fresh records (only the first car owned), arrays take the current lengths keeping
  // what they share, the base variants are owned and fitted positions outside an array fall back to
  // the base. Returns a description of what changed, empty when everything matched.
  std::string MatchCars(const std::vector<CarShape>& cars);
  // Fresh records of these cars, the first one owned and selected.
  void FillFromCars(const std::vector<CarShape>& cars);

  void reflect(Reflector& r);

 private:
  friend class CarsData;
  void changed() const;
  void adopt(CarsData& d) { d.owner_ = this; }
  bool persistent_ = false;
};

// The current player cars of cars.json as shapes for the garage records.
std::vector<GarageCarsList::CarShape> CurrentCarShapes();

}  // namespace rb::game
