/*
 * Builds one upgrade panel per part kind, with the same layout code for all four. BuildPartPanel
 * sizes a frame to the number of variants, fills it with variant buttons and adds the buy, fit and
 * locked widgets, storing references in the AssetsSelectionPanel. A click on a variant goes first
 * to that panel and then to the ItemSelectionManager, which previews the part on the car.
 * Kind-specific names and handlers come from small switches in which a kind without its own case
 * counts as wheels.
 */
#include "game/garage/GaragePartPanel.h"

#include "game/content/CarsCatalog.h"
#include "game/garage/GarageCarVisual.h"
#include "game/garage/GarageData.h"
#include "game/menus/ui/MenuWidgets.h"

namespace rb::game::garage {

using namespace menus;

namespace {

// The variant's index is appended, so the third engine button is EngineBtn_2.
const char* buttonPrefix(ItemType k) {
  switch (k) {
    case ItemType::Engine:
      return "EngineBtn_";
    case ItemType::Front_Bumper:
      return "FrontBumperBtn_";
    case ItemType::Back_Bumper:
      return "BackBumperBtn_";
    default:
      return "WheelsBtn_";
  }
}

// The handlers of a kind on the panel and on the browser (the browser's preview the car).
using PanelClick = void (AssetsSelectionPanel::*)(int);
using BrowserClick = void (ItemSelectionManager::*)(int);
// Pointers to member functions, so one button builder can serve each kind without a switch inside
// the click handler.
struct KindHandlers {
  PanelClick panel;
  BrowserClick browser;
};
// Both handlers in a pair must be for the same kind, or a click would pick one part on the panel
// and preview another on the car.
KindHandlers handlersOf(ItemType k) {
  switch (k) {
    case ItemType::Engine:
      return {&AssetsSelectionPanel::OnEngineItemClick, &ItemSelectionManager::OnEngineItemClick};
    case ItemType::Front_Bumper:
      return {&AssetsSelectionPanel::OnFrontBumperItemClick, &ItemSelectionManager::OnFrontBumperItemClick};
    case ItemType::Back_Bumper:
      return {&AssetsSelectionPanel::OnBackBumperItemClick, &ItemSelectionManager::OnBackBumperItemClick};
    default:
      return {&AssetsSelectionPanel::OnWheelItemClick, &ItemSelectionManager::OnWheelItemClick};
  }
}

// The frame size and the grid positions are both worked out from these values, so a change here
// keeps them in step.
constexpr Vec2 kVariantSize{192, 140};
constexpr float kGap = 14;
constexpr float kHeaderBand = 122, kFooter = 108;  // above and below the variant buttons

// A coin and a number, left to right, centred in `rect`; returns the number.
Text& coinPrice(Scene& s, ui::Parent parent, std::string name, const ui::Rect& rect, int fontSize) {
  // The returned number is a direct child of this group, and variantButton depends on that to
  // reach the whole tag.
  GameObject& tag = ui::MakeGroup(s, parent, std::move(name), rect);
  const float h = rect.sizeDelta.y;
  // The coin is a square as high as the rectangle. For 130 by 32 it takes 32, and the number
  // starts at 38 with the remaining 92.
  ui::MakeImage(s, tag, "CoinIcon", ui::Rect::Anchored({0, 0.5f}, {0, 0}, {h, h}), UiSprite("coin.svg"));
  Text& t = ui::MakeText(s, tag, "priceTxt",
                         ui::Rect::Anchored({0, 0.5f}, {h + 6, 0}, {rect.sizeDelta.x - h - 6, h}), "0",
                         fontSize, TextAnchor::MiddleLeft, colors::Title);
  t.wrap = false;
  return t;
}

// Builds the button for variant k and returns the references the panel needs to update it later.
// The index must lie within the kind's variants, which the loop in BuildPartPanel ensures.
ButtonsAndPrices variantButton(Scene& s, GameObject& frame, ItemType kind, int k, Vec2 at,
                               AssetsSelectionPanel& panel, ItemSelectionManager& ism) {
  const GarageData::Texts& texts = GarageData::Get().texts;
  const PartVariantSpec& desc = CarsCatalog::Get().part(kind).variants[static_cast<size_t>(k)];
  ButtonsAndPrices out;
  Button& b = ui::MakeButton(s, frame, Concat(buttonPrefix(kind), k), ui::Rect::Centered(at, kVariantSize),
                             UiSprite("level_button.svg"));
  b.GetComponent<Image>()->color = {0.55f, 0.62f, 0.85f, 1};
  out.assetBtn = &b;
  out.assetPrice = desc.price;

  // The picked variant's frame, drawn under the picture.
  Image& picked = ui::MakeImage(s, b, "PickedMark", ui::Rect::Stretch(-10), UiSprite("highlight_frame.svg"));
  out.pickedMark = &picked.gameObject();
  ui::MakeImage(s, b, "Plate", ui::Rect::Centered({0, 18}, {140, 86}), nullptr, {0.03f, 0.06f, 0.18f, 0.6f});
  MakePartPicture(s, b, "Picture", ui::Rect::Centered({0, 18}, {140, 100}), kind, k);
  // Variant 0 is the base part and the rest are numbered from 1, so index 2 reads LV 2.
  Text& level = ui::MakeText(s, b, "LevelTxt", ui::Rect::Anchored({0, 1}, {10, -6}, {60, 30}),
                             k == 0 ? "BASE" : Concat("LV ", k), 20, TextAnchor::UpperLeft);
  level.wrap = false;

  // Bottom line: the price while not owned, else OWNED or FITTED.
  Text& price = coinPrice(s, b, "PriceTag", ui::Rect::Anchored({0.5f, 0}, {0, 7}, {130, 32}), 27);
  out.priceTxt = &price;
  // Kept so that coin and number can be hidden together, not just the number.
  out.priceTag = &price.transform().parent()->gameObject();
  Text& owned =
      ui::MakeText(s, b, "OwnedMark", ui::Rect::Anchored({0.5f, 0}, {0, 7}, {190, 32}), texts.owned, 24);
  owned.color = colors::Body;
  out.ownedMark = &owned.gameObject();
  // The price, the owned text and this group share the bottom slot. None of them is hidden here,
  // so they overlap until the panel picks one.
  GameObject& fitted = ui::MakeGroup(s, b, "FittedMark", ui::Rect::Anchored({0.5f, 0}, {0, 5}, {190, 36}));
  ui::MakeImage(s, fitted, "Check", ui::Rect::Anchored({0, 0.5f}, {14, 0}, {36, 36}),
                UiSprite("icon_check.svg"), {0.45f, 1, 0.5f, 1});
  Text& fittedTxt = ui::MakeText(s, fitted, "FittedTxt", ui::Rect::Anchored({0, 0.5f}, {54, 0}, {130, 36}),
                                 texts.fitted, 24, TextAnchor::MiddleLeft, {0.55f, 1, 0.6f, 1});
  fittedTxt.wrap = false;
  out.fittedMark = &fitted;

  // Looked up once per button and copied into the click handler together with k, so the handler
  // needs no reference to this function's locals.
  const KindHandlers h = handlersOf(kind);
  b.onClick.AddListener([p = Ref<AssetsSelectionPanel>(&panel), m = Ref<ItemSelectionManager>(&ism), h, k] {
    // The panel handles the click before the browser does. Each reference is tested at click time,
    // so if one of the two objects is gone the other still gets its call.
    if (AssetsSelectionPanel* x = p.get()) (x->*h.panel)(k);
    if (ItemSelectionManager* x = m.get()) (x->*h.browser)(k);
  });
  return out;
}

}  // namespace

// Gives the panel its object name here and is used again by AddGarageBackEntries to find it, so
// the two cannot drift apart.
const char* PartPanelName(ItemType kind) {
  switch (kind) {
    case ItemType::Engine:
      return "EnginePanel";
    case ItemType::Front_Bumper:
      return "FrontBumperPanel";
    case ItemType::Back_Bumper:
      return "BackBumperPanel";
    default:
      return "WheelsPanel";
  }
}

// The manager and the sorry panel must already exist. The caller stores the returned panel's
// object in the manager's field for this kind.
AssetsSelectionPanel& BuildPartPanel(Scene& s, GameObject& screen, ItemType kind, ItemSelectionManager& ism,
                                     GameObject& sorryPanel) {
  const GarageData& data = GarageData::Get();
  // A faint backdrop: the car stays visible for the previews, the rest of the garage waits.
  GameObject& panelObj = ui::MakePanel(s, screen, PartPanelName(kind), ui::Rect::Stretch(), nullptr,
                                       {0.02f, 0.03f, 0.1f, 0.35f});
  auto& panel = panelObj.AddComponent<AssetsSelectionPanel>();
  panel.type = kind;
  panel.SorryPanel = &sorryPanel;

  // Two rows of variants, as many columns as they need.
  const int variants = static_cast<int>(CarsCatalog::Get().part(kind).variants.size());
  // Half the variants, rounded up, but at least two columns. Five variants give three columns and
  // two rows; two variants give two columns and one row.
  const int columns = std::max(2, (variants + 1) / 2);
  const int rows = (variants + columns - 1) / columns;
  // Six variants need three columns and two rows: 3 * 206 + 44 = 662 wide and 122 + 2 * 154 + 108
  // = 538 high.
  const Vec2 frameSize{static_cast<float>(columns) * (kVariantSize.x + kGap) + 44,
                       kHeaderBand + static_cast<float>(rows) * (kVariantSize.y + kGap) + kFooter};
  GameObject& frame = ui::MakePanel(s, panelObj, "Frame", ui::Rect::Anchored({1, 1}, {-18, -88}, frameSize),
                                    UiSprite("panel.svg"));
  Text& title = ui::MakeText(s, frame, "TitleTxt", ui::Rect::Anchored({0.5f, 1}, {-34, -14}, {340, 84}),
                             data.partTitle(kind), 34);
  title.color = Color::White();
  title.wrap = false;
  // The name closeBtn is what AddGarageBackEntries searches for under each part panel.
  Button& close = MakeIconButton(s, frame, "closeBtn", ui::Rect::Anchored({1, 1}, {-16, -16}, {76, 76}),
                                 "icon_close.svg", ButtonColor::Red);
  // Closing goes through the manager instead of hiding the panel directly, and does nothing if
  // either object is gone.
  close.onClick.AddListener([m = Ref<ItemSelectionManager>(&ism), p = Ref<GameObject>(&panelObj)] {
    if (m && p) m->OnAllCloseButtonClick(*p);
  });

  // Positions are measured from the frame's centre, so this is the lower edge of the header band:
  // 269 - 122 = 147 for a frame 538 high.
  const float top = frameSize.y / 2 - kHeaderBand;
  for (int k = 0; k < variants; ++k) {
    // Centres the columns around zero: three columns sit at -206, 0 and 206, two at -103 and 103.
    // The division is done in floats, since an integer one would shift an even number of columns.
    // A last row that is not full stays at the left.
    const float x =
        (static_cast<float>(k % columns) - static_cast<float>(columns - 1) / 2) * (kVariantSize.x + kGap);
    // With the band's edge at 147, the first row is centred at 77 and the second at -77.
    const float y = top - kVariantSize.y / 2 - static_cast<float>(k / columns) * (kVariantSize.y + kGap);
    // Pushed in catalogue order, so the place in AssetsButtons equals the index the click handlers
    // pass.
    panel.AssetsButtons.push_back(variantButton(s, frame, kind, k, {x, y}, panel, ism));
  }

  // The buy button carries the picked variant's price; the fit button shows for an owned one.
  Button& buy = MakeLabelButton(s, frame, "PurchaseBtn", ui::Rect::Anchored({0.5f, 0}, {0, 20}, {330, 82}),
                                ButtonColor::Green, "");
  Text& buyTxt = ui::MakeText(s, buy, "BuyTxt", ui::Rect::Anchored({0, 0.5f}, {26, 3}, {110, 60}),
                              data.texts.buy, 38, TextAnchor::MiddleLeft);
  buyTxt.wrap = false;
  panel.priceTxt = &coinPrice(s, buy, "PriceTag", ui::Rect::Anchored({1, 0.5f}, {-22, 3}, {160, 46}), 36);
  panel.PurchaseBtn = &buy;
  // Shares its slot with the buy button, and the locked note lies over the same area, so at most
  // one of the three should show.
  panel.SelectBtn = &MakeLabelButton(s, frame, "SelectBtn", ui::Rect::Anchored({0.5f, 0}, {0, 20}, {330, 82}),
                                     ButtonColor::Blue, data.texts.fit, 40);
  Text& locked = ui::MakeText(s, frame, "CarLockedTxt", ui::Rect::Anchored({0.5f, 0}, {0, 24}, {420, 76}),
                              data.texts.carLocked, 28);
  locked.color = colors::Title;
  panel.carLockedNote = &locked.gameObject();
  ui::MarkMainAction(buy);
  ui::MarkMainAction(*panel.SelectBtn);
  // All three start hidden; which one fits depends on the picked variant and on whether the car is
  // owned.
  buy.gameObject().SetActive(false);
  panel.SelectBtn->gameObject().SetActive(false);
  locked.gameObject().SetActive(false);

  panelObj.SetActive(false);
  return panel;
}

}  // namespace rb::game::garage
