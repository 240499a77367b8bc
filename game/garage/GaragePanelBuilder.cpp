/*
 * Assembles the garage screen once, hidden, and hands its widgets to the ItemSelectionManager
 * placed on it. CarsCatalog supplies the cars and GarageData the texts and colours; each car
 * becomes a visual on the turntable plus an ItemAttributes record in the manager's list. The stat
 * bars exist once and are shared by those records, so a car's values appear when its record is
 * initialised. Creation order matters, because later siblings draw over earlier ones and the part
 * panels need the sorry panel to exist. The back key entries are found afterwards by object name.
 */
#include "game/garage/GaragePanelBuilder.h"

#include "engine/ui/Ui.h"
#include "game/content/CarsCatalog.h"
#include "game/garage/CarsData.h"
#include "game/garage/GarageCarVisual.h"
#include "game/garage/GarageData.h"
#include "game/garage/GaragePartPanel.h"
#include "game/garage/ItemRotationScript.h"
#include "game/garage/ItemSelectionManager.h"
#include "game/menus/ui/MenuWidgets.h"

namespace rb::game {

using namespace menus;

namespace {

// The showroom picture is lifted so that its turntable sits above the buttons at the bottom; the car
// (the battle art at 2.2 times its size) turns on it.
constexpr float kBackgroundLift = 80;
// The browse arrows are placed from this position too, so they move along with the car.
constexpr Vec2 kCarPosition{0, -96};
// At 2.2 times, this size comes from a base of 140 by 100; changing only one side would break the
// proportion.
constexpr Vec2 kCarSize{308, 220};

// The stat bars: one row per stat of the cars, an icon, the heading and the bar.
std::vector<std::pair<Ref<Text>, Ref<Image>>> buildStats(Scene& s, GameObject& screen,
                                                         const std::vector<CarStatSpec>& stats) {
  const GarageData& data = GarageData::Get();
  const float rowH = 74;
  // Each row takes 74 and the 24 is split into 12 above and 12 below, so four stats give a box 320
  // high.
  const float h = rowH * static_cast<float>(stats.size()) + 24;
  GameObject& box = ui::MakePanel(s, screen, "StatsPanel", ui::Rect::Anchored({0, 0.5f}, {18, 40}, {290, h}),
                                  nullptr, {0.02f, 0.04f, 0.12f, 0.72f});
  // The box is only a backdrop, so it stays out of pointer hits.
  box.GetComponent<Image>()->raycastTarget = false;
  std::vector<std::pair<Ref<Text>, Ref<Image>>> out;
  for (size_t i = 0; i < stats.size(); ++i) {
    // GarageData::Parse demands an entry for each stat of the first car, whose list is passed in
    // here. The star icon and white colour stand in if the lookup still returns null.
    const GarageData::Stat* look = data.stat(stats[i].name);
    // Rows hang from the top edge: the first at -12, the second at -86, the third at -160.
    const float y = -12 - rowH * static_cast<float>(i);
    GameObject& row = ui::MakeGroup(s, box, Concat("Stat_", static_cast<int>(i)),
                                    ui::Rect::Anchored({0.5f, 1}, {0, y}, {272, rowH}));
    ui::MakeImage(s, row, "Icon", ui::Rect::Anchored({0, 0.5f}, {2, 0}, {52, 52}),
                  Sprite::Load(look ? look->icon : "assets/sprites/ui/icon_star.svg"),
                  look ? look->color : Color::White());
    // Left empty here; ItemStats::SetHeadingTxt writes the stat's name when a car's record is
    // initialised.
    Text& heading = ui::MakeText(s, row, "statHeadingTxt", ui::Rect::Anchored({0, 1}, {64, -4}, {200, 32}),
                                 "", 24, TextAnchor::MiddleLeft);
    heading.wrap = false;
    ui::MakeImage(s, row, "BarBack", ui::Rect::Anchored({0, 0}, {64, 12}, {200, 22}),
                  Sprite::Load(CarsCatalog::Get().chassis.healthBar.back), {0.08f, 0.09f, 0.2f, 0.95f});
    // Inset by 2 on each side of the bar's back, 196 by 18 inside 200 by 22, so the back shows as
    // a thin border.
    Image& fill = ui::MakeImage(s, row, "statFillerImage", ui::Rect::Anchored({0, 0}, {66, 14}, {196, 18}),
                                Sprite::Load(CarsCatalog::Get().chassis.healthBar.fill),
                                look ? look->color : Color::White());
    // The filled type is what lets ItemStats::SetImageFill show a value as a fraction of the bar's
    // width.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    // Entry i belongs to stat i; BuildGaragePanel relies on this order when it pairs the bars with
    // each car's stats.
    out.emplace_back(&heading, &fill);
  }
  return out;
}

// The four part buttons in a column at the right, each with its part's picture and title.
void buildPartButtons(Scene& s, GameObject& screen, ItemSelectionManager& ism) {
  const GarageData& data = GarageData::Get();
  constexpr Vec2 kButton{250, 74};
  constexpr float kStep = 82;
  // The height is 52 + 4 * 82 = 380. The last button starts 294 below the top and ends at 368,
  // which leaves a margin of 12. Adding a fifth button means changing the 4 here and in the loop.
  GameObject& box = ui::MakePanel(s, screen, "PowerUpsPanel",
                                  ui::Rect::Anchored({1, 0.5f}, {-18, 40}, {kButton.x + 24, 52 + 4 * kStep}),
                                  nullptr, {0.02f, 0.04f, 0.12f, 0.72f});
  box.GetComponent<Image>()->raycastTarget = false;
  ism.PowerUpsPanel = &box;
  Text& title = ui::MakeText(s, box, "UpgradesTxt", ui::Rect::Anchored({0.5f, 1}, {0, -6}, {kButton.x, 40}),
                             data.texts.upgrades, 28);
  title.color = colors::Title;
  struct Part {
    ItemType kind;
    const char* name;
    // Points at the manager's own field, so the loop can store each new button where the manager
    // expects it.
    Ref<Button>* field;
  };
  const Part parts[] = {{ItemType::Engine, "_engineBtn", &ism._engineBtn},
                        {ItemType::Front_Bumper, "_frontBumperBtn", &ism._frontBumperBtn},
                        {ItemType::Back_Bumper, "_backBumperBtn", &ism._backBumperBtn},
                        {ItemType::Wheels, "_wheelBtn", &ism._wheelBtn}};
  for (int i = 0; i < 4; ++i) {
    // The button advertises the last variant in the catalogue, so a kind with four variants shows
    // index 3.
    const int best = static_cast<int>(CarsCatalog::Get().part(parts[i].kind).variants.size()) - 1;
    Button& b =
        ui::MakeButton(s, box, parts[i].name,
                       ui::Rect::Anchored({0.5f, 1}, {0, -48 - static_cast<float>(i) * kStep}, kButton),
                       UiSprite("button_blue.svg"));
    // A dark plate under the picture keeps the part readable on the blue button.
    ui::MakeImage(s, b, "Plate", ui::Rect::Anchored({0, 0.5f}, {22, 1}, {92, 56}), nullptr,
                  {0.03f, 0.06f, 0.18f, 0.75f});
    garage::MakePartPicture(s, b, "Picture", ui::Rect::Anchored({0, 0.5f}, {22, 1}, {92, 66}), parts[i].kind,
                            best);
    ui::MakeText(s, b, "Label", ui::Rect::Anchored({1, 0.5f}, {-8, 2}, {128, 60}),
                 data.partTitle(parts[i].kind), 22, TextAnchor::MiddleLeft);
    *parts[i].field = &b;
  }
}

}  // namespace

// Creates the screen's children from back to front, filling the manager's fields along the way.
// The manager is added before the part buttons and part panels because both are wired to it.
GameObject& BuildGaragePanel(Scene& s, Transform& canvas) {
  const CarsCatalog& cat = CarsCatalog::Get();
  const GarageData& data = GarageData::Get();

  GameObject& screen = MakeScreen(s, canvas, "ItemSelectionPanel", "garage_bg.svg");
  // The lift applies only if the screen has a Background child with a RectTransform; otherwise the
  // picture keeps its place.
  if (Transform* bg = screen.transform().Find("Background"))
    if (auto* rt = bg->gameObject().GetComponent<RectTransform>())
      rt->anchoredPosition = {0, kBackgroundLift};
  auto& ism = screen.AddComponent<ItemSelectionManager>();
  ism.garageCarsList = GarageCarsList::Get();

  // The car on show, turning.
  GameObject& turntable = ui::MakeGroup(s, screen, "Turntable", ui::Rect::Centered(kCarPosition, kCarSize));
  // The rotation sits on the shared parent, so switching cars keeps the current angle instead of
  // starting a new turn.
  turntable.AddComponent<ItemRotationScript>().speed = data.turntableSpeed;

  // The first car decides the number, icons and colours of the bars for all cars. With no cars the
  // list is empty and the box has no rows.
  const std::vector<std::pair<Ref<Text>, Ref<Image>>> bars = buildStats(
      s, screen, cat.playerCars.empty() ? std::vector<CarStatSpec>{} : cat.playerCars.front().stats);
  for (size_t i = 0; i < cat.playerCars.size(); ++i) {
    const PlayerCarSpec& car = cat.playerCars[i];
    CarAssets& visual = garage::BuildCarVisual(s, turntable, car);
    ItemAttributes e;
    e.itemName = car.name;
    // The position in the catalogue and in itemsList are the same, since one record is pushed per
    // car in this loop.
    e.itemIndex = static_cast<int>(i);
    e.itemObject = &visual.gameObject();
    // Stats are paired with bars by position and not by name, stopping at the shorter list: a car
    // with five stats and four bars shows its first four. The cars must therefore list their stats
    // in the same order, or a value lands on a bar with another stat's icon.
    for (size_t k = 0; k < car.stats.size() && k < bars.size(); ++k)
      e.itemsstats.push_back({car.stats[k].name, car.stats[k].value, bars[k].first, bars[k].second});
    e.itemPrice = {car.price.cash, car.price.gold, car.price.gems};
    ism.itemsList.push_back(std::move(e));
    // Only the shown car is active; the browser switches them.
    visual.gameObject().SetActive(i == 0);
  }

  MakeHeader(s, screen, data.texts.title);
  ism.backBtn = &MakeBackButton(s, screen);
  Text& coins = MakeCoinCounter(s, screen, "CoinsBox", ui::Rect::Anchored({1, 1}, {-16, -14}, {230, 66}));
  coins.gameObject().name = "coinsTxt";
  ism.coinsTxt = &coins;

  Text& name =
      ui::MakeText(s, screen, "itemNameTxt", ui::Rect::Anchored({0.5f, 1}, {0, -108}, {760, 70}), "", 54);
  name.color = colors::Title;
  name.wrap = false;
  ism.itemNameTxt = &name;

  // The arrow's centre is 255 from the car's centre. Taking off half the car's width, 154, and
  // half the arrow's, 55, leaves a gap of 46.
  ism.prevItemBtn = &MakeIconButton(s, screen, "prevItemBtn",
                                    ui::Rect::Centered({kCarPosition.x - 255, kCarPosition.y}, {110, 110}),
                                    "icon_arrow_left.svg");
  ism.nextItemBtn = &MakeIconButton(s, screen, "nextItemBtn",
                                    ui::Rect::Centered({kCarPosition.x + 255, kCarPosition.y}, {110, 110}),
                                    "icon_arrow_right.svg");

  buildPartButtons(s, screen, ism);

  // Lower right, clear of the banner at the bottom centre: the buy button with the price on it, or
  // the select button.
  Button& buy = MakeLabelButton(s, screen, "purchaseBtn", ui::Rect::Anchored({1, 0}, {-18, 22}, {330, 90}),
                                ButtonColor::Green, "");
  // The button's own label is empty because the word and the price are separate texts, one at the
  // left edge and one at the right.
  Text& buyTxt = ui::MakeText(s, buy, "BuyTxt", ui::Rect::Anchored({0, 0.5f}, {26, 3}, {100, 64}),
                              data.texts.buy, 42, TextAnchor::MiddleLeft);
  buyTxt.wrap = false;
  GameObject& tag = ui::MakeGroup(s, buy, "PriceTag", ui::Rect::Anchored({1, 0.5f}, {-18, 3}, {166, 46}));
  ui::MakeImage(s, tag, "CoinIcon", ui::Rect::Anchored({0, 0.5f}, {0, 0}, {46, 46}), UiSprite("coin.svg"));
  Text& price = ui::MakeText(s, tag, "priceTxt", ui::Rect::Anchored({0, 0.5f}, {52, 0}, {114, 46}), "0", 36,
                             TextAnchor::MiddleLeft, colors::Title);
  price.wrap = false;
  ui::MarkMainAction(buy);
  ism.purchaseBtn = &buy;
  ism.priceTxt = &price;
  // Takes exactly the same rectangle as the buy button, so only one of the two should be active at
  // a time.
  Button& select = MakeLabelButton(s, screen, "selectBtn", ui::Rect::Anchored({1, 0}, {-18, 22}, {330, 90}),
                                   ButtonColor::Green, data.texts.select, 46);
  AddPulse(select.gameObject(), 0.97f, 1.03f);
  ui::MarkMainAction(select);
  ism.selectBtn = &select;
  // The screen starts with the select button showing and the buy button hidden.
  buy.gameObject().SetActive(false);

  // Not enough coins: one panel for the cars and the parts, drawn over everything else.
  Dialog sorry = MakeDialog(s, screen, "SorryPanel", data.texts.sorryTitle, data.texts.sorryMessage);
  ism.SorryPanel = sorry.panel;
  ism.closeSorryPanelBtn =
      &MakeDialogButton(s, sorry, "closeSorryPanelBtn", ButtonColor::Green, data.texts.ok, 0);
  ui::MarkMainAction(*ism.closeSorryPanelBtn);

  // Each part panel keeps a reference to the sorry panel, so that one has to be made first. This
  // leaves the part panels above it in sibling order, which the move to last place then reverses.
  ism.EnginePanel = &garage::BuildPartPanel(s, screen, ItemType::Engine, ism, *sorry.panel).gameObject();
  ism.FrontBumperPanel =
      &garage::BuildPartPanel(s, screen, ItemType::Front_Bumper, ism, *sorry.panel).gameObject();
  ism.BackBumperPanel =
      &garage::BuildPartPanel(s, screen, ItemType::Back_Bumper, ism, *sorry.panel).gameObject();
  ism.WheelsPanel = &garage::BuildPartPanel(s, screen, ItemType::Wheels, ism, *sorry.panel).gameObject();
  // The sorry panel draws over the part panels.
  sorry.panel->transform().SetAsLastSibling();

  // Hidden only after everything is built and wired.
  screen.SetActive(false);
  return screen;
}

// Call this after BuildGaragePanel, since it searches the finished screen by name. The sorry panel
// goes in first because it can lie over an open part panel and has to close before it.
void AddGarageBackEntries(MenuBackKey& keys, GameObject& garage) {
  // Finds the panel, then the first button below it with the given name. The search includes
  // inactive objects, because the panels are hidden when this runs. If either name is not found,
  // no entry is added, so renaming a panel or a close button silently drops its back key action.
  auto add = [&](const char* panel, const char* button) {
    Transform* p = garage.transform().Find(panel);
    if (!p) return;
    for (Button* b : p->gameObject().GetComponentsInChildren<Button>(true))
      if (b->gameObject().name == button) {
        keys.entries.push_back({&p->gameObject(), b, {}});
        return;
      }
  };
  add("SorryPanel", "closeSorryPanelBtn");
  for (ItemType kind : {ItemType::Engine, ItemType::Front_Bumper, ItemType::Back_Bumper, ItemType::Wheels})
    add(garage::PartPanelName(kind), "closeBtn");
}

}  // namespace rb::game
