/*
 * Turns the tournament data file into checked content: the roster, the tournaments and the versus
 * screen's settings. CurrentLimits collects the sizes of the related content, and Parse checks
 * flags, populations and picture counts against them. Get parses once and falls back to empty
 * content on an error, while Validate parses afresh and lets the error reach its caller.
 */
#include "game/tournament/TournamentContent.h"

#include <set>

#include "engine/core/Log.h"
#include "game/content/CarsCatalog.h"
#include "game/menus/FlagsList.h"
#include "game/tournament/BracketRules.h"

namespace rb::game {

using content::ContentError;
using content::DataFile;
using content::Node;

namespace {

// An empty list is refused, so both picture lists of successfully parsed content have at least one
// entry.
std::vector<std::string> Pictures(const Node& n) {
  std::vector<std::string> out;
  if (n.size() == 0) n.fail("at least one picture");
  for (size_t i = 0; i < n.size(); ++i) out.push_back(n[i].asAssetPath());
  return out;
}

}  // namespace

// The limits are handed to Parse as an argument, so a caller can parse a file against other sizes.
// A null arenas pointer makes Parse skip the population fields.
TournamentContent::Limits TournamentContent::CurrentLimits() {
  Limits l;
  l.arenas = &ArenaContent::Get();
  l.aiCarCount = static_cast<int>(CarsCatalog::Get().aiCars.size());
  l.flagCount = static_cast<int>(FlagsList::LoadFromData()->countryFlags.size());
  l.garageCarCount = static_cast<int>(CarsCatalog::Get().playerCars.size());
  return l;
}

TournamentContent TournamentContent::Parse(const DataFile& file, const Limits& limits) {
  TournamentContent c;
  Node root = file.root();
  if (!root.isObject()) root.fail("an object");
  c.objective = root["objective"].asNonEmptyString();

  // The roster first: every tournament is checked against its size.
  Node roster = root["roster"];
  if (roster.size() == 0) roster.fail("at least one opponent");
  std::set<std::string> names;
  for (size_t i = 0; i < roster.size(); ++i) {
    RosterEntry e;
    e.name = roster[i]["name"].asNonEmptyString();
    // The bracket finds a match's winner by name.
    if (!names.insert(e.name).second) roster[i]["name"].fail("a name no other opponent has");
    // With 50 flags the valid range is 0 to 49. The max keeps the upper bound from becoming -1
    // when there are no flags, which leaves 0 as the one accepted index.
    e.flag = roster[i]["flag"].asInt(0, std::max(0, limits.flagCount - 1));
    c.roster.push_back(e);
  }

  Node list = root["tournaments"];
  if (list.size() == 0) list.fail("at least one tournament");
  for (size_t i = 0; i < list.size(); ++i) {
    Node n = list[i];
    TournamentSpec t;
    // The cast selects the PopulationSpec base of t, so the arena reader fills the inherited
    // fields and the lines below fill the tournament's own from the same node.
    if (limits.arenas) static_cast<PopulationSpec&>(t) = limits.arenas->ReadPopulation(n, limits.aiCarCount);
    t.name = n["name"].asNonEmptyString();
    t.description = n["description"].asNonEmptyString();
    t.header = n["header"].asAssetPath();
    t.numberOfMatches = n["numberOfMatches"].asInt(1, kMaxStages);
    // The player takes one place: 3 stages mean 8 competitors and so 7 opponents. The range check
    // above comes first and bounds the doubling to kMaxStages.
    const int opponents = bracket::CompetitorCount(t.numberOfMatches) - 1;
    if (static_cast<int>(c.roster.size()) < opponents)
      n["numberOfMatches"].fail("at most as many stages as the roster can fill (" + ToString(opponents) +
                                " opponents needed, the roster has " + ToString(c.roster.size()) + ")");
    t.PercentageToAddForEachTournament = n["PercentageToAddForEachTournament"].asFloat(0.0f, 1000.0f);
    t.tournamentCost = n["tournamentCost"].asInt(0, 100000000);
    t.tournamentRewards = n["tournamentRewards"].asInt(0, 100000000);
    c.tournaments.push_back(t);
  }

  Node versus = root["versus"];
  c.versus.aiRefreshRate = versus["aiRefreshRate"].asFloat(0.01f, 10.0f);
  // A limit of 0 is accepted: the versus screen then shows no opponent and goes to its closing
  // delay after one refresh wait.
  c.versus.searchLimit = versus["searchLimit"].asInt(0, 1000);
  c.versus.aiCarSprites = Pictures(versus["aiCarSprites"]);
  Node player = versus["playerCarSprites"];
  c.versus.playerCarSprites = Pictures(player);
  // The player's side shows the picture at the garage's selected index.
  if (static_cast<int>(c.versus.playerCarSprites.size()) != limits.garageCarCount)
    player.fail("one picture per garage car (" + ToString(limits.garageCarCount) + "), in garage order");
  return c;
}

// The static is initialised once, so a failed load is remembered as empty content and not tried
// again.
const TournamentContent& TournamentContent::Get() {
  static const TournamentContent content = [] {
    try {
      return Parse(DataFile::Load(kFile), CurrentLimits());
    } catch (const ContentError& e) {
      // The start-up check stops the game before this; a test that skips it gets no tournaments.
      Log::Error(e.what());
      return TournamentContent{};
    }
  }();
  return content;
}

// The parsed result is dropped; what matters is the ContentError, which Get would catch and only
// log.
void TournamentContent::Validate() { Parse(DataFile::Load(kFile), CurrentLimits()); }

// Call this before the registered validators are run, or the tournament file is not checked with
// them.
void RegisterTournamentContent() {
  content::RegisterValidator("tournaments", [] { TournamentContent::Validate(); });
}

}  // namespace rb::game
