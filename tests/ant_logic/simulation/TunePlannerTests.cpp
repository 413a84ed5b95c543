// How a run budget becomes a tuning plan.
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/simulation/TunePlanner.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

// Checks the split of a run budget into coarse rounds and final runs, and the refusal of bad
// arguments. In these cases 11 runs are set aside first, each round costs coarse runs times
// candidates, here 8 * 4 = 32, and the final runs take what is left up to the cap.
TEST(TunePlanner, PlansClimbOnlyWhenEnoughFinalRunsRemain)
{
    struct PlanCase {
        int Budget, MaxEdits, Coarse, Candidates, Cap;
        int Rounds, Final, Total;
    };
    // For 200, 189 runs are left, two rounds take 64, and the final 125 are capped at 100: 11 + 64
    // + 100 = 175. When no round fits, or no edits are allowed, only the 11 are planned and the
    // rest of the budget stays unused.
    const PlanCase cases[] = {
        {200, 2, 8, 4, 100, 2, 100, 175},
        {60, 2, 8, 4, 100, 0, 0, 11},
        // floor 30, left 109, rounds min(5, 79 / 32) = 2, final min(45, 30).
        {120, 5, 8, 4, 30, 2, 30, 105},
        // Exactly the floor left after one round.
        {93, 3, 8, 4, 100, 1, 50, 93},
        // One run short of it.
        {92, 3, 8, 4, 100, 0, 0, 11},
        {500, 0, 8, 4, 100, 0, 0, 11},
    };
    for (const PlanCase& c : cases) {
        const TunePlan plan = TunePlanner::Plan(c.Budget, c.MaxEdits, c.Coarse, c.Candidates, c.Cap);
        EXPECT_EQ(plan.MaxRounds, c.Rounds) << "budget " << c.Budget;
        EXPECT_EQ(plan.FinalRuns, c.Final) << "budget " << c.Budget;
        EXPECT_EQ(plan.TotalRuns, c.Total) << "budget " << c.Budget;
        EXPECT_EQ(plan.CoarseRunsPerCandidate, c.Coarse);
        EXPECT_EQ(plan.CandidatesPerRound, c.Candidates);
    }
}

TEST(TunePlanner, BadArgumentsAreNamedInParameterOrder)
{
    struct BadCase {
        int Budget, MaxEdits, Coarse, Candidates, Cap;
        const char* Param;
        const char* Message;
    };
    // Each row mends one more argument and leaves the later ones bad, so the name reported shows
    // which check comes first.
    const BadCase cases[] = {
        {0, -1, 0, 0, 0, "budgetRuns", "预算局数必须 > 0"},
        {1, -1, 0, 0, 0, "maxEdits", "最大改动数必须 ≥ 0"},
        {1, 0, 0, 0, 0, "coarseRunsPerCandidate", "粗评局数必须 ≥ 1"},
        {1, 0, 1, 0, 0, "candidatesPerRound", "每轮候选数必须 ≥ 1"},
        {1, 0, 1, 1, 0, "finalRunsCap", "终评局数上限必须 ≥ 1"},
    };
    for (const BadCase& c : cases) {
        modelerror::ExpectModelError([&] { TunePlanner::Plan(c.Budget, c.MaxEdits, c.Coarse, c.Candidates, c.Cap); },
                                     {typeid(AntLogic::ArgumentOutOfRangeError), c.Param, c.Message, {}}, c.Param);
    }
}
