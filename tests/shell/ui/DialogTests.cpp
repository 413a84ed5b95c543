/*
 * These tests drive the level's pop-up dialogs the way a player would: refill, fail, quit warning
 * and pause. Each test sets coins, lives or unlimited time straight on the services, opens a
 * dialog through MoreLife::ShowView or GameRuntimeManager, steps frames, taps nodes by path and
 * then reads labels, node presence and the calls recorded by the fake gameplay node. Most dialogs
 * need Settle before a tap, because a panel that is still opening does not take input. Checks
 * placed before Settle pin what must happen in the same frame as the tap or the opening.
 */
#include "support/LevelRunFixture.h"
#include "tests/shop/support/ShopDialogDriving.h"

#include <gmock/gmock.h>

#include "engine/ui/Button.h"
#include "home/EnergyController.h"
#include "services/GameConfig.h"
#include "services/UserData.h"
#include "shell/AudioEvents.h"
#include "shell/ui/GameFailPanel.h"
#include "shell/ui/GamePausePanel.h"
#include "shell/ui/GameQuitTipPanel.h"
#include "shell/ui/MoreLife.h"

namespace {

using levelrun_test::LevelRunTest;

class Dialogs : public LevelRunTest {
protected:
    // Adds the difference to the current balance, so the result is exact whatever an earlier step
    // left: with 0 coins held, SetCoins(899) adds 899.
    static void SetCoins(int coins) { UserData::bAddCoin(coins - UserData::m_nCoin()); }
    // Works by difference like SetCoins, so a negative amount takes lives away: from 5 lives,
    // SetLives(0) adds -5.
    static void SetLives(int lives)
    {
        EnergyController& energy = EnergyController::Instance();
        energy.bAddEnergy(lives - energy.m_nEnergy);
    }
};

TEST_F(Dialogs, TheRefillDialogSellsFiveLivesForExactly900CoinsAndRunsItsCallbackOnce)
{
    struct Row {
        int coins;
        bool refilled;
    };
    // The two rows sit on either side of the price, 900 being just enough and 899 one short. The
    // 899 row goes last because it grants unlimited lives, which nothing in the loop takes back.
    for (const Row row : {Row{900, true}, Row{899, false}}) {
        SCOPED_TRACE(row.coins);
        SetCoins(row.coins);
        // Zero lives keeps the dialog below the cap, so it shows a countdown, and makes the later
        // count of 5 equal to the amount sold.
        SetLives(0);
        int closed = 0;
        MoreLife::ShowView([&closed] { ++closed; }, true);
        Settle();
        EXPECT_THAT(Label("MoreLife/Frame/TxtTime"), testing::MatchesRegex("[0-9][0-9]:[0-9][0-9]"))
            << "below the cap the time to the next life";
        ASSERT_TRUE(Tap("MoreLife/Frame/Coin/BtnCoin"));
        Settle();
        if (row.refilled) {
            EXPECT_EQ(UserData::m_nCoin(), 0);
            EXPECT_EQ(EnergyController::Instance().m_nEnergy, 5);
            EXPECT_EQ(closed, 1);
            EXPECT_EQ(MoreLife::Instance(), nullptr);
        } else {
            EXPECT_EQ(UserData::m_nCoin(), 899);
            ASSERT_NE(PurchaseShop::Instance(), nullptr) << "the shop instead";
            ASSERT_NE(MoreLife::Instance(), nullptr) << "hidden while the shop is open";
            // The instance must survive behind the shop with its object switched off, since it
            // still owes the caller its callback.
            EXPECT_FALSE(MoreLife::Instance()->GetGameObject().ActiveSelf());
            // Granted while the shop is still open, so that when the shop closes the waiting
            // dialog finds nothing left to sell. It then ends itself and runs the callback,
            // without coming back into view.
            EnergyController::Instance().AddEnergyVipTime(3600, false); // unlimited lives bought in the shop
            shop_test::CloseShopDialog(*driver);
            driver->Step(1);
            EXPECT_EQ(closed, 1) << "closed for good";
            EXPECT_EQ(MoreLife::Instance(), nullptr);
        }
    }
}

TEST_F(Dialogs, TheRefillDialogReadsFullAtTheCap)
{
    // Filling up to EnergyMax() rather than a fixed number keeps the test valid if the configured
    // cap changes.
    SetLives(GameConfig::EnergyMax());
    MoreLife::ShowView(nullptr, false);
    Settle();
    EXPECT_EQ(Label("MoreLife/Frame/TxtTime"), "Full");
    EXPECT_FALSE(Exists("MoreLife/Frame/Coin")) << "the coin option off";
    ASSERT_TRUE(Tap("MoreLife/Frame/Close"));
    Settle();
    EXPECT_EQ(MoreLife::Instance(), nullptr);
}

TEST_F(Dialogs, WithUnlimitedLivesTheFailPanelReplaysAtOnceWithoutTheLostLifeMark)
{
    FakeGameplayNode& node = StartLevel();
    EnergyController::Instance().AddEnergyVipTime(3600, false);
    GameRuntimeManager::Instance().ShowLevelFail();
    // A single frame is enough for the labels and the life icon. The taps below wait for Settle,
    // when the panel has finished opening.
    driver->Step(1);
    EXPECT_EQ(Label("GameFailPanel/Frame/TextTitle"), "Level 1");
    EXPECT_TRUE(Exists("GameFailPanel/Frame/Content/ImgLife/ImgMax"));
    EXPECT_FALSE(Exists("GameFailPanel/Frame/Content/ImgLife/SubCount"));
    Settle();
    ASSERT_TRUE(Tap("GameFailPanel/Frame/BtnPlay"));
    // The second tap comes with no frame between, while the panel is still in place. The single
    // ReStartGame below shows that it was swallowed.
    ASSERT_TRUE(Tap("GameFailPanel/Frame/BtnPlay"));
    Settle();
    EXPECT_FALSE(Exists("GameFailPanel"));
    EXPECT_EQ(node.Calls(), (std::vector<std::string>{"ReStartGame"})) << "each tap acts once";
}

TEST_F(Dialogs, WithoutALifeTheFailPanelOpensTheRefillDialogAndStaysOpen)
{
    StartLevel();
    GameRuntimeManager::Instance().ShowLevelFail();
    // The lives are emptied after the fail panel was requested, and the tap still leads to the
    // refill dialog, so the decision has to follow the lives held at the time of the tap.
    SetLives(0);
    Settle();
    ASSERT_TRUE(Tap("GameFailPanel/Frame/BtnPlay"));
    Settle();
    ASSERT_NE(MoreLife::Instance(), nullptr);
    EXPECT_FALSE(Exists("MoreLife/Frame/Coin"));
    // Closing the refill dialog without buying must lead back to the fail panel beneath it, so the
    // player can still choose.
    ASSERT_TRUE(Tap("MoreLife/Frame/Close"));
    Settle();
    EXPECT_TRUE(Exists("GameFailPanel"));
}

TEST_F(Dialogs, WithUnlimitedLivesAndNoItemsTheQuitWarningQuitsAtOnce)
{
    FakeGameplayNode& node = StartLevel("move@1");
    // Two frames carry the script past its move at frame 1, so the warning is shown for a level
    // that has already been played.
    driver->Step(2);
    EnergyController::Instance().AddEnergyVipTime(3600, false);
    GameRuntimeManager::Instance().ShowQuitTip();
    driver->Step(1);
    GameQuitTipPanel* panel = driver->Find<GameQuitTipPanel>(UnderRoot("GameQuitTipPanel"));
    ASSERT_NE(panel, nullptr) << "the node called GameStart";
    // An index of -1 stands for no tip page: unlimited lives and no items leave nothing to warn
    // about, so one tap on the quit button is enough to reach ExitGame.
    EXPECT_EQ(panel->TipIdx(), -1) << "no page shows";
    EXPECT_TRUE(Exists("GameQuitTipPanel/Frame/Content/HeartMax"));
    Settle();
    ASSERT_TRUE(Tap("GameQuitTipPanel/Frame/BtnQuit"));
    Settle();
    EXPECT_FALSE(Exists("GameQuitTipPanel"));
    EXPECT_EQ(node.Calls(), (std::vector<std::string>{"ExitGame"}));
}

TEST_F(Dialogs, ThePauseDialogsButtonsDoNothingWhileItOpens)
{
    FakeGameplayNode& node = StartLevel();
    // One level serves all three buttons. Close and replay leave the level running for the next
    // ShowLevelPause, while quit does not, so it has to be last.
    for (const char* button : {"btn_close", "btn_replay", "btn_quit"}) {
        SCOPED_TRACE(button);
        GameRuntimeManager::Instance().ShowLevelPause();
        // Three frames in, the panel exists but is not yet interactable. The assertion below
        // guards this timing: if opening became quicker, the test would stop there instead of
        // checking the wrong state.
        driver->Step(3);
        auto* panel = driver->Find(UnderRoot("GamePausePanel"))->GetComponent<GamePausePanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_FALSE(panel->Interactable()) << "still opening";
        // A click that reaches the button in the opening frames (the frame slides in under the finger).
        engine::Button* pressed =
            driver->Find(UnderRoot(std::string("GamePausePanel/Frame/") + button))->GetComponent<engine::Button>();
        ASSERT_NE(pressed, nullptr);
        // The node keeps its calls across the loop, so the replay round leaves entries behind.
        // Comparing with the size taken here isolates what this one click adds.
        const std::size_t calls = node.Calls().size();
        // Invoking the click event directly leaves out the fixture's Tap, so it is the panel's own
        // handling that must ignore the click.
        pressed->OnClick().Invoke();
        driver->Step(1);
        EXPECT_FALSE(GameRuntimeManager::Instance().IsGameRun()) << "the level stays paused";
        EXPECT_FALSE(Exists("GameQuitTipPanel"));
        EXPECT_EQ(node.Calls().size(), calls);
        Settle();
        EXPECT_TRUE(Exists("GamePausePanel")) << "still open behind nothing";
        // Open, the same button acts.
        ASSERT_TRUE(Tap(std::string("GamePausePanel/Frame/") + button));
        Settle();
        EXPECT_FALSE(Exists("GamePausePanel"));
        if (std::string(button) == "btn_quit") {
            // The quit warning, or, before the first move, the quit itself.
            EXPECT_TRUE(Exists("GameQuitTipPanel") || node.Calls().size() > calls);
        } else {
            EXPECT_TRUE(GameRuntimeManager::Instance().IsGameRun());
        }
    }
}

TEST_F(Dialogs, ThePauseDialogSendsSwitchEventsOnlyOnTaps)
{
    StartLevel();
    // Declared ahead of the subscriptions because their handlers capture it by reference. Locals
    // are destroyed in reverse order, so it outlives both.
    std::vector<std::string> events;
    engine::ScopedSubscription music(AppArchitecture::Interface().RegisterEvent<EvtAudioMusicSwitch>(
        [&](const EvtAudioMusicSwitch& e) { events.push_back(std::string("music ") + (e.IsOn ? "on" : "off")); }));
    engine::ScopedSubscription sound(AppArchitecture::Interface().RegisterEvent<EvtAudioSoundSwitch>(
        [&](const EvtAudioSoundSwitch& e) { events.push_back(std::string("sound ") + (e.IsOn ? "on" : "off")); }));
    // Both listeners are registered before the panel opens; otherwise events sent while it sets up
    // its switches would go unseen.
    GameRuntimeManager::Instance().ShowLevelPause();
    EXPECT_FALSE(GameRuntimeManager::Instance().IsGameRun());
    Settle();
    EXPECT_TRUE(events.empty()) << "opening sends nothing";
    ASSERT_TRUE(Tap("GamePausePanel/Frame/btn_music"));
    ASSERT_TRUE(Tap("GamePausePanel/Frame/btn_sound"));
    // Both settings start on, so the first tap on each reports off, in the order of the taps.
    EXPECT_EQ(events, (std::vector<std::string>{"music off", "sound off"}));
    ASSERT_TRUE(Tap("GamePausePanel/Frame/btn_close"));
    // Read before Settle: the run resumes with the tap itself, not when the closing animation
    // ends.
    EXPECT_TRUE(GameRuntimeManager::Instance().IsGameRun()) << "resumed at once";
    Settle();
    EXPECT_FALSE(Exists("GamePausePanel"));
}

} // namespace
