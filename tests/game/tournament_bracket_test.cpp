// The knock-out bracket in the real battle scene: the drawn opponents, the pairings and match names of
// each stage, the heading, the bracket screen's entries (the player's match first and marked), the
// stage advance by coin toss with full health, the final's level completion and prize, a lost battle,
// independent draws, and the mended empty slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/tournament/BracketRules.h"
#include "game/tournament/TournamentContent.h"
#include "tournament_fixture.h"

namespace rb::game::test {
namespace {

// ---------------------------------------------------------------------------------------------------
// The pure rules.

TEST(BracketRules, CompetitorsDoubleWithEachStage) {
  EXPECT_EQ(bracket::CompetitorCount(0), 1);
  EXPECT_EQ(bracket::CompetitorCount(1), 2);
  EXPECT_EQ(bracket::CompetitorCount(2), 4);
  EXPECT_EQ(bracket::CompetitorCount(3), 8);
  // A negative stage count is treated like zero: one competitor, with nobody to meet.
  EXPECT_EQ(bracket::CompetitorCount(-1), 1);
}

TEST(BracketRules, MatchNamesFollowTheStagesLeft) {
  // The argument counts the stages left, the current one included, so 1 is the last. Anything
  // other than 1 or 2, zero included, gives the plain "Match".
  EXPECT_EQ(bracket::MatchNameFor(1), "Final");
  EXPECT_EQ(bracket::MatchNameFor(2), "Semi Final");
  EXPECT_EQ(bracket::MatchNameFor(3), "Match");
  EXPECT_EQ(bracket::MatchNameFor(0), "Match");
}

TEST(BracketRules, PairStage_PlayerMeetsTheFirstAndTheRestPairInOrder) {
  std::vector<TournamentAi> ais;
  // Null flags are enough here, since only the names are compared.
  for (const char* n : {"A", "B", "C", "D", "E", "F", "G"}) ais.push_back({n, nullptr});
  const auto stage = bracket::PairStage("Me", ais, 3);
  ASSERT_EQ(stage.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> want = {
      {"Me", "A"}, {"B", "C"}, {"D", "E"}, {"F", "G"}};
  // The player's match uses up opponent 0, so match i takes opponents 2i - 1 and 2i. For i = 2
  // those are 3 and 4, which are D and E.
  for (size_t i = 0; i < stage.size(); ++i) {
    EXPECT_EQ(stage[i].First_Obj_name, want[i].first);
    EXPECT_EQ(stage[i].Second_Obj_name, want[i].second);
    EXPECT_EQ(stage[i].matchName, "Match");
  }
  // A partner missing at the end leaves the last one out; no opponents, no match.
  EXPECT_EQ(bracket::PairStage("Me", {ais[0], ais[1]}, 2).size(), 1u);
  EXPECT_TRUE(bracket::PairStage("Me", {}, 1).empty());
  // The player is added before halving: 7 opponents make 8 competitors and 4 matches, and 1
  // opponent makes 1 match.
  EXPECT_EQ(bracket::MatchesInStage(7), 4);
  EXPECT_EQ(bracket::MatchesInStage(1), 1);
}

TEST(BracketRules, RandomizeIndexes_IsAUniformPermutationAndLeavesTheRosterAlone) {
  // A fixed seed makes the counts below the same on each run, so the tolerance cannot fail by
  // chance from one run to the next.
  Random::InitState(99);
  TournamentAiList list;
  for (const char* n : {"A", "B", "C"}) list.tournamentAis.push_back({n, nullptr});
  std::map<std::string, int> seen;
  constexpr int kDraws = 6000;
  for (int i = 0; i < kDraws; ++i) {
    list.RandomizeIndexes();
    std::string order;
    for (const auto& ai : list.RandomAIs) order += ai._name;
    ++seen[order];
  }
  ASSERT_EQ(seen.size(), 6u) << "every order comes up";
  // Three names have 6 orders, so 6000 draws should give about 1000 each, and 15 percent allows
  // 850 to 1150. That is about five standard deviations, wide enough for a fair shuffle and narrow
  // enough to catch a skewed one.
  for (const auto& [order, n] : seen) EXPECT_NEAR(n, kDraws / 6, kDraws / 6 * 0.15) << order;
  // The shuffled order goes into RandomAIs; the roster itself has to keep its order after
  // thousands of draws.
  EXPECT_EQ(list.tournamentAis[0]._name, "A");
  EXPECT_EQ(list.tournamentAis[2]._name, "C");
}

TEST(BracketRules, ReturnRandomPlayer_TakesEitherNameHalfTheTime) {
  Random::InitState(5);
  Matches m{"Final", "North", "South"};
  int first = 0;
  // The comparison adds 1 for each "North", so a fair toss gives about 2000 in 4000.
  for (int i = 0; i < 4000; ++i) first += m.ReturnRandomPlayer() == "North";
  EXPECT_NEAR(first, 2000, 150);
}

// ---------------------------------------------------------------------------------------------------
// The first stage of each cup.

struct StageCase {
  int tournament;
  // Counts stages, which is the number of fights the player has to win, not the matches on the
  // first screen: 3 stages open with 4 matches.
  int numberOfMatches;
  // One less than 2 to the power of numberOfMatches, because the player takes one place: 1, 3 and
  // 7 opponents for 1, 2 and 3 stages.
  int opponents;
  std::string heading;
  std::string matchName;
};

class TournamentStageOne : public TournamentTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(TournamentStageOne, DrawsPairsAndShowsTheStage) {
  const StageCase& c = GetParam();
  LoadTournament(c.tournament);
  TournamentController& tc = Tc();
  // Checks the table of cases against the loaded content first: if a cup's stage count changes
  // there, the rows below have to change too, and the later checks would mean nothing.
  ASSERT_EQ(tc.numberOfMatches, c.numberOfMatches) << "tournaments.json's stages";
  EXPECT_EQ(tc.currentMatch, 1);
  // The logged counter includes the player, so 7 opponents are logged as 8.
  EXPECT_TRUE(Log::Contains(Concat("Counter : ", c.opponents + 1)));

  // The draw: distinct roster opponents, all of them in bracket order.
  ASSERT_EQ(static_cast<int>(tc.AisArray.size()), c.opponents);
  EXPECT_EQ(Names(tc.AisList), Names(tc.AisArray));
  const auto roster = Names(tc.tournamentAiListOBJ->tournamentAis);
  std::set<std::string> distinct;
  for (const auto& ai : tc.AisArray) {
    EXPECT_NE(std::find(roster.begin(), roster.end(), ai._name), roster.end()) << ai._name;
    EXPECT_TRUE(ai._flag) << ai._name << " flies a flag";
    distinct.insert(ai._name);
  }
  // The set drops repeated names, so equal sizes prove that nobody was drawn twice.
  EXPECT_EQ(static_cast<int>(distinct.size()), c.opponents);

  // The matches: the player against the first drawn, the rest in pairs, one name for the stage.
  const int matchCount = (c.opponents + 1) / 2;
  ASSERT_EQ(static_cast<int>(tc.matches.size()), matchCount);
  EXPECT_EQ(tc.matches[0].First_Obj_name, kPlayer);
  EXPECT_EQ(tc.matches[0].Second_Obj_name, tc.AisList[0]._name);
  // For 7 opponents k runs from 1 to 3 and covers the pairs 1 and 2, 3 and 4, 5 and 6. With a
  // single match the loop does not run.
  for (int k = 1; k < matchCount; ++k) {
    EXPECT_EQ(tc.matches[k].First_Obj_name, tc.AisList[2 * k - 1]._name);
    EXPECT_EQ(tc.matches[k].Second_Obj_name, tc.AisList[2 * k]._name);
  }
  for (const auto& m : tc.matches) EXPECT_EQ(m.matchName, c.matchName);

  // The bracket screen: the heading, one entry per match in order, flags, the player's marked.
  ASSERT_TRUE(ScreenShown());
  EXPECT_EQ(Heading(), c.heading);
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), tc.matches.size());
  for (size_t k = 0; k < entries.size(); ++k) {
    EXPECT_EQ(entries[k].match, c.matchName);
    EXPECT_EQ(entries[k].first, tc.matches[k].First_Obj_name);
    EXPECT_EQ(entries[k].second, tc.matches[k].Second_Obj_name);
    EXPECT_EQ(entries[k].marked, k == 0) << "entry " << k;
    // The second competitor of match k is opponent 2k, and for the player's match that is opponent
    // 0. A flag from a neighbouring opponent would show that names and flags had slipped apart.
    EXPECT_EQ(entries[k].secondFlag, tc.AisList[k == 0 ? 0 : 2 * k]._flag);
  }
  // The player is not in the list of opponents, so this flag comes from the player object.
  EXPECT_EQ(entries[0].firstFlag, Player()->playerFlag);
  EXPECT_TRUE(entries[0].firstFlag) << "the profile's flag";
  EXPECT_TRUE(Log::Contains("Breaking Loop"));
}

INSTANTIATE_TEST_SUITE_P(Cups, TournamentStageOne,
                         ::testing::Values(StageCase{0, 1, 1, "Total Matches 1", "Final"},
                                           StageCase{1, 2, 3, "Total Matches 2", "Semi Final"},
                                           StageCase{2, 3, 7, "Total Matches 4", "Match"}),
                         [](const ::testing::TestParamInfo<StageCase>& p) {
                           return Concat("Stages", p.param.numberOfMatches);
                         });

// ---------------------------------------------------------------------------------------------------
// Advancing.

using TournamentAdvance = TournamentTest;

TEST_F(TournamentAdvance, ThreeStages_HeadingsFourTwoOne_PlayerMeetsTheFirstSurvivor) {
  LoadTournament(2);
  TournamentController& tc = Tc();
  const std::vector<std::string> headings = {"Total Matches 2", "Total Matches 1"};
  const std::vector<std::string> names = {"Semi Final", "Final"};
  // Stage 0 goes from 4 matches to 2: three other winners stay in AisList and 2 stages are left.
  // Stage 1 goes from 2 matches to 1, with one winner and one stage left.
  for (int stage = 0; stage < 2; ++stage) {
    // A copy, because completing the match rebuilds tc.matches and the old pairs are needed to
    // check the winners.
    const std::vector<Matches> before = tc.matches;
    tc.TournamentMatchCompleted();
    EXPECT_EQ(tc.currentMatch, stage + 2);
    EXPECT_EQ(tc.numberOfMatches, 3 - stage - 1);
    EXPECT_TRUE(Log::Contains(Concat("Entered in match checking : ", before.size())));
    // Each other match sends one of its two competitors on, in bracket order.
    ASSERT_EQ(tc.AisList.size(), before.size() - 1);
    // Match 0 is the player's and sends no opponent on, so the winner of old match i sits at index
    // i - 1.
    for (size_t i = 1; i < before.size(); ++i) {
      const std::string& w = tc.AisList[i - 1]._name;
      EXPECT_TRUE(w == before[i].First_Obj_name || w == before[i].Second_Obj_name) << w;
    }
    EXPECT_EQ(Names(tc.NewAisList), Names(tc.AisList));
    // The list used while advancing is empty again, so nothing of this stage can carry over into
    // the next.
    EXPECT_TRUE(tc.newMatches.empty());
    ASSERT_FALSE(tc.matches.empty());
    EXPECT_EQ(tc.matches[0].First_Obj_name, kPlayer);
    EXPECT_EQ(tc.matches[0].Second_Obj_name, tc.AisList[0]._name) << "the winner of the old match 1";
    for (const auto& m : tc.matches) EXPECT_EQ(m.matchName, names[stage]);
    EXPECT_TRUE(ScreenShown());
    EXPECT_EQ(Heading(), headings[stage]);
    Frames(1);
    // Only the new stage's entries are left once the old ones have gone.
    EXPECT_EQ(Screen().content->childCount(), static_cast<int>(tc.matches.size()));
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), tc.matches.size());
    for (size_t k = 0; k < entries.size(); ++k) {
      EXPECT_EQ(entries[k].first, tc.matches[k].First_Obj_name);
      EXPECT_EQ(entries[k].second, tc.matches[k].Second_Obj_name);
      EXPECT_EQ(entries[k].match, names[stage]);
      EXPECT_EQ(entries[k].marked, k == 0);
    }
  }
  EXPECT_EQ(tc.matches.size(), 1u);
}

TEST_F(TournamentAdvance, TwoStages_TheFinalIsAgainstTheOtherSemiFinalsWinner) {
  LoadTournament(1);
  TournamentController& tc = Tc();
  // Copied before the advance, which replaces the matches; a reference would no longer show the
  // semi-final's pair.
  const Matches other = tc.matches[1];
  tc.TournamentMatchCompleted();
  ASSERT_EQ(tc.AisList.size(), 1u);
  const std::string& finalist = tc.AisList[0]._name;
  EXPECT_TRUE(finalist == other.First_Obj_name || finalist == other.Second_Obj_name);
  ASSERT_EQ(tc.matches.size(), 1u);
  EXPECT_EQ(tc.matches[0].matchName, "Final");
  EXPECT_EQ(tc.matches[0].Second_Obj_name, finalist);
  EXPECT_EQ(Heading(), "Total Matches 1");
  EXPECT_TRUE(Log::Contains(Concat("Iterations : 1 : Ai Added = :", finalist)));
}

TEST_F(TournamentAdvance, CoinTossSendsEitherCompetitorOnAboutHalfTheTime) {
  int first = 0;
  constexpr int kRuns = 60;
  for (int run = 0; run < kRuns; ++run) {
    // Each run has its own fixed seed, so the tosses differ between runs but the total is
    // repeatable.
    Random::InitState(1000 + static_cast<std::uint64_t>(run));
    LoadTournament(1);
    const Matches other = Tc().matches[1];
    Tc().TournamentMatchCompleted();
    first += Tc().AisList[0]._name == other.First_Obj_name;
  }
  // With 60 runs the bounds are 15 and 45, both excluded. They are loose on purpose: the test
  // looks for a toss that favours one side, not for an exact half.
  EXPECT_GT(first, kRuns / 4);
  EXPECT_LT(first, kRuns * 3 / 4);
}

// The final won: the match controller completes the level 2 seconds later with the cup's prize and
// stores the next cup.
struct FinalCase {
  int tournament;
  const char* panel;
};
class TournamentFinal : public TournamentTest, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(TournamentFinal, CompletesTheLevelPaysThePrizeAndStoresTheNextCup) {
  const FinalCase& c = GetParam();
  // Starting from 40 instead of 0 tells a prize that is added from one that overwrites the
  // balance.
  SetInt(GC::CoinsKey, 40);
  LoadTournament(c.tournament);
  Click("TournamentUiController/startBtn");  // the cup's level starts: the mode knows the cup in play
  TournamentController& tc = Tc();
  // Copied because numberOfMatches falls with each completed match. A loop testing the member
  // itself would stop early: with 3 stages it would end after 2 rounds.
  const int stages = tc.numberOfMatches;
  for (int i = 0; i < stages; ++i) tc.TournamentMatchCompleted();
  EXPECT_EQ(tc.numberOfMatches, 0);
  EXPECT_TRUE(Gc().IsInvoking("LevelComplete"));
  // The two waits surround the delay of 2 seconds: at 1.9 nothing is paid yet, and at 2.1 the
  // level has been completed.
  GameSeconds(1.9);
  EXPECT_EQ(Int(GC::CoinsKey), 40);
  GameSeconds(0.2);
  const int prize = TournamentContent::Get().tournaments[static_cast<size_t>(c.tournament)].tournamentRewards;
  EXPECT_EQ(Int(GC::CoinsKey), 40 + prize) << "the prize only, no arena reward";
  EXPECT_EQ(Gc().tournamentWinRewads[static_cast<size_t>(c.tournament)], prize);
  EXPECT_EQ(Int(GC::SelectedTournamentKey), c.tournament + 1);
  EXPECT_TRUE(Active(c.panel));
  // Winning the final leaves no stage to pair, so the last bracket is not rebuilt and keeps its
  // single match.
  EXPECT_EQ(Entries().size(), 1u) << "the final's bracket stays as it was";
}

INSTANTIATE_TEST_SUITE_P(Cups, TournamentFinal,
                         ::testing::Values(FinalCase{0, "GameCompletePanel"}, FinalCase{1, "RateUSPanel"},
                                           FinalCase{2, "RateUSPanel"}),
                         [](const ::testing::TestParamInfo<FinalCase>& p) {
                           return Concat("Cup", p.param.tournament);
                         });

// ---------------------------------------------------------------------------------------------------
// Through the real fights.

using TournamentFights = TournamentTest;

TEST_F(TournamentFights, ThreeStagesWonInTheArena_FullHealthEachStage_ThenThePrize) {
  // Starting at 0 makes the final balance exactly what the three kills and the prize have paid.
  SetInt(GC::CoinsKey, 0);
  LoadTournament(2);
  TournamentController& tc = Tc();
  EXPECT_EQ(Heading(), "Total Matches 4");
  StartFight();
  ASSERT_FALSE(ScreenShown());
  const std::vector<std::string> headings = {"Total Matches 2", "Total Matches 1"};
  for (int stage = 0; stage < 3; ++stage) {
    ASSERT_EQ(Opponents().size(), 1u) << "stage " << stage + 1 << ": one opponent in the arena";
    HealthManager& health = PlayerHealth();
    // The damage is what gives the later check its meaning: a car that was never hit would also
    // have full health in the next stage. The assertion after it makes sure that the hit counted.
    health.UpdateHealth(HealthType::Damage, 45, AttackerType::AI);
    ASSERT_LT(health.health, health.maxHealth);
    WinFight();
    EXPECT_EQ(tc.currentMatch, stage + 2);
    // After the final there is no refill, bracket or next fight to check. Leaving here also keeps
    // the index into headings at 0 or 1, its only two entries.
    if (stage == 2) break;
    EXPECT_FLOAT_EQ(health.health, health.maxHealth) << "full again for stage " << stage + 2;
    EXPECT_TRUE(ScreenShown());
    EXPECT_EQ(Heading(), headings[static_cast<size_t>(stage)]);
    EXPECT_FALSE(Player()->canMove) << "the car waits on the bracket";
    FightNextStage();
    EXPECT_FALSE(ScreenShown());
    EXPECT_TRUE(Player()->canMove);
  }
  EXPECT_FALSE(ScreenShown()) << "no bracket after the final";
  GameSeconds(2.1);
  // One opponent falls in each of the three stages, so killScore counts three times and the cup's
  // prize once.
  EXPECT_EQ(Int(GC::CoinsKey), 3 * Gc().killScore + Gc().tournamentWinRewads[2]);
  EXPECT_EQ(Int(GC::SelectedTournamentKey), 3);
}

TEST_F(TournamentFights, ALostBattleEndsThroughGameOverAndLeavesTheBracket) {
  LoadTournament(2);
  StartFight();
  TournamentController& tc = Tc();
  const std::vector<Matches> before = tc.matches;
  HealthManager& health = PlayerHealth();
  // Ten more than the remaining health, so the hit is fatal whatever the starting value is.
  health.UpdateHealth(HealthType::Damage, health.health + 10, AttackerType::AI);
  GameSeconds(0.6);
  EXPECT_TRUE(Active("GameOverPanel"));
  EXPECT_EQ(TextOf("UiController/GameOverTxt"), "You Defeated 0 Enemies!");
  // Waits on after the panel has opened, so that a bracket or stage advance arriving late would
  // still be caught by the checks below.
  GameSeconds(2);
  EXPECT_FALSE(ScreenShown());
  EXPECT_EQ(tc.numberOfMatches, 3);
  EXPECT_EQ(tc.currentMatch, 1);
  ASSERT_EQ(tc.matches.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(tc.matches[i].Second_Obj_name, before[i].Second_Obj_name);
  EXPECT_FALSE(Log::Contains("Match Completed"));
}

// ---------------------------------------------------------------------------------------------------
// The bracket screen's button and header.

using BracketScreen = TournamentTest;

TEST_F(BracketScreen, FirstPressStartsTheLevel_LaterPressesContinue) {
  LoadTournament(1);
  Button& start = *Screen().startBtn;
  EXPECT_TRUE(Screen().isInit);
  // The count is checked here and again after the first win. If the new binding were added to the
  // old one, a single press would both start the level and continue it.
  EXPECT_EQ(start.onClick.listenerCount(), 1u);
  EXPECT_FALSE(Gc().isInitLevelAlready);
  Click("TournamentUiController/startBtn");
  EXPECT_TRUE(Gc().isInitLevelAlready) << "the first press is InitLevel";
  EXPECT_FALSE(ScreenShown());
  EXPECT_TRUE(WaitForObjective()) << "the objective panel of the first battle";
  Click("UiController/OkBtn");
  EXPECT_TRUE(Gc().IsInvoking("InitGenericClass"));
  UntilGameTime(Time::time() + 13.1);

  WinFight();
  ASSERT_TRUE(ScreenShown());
  EXPECT_EQ(start.onClick.listenerCount(), 1u) << "one binding, now to continue";
  // Remembered before the press, so that the last check can show the counter did not move and no
  // second objective was shown.
  const int objectivesShown = Ui().isPlayerOnce;
  Click("TournamentUiController/startBtn");
  EXPECT_FALSE(ScreenShown());
  EXPECT_TRUE(Gc().IsInvoking("InitGenericClass")) << "ReSetPlayer: straight to the approach";
  EXPECT_EQ(Gc().Timer, Gc().countDownTime + 1);
  // Gives a wrongly scheduled objective panel time to appear; checked right after the press, the
  // expectation could pass too early.
  Seconds(2);
  EXPECT_FALSE(Active("ObjectivePanel")) << "no second objective panel";
  EXPECT_EQ(Ui().isPlayerOnce, objectivesShown);
}

TEST_F(BracketScreen, AfterTheLastCupTheHeaderOfCupZeroShows) {
  // The number of cups is one past the last valid index, which is the value stored once the last
  // cup is won: winning cup 2 stores 3.
  const int cups = static_cast<int>(TournamentContent::Get().tournaments.size());
  LoadTournament(cups);
  EXPECT_TRUE(Active("Tournament_0")) << "the match controller plays cup 0";
  for (int i = 0; i < cups; ++i) EXPECT_EQ(Active(Concat("HeaderImg_", i)), i == 0) << i;
  EXPECT_EQ(Tc().numberOfMatches, TournamentContent::Get().tournaments[0].numberOfMatches);
}

TEST_F(BracketScreen, EachCupShowsItsOwnHeader) {
  for (int cup = 0; cup < 3; ++cup) {
    LoadTournament(cup);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Active(Concat("HeaderImg_", i)), i == cup) << cup << " " << i;
    // The right header object could still carry the wrong picture, so the sprite's path is
    // compared with the cup's content as well.
    EXPECT_EQ(Screen().HeaderImg[static_cast<size_t>(cup)]->sprite->path,
              TournamentContent::Get().tournaments[static_cast<size_t>(cup)].header);
  }
}

TEST_F(BracketScreen, ReopenedWhileOpen_StillShowsOnlyTheNewStage) {
  LoadTournament(2);
  TournamentController& tc = Tc();
  ASSERT_TRUE(ScreenShown());
  tc.TournamentMatchCompleted();  // the screen is still up from the first stage
  Frames(1);
  // Two semi-finals are expected. The first stage's 4 entries were still on the open screen, so a
  // count of 6 would mean they were never removed.
  EXPECT_EQ(Screen().content->childCount(), 2);
  EXPECT_EQ(Heading(), "Total Matches 2");
}

TEST_F(BracketScreen, ALongPlayerNameKeepsToItsRow) {
  // The name has to be stored before the battle loads, because the bracket entry is built during
  // the load.
  SetStr(GC::UserNameKey, "Maximilian Storm");
  LoadBattle(2, 1, 2);
  Frames(1);
  auto* entry = Screen().Entries()[0]->GetComponent<TournamentUiMatchPrefab>();
  EXPECT_EQ(entry->P1_nameText->text, "Maximilian Storm");
  // The name stays complete and its font shrinks instead. The opponent's name in the same entry
  // serves as the measure, so no fixed size is needed here.
  EXPECT_LT(entry->P1_nameText->fontSize, entry->P2_nameText->fontSize);
}

// ---------------------------------------------------------------------------------------------------
// Independent draws.

using TournamentDraw = TournamentTest;

TEST_F(TournamentDraw, TwoTournamentsInARunDrawIndependentOrders_ASeedReplaysThem) {
  Random::InitState(2024);
  LoadTournament(2);
  const auto first = Names(Tc().AisArray);
  // Loaded without a new seed, so this draw continues the random sequence where the first one left
  // it.
  LoadTournament(2);
  const auto second = Names(Tc().AisArray);
  EXPECT_NE(first, second) << "the second tournament draws afresh";
  Random::InitState(2024);
  LoadTournament(2);
  EXPECT_EQ(Names(Tc().AisArray), first) << "the same seed, the same draw";
  // Fresh random keys: the opponents at the front differ too, not only the order.
  std::set<std::string> fronts;
  // Seven opponents could come up in front, and six draws must show at least three of them. A draw
  // that only reorders the rest behind a fixed front would give one.
  for (int i = 0; i < 6; ++i) {
    LoadTournament(2);
    fronts.insert(Tc().AisArray[0]._name);
  }
  EXPECT_GE(fronts.size(), 3u);
}

// ---------------------------------------------------------------------------------------------------
// The mended empty slot: a winner not found among the drawn opponents never leaves a hole.

using TournamentMended = TournamentTest;

TEST_F(TournamentMended, FindAiInList_UnknownNameLogsReturningNull) {
  LoadTournament(2);
  Log::ClearHistory();
  EXPECT_EQ(Tc().FindAiInList("Nobody At All"), nullptr);
  EXPECT_TRUE(Log::Contains("Returning null"));
  const TournamentAi* found = Tc().FindAiInList(Tc().AisArray[3]._name);
  ASSERT_NE(found, nullptr);
  // The address is compared, so the result points into AisArray and is not a copy. Such a pointer
  // holds only as long as that array is left unchanged.
  EXPECT_EQ(found, &Tc().AisArray[3]);
}

TEST_F(TournamentMended, AnUnknownCompetitorNeverLeavesAnEmptySlot) {
  LoadTournament(2);
  TournamentController& tc = Tc();
  // Copied before the advance replaces the matches. Match 1 feeds index 0 of the next list, which
  // is where this name is expected.
  const std::string known = tc.matches[1].Second_Obj_name;
  tc.matches[1].First_Obj_name = "Ghost";  // whichever the toss picks, the known one goes on
  tc.TournamentMatchCompleted();
  ASSERT_EQ(tc.AisList.size(), 3u);
  EXPECT_EQ(tc.AisList[0]._name, known);
  for (const auto& ai : tc.AisList) {
    EXPECT_FALSE(ai._name.empty());
    EXPECT_TRUE(ai._flag);
  }
  for (const auto& e : Entries()) {
    EXPECT_FALSE(e.first.empty());
    EXPECT_FALSE(e.second.empty());
  }
}

TEST_F(TournamentMended, AMatchOfUnknownsIsDroppedNotPaired) {
  LoadTournament(2);
  TournamentController& tc = Tc();
  tc.matches[1].First_Obj_name = "Ghost";
  tc.matches[1].Second_Obj_name = "Phantom";
  Log::ClearHistory();
  tc.TournamentMatchCompleted();
  EXPECT_TRUE(Log::Contains("Returning null"));
  // Four matches have three besides the player's. The one between two unknown names sends nobody
  // on, so two opponents remain instead of three.
  ASSERT_EQ(tc.AisList.size(), 2u);
  for (const auto& ai : tc.AisList) EXPECT_FALSE(ai._name.empty());
  // The player takes the first of the two remaining opponents, and the second has no partner. That
  // leaves one match where a full semi-final stage has two.
  ASSERT_EQ(tc.matches.size(), 1u) << "the odd one out waits; nobody meets an empty slot";
  EXPECT_EQ(tc.matches[0].Second_Obj_name, tc.AisList[0]._name);
  // Checks the screen as well as the lists: an empty second name here would be a match against
  // nobody.
  for (const auto& e : Entries()) EXPECT_FALSE(e.second.empty());
}

}  // namespace
}  // namespace rb::game::test
