/*
 * Builds the battle scene's tournament parts from the content: the objectives with their brackets,
 * the bracket screen and the versus screen. Each function creates its objects hidden, then writes
 * references to them into the controller that will drive them; what changes during play is left
 * empty or given a placeholder. The objectives and the header pictures follow the order of
 * content.tournaments, so one index picks the matching entry in each list. The bracket's cards and
 * lines are separate objects that meet only because both are placed from the same geometry
 * constants.
 */
#include "game/tournament/TournamentSceneBuilder.h"

#include "engine/ui/Ui.h"
#include "game/battle/GameController.h"
#include "game/battle/GameModeController.h"
#include "game/battle/ObjecttiveController.h"
#include "game/menus/FlagsList.h"
#include "game/menus/ui/MenuWidgets.h"
#include "game/tournament/BracketLayout.h"
#include "game/tournament/ChallengeModeController.h"
#include "game/tournament/TournamentAiList.h"
#include "game/tournament/TournamentContent.h"
#include "game/tournament/TournamentController.h"
#include "game/tournament/TournamentUiController.h"
#include "game/tournament/TournamentUiMatchPrefab.h"

namespace rb::game {

namespace {

using ui::Rect;

// The battle interface's colours: gold headings, near-white names, dark navy plates.
constexpr Color kHeading{1.0f, 0.84f, 0.25f, 1};
constexpr Color kBody{0.95f, 0.96f, 1.0f, 1};
constexpr Color kCard{0.06f, 0.08f, 0.17f, 0.94f};
constexpr Color kCardBand{0.15f, 0.20f, 0.38f, 1};
constexpr Color kLine{0.58f, 0.68f, 0.98f, 0.95f};
constexpr Color kBackdropTint{0.30f, 0.30f, 0.38f, 1};

// Entry card and bracket geometry, canvas units.
constexpr Vec2 kCardSize{420, 124};
constexpr float kBandHeight = 30;
// 47 units for each of the two rows. The numbers repeat kCardSize.y and kBandHeight and have to
// change with them, or the rows no longer fill the card.
constexpr float kRowHeight = (124 - 30) / 2.0f;
// Distance of a column's centre from the middle. With cards 420 wide a column reaches from 180 to
// 600 units, which leaves the middle free for the trophy and the lines.
constexpr float kColumnX = 390;
// Centre to centre of two cards in a column: 124 of card height and a gap of 16.
constexpr float kRowStep = 140;
constexpr float kLineWidth = 4;

SpritePtr UiSprite(const std::string& file) { return Sprite::Load("assets/sprites/ui/" + file); }

// Screen canvases of these screens keep the full 720 units of height on any aspect.
GameObject& MakeScreenCanvas(Scene& s, const std::string& name) {
  GameObject& canvas = ui::MakeCanvas(s, name, 4);
  // Expand keeps the reference height and adds width on wider screens, so the fixed vertical
  // offsets below stay valid.
  canvas.GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;
  return canvas;
}

// A 16:9 background that covers every shape without stretching.
void MakeBackdrop(Scene& s, GameObject& canvas, Color tint) {
  // A plain dark fill under the picture, so there is colour behind it whatever its tint or edges
  // do.
  ui::MakePanel(s, canvas, "Backdrop", Rect::Stretch(), nullptr, {0.04f, 0.05f, 0.12f, 1});
  menus::MakeBackdrop(s, canvas, "BackdropArt", UiSprite("versus_bg.svg"), tint);
}

// Wrapping is off for all labels made here, so a long name stays on one line instead of breaking
// into the row below. The text is returned so a caller can adjust it further.
Text& Label(Scene& s, ui::Parent parent, const std::string& name, const Rect& rect, const std::string& text,
            int size, Color colour = kBody, TextAnchor align = TextAnchor::MiddleCenter) {
  Text& t = ui::MakeText(s, parent, name, rect, text, size, align, colour);
  t.wrap = false;
  return t;
}

// One competitor's row of an entry card: the flag, then the name.
void MakeRow(Scene& s, GameObject& card, int row, Ref<Image>& flag, Ref<Text>& name) {
  // Measured down from the card's top: row 0 starts at 30 and row 1 at 77. The anchors are at the
  // top left with y pointing up, hence the minus signs below.
  const float top = kBandHeight + kRowHeight * static_cast<float>(row);
  // Centres the 36 unit flag in the 47 unit row, 5.5 units below its top: 35.5 for row 0 and 82.5
  // for row 1.
  const float flagTop = top + (kRowHeight - 36) / 2;
  flag = &ui::MakeImage(s, card, row == 0 ? "P1_flag" : "P2_flag",
                        Rect::Anchored({0, 1}, {12, -flagTop}, {54, 36}), nullptr);
  // The name starts 12 units after the flag's right edge at 66 and is 266 wide. The 76 units kept
  // free on the right hold the VS badge, which takes 56 plus its inset of 12.
  name = &Label(s, card, row == 0 ? "P1_nameText" : "P2_nameText",
                Rect::Anchored({0, 1}, {78, -top}, {kCardSize.x - 78 - 76, kRowHeight}), "", 26, kBody,
                TextAnchor::MiddleLeft);
}

// The entry template: a card with the match's name on its band and the two competitors' rows, a VS
// badge between them and the gold mark of the player's match.
GameObject& MakeEntryTemplate(Scene& s) {
  // Names and flags are empty here, because the template is filled anew for each match.
  GameObject& entry = s.CreateTemplate("matchPrefab");
  Rect::Centered({0, 0}, kCardSize).ApplyTo(entry.AddComponent<RectTransform>());
  Image& card = entry.AddComponent<Image>();
  card.color = kCard;
  auto& match = entry.AddComponent<TournamentUiMatchPrefab>();
  Image& band = ui::MakeImage(s, entry, "Band", Rect::Anchored({0.5f, 1}, {0, 0}, {kCardSize.x, kBandHeight}),
                              nullptr, kCardBand);
  match.matchTxt = &Label(s, band.gameObject(), "matchTxt", Rect::Stretch(), "", 22, kHeading);
  MakeRow(s, entry, 0, match.P1_flag, match.P1_nameText);
  // Two units thick and placed from 76 to 78, so it straddles the border between the rows at 77.
  // It ends at 342, short of the badge that begins at 352.
  ui::MakeImage(s, entry, "Divider",
                Rect::Anchored({0, 1}, {12, -(kBandHeight + kRowHeight) + 1}, {kCardSize.x - 90, 2}), nullptr,
                {1, 1, 1, 0.12f});
  MakeRow(s, entry, 1, match.P2_flag, match.P2_nameText);
  // The badge is 36 high, so starting 18 above the row border centres it on that border.
  Image& vs = ui::MakeImage(s, entry, "VsBadge",
                            Rect::Anchored({1, 1}, {-12, -(kBandHeight + kRowHeight - 18)}, {56, 36}),
                            UiSprite("button_red.svg"));
  Label(s, vs.gameObject(), "VsTxt", Rect::Stretch(), "VS", 22);

  // The player's match: gold edges and a tag.
  GameObject& mark = ui::MakeGroup(s, entry, BracketLayout::kPlayerMark, Rect::Stretch());
  // The frame is four thin images along the edges, which leaves the card's middle visible.
  const float w = kCardSize.x, h = kCardSize.y, t = kLineWidth;
  ui::MakeImage(s, mark, "Top", Rect::Anchored({0.5f, 1}, {0, 0}, {w, t}), nullptr, kHeading);
  ui::MakeImage(s, mark, "Bottom", Rect::Anchored({0.5f, 0}, {0, 0}, {w, t}), nullptr, kHeading);
  ui::MakeImage(s, mark, "Left", Rect::Anchored({0, 0.5f}, {0, 0}, {t, h}), nullptr, kHeading);
  ui::MakeImage(s, mark, "Right", Rect::Anchored({1, 0.5f}, {0, 0}, {t, h}), nullptr, kHeading);
  Image& tag = ui::MakeImage(s, mark, "YouTag", Rect::Anchored({0, 1}, {6, -4}, {64, 22}), nullptr, kHeading);
  Label(s, tag.gameObject(), "YouTxt", Rect::Stretch(), "YOU", 18, {0.10f, 0.08f, 0.02f, 1}).outline = false;
  // Off in the template, so a new entry is not marked as the player's until its mark, named by
  // kPlayerMark, is switched on.
  mark.SetActive(false);
  return entry;
}

GameObject& Line(Scene& s, GameObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
  return ui::MakeImage(s, parent, name, Rect::Centered(centre, size), nullptr, kLine).gameObject();
}

// The lines of one side (sign -1 left, +1 right): a pair joined by a bracket, or a lone entry's feed.
void MakeSideLines(Scene& s, GameObject& lines, BracketLayout& layout, float sign, const std::string& side) {
  // 390 less half a card, 210, gives 180. The joint is then at 150, and the lines end at 62, 10
  // units outside the trophy's half width of 52.
  const float inner = kColumnX - kCardSize.x / 2;  // the cards' edge nearest the middle
  const float joint = inner - 30;                  // where the pair's bracket stands
  const float trophyEdge = 62;
  GameObject& pair = ui::MakeGroup(s, lines, side + "Pair", Rect::Stretch());
  // Stubs run from the card edge at 180 to the joint at 150, at the heights of the two cards, 70
  // above and below the middle. The sign mirrors only the x position; lengths stay positive.
  Line(s, pair, "TopStub", {sign * (inner + joint) / 2, kRowStep / 2}, {inner - joint, kLineWidth});
  Line(s, pair, "BottomStub", {sign * (inner + joint) / 2, -kRowStep / 2}, {inner - joint, kLineWidth});
  // One line width longer than the row step, 144 units, so the bar reaches the outer edges of both
  // stubs and the corners close without a notch.
  Line(s, pair, "Bar", {sign * joint, 0}, {kLineWidth, kRowStep + kLineWidth});
  // Continues from the joint at 150 to the trophy edge at 62: 88 long, centred on 106.
  Line(s, pair, "Feed", {sign * (joint + trophyEdge) / 2, 0}, {joint - trophyEdge, kLineWidth});
  GameObject& single = ui::MakeGroup(s, lines, side + "Single", Rect::Stretch());
  // A lone card stands at middle height and needs no joint, so its feed runs straight from 180 to
  // 62, 118 long.
  Line(s, single, "Feed", {sign * (inner + trophyEdge) / 2, 0}, {inner - trophyEdge, kLineWidth});
  // Both variants exist from the start and are off; the layout holds a reference to each, so a
  // stage change needs no new lines, only switching.
  pair.SetActive(false);
  single.SetActive(false);
  (sign < 0 ? layout.leftPair : layout.rightPair) = &pair;
  (sign < 0 ? layout.leftSingle : layout.rightSingle) = &single;
}

}  // namespace

void BuildTournamentObjectives(GameModeController& tournamentMode, GameController& gc,
                               const ObjectivePopulationBuilder& buildPopulation) {
  const TournamentContent& content = TournamentContent::Get();
  // All brackets share this one roster. Each copies its opponents out of it, so another bracket's
  // shuffle does not disturb a draw already made.
  std::shared_ptr<TournamentAiList> roster = TournamentAiList::Shared();
  tournamentMode.objectString = content.objective;
  // Emptied first so that entry i is the prize of tournament i even if the list held something
  // before.
  gc.tournamentWinRewads.clear();
  for (size_t i = 0; i < content.tournaments.size(); ++i) {
    const TournamentSpec& desc = content.tournaments[i];
    ObjecttiveController& objective =
        buildPopulation(tournamentMode.transform(), Concat("Tournament_", i), desc);
    auto& bracket = objective.gameObject().AddComponent<TournamentController>();
    // Host, roster and stage count must be set before the bracket's Start runs, because Start
    // draws and pairs the opponents at once from them.
    bracket.SetHost(gc);
    bracket.tournamentAiListOBJ = roster;
    bracket.numberOfMatches = desc.numberOfMatches;
    bracket.PercentageToAddForEachTournament = desc.PercentageToAddForEachTournament;
    objective.currentTournamentController = &bracket;
    // Each objective is switched off once wired, so the tournaments do not stand in the arena
    // together; the chosen one is reached by its index in TournamentsList.
    objective.gameObject().SetActive(false);
    tournamentMode.TournamentsList.emplace_back(&objective.gameObject());
    tournamentMode.TournamentsDescription.push_back(desc.description);
    gc.tournamentWinRewads.push_back(desc.tournamentRewards);
  }
}

TournamentUiController& BuildBracketScreen(Scene& s) {
  const TournamentContent& c = TournamentContent::Get();
  GameObject& canvas = MakeScreenCanvas(s, "TournamentUiController");
  auto& bracket = canvas.AddComponent<TournamentUiController>();
  MakeBackdrop(s, canvas, kBackdropTint);

  // The pictures all lie at the same spot below the top edge, so they start hidden and one at a
  // time is meant to be shown.
  for (size_t i = 0; i < c.tournaments.size(); ++i) {
    Image& header =
        ui::MakeImage(s, canvas, Concat("HeaderImg_", i), Rect::Anchored({0.5f, 1}, {0, -12}, {520, 130}),
                      Sprite::Load(c.tournaments[i].header));
    header.preserveAspect = true;
    header.gameObject().SetActive(false);
    bracket.HeaderImg.emplace_back(&header);
  }
  bracket.headingTxt =
      &Label(s, canvas, "headingTxt", Rect::Anchored({0.5f, 1}, {0, -146}, {900, 52}), "", 42, kHeading);

  // Lines behind the cards, in the cards' frame.
  const Rect area = Rect::Centered({0, 0}, {1240, 300});
  // The two groups share one rectangle, so a coordinate means the same place in both. Two columns
  // reach 600 to each side and two rows 132 up and down, which fits the halves of 620 and 150.
  GameObject& lines = ui::MakeGroup(s, canvas, "BracketLines", area);
  GameObject& content = ui::MakeGroup(s, canvas, "content", area);
  auto& layout = content.AddComponent<BracketLayout>();
  // The layout places the cards with the very constants the lines are drawn from; other values
  // here would leave the lines ending beside the cards.
  layout.columnX = kColumnX;
  layout.rowStep = kRowStep;
  MakeSideLines(s, lines, layout, -1, "Left");
  MakeSideLines(s, lines, layout, 1, "Right");
  Image& trophy = ui::MakeImage(s, lines, "Trophy", Rect::Centered({0, 8}, {104, 104}),
                                UiSprite("icon_trophy.svg"), kHeading);
  trophy.gameObject().SetActive(false);
  layout.trophy = &trophy.gameObject();
  // The position is read from the layout's own stageUnderTrophy, so the label starts where the
  // layout expects it.
  layout.stageTxt =
      &Label(s, lines, "stageTxt", Rect::Centered(layout.stageUnderTrophy, {330, 44}), "", 32, kHeading);
  bracket.content = &content.transform();
  bracket.matchPrefab = &MakeEntryTemplate(s);

  // Above the bottom banner's band.
  bracket.startBtn = &ui::MakeButton(s, canvas, "startBtn", Rect::Anchored({0.5f, 0}, {0, 92}, {320, 88}),
                                     UiSprite("button_green.svg"), "FIGHT!", 44);
  ui::MarkMainAction(*bracket.startBtn);
  ui::PlaceInSafeArea(canvas);
  canvas.SetActive(false);
  return bracket;
}

GameObject& BuildVersusScreen(Scene& s, ChallengeModeController& versus) {
  const TournamentContent& c = TournamentContent::Get();
  versus.tournamentAiListOBJ = TournamentAiList::Shared();
  versus.aiRefreshRate = c.versus.aiRefreshRate;
  versus.searchLimit = c.versus.searchLimit;
  // Pictures are loaded once, in the file's order. For the player that order is the garage's, so a
  // garage index also picks the picture.
  for (const std::string& p : c.versus.aiCarSprites) versus.AiCarSprites.push_back(Sprite::Load(p));
  for (const std::string& p : c.versus.playerCarSprites) versus.playerCarSprites.push_back(Sprite::Load(p));

  GameObject& canvas = MakeScreenCanvas(s, "_1vs1ScreenPlanel");
  MakeBackdrop(s, canvas, Color::White());
  Label(s, canvas, "TitleTxt", Rect::Anchored({0.5f, 1}, {0, -18}, {900, 64}), "ONE ON ONE", 52, kHeading);

  // One side per competitor: the car picture, the flag, the name.
  auto side = [&](float x, const std::string& prefix, Ref<Image>& car, Ref<Image>& flag, Ref<Text>& name,
                  const std::string& placeholder) {
    GameObject& frame = ui::MakePanel(s, canvas, prefix + "Frame", Rect::Centered({x, 60}, {468, 354}),
                                      nullptr, {0.02f, 0.03f, 0.08f, 0.85f});
    frame.GetComponent<Image>()->raycastTarget = false;
    // Inset by 7 units, so the frame shows as a border round a picture area of 454 by 340. The
    // picture stays off while it has no sprite, as an image without one would cover the frame with
    // a plain block.
    Image& picture = ui::MakeImage(s, frame, prefix + "CarSprite", Rect::Stretch(7), nullptr);
    picture.preserveAspect = true;
    picture.gameObject().SetActive(false);
    car = &picture;
    // The frame's lower edge is at -117, and the flag, 60 high around -162, begins 15 units under
    // it; the name follows directly below the flag.
    flag = &ui::MakeImage(s, canvas, prefix + "FlagImg", Rect::Centered({x, -162}, {90, 60}), nullptr);
    name = &Label(s, canvas, prefix + "NameTxt", Rect::Centered({x, -228}, {560, 64}), placeholder, 48);
  };
  // The frames are 468 wide around 350 to either side, so their inner edges stand at 116 and the
  // VS text, 110 to each side, fits between them.
  side(-350, "player", versus.playerCarSprite, versus.playerFlagImg, versus.playerNameTxt, "");
  side(350, "ai", versus.aiCarSprite, versus.aiFlagImg, versus.aiNameTxt, "???");
  // Until the first roll the opponent flies the world flag.
  if (Image* f = versus.aiFlagImg.get())
    f->sprite = FlagSpriteAt(FlagsList::Shared()->GetAllFlagsSprite(), 0);
  Label(s, canvas, "VsTxt", Rect::Centered({0, 60}, {220, 160}), "VS", 120, kHeading);
  canvas.SetActive(false);
  versus._1vs1ScreenPlanel = &canvas;
  return canvas;
}

}  // namespace rb::game
