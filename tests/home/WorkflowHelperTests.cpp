/*
 * Checks which workflow entries open a view and what WorkflowHelper::Run answers. False means
 * nothing was opened and the caller may try the next entry; true means a view is up and the
 * sequence waits until its closing sends the event for the next one.
 */
#include "home/WorkflowHelper.h"

#include "events/ActivityViewManager.h"
#include "home/ActFreeCoin.h"
#include "home/ActFreeCoinManager.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/systems/WorkflowSystem.h"
#include "shop/GoldReserveTip.h"
#include "shop/PickOneView.h"
#include "shop/RemoveAdManager.h"
#include "shop/RemoveAdView.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/arch/Event.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>

namespace {

class WorkflowHelperTest : public home_test::HomeFixture {
protected:
    WorkflowHelperTest()
    {
        // With the override cleared, Run takes its own path. Level 20 is high enough for the free
        // coins, so a test that wants a refusal has to create the reason itself.
        WorkflowHelper::s_RunOverride = nullptr;
        ActFreeCoinManager::Instance().Load();
        UserData::SetLevelPass(20);
    }
    static WorkInfo Entry(WorkType type, SceneType scene = SceneType::Home)
    {
        WorkInfo info;
        info.Type = type;
        info.Scene = scene;
        return info;
    }
};

TEST_F(WorkflowHelperTest, AnOfferThatCannotOpenAnswersFalseSoTheNextEntryIsTried)
{
    RemoveAdManager::Instance().SetIsAdRemoved(true);
    EXPECT_FALSE(WorkflowHelper::Run(Entry(WorkType::RemoveAdGift)));
    EXPECT_EQ(RemoveAdView::Instance(), nullptr) << "ads removed: the offer is not even asked";
    EXPECT_FALSE(WorkflowHelper::Run(Entry(WorkType::PickOne, SceneType::Fail)));
    EXPECT_FALSE(ActivityViewManager::HasView<PickOneView>()) << "the pick-one offer's icon test is off";
    EXPECT_FALSE(WorkflowHelper::Run(Entry(WorkType::GoldReserveFull)));
    // A type cast in from a plain number also has to answer false, so that such an entry does not
    // stall the sequence.
    EXPECT_FALSE(WorkflowHelper::Run(Entry(static_cast<WorkType>(42))));
}

TEST_F(WorkflowHelperTest, FreeCoinsOpenUntilTheFifthFloorAndTheirCloseSendsOneNext)
{
    UserData::SetActFreeCoinCurFloor(5);
    EXPECT_FALSE(WorkflowHelper::Run(Entry(WorkType::FreeCoin)));
    EXPECT_EQ(ActFreeCoin::Instance(), nullptr);
    // The floor goes back to 0 so that the level, now 2, is the only reason left to refuse.
    UserData::SetLevelPass(2);
    UserData::SetActFreeCoinCurFloor(0);
    EXPECT_FALSE(WorkflowHelper::Run(Entry(WorkType::FreeCoin))) << "below the opening level";
    UserData::SetLevelPass(20);

    // Declared before the subscription whose handler refers to it, so it outlives that handler.
    int nexts = 0;
    engine::ScopedSubscription next = AppArchitecture::Interface().RegisterEvent<EvtWorkflowHomeSeqNext>(
        [&nexts](const EvtWorkflowHomeSeqNext&) { ++nexts; });
    EXPECT_TRUE(WorkflowHelper::Run(Entry(WorkType::FreeCoin)));
    ASSERT_NE(ActFreeCoin::Instance(), nullptr);
    driver->StepSeconds(0.5f);
    // Half a second with the view open must send nothing; an early event would start the next
    // entry on top of it.
    EXPECT_EQ(nexts, 0) << "the next entry waits for the close";
    ASSERT_TRUE(driver->Tap(Ui("ActFreeCoin/Frame/But_close")));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(ActFreeCoin::Instance(), nullptr);
}

} // namespace
