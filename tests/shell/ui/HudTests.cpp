/*
 * These tests check the in-level HUD: the moves label, the prop buttons, the unlock and buy
 * dialogs, target mode and the ice countdown. StartHud starts a level and takes the HUD that the
 * fake gameplay node made, then each test changes unlock levels, item counts or the run state and
 * refreshes or taps the HUD. Results are read from labels, events and the calls the node recorded.
 * The tests share the global user data and runtime manager, so they set the counts and coins they
 * depend on first.
 */
#include "support/LevelRunFixture.h"
#include "tests/shop/support/ShopDialogDriving.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "services/EncryptSet.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "shell/AppEvents.h"
#include "shell/AudioEvents.h"
#include "shell/ui/GameBuySkillPanel.h"
#include "shell/ui/GameSkillItem.h"
#include "shell/ui/GameUIPanel.h"
#include "shell/ui/PropUnlockPanel.h"

namespace {

using levelrun_test::LevelRunTest;

class Hud : public LevelRunTest {
protected:
    // Hands back two things: the HUD as the result and the level's node through the reference
    // parameter. The HUD is not there until the node has had a frame, hence the Step before Hud()
    // is asked.
    GameUIPanel& StartHud(FakeGameplayNode*& node)
    {
        node = &StartLevel();
        driver->Step(1);
        GameUIPanel* hud = node->Hud();
        EXPECT_NE(hud, nullptr) << "the node made the HUD";
        return *hud;
    }
    // Searches by prop id rather than position and skips empty refs. An id without a button gives
    // nullptr.
    GameSkillItem* Item(GameUIPanel& hud, int id)
    {
        for (const auto& ref : hud.SkillItems()) {
            if (ref && ref->SkillId == id) {
                return ref.Get();
            }
        }
        return nullptr;
    }
    // Adds the difference to the current count, so it can also lower it: from 3 items, a count of
    // 0 adds -3.
    static void SetCount(int id, int count) { UserData::bAddItem(id, count - UserData::GetItemNum(id), false); }
};

TEST_F(Hud, TheMovesLabelTurnsRedAndPulsesAtFiveAndStopsAtScaleOneBackAtSix)
{
    FakeGameplayNode* node = nullptr;
    GameUIPanel& hud = StartHud(node);
    EXPECT_EQ(Label("GameUIPanel/Trans_top/text_level"), "LV 1");
    const std::string step = "GameUIPanel/Trans_top/step_frame/text_step";
    // Looked up once and held through the loop, so all rows look at the same transform. A scale
    // left over from the danger row would therefore show in the last one.
    engine::Transform& label = driver->Find(UnderRoot(step))->GetTransform();
    EXPECT_FALSE(label.GetGameObject().ActiveInHierarchy()) << "hidden until a car level sets the moves up";
    struct Row {
        int moves;
        const char* text;
        bool danger;
    };
    // Going 6, 5, 6 covers both entering and leaving the danger state. The last row repeats the
    // first, so the text, the flag and the scale must all return to where they began.
    for (const Row row :
         {Row{6, "Moves:6", false}, Row{5, "<color=red>Moves 5</color>", true}, Row{6, "Moves:6", false}}) {
        SCOPED_TRACE(row.moves);
        GameRuntimeManager::Instance().SetGameStep(row.moves);
        hud.RefreshGameStep();
        EXPECT_EQ(Label(step), row.text);
        EXPECT_EQ(hud.IsDanger(), row.danger);
        // Six frames of 1/60 s make 0.1 s, time enough for the pulse to lift the scale above 1, or
        // for a pulse that was not stopped to show up in the last row.
        driver->Step(6, 1.0f / 60.0f);
        if (row.danger) {
            EXPECT_GT(label.LocalScale().x, 1.0f) << "pulsing";
        } else {
            EXPECT_FLOAT_EQ(label.LocalScale().x, 1.0f);
        }
    }
}

TEST_F(Hud, PropButtonsLockBelowTheirLevelAndAtCountZeroATapOpensTheBuyDialog)
{
    FakeGameplayNode* node = nullptr;
    GameUIPanel& hud = StartHud(node);
    GameSkillItem* item = Item(hud, 10011);
    ASSERT_NE(item, nullptr);
    const std::string button = "GameUIPanel/Trans_Skill/skill_10011";
    // The level being played is 1, so an unlock level of 2 locks the button, and setting it to 1
    // further down opens it.
    item->UnlockLv = 2;
    hud.RefreshSkillAppearance();
    EXPECT_TRUE(Exists(button + "/Lock"));
    EXPECT_EQ(Label(button + "/Lock/TxtLevel"), "Lv 2");
    item->UnlockLv = 1;
    // The count is emptied before SetSkill, so the button is set up with nothing to use and offers
    // the add button in place of the number.
    SetCount(10011, 0);
    hud.SetSkill(10011);
    EXPECT_FALSE(Exists(button + "/Lock"));
    EXPECT_TRUE(Exists(button + "/btn_add")) << "the add button at count 0";
    EXPECT_FALSE(Exists(button + "/Img_count"));
    ASSERT_TRUE(Tap(button));
    EXPECT_TRUE(Exists("GameBuySkillPanel")) << "a tap at count 0 buys instead of using";
    EXPECT_TRUE(node->Calls().empty());
    // The buy dialog is closed and given a frame to go, so the next tap reaches the prop button
    // again.
    UIManager::Instance().CloseUI<GameBuySkillPanel>();
    driver->Step(1);

    SetCount(10011, 2); // the prop event refreshes the button
    EXPECT_EQ(Label(button + "/Img_count/Text_count"), "2");
    ASSERT_TRUE(Tap(button));
    EXPECT_EQ(node->Calls(), (std::vector<std::string>{"OnPropActivate(10011)"}));
}

TEST_F(Hud, ATapWhileTheButtonsAreNotClickablePlaysNothing)
{
    FakeGameplayNode* node = nullptr;
    GameUIPanel& hud = StartHud(node);
    Item(hud, 10011)->UnlockLv = 1;
    SetCount(10011, 1);
    // Unlocked and with one item in stock, the button would normally work, which leaves the
    // clickable flag as the one reason for the silent tap.
    hud.RefreshSkillAppearance();
    hud.SetSkillsClickAble(false);
    int sounds = 0;
    engine::ScopedSubscription listen(
        AppArchitecture::Interface().RegisterEvent<EvtAudioPlaySound>([&](const EvtAudioPlaySound&) { ++sounds; }));
    // Tap must still return true here: the press is delivered and the button ignores it. The same
    // tap after the flag is restored plays one sound, which proves that the listener works.
    ASSERT_TRUE(Tap("GameUIPanel/Trans_Skill/skill_10011"));
    EXPECT_EQ(sounds, 0);
    EXPECT_TRUE(node->Calls().empty());
    hud.SetSkillsClickAble(true);
    ASSERT_TRUE(Tap("GameUIPanel/Trans_Skill/skill_10011"));
    EXPECT_EQ(sounds, 1);
}

TEST_F(Hud, TwoPropsUnlockingAtOneLevelShareOneDialogThatGrantsBothAndFliesTheSecond)
{
    FakeGameplayNode* node = nullptr;
    GameUIPanel& hud = StartHud(node);
    Item(hud, 10011)->UnlockLv = 1;
    Item(hud, 10012)->UnlockLv = 1;
    // Both counts start at 0, so a count of 1 afterwards can only be the gift.
    SetCount(10011, 0);
    SetCount(10012, 0);
    EXPECT_TRUE(hud.TryShowPropUnlockPanels());
    // No frame has been stepped since the call, so both gifts and both unlock keys must be stored
    // during the opening itself, not on claim or close.
    EXPECT_EQ(UserData::GetItemNum(10011), 1) << "granted at SetSkillId";
    EXPECT_EQ(UserData::GetItemNum(10012), 1);
    EXPECT_EQ(EncryptSet::GetInt(PropUnlockPanel::UnlockKey(10011)), 1);
    EXPECT_EQ(EncryptSet::GetInt(PropUnlockPanel::UnlockKey(10012)), 1);
    engine::GameObject* root = &UIManager::Instance().Root()->GetGameObject();
    int dialogs = 0;
    // Counts by component among the root's direct children, because a lookup by path would find
    // one dialog and miss a duplicate beside it.
    for (engine::GameObject* child : root->Children()) {
        dialogs += child->GetComponent<PropUnlockPanel>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(dialogs, 1) << "the second opening reuses the dialog";
    std::vector<int> flown;
    // Subscribed after the opening, so the list holds only what closing sends.
    engine::ScopedSubscription listen(AppArchitecture::Interface().RegisterEvent<EvtPlayAddPropAni>(
        [&](const EvtPlayAddPropAni& e) { flown.push_back(e.PropId); }));
    Settle();
    ASSERT_TRUE(Tap("PropUnlockPanel/Frame/Close"));
    EXPECT_EQ(flown, (std::vector<int>{10012})) << "closing without claiming sends the second prop only";
    Settle(70);
    // The unlock levels are unchanged, but both keys are now stored, so there is nothing new to
    // show and the call returns false.
    EXPECT_FALSE(hud.TryShowPropUnlockPanels()) << "once per prop";
    EXPECT_EQ(UserData::GetItemNum(10011), 1) << "the gift stays";
}

TEST_F(Hud, TheBuyDialogChargesAndGrantsBeforeClosingAndSendsTooPoorPlayersToTheShop)
{
    FakeGameplayNode* node = nullptr;
    StartHud(node);
    GameBuySkillPanel* panel = UIManager::Instance().ShowUI<GameBuySkillPanel>("GameUI/GameBuySkillPanel");
    ASSERT_NE(panel, nullptr);
    panel->SetSkillId(10011);
    const BuyPropsModel& model = ModelManager::BuyPropsDict->at(10011);
    EXPECT_EQ(Label("GameBuySkillPanel/Frame/btn_buy/Text_price"), std::to_string(model.Price_Info.Coin));
    // Leaves the player exactly one coin short of the configured price, whatever it is: at a price
    // of 100 and a balance of 30 this adds 69, giving 99.
    UserData::bAddCoin(model.Price_Info.Coin - 1 - UserData::m_nCoin());
    const int props = UserData::GetItemNum(10011);
    Settle();
    ASSERT_TRUE(Tap("GameBuySkillPanel/Frame/btn_buy"));
    EXPECT_EQ(UserData::GetItemNum(10011), props) << "nothing charged";
    ASSERT_NE(PurchaseShop::Instance(), nullptr);
    // The missing coin arrives while the shop is open, so the balance equals the price when the
    // buy dialog is tapped again and ends at exactly 0.
    UserData::bAddCoin(1);
    shop_test::CloseShopDialog(*driver);
    Settle();
    ASSERT_TRUE(Tap("GameBuySkillPanel/Frame/btn_buy"));
    // Checked before Settle, so the charge and the grant cannot wait for the closing animation,
    // and a close cut short would not lose the purchase.
    EXPECT_EQ(UserData::m_nCoin(), 0);
    EXPECT_EQ(UserData::GetItemNum(10011), props + model.Price_Info.Num) << "granted as the close begins";
    Settle();
    EXPECT_FALSE(Exists("GameBuySkillPanel"));
}

TEST_F(Hud, TheCarSetUpLocksTheBarUntilPlayBeginsAndTargetModeSwapsTheBarForItsTip)
{
    FakeGameplayNode* node = nullptr;
    GameUIPanel& hud = StartHud(node);
    // The moves are set before SetLevelNum, which shows the label and fills it with the current
    // number.
    GameRuntimeManager::Instance().SetGameStep(12);
    hud.SetLevelNum(4);
    EXPECT_EQ(Label("GameUIPanel/Trans_top/text_level"), "LV 4");
    EXPECT_EQ(Label("GameUIPanel/Trans_top/step_frame/text_step"), "Moves:12");
    auto* reset = driver->Find<engine::Button>(UnderRoot("GameUIPanel/Trans_top/btn_reset"));
    ASSERT_NE(reset, nullptr);
    EXPECT_FALSE(reset->Interactable());
    for (const auto& item : hud.SkillItems()) {
        EXPECT_FALSE(item->ClickEnabled());
    }
    // Ends the set-up lock: the reset button and the props become usable together.
    hud.GameStart();
    EXPECT_TRUE(reset->Interactable());
    EXPECT_TRUE(Item(hud, 10013)->ClickEnabled());

    hud.ShowQuickFull();
    EXPECT_EQ(Label("GameUIPanel/Text_skillTip"), "CHOOSE ANY BOBBIN ON THE GRID");
    EXPECT_FALSE(Exists("GameUIPanel/Trans_Skill"));
    EXPECT_TRUE(Exists("GameUIPanel/carMask"));
    // Target mode turns the reset button off through Enabled, while the set-up above used
    // Interactable. The two are separate states and are checked separately.
    EXPECT_FALSE(reset->Enabled());
    // Called straight from the other target mode with no HideSkillTip between, so the new tip has
    // to replace the old one.
    hud.ShowQuickPark();
    EXPECT_EQ(Label("GameUIPanel/Text_skillTip"), "CHOOSE ANY BOBBIN ON THE GRID BELOW");
    hud.HideSkillTip();
    EXPECT_TRUE(Exists("GameUIPanel/Trans_Skill"));
    EXPECT_FALSE(Exists("GameUIPanel/Text_skillTip"));
    EXPECT_FALSE(Exists("GameUIPanel/renderTexture"));
    EXPECT_TRUE(reset->Enabled());
}

TEST_F(Hud, TheIceCountdownRunsOnlyWhileTheLevelRunsAndFreesTheFirstProp)
{
    FakeGameplayNode* node = nullptr;
    GameUIPanel& hud = StartHud(node);
    hud.ShowIceTimeTip();
    EXPECT_TRUE(GameRuntimeManager::Instance().bIceTime);
    // The first prop is held while the ice time lasts and is released again when the countdown
    // ends.
    EXPECT_FALSE(hud.SkillItems().front()->ClickEnabled());
    GameRuntimeManager::Instance().SetIsGameRun(false);
    // Sixty frames are a full second, enough to move the label from 10 if the countdown ignored
    // the pause.
    driver->Step(60, 1.0f / 60.0f);
    EXPECT_EQ(Label("GameUIPanel/IceTimePanel/Progress/LeftTime"), "10") << "paused: no countdown";
    GameRuntimeManager::Instance().SetIsGameRun(true);
    // Ninety frames are 1.5 s, so 8.5 s remain of the 10.
    driver->Step(90, 1.0f / 60.0f);
    EXPECT_EQ(Label("GameUIPanel/IceTimePanel/Progress/LeftTime"), "9") << "ceiling of 8.5 s";
    // Another 540 frames add 9 s, 10.5 s of running time in all, which passes the 10 s limit with
    // half a second to spare.
    driver->Step(540, 1.0f / 60.0f);
    EXPECT_FALSE(Exists("GameUIPanel/IceTimePanel"));
    EXPECT_FALSE(GameRuntimeManager::Instance().bIceTime);
    EXPECT_TRUE(hud.SkillItems().front()->ClickEnabled());
}

} // namespace
