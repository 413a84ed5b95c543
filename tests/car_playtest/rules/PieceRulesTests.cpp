// What a parking does to the other pieces, on small boards of rule states parked the way the scene
// parks them.

#include "tests/car_playtest/rules/RulesBoard.h"

#include <gtest/gtest.h>

namespace {

using namespace CarRulesTesting;

TEST(PieceRules, IceMeltsOnlyWhileItsCarIsFreeAndTheFourthMeltFreesIt)
{
    // The iced car at (0, 1) is boxed in by barriers and by the car above it until that car parks.
    RulesBoard board(5, 4);
    board.AddBarrier(0, 0);
    board.AddBarrier(0, 2);
    Piece& iced = board.AddCar(0, 1, BlockColor::Red, {Ice()});
    Piece& above = board.AddCar(1, 1, BlockColor::Blue);
    std::vector<Piece*> others;
    // The order matters. The first four cars park while the iced car is still boxed in, and the
    // last four provide the melts after it is free.
    for (const auto& [row, col] : {std::pair{3, 0}, {3, 2}, {2, 0}, {2, 2}, {3, 1}, {3, 3}, {3, 4}, {2, 3}}) {
        others.push_back(&board.AddCar(row, col, BlockColor::Green));
    }
    // Works out which cars can reach the top. The stored flags have to be there before the first
    // parking, because melting depends on them.
    board.TestAll();
    ASSERT_FALSE(iced.state.CanMoveOut);
    EXPECT_FALSE(iced.state.ClickEnable);

    // Four parkings are as many as the ice has layers, so ice that ignored the blocking would be
    // gone by the end of this loop.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(board.Park(*others[static_cast<std::size_t>(i)]).melted.empty()) << "blocked: no melt";
    }
    EXPECT_EQ(iced.Element(BlockElementType::Ice)->iceCount, 4);

    // The parking that frees it does not melt it: the stored flag was still false.
    EXPECT_TRUE(board.Park(above).melted.empty());
    EXPECT_TRUE(iced.state.CanMoveOut);
    EXPECT_EQ(iced.Element(BlockElementType::Ice)->iceCount, 4);

    for (int melt = 1; melt <= 4; ++melt) {
        // Indices 4 to 7, the cars not yet parked. Each parking now takes off one layer: 4 goes to
        // 3, 2, 1 and 0.
        const ParkingReport report = board.Park(*others[static_cast<std::size_t>(3 + melt)]);
        ASSERT_EQ(report.melted.size(), 1u);
        EXPECT_EQ(iced.Element(BlockElementType::Ice)->iceCount, 4 - melt);
        // The car has been free to move since the car above it left, but it can be tapped only
        // when the last layer is gone.
        EXPECT_EQ(board.Tappable(iced), melt == 4) << "after melt " << melt;
    }
    EXPECT_FALSE(iced.Element(BlockElementType::Ice)->ElementEnabled);
    EXPECT_FALSE(iced.HasActiveEntry(BlockElementType::Ice));
}

TEST(PieceRules, AKeyOpensEveryLockOfItsColourAtOnce)
{
    RulesBoard board(5, 2);
    // This car stands in the top row and the other locked car has an empty cell above it. Both are
    // free to leave, so the lock alone keeps them from being tapped.
    Piece& lockedA = board.AddCar(1, 0, BlockColor::Red, {Lock(BlockColor::Pink)});
    Piece& lockedB = board.AddCar(0, 3, BlockColor::Red, {Lock(BlockColor::Pink)});
    Piece& otherKey = board.AddCar(1, 1, BlockColor::Blue, {Key(BlockColor::Black)});
    Piece& key = board.AddCar(1, 2, BlockColor::Blue, {Key(BlockColor::Pink)});
    Piece& plain = board.AddCar(1, 4, BlockColor::Green);
    board.TestAll();
    ASSERT_TRUE(lockedA.state.CanMoveOut);
    EXPECT_FALSE(board.Tappable(lockedA)) << "free but locked";

    // Neither a car without a key nor a key of another colour opens anything, so these two park
    // before the matching key.
    EXPECT_TRUE(board.Park(plain).locksOpened.empty());
    EXPECT_TRUE(board.Park(otherKey).locksOpened.empty()) << "a key of another colour";
    EXPECT_FALSE(board.Tappable(lockedA));

    const ParkingReport report = board.Park(key);
    // One key opens both locks. They are listed in the order the cars were added, not by row,
    // since (1, 0) comes before (0, 3).
    EXPECT_EQ(report.locksOpened, (std::vector<Piece*>{&lockedA, &lockedB}));
    // Tappable at once, while the locks are still enabled (their opening animation runs).
    EXPECT_TRUE(board.Tappable(lockedA));
    EXPECT_TRUE(lockedB.state.ClickEnable);
    EXPECT_TRUE(lockedA.Element(BlockElementType::Lock)->ElementEnabled);
    // Ends the opening. After this the same key must get no reaction, or a lock would be reported
    // as opened twice.
    CarRules::LockOpened(*lockedA.Element(BlockElementType::Lock));
    EXPECT_FALSE(CarRules::LockOnOtherParked(*lockedA.Element(BlockElementType::Lock), lockedA.state,
                                             key.Element(BlockElementType::Key)))
        << "an opened lock reacts no more";
}

TEST(PieceRules, AQuestionBoxOpensOnTheParkingThatFreesItsCar)
{
    RulesBoard board(2, 3);
    // Boxed in by the board's edge, the barrier at (0, 1) and the car above it, so only the
    // parking of that car can free it.
    Piece& question = board.AddCar(0, 0, BlockColor::Red, {Question()});
    board.AddBarrier(0, 1);
    Piece& above = board.AddCar(1, 0, BlockColor::Blue);
    Piece& elsewhere = board.AddCar(2, 1, BlockColor::Blue);
    board.TestAll();
    EXPECT_TRUE(CarRules::CarClickAble(question.state)) << "a question forbids no tap";

    // A parking that leaves the car boxed in must not open the box, so this one comes first.
    EXPECT_TRUE(board.Park(elsewhere).questionsOpened.empty());
    EXPECT_TRUE(question.HasActiveEntry(BlockElementType::Question));
    // The box opens in the same parking that frees the car. Ice differs: it starts to melt one
    // parking later.
    EXPECT_EQ(board.Park(above).questionsOpened, (std::vector<Piece*>{&question}));
    EXPECT_FALSE(question.HasActiveEntry(BlockElementType::Question));
    EXPECT_FALSE(question.Element(BlockElementType::Question)->ElementEnabled);
}

TEST(PieceRules, AStorageReleasesEachStoredCarIntoTheFreedCell)
{
    RulesBoard board(1, 3);
    Piece& storage =
        board.AddStorage(0, 0, TargetDirection::Up, {BlockColor::Blue, BlockColor::Green, BlockColor::Pink});
    // A pointer and not a reference, because the loop moves it on to each released car.
    Piece* next = &board.AddCar(1, 0, BlockColor::Red);
    board.TestAll();
    EXPECT_EQ(storage.storage.targetKey, "1_0");

    std::vector<int> shown;
    std::vector<BlockColor> colours;
    // Four parkings: the red car and the three stored ones. Each stored car lands in (1, 0) and is
    // the next to park, which frees the cell for its successor.
    for (int parking = 0; parking < 4; ++parking) {
        const ParkingReport report = board.Park(*next);
        if (parking < 3) {
            ASSERT_EQ(report.released.size(), 1u) << "parking " << parking;
            next = report.released.front();
            // The count is the number of cars released so far, so the number left to show is 3 - 1
            // = 2, then 1, then 0.
            shown.push_back(static_cast<int>(storage.stored.size()) - storage.storage.count);
            colours.push_back(next->state.blockColor);
            EXPECT_EQ(board.At(1, 0), next);
            EXPECT_TRUE(next->state.CanMoveOut);
        } else {
            EXPECT_TRUE(report.released.empty()) << "spent";
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(colours, (std::vector<BlockColor>{BlockColor::Blue, BlockColor::Green, BlockColor::Pink}));
    // Once its last car is out the storage is switched off, so the fourth parking above has
    // nothing to release.
    EXPECT_FALSE(storage.state.BlockEnable);
    EXPECT_FALSE(CarRules::CarClickAble(storage.state)) << "an obstacle nothing taps";
}

TEST(PieceRules, TwoStoragesFacingOneCellReleaseOnce)
{
    RulesBoard board(3, 2);
    // This storage at column 0 faces right and the next, at column 2, faces left, so both target
    // the red car's cell (0, 1).
    Piece& first = board.AddStorage(0, 0, TargetDirection::Right, {BlockColor::Blue});
    Piece& second = board.AddStorage(0, 2, TargetDirection::Left, {BlockColor::Green});
    Piece& car = board.AddCar(0, 1, BlockColor::Red);
    board.TestAll();

    const ParkingReport report = board.Park(car);
    ASSERT_EQ(report.released.size(), 1u);
    EXPECT_EQ(report.released.front()->state.blockColor, BlockColor::Blue) << "the first in map order";
    // The first release fills the cell again, so the second storage has to wait. It is reported as
    // skipped, keeps its car with a count of 0 and stays enabled for a later parking.
    EXPECT_EQ(report.skippedStorages, (std::vector<Piece*>{&second}));
    EXPECT_EQ(second.storage.count, 0);
    EXPECT_TRUE(second.state.BlockEnable);
    EXPECT_EQ(first.storage.count, 1);
}

TEST(PieceRules, StoragesThatNeverRelease)
{
    // Facing nowhere, facing off the board, holding no car.
    RulesBoard board(3, 3);
    Piece& none = board.AddStorage(0, 0, TargetDirection::None, {BlockColor::Blue});
    Piece& offBoard = board.AddStorage(1, 0, TargetDirection::Left, {BlockColor::Blue});
    // Its target cell (1, 2) does get freed below, so the lack of stored cars is the one thing
    // that stops a release.
    Piece& empty = board.AddStorage(0, 2, TargetDirection::Up, {});
    Piece& carAboveEmpty = board.AddCar(1, 2, BlockColor::Red);
    Piece& carAboveNone = board.AddCar(1, 1, BlockColor::Red);
    board.TestAll();
    EXPECT_FALSE(none.storage.targetKey);
    // A key is still made for a cell off the board. No car can stand there, so no parking ever
    // frees it.
    EXPECT_EQ(offBoard.storage.targetKey, "1_-1");
    EXPECT_TRUE(board.Park(carAboveEmpty).released.empty());
    EXPECT_TRUE(board.Park(carAboveNone).released.empty());
    EXPECT_EQ(empty.storage.count, 0);

    CarRules::StorageState state;
    // With no direction the refresh reports an invalid facing and leaves the target unset, so
    // later parkings have no key to match.
    const CarRules::StorageFacing facing = CarRules::StorageRefresh(state, none.state, 9);
    EXPECT_FALSE(facing.validDirection);
    EXPECT_FALSE(state.targetKey);
}

TEST(PieceRules, SkillAcceptance)
{
    // Group 0 is a car on its own. Quick park refuses both a positive group and a negative one, so
    // the check is for zero and not for sign. Resort takes a car that has a group and an active
    // entry and stands in no slot.
    const struct {
        const char* name;
        int skill;
        bool onSlot;
        int group;
        bool activeEntry;
        bool accepted;
    } rows[] = {
        {"quick fill, car in a slot", CarRules::kSkillQuickFill, true, 0, false, true},
        {"quick fill, car on the board", CarRules::kSkillQuickFill, false, 0, false, false},
        {"quick park, plain car", CarRules::kSkillQuickPark, false, 0, false, true},
        {"quick park, link group", CarRules::kSkillQuickPark, false, 3, false, false},
        {"quick park, swap pair", CarRules::kSkillQuickPark, false, -1, false, false},
        {"quick park, active ice, lock or question", CarRules::kSkillQuickPark, false, 0, true, false},
        {"resort", CarRules::kSkillResort, false, 2, true, true},
    };
    for (const auto& row : rows) {
        CarRules::PieceState car;
        car.IsOnSlot = row.onSlot;
        car.GroupId = row.group;
        EXPECT_EQ(CarRules::CarSkillAble(car, row.skill, row.activeEntry), row.accepted) << row.name;
    }
}

TEST(PieceRules, RopeRollsFollowTheLoad)
{
    // The scale does not grow evenly with the load: 0.2 gives 1.0 but 0.5 gives 0.9, and 2.95
    // gives 1.25 but 3.0 gives 1.2. The rows sample separate bands, and a formula through them
    // would not do.
    const struct {
        float value;
        int roll;
        float scale;
    } rows[] = {{0.0f, 0, 0.8f},   {0.2f, 0, 1.0f},   {0.5f, 2, 0.9f},  {1.0f, 4, 1.0f},   {1.05f, 4, 1.1f},
                {1.15f, 4, 1.15f}, {1.95f, 0, 1.15f}, {2.05f, 0, 1.2f}, {2.95f, 4, 1.25f}, {3.0f, 4, 1.2f}};
    for (const auto& row : rows) {
        const std::optional<CarRules::RollScale> roll = CarRules::RopeRollScale(row.value);
        ASSERT_TRUE(roll) << row.value;
        EXPECT_EQ(roll->roll, row.roll) << row.value;
        EXPECT_NEAR(roll->scale, row.scale, 1e-5) << row.value;
    }
    EXPECT_FALSE(CarRules::RopeRollScale(3.5f));
    // The last band ends at 3.0 inclusive. Anything above, even by 0.0001, has no roll, so callers
    // have to handle an empty answer.
    EXPECT_FALSE(CarRules::RopeRollScale(3.0001f));
}

TEST(PieceRules, KeyAndLockDepthFollowsTheFlag)
{
    // The two depths have opposite signs, so the flag moves the key or lock to the other side of
    // zero.
    EXPECT_FLOAT_EQ(CarRules::KeyLockDepth(true), -0.2f);
    EXPECT_FLOAT_EQ(CarRules::KeyLockDepth(false), 0.7f);
}

} // namespace
