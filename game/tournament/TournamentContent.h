// The tournaments as assets/data/tournaments.json describes them: per tournament its menu name, header
// picture, description, stages (numberOfMatches), stage strengthening, cost and prize, and its arena
// (a layout of arenas.json with the opponents' cars, stats and power-ups); the roster of named
// opponents with their flags; the versus screen's roll timing and car pictures. Everything is checked
// when read, so the bracket always has enough opponents and every picture exists:
//
//   const TournamentContent& t = TournamentContent::Get();   // loaded and checked once
//   TournamentContent::Parse(DataFile::FromText(text, "tournaments.json"), limits);   // throws ContentError
#pragma once

#include <string>
#include <vector>

#include "game/content/ArenaContent.h"
#include "game/content/DataFile.h"

namespace rb::game {

struct TournamentSpec : PopulationSpec {
  std::string name;         // shown on the menu's slide
  std::string description;  // shown on the objective panel by scene bindings
  std::string header;       // the header picture of the menu slide and the bracket screen
  int numberOfMatches = 1;
  float PercentageToAddForEachTournament = 50;
  int tournamentCost = 0;
  int tournamentRewards = 0;  // paid by the match controller when the final is won
};

struct RosterEntry {
  std::string name;
  int flag = 0;  // a position in the flags list
};

struct VersusSpec {
  float aiRefreshRate = 0.25f;
  int searchLimit = 10;
  std::vector<std::string> aiCarSprites;      // pictures a rolled opponent may be shown with
  std::vector<std::string> playerCarSprites;  // one per garage car, in garage order
};

struct TournamentContent {
  static constexpr const char* kFile = "assets/data/tournaments.json";
  // The bracket screen lays out at most 4 matches per stage readably: 3 stages, 7 opponents.
  static constexpr int kMaxStages = 3;

  std::string objective;  // the tournament mode's objective text
  std::vector<TournamentSpec> tournaments;
  std::vector<RosterEntry> roster;
  VersusSpec versus;

  // What the file is checked against: the arenas' layouts and cars, the flags, the garage.
  struct Limits {
    const ArenaContent* arenas = nullptr;
    int aiCarCount = 0;
    int flagCount = 0;
    int garageCarCount = 0;
  };
  static Limits CurrentLimits();

  // The process's content, read and checked on first use (the start-up check has run before).
  static const TournamentContent& Get();
  // Reads and checks; throws content::ContentError naming the file, the field and what was expected.
  static TournamentContent Parse(const content::DataFile& file, const Limits& limits);
  static void Validate();
};

// Registers the tournaments.json check with the game's start-up validators.
void RegisterTournamentContent();

}  // namespace rb::game
