/*
 * Builds layered UI images for a whole car and for single parts from the sprites listed in
 * CarsCatalog. A whole car gets one holder per part kind with an image for each variant, and
 * CarAssets keeps references to the holders and the body, so a variant can be changed by switching
 * objects on and off. A part picture loads just one variant and lays it over a silhouette. The
 * layers fill one shared rectangle, so parts meet the body through their art and not through
 * offsets.
 */
#include "game/garage/GarageCarVisual.h"

#include "game/garage/ShownCarSilhouette.h"

namespace rb::game::garage {

namespace {

// Holder object names (the CarAssets fields) and variant names (as on the battle templates).
const char* holderName(ItemType k) {
  switch (k) {
    case ItemType::Engine:
      return "engineParent";
    case ItemType::Front_Bumper:
      return "frontBumperParent";
    case ItemType::Back_Bumper:
      return "backBumperParent";
    default:
      return "wheelParent";
  }
}
const char* variantName(ItemType k) {
  switch (k) {
    case ItemType::Engine:
      return "Engine";
    case ItemType::Front_Bumper:
      return "FrontBumper";
    case ItemType::Back_Bumper:
      return "BackBumper";
    default:
      return "Wheels";
  }
}

GameObject& partHolder(Scene& s, GameObject& car, ItemType kind) {
  GameObject& holder = ui::MakeGroup(s, car, holderName(kind), ui::Rect::Stretch());
  const PartKindSpec& desc = CarsCatalog::Get().part(kind);
  // The index in the object's name is the variant's place in the catalogue, so the second engine
  // is Engine_1.
  for (size_t i = 0; i < desc.variants.size(); ++i) {
    Image& img = ui::MakeImage(s, holder, Concat(variantName(kind), "_", static_cast<int>(i)),
                               ui::Rect::Stretch(), Sprite::Load(desc.variants[i].sprite));
    img.preserveAspect = true;
    img.gameObject().SetActive(i == 0);
  }
  return holder;
}

// The faint car under a part picture.
const Color kSilhouette{0.85f, 0.9f, 1.0f, 0.38f};

}  // namespace

CarAssets& BuildCarVisual(Scene& s, ui::Parent parent, const PlayerCarSpec& car) {
  GameObject& root = ui::MakeGroup(s, parent, car.name, ui::Rect::Stretch());
  auto& assets = root.AddComponent<CarAssets>();
  // Siblings made later draw on top, so moving this call below the body would put the wheels over
  // it.
  assets.wheelParent.emplace_back(&partHolder(s, root, ItemType::Wheels));
  Image& body = ui::MakeImage(s, root, "carBody", ui::Rect::Stretch(), Sprite::Load(car.body));
  body.preserveAspect = true;
  assets.carBody = &body.gameObject();
  assets.backBumperParent = &partHolder(s, root, ItemType::Back_Bumper);
  assets.frontBumperParent = &partHolder(s, root, ItemType::Front_Bumper);
  assets.engineParent = &partHolder(s, root, ItemType::Engine);
  return assets;
}

GameObject& MakePartPicture(Scene& s, ui::Parent parent, std::string name, const ui::Rect& rect,
                            ItemType kind, int variant) {
  const CarsCatalog& cat = CarsCatalog::Get();
  GameObject& pic = ui::MakeGroup(s, parent, std::move(name), rect);
  Image& body = ui::MakeImage(s, pic, "Silhouette", ui::Rect::Stretch(),
                              Sprite::Load(cat.playerCars.front().body), kSilhouette);
  body.preserveAspect = true;
  body.gameObject().AddComponent<ShownCarSilhouette>();
  const auto& variants = cat.part(kind).variants;
  // A negative variant is raised to 0 before the cast, which would otherwise turn it into a huge
  // index. With four variants, -1 gives 0 and 9 gives 3. The list must hold at least one variant.
  const size_t v = std::min(static_cast<size_t>(std::max(variant, 0)), variants.size() - 1);
  Image& part = ui::MakeImage(s, pic, "Part", ui::Rect::Stretch(), Sprite::Load(variants[v].sprite));
  part.preserveAspect = true;
  return pic;
}

}  // namespace rb::game::garage
