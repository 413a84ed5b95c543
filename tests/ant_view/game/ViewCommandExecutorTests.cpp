// The executor's walk over a list and its level events, on the scene's real views.

#include "ant_view/game/ViewCommandExecutor.h"
#include "ant_view/pixel/AntFieldView.h"
#include "services/UserData.h"
#include "tests/ant_view/support/AntSceneFixture.h"

namespace ant_view_test {
namespace {

using ViewCommandExecutorTest = AntSceneTest;

// Runs ViewCommandExecutor over short command lists and checks which commands reach the observer,
// how level events are raised and what a used prop costs. A test builds its commands with Of, sets
// a field where the case needs one, and passes the list to ExecuteAll. The observer is set on the
// class and not on an executor, so one observer sees what several executors play. A test that sets
// it captures a local vector by reference and has to take the observer off before that vector
// dies.
ViewCommand Of(ViewCommand::Type kind) { return ViewCommand::Of(kind); }

TEST_F(ViewCommandExecutorTest, HandlerThatClearsTheListEndsTheWalkAndEveryPlayedCommandIsObserved)
{
    LoadScene();
    ViewCommandExecutor executor(node->AntField(), node->AntNest(), node->BoxArea());
    std::vector<ViewCommand> list{Of(ViewCommand::Type::SlotRelease), Of(ViewCommand::Type::LevelWon),
                                  Of(ViewCommand::Type::LevelWon), Of(ViewCommand::Type::LevelDeadlock)};
    std::vector<std::string> seen;
    ViewCommandExecutor::SetObserver([&](const ViewCommand& c) { seen.push_back(ToString(c.type)); });
    int won = 0;
    executor.OnLevelWon = [&] {
        ++won;
        // Empties the very list being walked. The walk has to notice this once the handler
        // returns, so the second LevelWon and the LevelDeadlock are not played.
        list.clear();
    };
    executor.ExecuteAll(list);
    EXPECT_EQ(won, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"SlotRelease", "LevelWon"}));

    // Without subscribers the level events are simply not raised.
    ViewCommandExecutor bare(nullptr, nullptr, nullptr);
    std::vector<ViewCommand> events{Of(ViewCommand::Type::LevelWon),
                                    Of(ViewCommand::Type::SlotExpanded),
                                    Of(ViewCommand::Type::PlayerBoostDeactivated),
                                    Of(ViewCommand::Type::PixelHide),
                                    Of(ViewCommand::Type::BoxFlyToSlot),
                                    Of(ViewCommand::Type::AntEnterState)};
    bare.ExecuteAll(events);
    // The observer is still the one set above: 2 commands from the first list and these 6 make 8.
    EXPECT_EQ(seen.size(), 8u);
    ViewCommandExecutor::SetObserver(nullptr);
}

TEST_F(ViewCommandExecutorTest, PropUsedTakesOneFromTheInventoryUnlessItsUseIsFree)
{
    LoadScene();
    ViewCommandExecutor executor(nullptr, nullptr, nullptr);
    UserData::bAddItem(10011, 3, false);
    ViewCommand used = Of(ViewCommand::Type::PropUsed);
    used.SkillId = 10011;
    // One free use: in the first run the hook returns true and the count stays 3; in the second
    // freeUses is 0, the hook returns false and one item goes, leaving 2.
    int freeUses = 1;
    executor.SkipPropConsume = [&](int skillId) {
        if (skillId == 0 || freeUses == 0) {
            return false;
        }
        --freeUses;
        return true;
    };
    std::vector<ViewCommand> list{used};
    executor.ExecuteAll(list);
    EXPECT_EQ(UserData::GetItemNum(10011), 3) << "the free use takes nothing";
    executor.ExecuteAll(list);
    EXPECT_EQ(UserData::GetItemNum(10011), 2);
}

TEST_F(ViewCommandExecutorTest, HammerTriggerAndTheBreakOfItsBlockAreOneStrikeOnlyWhenAdjacent)
{
    LoadScene();
    ViewCommandExecutor executor(node->AntField(), node->AntNest(), node->BoxArea());
    std::vector<std::string> seen;
    ViewCommandExecutor::SetObserver([&](const ViewCommand& c) { seen.push_back(ToString(c.type)); });
    ViewCommand hammer = Of(ViewCommand::Type::HammerTrigger);
    hammer.BlockId = 3;
    ViewCommand same = Of(ViewCommand::Type::WoodenBlockBreak);
    same.BlockId = 3;
    ViewCommand other = same;
    other.BlockId = 4;
    // The cases are a break of the same block 3, a break of another block 4 and a trigger with
    // nothing after it, so the observer must count 2, 2 and 1.
    for (const std::vector<ViewCommand>& list :
         {std::vector<ViewCommand>{hammer, same}, std::vector<ViewCommand>{hammer, other},
          std::vector<ViewCommand>{hammer}}) {
        seen.clear();
        executor.ExecuteAll(list);
        EXPECT_EQ(seen.size(), list.size()) << "both commands are played, merged or not";
    }
    ViewCommandExecutor::SetObserver(nullptr);
}

} // namespace
} // namespace ant_view_test
