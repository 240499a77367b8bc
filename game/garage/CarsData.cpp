/*
 * Keeps the garage's car records and stores them as one JSON document. The records' setters call
 * changed(), which goes through owner_ to the list, and the list saves itself once persistence is
 * on; a record without an owner changes silently. Get() works in a fixed order: load the document,
 * match or fill against the catalog's cars, settle the selection, then switch persistence on.
 * Because owner_ is a raw pointer, it has to be set when a record enters a list and cleared when
 * it leaves.
 */
#include "game/garage/CarsData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Notice.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/CarsCatalog.h"

namespace rb::game {

using nlohmann::json;

// ---- CarsData ----------------------------------------------------------------------------------

CarsData::CarsData(std::string _name, int _carPurchased, const std::vector<int>& _back,
                   const std::vector<int>& _front, const std::vector<int>& _engines,
                   const std::vector<int>& _wheels)
    : vehicleName(std::move(_name)), isCarPurchased(_carPurchased) {
  BackBumpers = std::vector<int>(_back.size());
  FrontBumpers = std::vector<int>(_front.size());
  Engines = std::vector<int>(_engines.size());
  Wheels = std::vector<int>(_wheels.size());
  SetDefaultValueToZero(BackBumpers);
  SetDefaultValueToZero(FrontBumpers);
  SetDefaultValueToZero(Engines);
  SetDefaultValueToZero(Wheels);
}

// Declaring this constructor suppresses the implicit move, so std::move on a CarsData also lands
// here and gives a record whose owner_ is null.
CarsData::CarsData(const CarsData& o)
    : vehicleName(o.vehicleName),
      isCarPurchased(o.isCarPurchased),
      BackBumpers(o.BackBumpers),
      FrontBumpers(o.FrontBumpers),
      Engines(o.Engines),
      Wheels(o.Wheels),
      _selectedBack(o._selectedBack),
      _selectedFront(o._selectedFront),
      _selectedEngine(o._selectedEngine),
      _selectedWheel(o._selectedWheel) {}

CarsData& CarsData::operator=(const CarsData& o) {
  if (this == &o) return *this;
  vehicleName = o.vehicleName;
  isCarPurchased = o.isCarPurchased;
  BackBumpers = o.BackBumpers;
  FrontBumpers = o.FrontBumpers;
  Engines = o.Engines;
  Wheels = o.Wheels;
  _selectedBack = o._selectedBack;
  _selectedFront = o._selectedFront;
  _selectedEngine = o._selectedEngine;
  _selectedWheel = o._selectedWheel;
  // owner_ is not assigned: the target stays in its own list, and that list is told its contents
  // changed.
  changed();
  return *this;
}

void CarsData::SetDefaultValueToZero(std::vector<int>& _array) {
  // A length of 4 gives {1, 0, 0, 0}; an empty array stays empty.
  for (size_t i = 0; i < _array.size(); ++i) _array[i] = i == 0 ? 1 : 0;
}

void CarsData::SetSelectedItemsValue(int _back, int _front, int _engine, int _wheel) {
  _selectedBack = _back;
  _selectedFront = _front;
  _selectedEngine = _engine;
  _selectedWheel = _wheel;
  changed();
}

// The index is stored as given, without a range or ownership check, so the caller must pass a
// variant that fits the car.
void CarsData::SelectIndividualItem(ItemType type, int index) {
  switch (type) {
    case ItemType::Engine:
      _selectedEngine = index;
      break;
    case ItemType::Front_Bumper:
      _selectedFront = index;
      break;
    case ItemType::Back_Bumper:
      _selectedBack = index;
      break;
    case ItemType::Wheels:
      _selectedWheel = index;
      break;
    default:
      // Leaves before changed(), so a type that is no part kind causes no save.
      return;
  }
  changed();
}

std::vector<int>* CarsData::partArray(ItemType type) {
  switch (type) {
    case ItemType::Engine:
      return &Engines;
    case ItemType::Front_Bumper:
      return &FrontBumpers;
    case ItemType::Back_Bumper:
      return &BackBumpers;
    case ItemType::Wheels:
      return &Wheels;
    default:
      return nullptr;
  }
}

const std::vector<int>* CarsData::partArray(ItemType type) const {
  // The cast only shares the switch above: that overload modifies nothing, and the pointer becomes
  // const again on return.
  return const_cast<CarsData*>(this)->partArray(type);
}

void CarsData::PurchaseIndividualItem(ItemType type, int index, int val) {
  std::vector<int>* a = partArray(type);
  if (!a || index < 0 || static_cast<size_t>(index) >= a->size()) return;
  (*a)[static_cast<size_t>(index)] = val;
  changed();
}

int CarsData::GetIndividualItemVal(ItemType type, int index) const {
  const std::vector<int>* a = partArray(type);
  if (!a || index < 0 || static_cast<size_t>(index) >= a->size()) return 0;
  return (*a)[static_cast<size_t>(index)];
}

std::array<int, 4> CarsData::GetSelectedItemsIndexes() const {
  return {_selectedBack, _selectedFront, _selectedEngine, _selectedWheel};
}

void CarsData::CarPurchased() {
  isCarPurchased = 1;
  changed();
}

void CarsData::changed() {
  if (owner_) owner_->changed();
}

void CarsData::reflect(Reflector& r) {
  r("vehicleName", vehicleName);
  r("isCarPurchased", isCarPurchased);
  r("BackBumpers", BackBumpers);
  r("FrontBumpers", FrontBumpers);
  r("Engines", Engines);
  r("Wheels", Wheels);
  r("_selectedBack", _selectedBack);
  r("_selectedFront", _selectedFront);
  r("_selectedEngine", _selectedEngine);
  r("_selectedWheel", _selectedWheel);
}

// ---- GarageCarsList ---------------------------------------------------------------------------

GarageCarsList::~GarageCarsList() {
  // A shared_ptr held elsewhere can outlive the list, and its record's next changed() would then
  // follow a dangling owner_. The comparison with this spares a record that another list has
  // adopted since.
  for (auto& d : carsDatas)
    if (d && d->owner_ == this) d->owner_ = nullptr;
}

CarsData& GarageCarsList::AddCar(CarsData data) {
  auto rec = std::make_shared<CarsData>(std::move(data));
  // Adopted only after make_shared, because the copy made there drops any owner.
  adopt(*rec);
  carsDatas.push_back(rec);
  changed();
  return *rec;
}

void GarageCarsList::ResetData() {
  // Records leave the list; one still held as SelectedCar no longer speaks for it.
  for (auto& d : carsDatas)
    if (d && d->owner_ == this) d->owner_ = nullptr;
  carsDatas.clear();
  changed();
}

void GarageCarsList::SelectCarFromGarage(int _index) {
  selectedCarIndex = _index;
  // SelectedCar shares the list's own record rather than a copy, so a change made through it is a
  // change to carsDatas and is saved with it.
  for (size_t i = 0; i < carsDatas.size(); ++i)
    if (static_cast<int>(i) == selectedCarIndex) SelectedCar = carsDatas[i];
  changed();
}

std::array<int, 4> GarageCarsList::GetSelectedItemsIndex() const {
  // Without a selected car (nothing shown in the garage yet) every part is the base one.
  if (!SelectedCar) return {0, 0, 0, 0};
  return SelectedCar->GetSelectedItemsIndexes();
}

void GarageCarsList::SaveSelectedItems(int _bBumper, int _fBumper, int _engine, int Wheels) {
  if (SelectedCar) SelectedCar->SetSelectedItemsValue(_bBumper, _fBumper, _engine, Wheels);
}

void GarageCarsList::SetCarPurchased() {
  if (SelectedCar) SelectedCar->CarPurchased();
}

void GarageCarsList::changed() const {
  // While persistence is off nothing is written, which lets Get() load and repair the list without
  // storing the steps in between.
  if (persistent_) Save();
}

void GarageCarsList::reflect(Reflector& r) {
  r("selectedCarIndex", selectedCarIndex);
  r.BeginArray("carsDatas", carsDatas.size());
  for (auto& d : carsDatas) {
    r.BeginRecord({});
    if (d) d->reflect(r);
    r.EndRecord();
  }
  r.EndArray();
  // The name goes out in a local, so a reflector that wrote to it would not alter SelectedCar.
  std::string selected = SelectedCar ? SelectedCar->vehicleName : std::string();
  r("SelectedCar", selected);
}

// ---- Persistence --------------------------------------------------------------------------------

namespace {

// Written into the document and compared for equality on load, so raising it makes LoadDocument
// refuse documents stored earlier unless a conversion is added there.
constexpr int kDocumentVersion = 1;

const char* kindName(ItemType t) {
  switch (t) {
    case ItemType::Back_Bumper:
      return "back bumpers";
    case ItemType::Front_Bumper:
      return "front bumpers";
    case ItemType::Engine:
      return "engines";
    case ItemType::Wheels:
      return "wheels";
    default:
      return "parts";
  }
}

// recordFromJson looks for these same ten keys and refuses a record that lacks one, so the two
// functions have to change together.
json recordToJson(const CarsData& d) {
  return json{{"vehicleName", d.vehicleName},
              {"isCarPurchased", d.isCarPurchased},
              {"BackBumpers", d.BackBumpers},
              {"FrontBumpers", d.FrontBumpers},
              {"Engines", d.Engines},
              {"Wheels", d.Wheels},
              {"_selectedBack", d._selectedBack},
              {"_selectedFront", d._selectedFront},
              {"_selectedEngine", d._selectedEngine},
              {"_selectedWheel", d._selectedWheel}};
}

// Failure is reported through problem with 0 as the result, so a caller can read several fields
// and test problem once. A later failure overwrites the text of an earlier one.
int intField(const json& o, const char* key, std::string& problem) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) {
    problem = std::string("\"") + key + "\" is not a whole number";
    return 0;
  }
  long long v = it->get<long long>();
  // Checked while still a long long, so 3000000000 is refused instead of being narrowed to a
  // different int.
  if (v < INT32_MIN || v > INT32_MAX) {
    problem = std::string("\"") + key + "\" is out of range";
    return 0;
  }
  return static_cast<int>(v);
}

std::vector<int> arrayField(const json& o, const char* key, std::string& problem) {
  std::vector<int> out;
  auto it = o.find(key);
  // A list of more than 1000 entries is refused with the same message as a value of another type.
  if (it == o.end() || !it->is_array() || it->size() > 1000) {
    problem = std::string("\"") + key + "\" is not a list";
    return out;
  }
  for (const auto& e : *it) {
    if (!e.is_number_integer()) {
      problem = std::string("\"") + key + "\" holds something other than whole numbers";
      return {};
    }
    // Ownership flags are normalised here: a stored [1, 0, 7] loads as {1, 0, 1}.
    out.push_back(e.get<long long>() != 0 ? 1 : 0);
  }
  return out;
}

std::optional<CarsData> recordFromJson(const json& o, std::string& problem) {
  if (!o.is_object()) {
    problem = "a car record is not an object";
    return std::nullopt;
  }
  CarsData d;
  auto name = o.find("vehicleName");
  if (name == o.end() || !name->is_string()) {
    problem = "a car record has no name";
    return std::nullopt;
  }
  d.vehicleName = name->get<std::string>();
  d.isCarPurchased = intField(o, "isCarPurchased", problem) != 0 ? 1 : 0;
  d.BackBumpers = arrayField(o, "BackBumpers", problem);
  d.FrontBumpers = arrayField(o, "FrontBumpers", problem);
  d.Engines = arrayField(o, "Engines", problem);
  d.Wheels = arrayField(o, "Wheels", problem);
  d._selectedBack = intField(o, "_selectedBack", problem);
  d._selectedFront = intField(o, "_selectedFront", problem);
  d._selectedEngine = intField(o, "_selectedEngine", problem);
  d._selectedWheel = intField(o, "_selectedWheel", problem);
  // problem has to be empty on entry, since text left from an earlier record would reject this one
  // too. LoadDocument keeps to that by stopping at the first failure.
  if (!problem.empty()) return std::nullopt;
  return d;
}

}  // namespace

std::string GarageCarsList::ToDocument() const {
  json cars = json::array();
  // Stays -1 when no record in the list is the selected one.
  int selectedPosition = -1;
  for (size_t i = 0; i < carsDatas.size(); ++i) {
    if (!carsDatas[i]) continue;
    // The position counts written records, because null ones are skipped: with a null at 0 and the
    // selected car at 2, the stored position is 1.
    if (carsDatas[i] == SelectedCar) selectedPosition = static_cast<int>(cars.size());
    cars.push_back(recordToJson(*carsDatas[i]));
  }
  json doc{{"version", kDocumentVersion},
           {"selectedCarIndex", selectedCarIndex},
           {"selectedCar", selectedPosition},
           {"carsDatas", std::move(cars)}};
  return doc.dump();
}

void GarageCarsList::Save() const { PlayerPrefs::SetDocument(kDocumentName, ToDocument()); }

bool GarageCarsList::LoadDocument(std::string_view text, std::string* problemOut) {
  std::string problem;
  auto fail = [&](std::string why) {
    if (problemOut) *problemOut = std::move(why);
    return false;
  };
  // The false argument turns parse exceptions off, so bad text comes back as a discarded value to
  // test.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("it is not valid JSON");
  if (!doc.is_object()) return fail("it is not an object");
  // contains() goes first because operator[] on a mutable json object would insert a missing key.
  if (!doc.contains("version") || !doc["version"].is_number_integer() ||
      doc["version"].get<long long>() != kDocumentVersion)
    return fail("it has an unknown version");
  int index = intField(doc, "selectedCarIndex", problem);
  int selectedPosition = intField(doc, "selectedCar", problem);
  if (!problem.empty()) return fail(problem);
  auto list = doc.find("carsDatas");
  if (list == doc.end() || !list->is_array()) return fail("it has no list of cars");
  // Records gather in a local list, so a bad one halfway through cannot leave the garage half
  // replaced.
  std::vector<std::shared_ptr<CarsData>> records;
  for (const auto& o : *list) {
    auto rec = recordFromJson(o, problem);
    if (!rec) return fail(problem);
    records.push_back(std::make_shared<CarsData>(std::move(*rec)));
  }

  // Nothing below returns false, so the old records can be released now and the new ones adopted.
  for (auto& d : carsDatas)
    if (d && d->owner_ == this) d->owner_ = nullptr;
  carsDatas = std::move(records);
  for (auto& d : carsDatas) adopt(*d);
  selectedCarIndex = index;
  // A stored -1 or a position past the end leaves no selection; MatchCars or Get() then picks a
  // car by selectedCarIndex.
  SelectedCar = selectedPosition >= 0 && static_cast<size_t>(selectedPosition) < carsDatas.size()
                    ? carsDatas[static_cast<size_t>(selectedPosition)]
                    : nullptr;
  return true;
}

std::string GarageCarsList::MatchCars(const std::vector<CarShape>& cars) {
  std::vector<std::string> notes;
  std::vector<std::shared_ptr<CarsData>> matched;
  // Keeps one record from serving two cars. With two records of one name and a single such car,
  // the first is taken and the second is reported as dropped.
  std::vector<bool> used(carsDatas.size(), false);
  int newSelectedIndex = -1;
  bool selectedKept = false;

  for (size_t c = 0; c < cars.size(); ++c) {
    const CarShape& shape = cars[c];
    std::shared_ptr<CarsData> rec;
    for (size_t i = 0; i < carsDatas.size(); ++i)
      if (!used[i] && carsDatas[i] && carsDatas[i]->vehicleName == shape.name) {
        used[i] = true;
        rec = carsDatas[i];
        // The index follows the car to its new place: a selected record at 3 whose car now comes
        // second gives 1.
        if (static_cast<int>(i) == selectedCarIndex) newSelectedIndex = static_cast<int>(c);
        if (rec == SelectedCar) selectedKept = true;
        break;
      }
    if (!rec) {
      // These vectors carry only lengths; the constructor sets the ownership flags itself.
      std::vector<int> b(static_cast<size_t>(shape.variants[0])), f(static_cast<size_t>(shape.variants[1])),
          e(static_cast<size_t>(shape.variants[2])), w(static_cast<size_t>(shape.variants[3]));
      rec = std::make_shared<CarsData>(CarsData(shape.name, c == 0 ? 1 : 0, b, f, e, w));
      notes.push_back(Concat("added ", shape.name));
    } else {
      // k indexes kinds, fitted and shape.variants alike, so kPartKindOrder has to run back,
      // front, engine, wheels like the other two.
      const std::array<ItemType, 4> kinds = kPartKindOrder;
      const std::array<int*, 4> fitted{&rec->_selectedBack, &rec->_selectedFront, &rec->_selectedEngine,
                                       &rec->_selectedWheel};
      for (size_t k = 0; k < kinds.size(); ++k) {
        std::vector<int>& a = *rec->partArray(kinds[k]);
        const size_t want = static_cast<size_t>(shape.variants[k]);
        if (a.size() != want) {
          notes.push_back(Concat(shape.name, " ", ToString(static_cast<int>(a.size())), "->",
                                 ToString(static_cast<int>(want)), " ", kindName(kinds[k])));
          // Growing appends unowned variants and shrinking cuts from the end: {1, 0, 1} becomes
          // {1, 0, 1, 0, 0} for five variants and {1, 0} for two.
          a.resize(want, 0);
        }
        if (!a.empty() && a[0] != 1) a[0] = 1;
        // Runs after the resize, so the fitted position is judged by the new length: position 4
        // with three variants left falls back to 0.
        if (*fitted[k] < 0 || static_cast<size_t>(*fitted[k]) >= a.size()) {
          // In an empty array even 0 lies outside, but the value does not change then and earns no
          // note.
          if (*fitted[k] != 0)
            notes.push_back(Concat(shape.name, " refitted with the base ", kindName(kinds[k])));
          *fitted[k] = 0;
        }
      }
    }
    matched.push_back(rec);
  }
  for (size_t i = 0; i < carsDatas.size(); ++i)
    if (!used[i] && carsDatas[i]) notes.push_back(Concat("dropped ", carsDatas[i]->vehicleName));
  // An empty note list can still hide a new order, so the record pointers are compared place by
  // place. If they agree, the empty result tells Get() that there is nothing to save.
  if (notes.empty() && matched.size() == carsDatas.size()) {
    bool sameOrder = true;
    for (size_t i = 0; i < matched.size(); ++i) sameOrder = sameOrder && matched[i] == carsDatas[i];
    if (sameOrder) return {};
  }
  if (notes.empty()) notes.push_back("reordered");

  // All old records are released first; adopt() then gives the surviving ones their owner back,
  // and the dropped ones stay without.
  for (auto& d : carsDatas)
    if (d && d->owner_ == this) d->owner_ = nullptr;
  carsDatas = std::move(matched);
  for (auto& d : carsDatas) adopt(*d);
  selectedCarIndex = newSelectedIndex >= 0 ? newSelectedIndex : 0;
  // A selected record that survived is kept. Otherwise the selection follows the new index, or
  // becomes null when there are no cars.
  if (!selectedKept)
    SelectedCar =
        static_cast<size_t>(selectedCarIndex) < carsDatas.size() ? carsDatas[selectedCarIndex] : nullptr;

  std::string out;
  for (const auto& n : notes) out += (out.empty() ? "" : ", ") + n;
  return out;
}

void GarageCarsList::FillFromCars(const std::vector<CarShape>& cars) {
  for (auto& d : carsDatas)
    if (d && d->owner_ == this) d->owner_ = nullptr;
  carsDatas.clear();
  for (size_t c = 0; c < cars.size(); ++c) {
    const auto& v = cars[c].variants;
    auto rec = std::make_shared<CarsData>(
        CarsData(cars[c].name, c == 0 ? 1 : 0, std::vector<int>(static_cast<size_t>(v[0])),
                 std::vector<int>(static_cast<size_t>(v[1])), std::vector<int>(static_cast<size_t>(v[2])),
                 std::vector<int>(static_cast<size_t>(v[3]))));
    adopt(*rec);
    carsDatas.push_back(std::move(rec));
  }
  selectedCarIndex = 0;
  SelectedCar = carsDatas.empty() ? nullptr : carsDatas.front();
  // Called once after the loop, where AddCar would call it per car, so a persistent list is
  // written a single time.
  changed();
}

// The counts are asked of the catalog, not of the single car, and have to come in CarShape's order
// of back, front, engine, wheels.
std::vector<GarageCarsList::CarShape> CurrentCarShapes() {
  std::vector<GarageCarsList::CarShape> out;
  const CarsCatalog& cat = CarsCatalog::Get();
  for (const auto& car : cat.playerCars) out.push_back({car.name, cat.variantCounts()});
  return out;
}

std::shared_ptr<GarageCarsList> GarageCarsList::Get() {
  if (auto existing = DataAssets::Get<GarageCarsList>(kAssetName)) return existing;
  auto list = std::make_shared<GarageCarsList>();
  // Registered before loading, so a Get() reached during the steps below finds this list instead
  // of building a second one.
  DataAssets::Put(kAssetName, list);

  bool repaired = false;
  if (std::optional<std::string> doc = PlayerPrefs::GetDocument(kDocumentName)) {
    std::string problem;
    if (!list->LoadDocument(*doc, &problem)) {
      // Keep the unreadable text beside the records rather than lose it.
      PlayerPrefs::SetDocument(std::string(kDocumentName) + ".unreadable", *doc);
      Log::Error("Garage records could not be read (", problem, "); the garage starts afresh");
      Notices::Post("Your garage could not be read and starts afresh");
      repaired = true;
    }
  }

  std::vector<CarShape> shapes;
  // If the catalog throws, shapes stays empty and the matching is skipped; matching against no
  // cars would drop every stored record.
  try {
    shapes = CurrentCarShapes();
  } catch (const std::exception& e) {
    Log::Error("Garage records kept as stored: ", e.what());
  }
  if (!shapes.empty()) {
    // Persistence is still off here, so a first run's fresh records reach the store only with the
    // first later change or Save().
    if (list->carsDatas.empty()) {
      list->FillFromCars(shapes);
    } else if (std::string changes = list->MatchCars(shapes); !changes.empty()) {
      Log::Info("Garage records matched to the current cars: ", changes);
      repaired = true;
    }
  }
  // Covers a list whose document named no selected car and that MatchCars left alone or never saw.
  // An index outside the list is set to 0 before it is used.
  if (!list->SelectedCar && !list->carsDatas.empty()) {
    const int i = list->selectedCarIndex;
    if (i < 0 || static_cast<size_t>(i) >= list->carsDatas.size()) list->selectedCarIndex = 0;
    list->SelectedCar = list->carsDatas[static_cast<size_t>(list->selectedCarIndex)];
  }
  list->SetPersistent(true);
  // Switching persistence on writes nothing by itself, so repairs made before it need this
  // explicit save.
  if (repaired) list->Save();
  return list;
}

}  // namespace rb::game
