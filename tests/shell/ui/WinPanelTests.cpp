/*
 * Wins level 1 on the fake node and follows the win panel from its moving multiplier pointer to
 * the next level or home. A claim adds its coins at once, while the label, the flying coins and
 * the panel's exit come later, so the tests check the balance and the display at different times.
 * The advert button multiplies the award by the zone under the pointer; the plain button grants
 * the base award. Settle(80) comes before the claim taps because the buttons must first have grown
 * in.
 */
#include "support/LevelRunFixture.h"

#include "engine/sdk/Sdks.h"
#include "rewards/PopIconUtil.h"
#include "services/GameConfig.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "shell/ui/GameWinPanel.h"
#include "shell/ui/WinViewTurntable.h"

namespace {

using levelrun_test::LevelRunTest;

class WinPanel : public LevelRunTest {
protected:
    // Treats a panel that is being destroyed as gone, so a check for its absence does not depend
    // on when the object is finally removed.
    GameWinPanel* Panel() const
    {
        engine::GameObject* object = driver->Find(UnderRoot("GameWinPanel"));
        return object != nullptr && !object->IsDestroying() ? object->GetComponent<GameWinPanel>() : nullptr;
    }
    /// Level 1 on the node, won at its second frame.
    FakeGameplayNode& WinLevel()
    {
        FakeGameplayNode& node = StartLevel("move@1,win@2");
        driver->Step(2);
        return node;
    }
};

TEST_F(WinPanel, AnAdvertClaimInTheBestZoneAddsTheCoinsAtOnceAndLeavesToTheNextLevel)
{
    FillAdverts();
    // Makes one advert report its reward twice, so the balance check below shows that the claim is
    // granted a single time.
    engine::sdk::Sdks::Current().GetAdMediation().Settings().rewarded.rewards = 2;
    FakeGameplayNode& node = WinLevel();
    GameWinPanel* panel = Panel();
    ASSERT_NE(panel, nullptr) << "a win opens GameUI/GameWinPanel";
    WinViewTurntable* pointer = panel->Turntable();
    ASSERT_NE(pointer, nullptr);
    const float before = pointer->CurrentX();
    driver->Step(1);
    EXPECT_NEAR(pointer->CurrentX() - before, 500.0f / 30.0f, 1e-3f) << "16.67 a frame";
    Settle(80); // the buttons grow in
    // On its way right between -37 and 0, the pointer stays in zone 3 (up to 35) for the two frames of a tap.
    float last = pointer->CurrentX();
    // The x > last test accepts only the way to the right. The window is 37 wide and a frame moves
    // 16.67, so a pass cannot jump over it. Stopping below 0 leaves room for the tap's two frames:
    // at most 33.3, still under the zone's end at 35.
    for (int i = 0; i < 120; ++i) {
        driver->Step(1);
        const float x = pointer->CurrentX();
        if (x > last && x > -37.0f && x < 0.0f) {
            break;
        }
        last = x;
    }
    // Read just before the tap as the base for the checks below. The 240 coins are an award of 30
    // times the zone's multiple of 8.
    const int coins = UserData::m_nCoin();
    ASSERT_TRUE(Tap("GameWinPanel/Frame/TurntableRoot/AdAwardBtn"));
    EXPECT_TRUE(panel->AwardDone());
    EXPECT_FLOAT_EQ(pointer->GetMultiple(), 8.0f);
    EXPECT_EQ(UserData::m_nCoin(), coins + 240) << "granted once, although the advert rewarded twice";
    EXPECT_EQ(panel->FinalAwardCount(), 240);
    EXPECT_TRUE(Exists("GameWinPanel/MaskMask")) << "shown once a reward is granted";
    // The result of this tap is not asserted: whether or not the button can still be hit, a second
    // claim must not add coins.
    Tap("GameWinPanel/Frame/TurntableRoot/GetAwardBtn");
    EXPECT_EQ(UserData::m_nCoin(), coins + 240) << "one claim only";
    EXPECT_EQ(Label("GameWinPanel/Frame/ItemContent/Items/Row0/ImgCoin/Txt"), std::to_string(coins))
        << "the label waits for the flying coins";
    // The label can be read only while the panel exists, and the panel leaves by itself. The loop
    // therefore watches each frame and remembers whether the final number was ever shown, for at
    // most 300 frames of 1/60 s, or 5 seconds.
    bool counted = false;
    for (int i = 0; i < 300 && Exists("GameWinPanel"); ++i) {
        driver->Step(1, 1.0f / 60.0f);
        counted =
            counted || Label("GameWinPanel/Frame/ItemContent/Items/Row0/ImgCoin/Txt") == std::to_string(coins + 240);
    }
    EXPECT_TRUE(counted) << "the label follows the arriving coins";
    Settle(30);
    EXPECT_EQ(Panel(), nullptr) << "the panel left";
    EXPECT_EQ(node.Calls(), (std::vector<std::string>{"InitGame"})) << "the next level set up on the node";
    EXPECT_EQ(UserData::PlayLevel(), 2);
    EXPECT_EQ(Label("GameUIPanel/Trans_top/text_level"), "LV 2");
}

TEST_F(WinPanel, ThePointerZonesGiveTruncatedMultiples)
{
    // Award, frames moved and expected coins. The multiples behind the rows are 2.5, 5 and 8: 30 x
    // 2.5 is 75, 30 x 5 is 150 and 30 x 8 is 240. The row with 31 shows the truncation, as 77.5
    // gives 77.
    struct Row {
        int award;
        int frames;
        int expected;
    };
    // From -250 at 16.67 a frame: 0 frames zone 0, 9 zone 2 (-100), 13 zone 3 (-33.3), 26 zone 6 (183.3).
    const Row rows[] = {{30, 0, 75}, {30, 13, 240}, {30, 26, 75}, {31, 0, 77}, {30, 9, 150}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.award << " after " << row.frames << " frames");
        engine::GameObject* object = engine::Instantiate("GameUI/GameWinPanel", nullptr);
        ASSERT_NE(object, nullptr);
        WinViewTurntable* pointer = object->Find("Frame/TurntableRoot")->GetComponent<WinViewTurntable>();
        // Starts the pointer directly on a bare panel without a won level, so the frame count
        // alone decides where it stands.
        pointer->BeginMove(row.award);
        EXPECT_FLOAT_EQ(pointer->CurrentX(), -250.0f) << "the sweep starts at the left end";
        driver->Step(row.frames);
        pointer->OnPause(true);
        EXPECT_EQ(pointer->GetAward(), row.expected);
        EXPECT_EQ(driver->ReadLabel(object->Path() + "/Frame/TurntableRoot/AdAwardBtn/Text_AdAward"),
                  std::to_string(row.expected));
        engine::Destroy(*object);
        driver->Step(1);
    }
}

TEST_F(WinPanel, ATapDuringTheAdvertButtonsPressDoesNothingAndAnAdvertThatNeverAnswersLeavesThePointerStopped)
{
    FillAdverts();
    // The advert is shown but its events never come: no reward, no failure.
    engine::sdk::Sdks::Current().GetAdMediation().Settings().rewarded.autoEvents = false;
    WinLevel();
    GameWinPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    Settle(80);
    ASSERT_TRUE(Tap("GameWinPanel/Frame/TurntableRoot/AdAwardBtn"));
    EXPECT_EQ(LoadingAdUIPanel::Instance().Requests(), (std::vector<std::string>{"SettleDouble"}));
    // Comes right after the first tap and still hits the button, so Tap succeeds. The request
    // count staying at 1 shows that the press in progress swallowed it.
    ASSERT_TRUE(Tap("GameWinPanel/Frame/TurntableRoot/AdAwardBtn"));
    EXPECT_EQ(LoadingAdUIPanel::Instance().Requests().size(), 1u) << "inside the 0.3 s press";
    EXPECT_FALSE(panel->Turntable()->IsOpen()) << "no advert: the pointer stays stopped";
    EXPECT_FALSE(panel->AwardDone());
    Settle(30);
    EXPECT_FALSE(panel->AwardDone());
    EXPECT_TRUE(Exists("GameWinPanel")) << "the panel waits with both buttons";
}

TEST_F(WinPanel, AFlyInEndingBeforeTheWinRoutineLeavesOnceThePanelIsInteractable)
{
    // Set before the level is won, because the routine it slows down starts with the win. At 60
    // frames a second the 80 frames before the tap and the 30 after it make about 1.8 s, still
    // short of the 3 s delay; the last 200 frames go well past it.
    PopIconUtil::Delay = 3.0f; // the win routine waits for the icons' stagger
    FakeGameplayNode& node = WinLevel();
    ASSERT_NE(Panel(), nullptr);
    Settle(80);
    const int coins = UserData::m_nCoin();
    ASSERT_TRUE(Tap("GameWinPanel/Frame/TurntableRoot/GetAwardBtn"));
    // The plain button pays WinMoney without a multiple, and the coins are there right after the
    // tap although the routine is still waiting.
    EXPECT_EQ(UserData::m_nCoin(), coins + GameConfig::WinMoney) << "the claim does not wait for the routine";
    Settle(30);
    EXPECT_NE(Panel(), nullptr) << "still waiting to become interactable at 0.5 s";
    EXPECT_TRUE(node.Calls().empty());
    Settle(200);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(node.Calls(), (std::vector<std::string>{"InitGame"}));
}

TEST_F(WinPanel, ALevelListedForHomeLeavesHomeAfterTheClaim)
{
    // Winning level 1 makes 2 the level to play, and 2 is the one listed here. The otherwise equal
    // flow then has to end in ExitGame instead of InitGame.
    RemoteConfig::BackHomeLevels = {2};
    FakeGameplayNode& node = WinLevel();
    ASSERT_NE(Panel(), nullptr);
    Settle(80);
    ASSERT_TRUE(Tap("GameWinPanel/Frame/TurntableRoot/GetAwardBtn"));
    // Ends as soon as the panel has gone, with 360 frames, or 6 seconds, as the limit if it never
    // does.
    for (int i = 0; i < 360 && Exists("GameWinPanel"); ++i) {
        driver->Step(1, 1.0f / 60.0f);
    }
    Settle(30);
    EXPECT_FALSE(Exists("GameWinPanel"));
    EXPECT_EQ(node.Calls(), (std::vector<std::string>{"ExitGame"})) << "home, not the next level";
}

} // namespace
