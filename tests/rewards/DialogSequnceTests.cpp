/*
 * Follows passes over the dialog queue. CheckNext announces the unchecked entry nearest the back
 * of the list with CheckDialog; a listener either marks it checked and broadcasts NextDialog, or
 * holds it while its dialog is open. When no unchecked entry is left, FinishDialog goes out.
 * Broadcasts run their listeners before they return, so a pass that everybody declines unwinds
 * inside one CheckNext call. The fixture records what it hears and declines the kinds a test
 * picks.
 */
#include "rewards/DialogSequnce.h"
#include "tests/rewards/support/RewardFixture.h"

#include "foundation/notify/AppMessenger.h"
#include "progression_events/honour_pass/HonorPassManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::string Name(DialogType type)
{
    switch (type) {
    case DialogType::TaskOpen: return "TaskOpen";
    case DialogType::TaskProgress: return "TaskProgress";
    case DialogType::HonorPass: return "HonorPass";
    case DialogType::DailySign: return "DailySign";
    default: return std::to_string(static_cast<int>(type));
    }
}

class DialogQueueTest : public rewards_test::RewardFixture {
protected:
    DialogQueueTest()
    {
        engine::Messenger& messenger = AppMessenger::Instance();
        messenger.AddListener<DialogInfo*>(static_cast<int>(MessageDefines::CheckDialog), [this](DialogInfo* info) {
            // Recorded before the hand-back, because the broadcast below runs the rest of the pass
            // before it returns; recording afterwards would turn the order round.
            heard.push_back(Name(info->Type));
            if (decliners.count(info->Type) != 0) {
                // Must come before the broadcast, or the same entry would still be the next
                // unchecked one and be announced again.
                info->MarkChecked();
                AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::NextDialog));
            }
        });
        messenger.AddListener<>(static_cast<int>(MessageDefines::FinishDialog), [this] { heard.push_back("Finish"); });
    }
    DialogSequnce& Queue() { return DialogSequnce::Instance(); }
    static void Next() { AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::NextDialog)); }

    std::vector<std::string> heard;
    // Kinds the recorder hands back itself. An entry of another kind waits for some other listener
    // or stops the pass.
    std::set<DialogType> decliners;
};

using Strings = std::vector<std::string>;

TEST_F(DialogQueueTest, TheBootEntriesWithDeclinersArePassedInPriorityOrderThenFinish)
{
    // HonorPass is not among the decliners, so the manager has to hand it back. A second
    // registration would hand back twice and bring an extra "Finish" into the list.
    HonorPassManager::Instance().RegisterEvents();
    HonorPassManager::Instance().RegisterEvents(); // once per run, however often asked
    decliners = {DialogType::TaskOpen, DialogType::TaskProgress};
    Queue().GroupDialogs();
    Queue().ResetSeq().CheckNext();
    EXPECT_EQ(heard, (Strings{"TaskOpen", "HonorPass", "TaskProgress", "Finish"}));
    for (const DialogInfo* info : Queue().Infos()) {
        EXPECT_TRUE(info->Checked);
    }

    heard.clear();
    Next();
    EXPECT_EQ(heard, Strings{"Finish"}) << "a hand-back after the pass ends it again";

    heard.clear();
    // Gives ResetSeq more to clear than the Checked flags left by the first pass. The second pass
    // then repeats the first one in full.
    Queue().FindInfo(DialogType::TaskOpen)->WaitShow();
    Queue().ResetSeq();
    for (const DialogInfo* info : Queue().Infos()) {
        EXPECT_FALSE(info->Checked);
        EXPECT_EQ(info->ShowCount, 0);
    }
    Queue().CheckNext();
    EXPECT_EQ(heard, (Strings{"TaskOpen", "HonorPass", "TaskProgress", "Finish"}));
}

TEST_F(DialogQueueTest, AnEmptyQueueFinishesAtOnceAndMissingKindsChangeNothing)
{
    Queue().CheckNext();
    EXPECT_EQ(heard, Strings{"Finish"});
    EXPECT_EQ(Queue().FrontInfo(DialogType::DailySign), nullptr);
    EXPECT_EQ(Queue().FindInfo(DialogType::DailySign), nullptr);
    Queue().RemoveInfo(DialogType::DailySign);
    EXPECT_TRUE(Queue().Infos().empty());
}

TEST_F(DialogQueueTest, AListenerThatHoldsItsEntryStopsThePassUntilItHandsBack)
{
    decliners = {DialogType::HonorPass, DialogType::TaskProgress};
    Queue().GroupDialogs();
    Queue().ResetSeq().CheckNext();
    EXPECT_EQ(heard, Strings{"TaskOpen"}) << "no time-out";
    // Its dialog is open; meanwhile the task progress is pulled to the front.
    Queue().FindInfo(DialogType::TaskOpen)->MarkChecked();
    // The list is read from its back, so pulling an entry to the front of the pass puts it in the
    // last place.
    DialogInfo* front = Queue().FrontInfo(DialogType::TaskProgress);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(Queue().Infos().back(), front);
    heard.clear();
    Next();
    // TaskOpen was marked checked and is passed over. TaskProgress comes before HonorPass here
    // although its priority is 80 against 97.
    EXPECT_EQ(heard, (Strings{"TaskProgress", "HonorPass", "Finish"}));

    // Sorting on insertion also undoes the earlier pull: TaskProgress returns to the first place
    // with its 80.
    Queue().AddInfo(DialogType::DailySign, 90);
    std::vector<std::int32_t> priorities;
    for (const DialogInfo* info : Queue().Infos()) {
        priorities.push_back(info->Priority);
    }
    EXPECT_EQ(priorities, (std::vector<std::int32_t>{80, 90, 97, 99})) << "AddInfo sorts again";
}

TEST_F(DialogQueueTest, GroupingTwiceQueuesTwiceAndEqualPrioritiesKeepTheirOrder)
{
    Queue().GroupDialogs();
    Queue().GroupDialogs();
    // Each call adds its three entries without looking for existing ones, so two calls make six.
    ASSERT_EQ(Queue().Infos().size(), 6u);
    // Has the same priority as the two HonorPass entries and is placed after them. As a pass
    // starts from the back, it is announced before them.
    Queue().AddInfo(DialogType::DailySign, 97);
    Strings order;
    for (const DialogInfo* info : Queue().Infos()) {
        order.push_back(Name(info->Type));
    }
    EXPECT_EQ(order,
              (Strings{"TaskProgress", "TaskProgress", "HonorPass", "HonorPass", "DailySign", "TaskOpen", "TaskOpen"}));
    // Used below as an address to compare, never to read through, since RemoveInfo takes this
    // entry out of the queue. The other TaskOpen then moves down to index 5.
    const DialogInfo* lowest = Queue().FindInfo(DialogType::TaskOpen);
    Queue().RemoveInfo(DialogType::TaskOpen);
    EXPECT_EQ(Queue().Infos().size(), 6u);
    EXPECT_NE(Queue().Infos()[5], lowest) << "the lowest-placed entry goes";

    decliners = {DialogType::TaskOpen, DialogType::HonorPass, DialogType::TaskProgress};
    Queue().ResetSeq().CheckNext();
    // The profile listens before this recorder: it declines the sign-in (nothing to sign) and the rest of
    // the pass unwinds inside its hand-back, before the recorder hears the sign-in entry.
    EXPECT_EQ(heard,
              (Strings{"TaskOpen", "HonorPass", "HonorPass", "TaskProgress", "TaskProgress", "Finish", "DailySign"}));
    // DailySign is not among the decliners, so the mark comes from the profile's listener.
    EXPECT_TRUE(Queue().FindInfo(DialogType::DailySign)->Checked);
}

} // namespace
