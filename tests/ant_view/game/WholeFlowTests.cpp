// The game as a player meets it on a fresh install: the boot goes straight into the ant scene with level
// 1, taps on the heads where the player sees them win it, and a quit before or after the first move.

#include "ant_logic/game/AntGameController.h"
#include "ant_view/game/PlayerInput.h"
#include "home/EnergyController.h"
#include "services/UserData.h"
#include "shell/level/GameRuntimeManager.h"
#include "tests/ant_view/support/AntSceneFixture.h"
#include "tests/shell/support/ShellFixture.h"

namespace ant_view_test {
namespace {

class WholeFlowTest : public shell_test::ShellTest {
protected:
    WholeFlowTest()
    {
        RegisterAll();
        AntView::ClearFrameCache();
        AntGameScene::Register(driver->App());
    }

    AntGameNode* BootIntoTheLevel()
    {
        EXPECT_TRUE(Boot());
        EXPECT_TRUE(driver->StepUntil([this] { return driver->App().ActiveSceneName() == AntGameScene::Name; }));
        driver->Step(2);
        AntGameNode* node = driver->Find<AntGameNode>("AntGameNode");
        EXPECT_NE(node, nullptr);
        if (node != nullptr) {
            driver->SetSceneTapRule(
                [node](const engine::GameObject& ui) { return node->Input()->LetsSceneTapThrough(ui); });
        }
        return node;
    }

    // Taps the head of the first column that has one; false when none is left.
    bool TapAHead(AntGameNode& node)
    {
        for (int col = 0; col < 8; ++col) {
            const BoxAreaView::ItemList* list = node.BoxArea()->TryGetColumnList(col);
            if (list != nullptr && !list->empty() && (*list)[0]) {
                EXPECT_TRUE(driver->Tap((*list)[0]->GetGameObject())) << "column " << col;
                return true;
            }
        }
        return false;
    }
};

TEST_F(WholeFlowTest, FreshInstallBootsIntoLevelOneAndTapsOnTheHeadsWinIt)
{
    LogLines log;
    AntGameNode* node = BootIntoTheLevel();
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->Level().has_value());
    EXPECT_EQ(node->Level()->levelId, 1);
    EXPECT_EQ(driver->ReadLabel(UnderRoot("GameUIPanel/Trans_top/text_level")), "LV 1");
    driver->Step(40);
    int frames = 0;
    while (log.Count("[Ant] LEVEL WON") == 0 && frames < 4000) {
        if (!node->Controller()->IsSlotsFull()) {
            TapAHead(*node);
        }
        driver->Step(6, 0.05f);
        frames += 8;
    }
    EXPECT_EQ(log.Count("[Ant] LEVEL WON"), 1);
    driver->Step(60);
    EXPECT_EQ(log.Count("[Ant] LEVEL WON"), 1);
    EXPECT_TRUE(driver->IsActive(UnderRoot("GameWinPanel")));
    EXPECT_EQ(UserData::PassLevel(), 1);
}

TEST_F(WholeFlowTest, QuitBeforeTheFirstTapGivesTheLifeBackAndAfterOneWarns)
{
    AntGameNode* node = BootIntoTheLevel();
    ASSERT_NE(node, nullptr);
    const std::int32_t lives = EnergyController::Instance().m_nEnergy;
    Run().ShowQuitTip();
    EXPECT_EQ(EnergyController::Instance().m_nEnergy, lives + 1);
    EXPECT_EQ(driver->Find(UnderRoot("GameQuitTipPanel")), nullptr);

    Restart(true);
    RegisterAll();
    AntGameScene::Register(driver->App());
    node = BootIntoTheLevel();
    ASSERT_NE(node, nullptr);
    driver->Step(40);
    ASSERT_TRUE(TapAHead(*node));
    Run().ShowQuitTip();
    driver->Step(2);
    EXPECT_TRUE(driver->IsActive(UnderRoot("GameQuitTipPanel")));
}

} // namespace
} // namespace ant_view_test
