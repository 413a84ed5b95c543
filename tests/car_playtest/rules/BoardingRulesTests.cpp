// Who boards which parked car and by how much, the quick fill, the merge and the resort, on snapshots
// of columns and slots.

#include "car_playtest/rules/BoardingRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace CarRules;

// Builds columns that are not stepping. The position in the list is the column's index, and the
// first passenger of each vector stands at the front.
QueueColumns Columns(std::initializer_list<std::vector<QueuedPassenger>> columns)
{
    QueueColumns result;
    for (const auto& passengers : columns) {
        result.push_back({true, false, passengers});
    }
    return result;
}

// Makes a run of identical passengers. A value of 1 is a whole passenger; a smaller one stands for
// somebody who has partly boarded already.
std::vector<QueuedPassenger> Of(BlockColor color, int count, float value = 1.0f)
{
    return std::vector<QueuedPassenger>(static_cast<std::size_t>(count), QueuedPassenger{color, value, false});
}

// A car that has landed: the slot is claimed (IsDirty) and no longer empty. displayValue is left
// at its default, so a test that asks about departure must set it as well.
SlotState Parked(BlockColor color, float value)
{
    SlotState slot;
    slot.IsDirty = true;
    slot.IsEmpty = false;
    slot.heldColor = color;
    slot.Value = value;
    return slot;
}

// The list holds pointers into the vector, so changes made to a slot show through it. The vector
// must outlive the list and must not be resized while the list is in use.
SlotList Slots(std::vector<SlotState>& slots)
{
    SlotList list;
    for (SlotState& slot : slots) {
        list.push_back(&slot);
    }
    return list;
}

/// Boards until nothing more boards: each round a full pass over the columns (committing each step at
/// once, as the scene does), then every step of the round ends (the shown share follows, the rope
/// arrives). The steps in order.
std::vector<float> BoardUntilQuiet(QueueColumns& columns, std::vector<SlotState>& slots,
                                   std::vector<float>* values = nullptr)
{
    std::vector<float> steps;
    // The limit of 20 rounds keeps a rule that never goes quiet from hanging the test; normally
    // the break below ends the loop.
    for (int round = 0; round < 20; ++round) {
        struct Running {
            int col;
            int slot;
            float step;
        };
        std::vector<Running> running;
        for (int col = 0; col < static_cast<int>(columns.size()); ++col) {
            // The slot list is read again for each column, after the earlier columns of the round
            // have committed. A car filled by column 0 is thus already full when column 1 looks
            // for a target.
            const std::optional<BoardingStep> step = FindBoardingStep(columns, col, Slots(slots));
            if (!step) {
                continue;
            }
            SlotState& slot = slots[static_cast<std::size_t>(step->slot)];
            // Value rises as soon as the step starts, while displayValue waits for its end. The
            // gap between them is the load still on its way.
            slot.Value += step->step;
            slot.AnimCount += 1;
            // Marks the column as stepping, so it is not examined again until the second loop
            // clears the flag.
            columns[static_cast<std::size_t>(col)].colAnimPlaying = true;
            steps.push_back(step->step);
            if (values != nullptr) {
                values->push_back(slot.Value);
            }
            running.push_back({col, step->slot, step->step});
        }
        // No column found a step and none is still running, so another round would find the same
        // state.
        if (running.empty()) {
            break;
        }
        // Steps end only after the whole pass. The passengers therefore stay at the front while
        // the later columns choose, so four red fronts are still counted as four for the last of
        // them. AnimCount goes back down once for each step started.
        for (const Running& r : running) {
            ApplyBoardingStep(columns, r.col, r.step);
            columns[static_cast<std::size_t>(r.col)].colAnimPlaying = false;
            slots[static_cast<std::size_t>(r.slot)].displayValue += r.step;
            slots[static_cast<std::size_t>(r.slot)].AnimCount -= 1;
        }
    }
    return steps;
}

TEST(BoardingRules, StepsAndDepartures)
{
    const struct {
        const char* name;
        int columns;
        // The expected values are the car's load after each step, not the step sizes. Four columns
        // share a capacity of 3 as 3 / 4 = 0.75 and five as 3 / 5 = 0.6. A whole passenger is not
        // cut down to the room left: 2.4 + 1 = 3.4.
        float carValue;
        std::vector<float> values;
        bool leaves;
    } rows[] = {
        {"a car at 2 takes a whole passenger", 1, 2.0f, {3.0f}, true},
        {"a car at 2.4 is carried past 3", 1, 2.4f, {3.4f}, true},
        {"four columns of one front colour step by 0.75", 4, 0.0f, {0.75f, 1.5f, 2.25f, 3.0f}, true},
        {"five columns of one front colour step by 0.6", 5, 0.0f, {0.6f, 1.2f, 1.8f, 2.4f, 3.0f}, true},
        {"three columns of one colour board whole", 3, 0.0f, {1.0f, 2.0f, 3.0f}, true},
    };
    for (const auto& row : rows) {
        QueueColumns columns;
        for (int c = 0; c < row.columns; ++c) {
            // One passenger per column is enough, because each column steps once: five steps of
            // 0.6 already reach 3.
            columns.push_back({true, false, Of(BlockColor::Red, 1)});
        }
        std::vector<SlotState> slots{Parked(BlockColor::Red, row.carValue)};
        // The helper only adds steps to displayValue. Without this start value a car at 2 would
        // show 1 after its passenger, below the departure threshold, although its load is 3.
        slots[0].displayValue = row.carValue;
        std::vector<float> values;
        BoardUntilQuiet(columns, slots, &values);
        // The sizes must match before the loop below uses one index for both vectors.
        ASSERT_EQ(values.size(), row.values.size()) << row.name;
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_FLOAT_EQ(values[i], row.values[i]) << row.name << ", step " << i;
        }
        EXPECT_EQ(IsComplete(slots[0]), row.leaves) << row.name;
    }
}

TEST(BoardingRules, FiveColumnStepsNeedSinglePrecision)
{
    // In single precision every multiple reached is an exact multiple of 0.6; in double 1.8 is not.
    float value = 0.0f;
    // Checks 0, 0.6, 1.2, 1.8 and 2.4; the last addition gives 3.0, which is not checked. The
    // comparison is exact because a remainder just off zero would make the load look as if it were
    // not a multiple of the step.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(std::fmod(value, 0.6f), 0.0f) << value;
        value += 0.6f;
    }
    // The literals have no f suffix and are doubles. Their sum falls just short of three times
    // 0.6, so fmod leaves almost a whole 0.6 and not zero.
    EXPECT_NE(std::fmod(0.6 + 0.6 + 0.6, 0.6), 0.0);
}

TEST(BoardingRules, TheFullestCarBelowThreeIsTheTarget)
{
    // Among cars of the front passenger's colour with room left, the highest load wins and the
    // lower index breaks a tie. Filling the fullest car first frees its slot soonest. A target of
    // -1 stands for no step.
    const struct {
        const char* name;
        std::vector<SlotState> slots;
        int target;
    } rows[] = {
        {"1 and 2: the one at 2", {Parked(BlockColor::Red, 1), Parked(BlockColor::Red, 2)}, 1},
        {"1 and 1: the first", {Parked(BlockColor::Red, 1), Parked(BlockColor::Red, 1)}, 0},
        {"a full car is passed over", {Parked(BlockColor::Red, 3), Parked(BlockColor::Red, 0.5f)}, 1},
        {"another colour is passed over", {Parked(BlockColor::Blue, 2), Parked(BlockColor::Red, 0)}, 1},
        {"no car of the colour", {Parked(BlockColor::Blue, 2)}, -1},
    };
    // The row is copied because Slots needs slots it may point to as mutable, while the table
    // itself is const.
    for (auto row : rows) {
        const QueueColumns columns = Columns({Of(BlockColor::Red, 2)});
        const std::optional<BoardingStep> step = FindBoardingStep(columns, 0, Slots(row.slots));
        EXPECT_EQ(step ? step->slot : -1, row.target) << row.name;
    }
    // A car still flying to its slot (claimed, not landed) takes nobody.
    std::vector<SlotState> flying{Parked(BlockColor::Red, 0)};
    // The slot stays claimed (IsDirty) but counts as empty until the car lands, so matching the
    // colour alone is not enough to board.
    flying[0].IsEmpty = true;
    EXPECT_FALSE(FindBoardingStep(Columns({Of(BlockColor::Red, 1)}), 0, Slots(flying)));
    // A stepping column is not examined.
    QueueColumns stepping = Columns({Of(BlockColor::Red, 1)});
    stepping[0].colAnimPlaying = true;
    std::vector<SlotState> open{Parked(BlockColor::Red, 0)};
    EXPECT_FALSE(FindBoardingStep(stepping, 0, Slots(open)));
}

TEST(BoardingRules, DepartureNeedsMoreThanTwoAndAHalfShown)
{
    // The load is 2.5 in both checks and only the shown share changes, so departure follows
    // displayValue: a car waits until its passengers are seen to arrive.
    SlotState slot = Parked(BlockColor::Red, 2.5f);
    slot.displayValue = 2.5f;
    EXPECT_FALSE(IsComplete(slot));
    // This literal is the next float above 2.5, so the limit is strict: 2.5 itself stays and the
    // smallest possible excess leaves.
    slot.displayValue = 2.5000002f;
    EXPECT_TRUE(IsComplete(slot));
}

TEST(BoardingRules, QuietEmptyAndPending)
{
    std::vector<SlotState> slots{Parked(BlockColor::Red, 2.5f), Parked(BlockColor::Blue, 2.75f)};
    // Both cars are still partly filled, yet the slots are quiet: what counts is running steps,
    // not load. One step in progress on one slot, set below, is enough to end that.
    EXPECT_TRUE(CheckAllSlotQuiet(Slots(slots)));
    slots[1].AnimCount = 1;
    EXPECT_FALSE(CheckAllSlotQuiet(Slots(slots)));

    // No columns at all and columns with nobody in them both count as empty.
    EXPECT_TRUE(CheckTrashEmpty({}));
    EXPECT_TRUE(CheckTrashEmpty(Columns({{}, {}})));
    EXPECT_FALSE(CheckTrashEmpty(Columns({{}, Of(BlockColor::Red, 1)})));

    // Red at 2.5 rounds to 2: pending while a column is fronted by red; blue at 2.75 rounds to 3.
    EXPECT_TRUE(HasPendingPassengers(Columns({Of(BlockColor::Red, 1)}), Slots(slots)));
    // Blue has 0.25 of room left, but its load rounds to 3 and counts as full, so a blue front is
    // not waiting for it.
    EXPECT_FALSE(HasPendingPassengers(Columns({Of(BlockColor::Blue, 1)}), Slots(slots)));
    EXPECT_FALSE(HasPendingPassengers(Columns({{QueuedPassenger{BlockColor::Blue}, QueuedPassenger{BlockColor::Red}}}),
                                      Slots(slots)))
        << "red waits behind a blue front";
    EXPECT_FALSE(HasPendingPassengers(Columns({{}}), Slots(slots)));
    // A default slot holds no car, so the red front has nothing to board and nothing is pending.
    std::vector<SlotState> noCar{SlotState{}};
    EXPECT_FALSE(HasPendingPassengers(Columns({Of(BlockColor::Red, 1)}), Slots(noCar)));
}

TEST(BoardingRules, QuickFillTakesTheShallowestFirstAndSkipsSteppingColumns)
{
    // The fill wants 3.0 red in all. Column 1 hides its red behind a blue front, column 2 will be
    // stepping, and column 3 starts with a half passenger, so total and depth do not run in step.
    QueueColumns columns = Columns({
        {QueuedPassenger{BlockColor::Red}, QueuedPassenger{BlockColor::Red}},
        {QueuedPassenger{BlockColor::Blue}, QueuedPassenger{BlockColor::Red}},
        {QueuedPassenger{BlockColor::Red}},
        {QueuedPassenger{BlockColor::Red, 0.5f}, QueuedPassenger{BlockColor::Red}},
    });
    columns[2].colAnimPlaying = true;
    // Candidates are collected depth by depth, left to right, until the rounded total reaches 3.
    // The sums run 1, 1.5, 2.5 and 3.5; 2.5 rounds to the even 2, so one more is taken. Column 3's
    // second passenger is then not needed.
    const std::vector<QuickFillCandidate> candidates = QuickFillCandidates(columns, BlockColor::Red, 3.0f);
    const auto where = [&candidates] {
        std::vector<std::pair<int, int>> cells;
        for (const QuickFillCandidate& c : candidates) {
            cells.emplace_back(c.Column, c.Index);
        }
        return cells;
    };
    // Depth 0: columns 0 and 3 (1.5, rounds to 2); depth 1: column 0 (2.5 rounds to 2), column 1 (3.5).
    EXPECT_EQ(where(), (std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {0, 1}, {1, 1}}));

    // Steps of one column run after each other, 1.5 apart, while different columns start together
    // at 0. The amounts are 1, 1, 0.5 and 0.5, which add up to exactly 3 although the candidates
    // hold 3.5.
    const std::vector<QuickFillStep> steps = QuickFillSteps(candidates, 3.0f, 1.5f);
    ASSERT_EQ(steps.size(), 4u);
    // Grouped by column in order of first candidate: column 0 twice, then 3, then 1.
    EXPECT_EQ(steps[0].candidate.Column, 0);
    EXPECT_FLOAT_EQ(steps[0].delay, 0.0f);
    EXPECT_EQ(steps[1].candidate.Column, 0);
    EXPECT_FLOAT_EQ(steps[1].delay, 1.5f) << "after the column's first step";
    EXPECT_EQ(steps[2].candidate.Column, 3);
    EXPECT_FLOAT_EQ(steps[2].step, 0.5f);
    EXPECT_FLOAT_EQ(steps[2].delay, 0.0f);
    EXPECT_EQ(steps[3].candidate.Column, 1);
    EXPECT_FLOAT_EQ(steps[3].step, 0.5f) << "only what is still needed";

    EXPECT_TRUE(QuickFillCandidates(Columns({Of(BlockColor::Blue, 3)}), BlockColor::Red, 3.0f).empty());
    // With a need of 1 the first candidate covers everything, so no steps of zero are made for the
    // other three.
    EXPECT_EQ(QuickFillSteps(candidates, 1.0f, 1.5f).size(), 1u) << "the rest are dropped once need is met";
}

TEST(BoardingRules, MergeOfPartlyBoardedFronts)
{
    // Four fronts of 0.25 add up to one whole red passenger. Column 1 has a second passenger
    // behind its front, which must survive the merge.
    QueueColumns oneColour = Columns({Of(BlockColor::Red, 1, 0.25f), Of(BlockColor::Red, 2, 0.25f),
                                      Of(BlockColor::Red, 1, 0.25f), Of(BlockColor::Red, 1, 0.25f)});
    const std::optional<MergePlan> merged = MergeFirstRowIncompleteItems(oneColour);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->removedFronts, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(merged->madePassengers, (std::vector<BlockColor>{BlockColor::Red}));
    // The plan only describes the merge and this call carries it out. Column 0 loses its single
    // quarter passenger and receives the whole one; column 1 loses its front and keeps the other.
    ApplyMergePlan(oneColour, *merged);
    ASSERT_EQ(oneColour[0].passengers.size(), 1u);
    EXPECT_FLOAT_EQ(oneColour[0].passengers[0].Value, 1.0f);
    EXPECT_EQ(oneColour[1].passengers.size(), 1u);

    QueueColumns fourColours = Columns({Of(BlockColor::Red, 1, 0.25f), Of(BlockColor::Blue, 1, 0.25f),
                                        Of(BlockColor::Green, 1, 0.25f), Of(BlockColor::Pink, 1, 0.25f)});
    // The total is again 1, but no colour has more than 0.25. This is still a plan, different from
    // nullopt: all four fronts go and no passenger is made.
    const std::optional<MergePlan> none = MergeFirstRowIncompleteItems(fourColours);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->removedFronts.size(), 4u);
    EXPECT_TRUE(none->madePassengers.empty());

    // Five columns make up to two, the larger total first.
    const QueueColumns five =
        Columns({Of(BlockColor::Blue, 1, 0.5f), Of(BlockColor::Red, 1, 0.75f), Of(BlockColor::Red, 1, 0.5f),
                 Of(BlockColor::Blue, 1, 0.5f), Of(BlockColor::Green, 1, 0.25f)});
    // Red has 0.75 + 0.5 = 1.25, blue 0.5 + 0.5 = 1 and green 0.25. Blue stands in the first
    // column, so the order shows that totals decide and not positions.
    EXPECT_EQ(MergeFirstRowIncompleteItems(five)->madePassengers,
              (std::vector<BlockColor>{BlockColor::Red, BlockColor::Blue}));

    // Nothing: a whole front, too little in all, three columns.
    EXPECT_FALSE(MergeFirstRowIncompleteItems(Columns({Of(BlockColor::Red, 1), Of(BlockColor::Red, 1, 0.5f),
                                                       Of(BlockColor::Red, 1, 0.5f), Of(BlockColor::Red, 1, 0.5f)})));
    // Four tenths make 0.4 in all, too little for a merge even though the fronts share a colour.
    EXPECT_FALSE(MergeFirstRowIncompleteItems(Columns({Of(BlockColor::Red, 1, 0.1f), Of(BlockColor::Red, 1, 0.1f),
                                                       Of(BlockColor::Red, 1, 0.1f), Of(BlockColor::Red, 1, 0.1f)})));
    // The total of 1.5 would do, but there are only three columns, so no plan is made.
    EXPECT_FALSE(MergeFirstRowIncompleteItems(
        Columns({Of(BlockColor::Red, 1, 0.5f), Of(BlockColor::Red, 1, 0.5f), Of(BlockColor::Red, 1, 0.5f)})));
}

TEST(BoardingRules, ResortPlan)
{
    // Column 1 is already fronted by red: claimed without a move. Blue comes from (0, 1) to column 0.
    QueueColumns columns = Columns({{QueuedPassenger{BlockColor::Green}, QueuedPassenger{BlockColor::Blue}},
                                    {QueuedPassenger{BlockColor::Red}, QueuedPassenger{BlockColor::Green}},
                                    {QueuedPassenger{BlockColor::Green}}});
    // The colours are handled in the order given, and each success claims a column that later
    // colours may not take. Pink is in no column, so it reports NoSource together with the number
    // claimed so far.
    const ResortPlan plan = QuickSortTrashSwapPlan(columns, {BlockColor::Red, BlockColor::Blue, BlockColor::Pink});
    ASSERT_EQ(plan.events.size(), 3u);
    EXPECT_EQ(plan.events[0].kind, ResortEvent::Kind::Claimed);
    EXPECT_EQ(plan.events[0].to.col, 1);
    EXPECT_EQ(plan.events[1].kind, ResortEvent::Kind::Swapped);
    // A Cell here is the depth in the column first and the column second: {1, 0} is the second
    // passenger of column 0.
    EXPECT_EQ(plan.events[1].from, (Cell{1, 0}));
    EXPECT_EQ(plan.events[1].to, (Cell{0, 0}));
    EXPECT_EQ(plan.events[2].kind, ResortEvent::Kind::NoSource);
    EXPECT_EQ(plan.events[2].count, 2) << "claimed passengers";
    // The red passenger that was already in front counts as well as the blue one that moved. The
    // target is the number of colours asked for.
    EXPECT_EQ(plan.swapped, 2);
    EXPECT_EQ(plan.target, 3);
    // Planning leaves the columns as they were, so the swap has to be applied separately. Its
    // arguments are column and depth of one passenger, then of the other, the reverse of the order
    // in Cell.
    ApplySwap(columns, 0, 1, 0, 0);
    EXPECT_EQ(columns[0].passengers[0].color, BlockColor::Blue);

    // Every other column claimed: no destination.
    const QueueColumns two = Columns(
        {{QueuedPassenger{BlockColor::Red}}, {QueuedPassenger{BlockColor::Blue}, QueuedPassenger{BlockColor::Red}}});
    // Red claims column 0 and blue column 1. The second red does have a source behind blue, but no
    // unclaimed column is left to bring it to, hence NoDestination and not NoSource.
    const ResortPlan noDestination = QuickSortTrashSwapPlan(two, {BlockColor::Red, BlockColor::Blue, BlockColor::Red});
    ASSERT_EQ(noDestination.events.size(), 3u);
    EXPECT_EQ(noDestination.events[1].kind, ResortEvent::Kind::Claimed);
    EXPECT_EQ(noDestination.events[2].kind, ResortEvent::Kind::NoDestination);
    EXPECT_EQ(noDestination.events[2].count, 2);
    EXPECT_TRUE(QuickSortTrashSwapPlan(two, {}).events.empty());
}

TEST(BoardingRules, TextsCountsAndParts)
{
    // The share is taken of a full load of 3: 1 / 3 gives 33. It is not capped, so a car carried
    // past 3 at 3.4 shows 113%.
    const struct {
        float shown;
        const char* text;
    } percents[] = {{1.0f, "33%"}, {1.5f, "50%"}, {3.0f, "100%"}, {0.0f, "0%"}, {3.4f, "113%"}};
    for (const auto& row : percents) {
        EXPECT_EQ(SlotPercentText(row.shown), row.text) << row.shown;
    }
    EXPECT_FLOAT_EQ(SlotBarWidth(1.5f), 27.0f);
    EXPECT_EQ(SlotLevelText(20), "LV.20");

    // The same length along x and along y gives the same count, so the distance matters and not
    // the axis. Lengths of 0.01 and 0 both give 5, so even a rope with no length keeps some
    // segments.
    EXPECT_EQ(RopeSegmentCount(2.0f, 0.0f, 0.0f, 0.25f, 0.04f), 32);
    EXPECT_EQ(RopeSegmentCount(0.0f, 2.0f, 0.0f, 0.25f, 0.04f), 32);
    EXPECT_EQ(RopeSegmentCount(0.01f, 0.0f, 0.0f, 0.25f, 0.04f), 5);
    EXPECT_EQ(RopeSegmentCount(0.0f, 0.0f, 0.0f, 0.25f, 0.04f), 5);

    EXPECT_EQ(BoardingPartCount(1.0f), 24);
    EXPECT_EQ(BoardingPartCount(0.75f), 18);
    // A whole passenger has 24 parts: 24 * 0.75 = 18, and 24 * 0.6 = 14.4, which rounds to 14.
    EXPECT_EQ(BoardingPartCount(0.6f), 14);
}

TEST(BoardingRules, FirstFreeSlot)
{
    SlotState claimed = Parked(BlockColor::Red, 0);
    SlotState locked;
    locked.isLocked = true;
    SlotState hidden;
    hidden.isShowed = false;
    SlotState open;
    // Each earlier slot fails for a different reason: claimed, locked, hidden. A default slot is
    // unlocked, shown and unclaimed, so index 3 is the first that fits.
    EXPECT_EQ(FirstFreeSlot({&claimed, &locked, &hidden, &open}), 3);
    EXPECT_EQ(FirstFreeSlot({&claimed, &locked}), -1);
    RefreshSlotState(open, 5, true, 20);
    EXPECT_TRUE(open.isLocked);
    EXPECT_FALSE(IsSlotAvailable(open));
    // The lock set just above has to be cleared here: a refresh without an entry opens the slot
    // again and does not leave the old state in place.
    RefreshSlotState(open, 5, std::nullopt, 20);
    EXPECT_TRUE(IsSlotAvailable(open)) << "a missing entry is open and shown";
}

} // namespace
