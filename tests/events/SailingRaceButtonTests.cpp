// The sailing race's entry button (here on the win strip, as on the home page) and its launcher: the
// time left and red dot, what a tap opens, the "+N" of a gain, and the launcher's Play from sign-up to
// the race panel.
#include "tests/events/support/EventsFixture.h"

#include "events/sailing_race/SailingRaceButton.h"
#include "events/sailing_race/SailingRaceLauncherPanel.h"
#include "events/sailing_race/SailingRacePanel.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/ui/Label.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/ui_root/UIManager.h"
#include "services/UserData.h"
#include "shell/ShellComponents.h"
#include "shell/ui/WinEventButton.h"
#include "shell/ui/WinIcon.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using events_test::EventsTest;
using events_test::GameReply;

// Neither path ends in a slash, so whatever is appended to them starts with one.
constexpr const char* kButton = "UIManager/UIRootCanvas/Root/WinIcon/Right/Column/SailingRace/Btn";
constexpr const char* kLauncher = "UIManager/UIRootCanvas/Root/SailingRaceLauncherPanel";

// The race is stored with activityId 7 and a goal of 3 levels, and the player has not joined.
// Tests that need a racer call Join, and those that need a reply set up the server before the tap
// that asks for it.
class SailingRaceButtonTest : public EventsTest {
protected:
    SailingRaceButtonTest()
    {
        RegisterShellComponents(); // the win strip's own components
        UserData::SetLevelPass(30);
        MakeReady();
        Store(RunningConfig(7, 3));
    }
    // Puts the network state back even when an ASSERT ended the test while it was offline.
    ~SailingRaceButtonTest() override { engine::Device::SetInternetReachability(reachability); }

    /// The win strip with the race's button, started.
    SailingRaceButton& Button()
    {
        // The strip is loaded by the first call only. Tests that ignore the returned button call
        // this just to have the strip running.
        if (driver->Find(kButton) == nullptr) {
            UIManager::Instance().LoadUi("UIManager/GameUI/WinIcon");
            driver->Step(2);
        }
        return *driver->Find<SailingRaceButton>(kButton);
    }
    std::string Time()
    {
        return driver->ReadLabel(std::string(kButton) + "/background/time bg/time text").value_or("");
    }
    bool RedDot() { return driver->IsActive(std::string(kButton) + "/background/remind"); }
    // Looked up afresh on each call, and found even while the label is hidden, which the checks
    // before and after a gain rely on.
    engine::Label& Exp() { return *driver->Find<engine::Label>(std::string(kButton) + "/ExpText"); }

    const engine::NetworkReachability reachability = engine::Device::InternetReachability();
};

TEST_F(SailingRaceButtonTest, TheLabelShowsTheTimeLeftLessOneSecondAndTheDotWhatIsWaiting)
{
    SailingRace::SailingRaceConfig config = RunningConfig(7, 3);
    // The label takes one second off: 100 becomes 99, which reads 01:39.
    config.endTime = kNow + 100;
    Store(config);
    SailingRaceButton& button = Button();
    EXPECT_EQ(Time(), "01:39");
    EXPECT_EQ(button.TimeRemaining, 99);
    EXPECT_TRUE(RedDot()) << "not racing: always";
    Join(2);
    driver->StepSeconds(1.1f);
    EXPECT_FALSE(RedDot()) << "racing below the goal";
    // Progress 3 equals the configured level count of 3, so the racer has reached the goal and the
    // dot returns.
    Race().PlayerData().progress = 3;
    driver->StepSeconds(1.1f);
    EXPECT_TRUE(RedDot()) << "racing at the goal";
    // Two waits of 1.1 seconds make two whole seconds, so 99 has become 97, which reads 01:37.
    EXPECT_EQ(Time(), "01:37");
}

// The same button is tapped in three situations: offline, online without a race, and online as a
// racer. Each tap comes after 0.6 seconds, because a button takes one tap in half a second.
TEST_F(SailingRaceButtonTest, ATapOpensTheLauncherOrForARacerThePanelAndNothingOffline)
{
    Button();
    driver->StepSeconds(0.6f);
    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(driver->Tap(kButton));
    EXPECT_EQ(ActivityViewManager::Count(), 0u) << "offline: nothing";
    engine::Device::SetInternetReachability(reachability);
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(kButton));
    EXPECT_TRUE(ActivityViewManager::HasView<SailingRaceLauncherPanel>());
    // Opened by hand, the launcher is not part of the row of pop-ups, so closing it must not ask
    // for the next one.
    EXPECT_FALSE(driver->Find<SailingRaceLauncherPanel>(kLauncher)->ShowNext());
    ActivityViewManager::CloseAll();
    driver->Step(1);

    Join(1);
    // Set before the tap, because the panel asks for the standings as soon as it opens.
    ServeStandings({{"me", 1, 1}});
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(kButton));
    SailingRacePanel* panel = driver->Find<SailingRacePanel>("UIManager/UIRootCanvas/Root/SailingRacePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->SendNow());
    EXPECT_FALSE(panel->AutoClaim());
    EXPECT_FALSE(panel->ShowNext());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(kReport), 1u) << "the panel fetches the standings";
}

// Sends the notification directly, so the label's animation is tested without a win. The second
// gain comes while the first is still rising.
TEST_F(SailingRaceButtonTest, AGainPlaysPlusTheValueAndASecondOneRestartsIt)
{
    Button();
    Join(1);
    EXPECT_FALSE(Exp().GetGameObject().ActiveSelf());
    // A std::any is read back only as the exact type that was put in, so the value is built as
    // std::int32_t and not left as a plain literal.
    NotificationController::Instance().SendNotification(NotifyConst::SailingRaceExpChange, {std::any(std::int32_t{2})});
    EXPECT_TRUE(Exp().GetGameObject().ActiveSelf());
    EXPECT_EQ(Exp().Text(), "+2");
    EXPECT_FLOAT_EQ(Exp().GetColor().a, 0.0f) << "transparent at first";
    // The rise starts at 0.5 seconds, so at 0.8 the label is 0.3 seconds into it and clearly above
    // 0.
    driver->StepSeconds(0.8f);
    EXPECT_GT(Exp().GetGameObject().GetTransform().LocalPosition().y, 0.0f) << "rising from 0.5 s on";
    NotificationController::Instance().SendNotification(NotifyConst::SailingRaceExpChange, {std::any(std::int32_t{1})});
    // The new value replaces the old one: +1, not the sum of +3.
    EXPECT_EQ(Exp().Text(), "+1");
    EXPECT_FLOAT_EQ(Exp().GetColor().a, 0.0f) << "restarted from transparent";
    EXPECT_FLOAT_EQ(Exp().GetGameObject().GetTransform().LocalPosition().y, 0.0f) << "at y 0";
    driver->StepSeconds(3.0f);
    EXPECT_FALSE(Exp().GetGameObject().ActiveSelf()) << "hidden once it has risen";
    // The label keeps its final height of 50 while hidden; it is the next gain that puts it back
    // to 0.
    EXPECT_FLOAT_EQ(Exp().GetGameObject().GetTransform().LocalPosition().y, 50.0f);
}

// No notification is sent by the test: InitIcons itself has to bring the gain of 1 to the button.
TEST_F(SailingRaceButtonTest, TheWinStripsGainReachesTheRacesButton)
{
    // Joined before the strip is loaded, so that InitIcons finds a player who is racing.
    Join(1);
    Button();
    WinIcon* strip = driver->Find<WinIcon>("UIManager/UIRootCanvas/Root/WinIcon");
    ASSERT_NE(strip, nullptr);
    strip->InitIcons();
    EXPECT_TRUE(driver->IsActive("UIManager/UIRootCanvas/Root/WinIcon/Right/Column/SailingRace"));
    EXPECT_EQ(Exp().Text(), "+1");
    EXPECT_TRUE(Exp().GetGameObject().ActiveSelf());
}

// Follows a successful sign-up from the launcher to the panel, including who carries on the
// pop-ups. The launcher is opened with true, and the panel that replaces it has to take that duty
// over.
TEST_F(SailingRaceButtonTest, PlaySignsUpAndASuccessOpensThePanelInTheLaunchersPlace)
{
    ServeGroup(41, "L1");
    ServeStandings({{"me", 0, 1}});
    SailingRaceLauncherPanel::ShowView(true);
    driver->StepSeconds(0.8f);
    auto* car = driver->Find<engine::SkeletonGraphic>(std::string(kLauncher) + "/Frame/Skeleton_car");
    ASSERT_NE(car, nullptr);
    // Six animations loop at once, one on each track, named one above the track number: track 0
    // plays "1" and track 5 plays "6".
    for (int track = 0; track < 6; ++track) {
        engine::TrackEntry* entry = car->GetAnimationState()->GetCurrent(track);
        ASSERT_NE(entry, nullptr) << track;
        EXPECT_EQ(entry->AnimationName(), std::to_string(track + 1));
        EXPECT_TRUE(entry->Loop());
    }
    ASSERT_TRUE(driver->Tap(std::string(kLauncher) + "/Frame/Btn_Play"));
    EXPECT_FALSE(driver->IsActive(std::string(kLauncher) + "/Frame/Btn_Play"));
    EXPECT_TRUE(driver->IsActive(std::string(kLauncher) + "/Frame/O_LoadingRotate"));
    // The panel opens only after the server has answered, so the test waits for the view instead
    // of a fixed time.
    ASSERT_TRUE(PumpUntil([] { return ActivityViewManager::HasView<SailingRacePanel>(); }));
    EXPECT_EQ(Race().PlayerData().groupId, 41);
    SailingRacePanel* panel = driver->Find<SailingRacePanel>("UIManager/UIRootCanvas/Root/SailingRacePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ShowNext()) << "the panel, not the launcher, lets the pop-ups go on";
    EXPECT_TRUE(panel->SendNow());
    driver->StepSeconds(0.5f);
    EXPECT_FALSE(ActivityViewManager::HasView<SailingRaceLauncherPanel>()) << "the launcher closed";
    // Still false although the launcher is gone: the pop-ups must wait until the panel is done.
    EXPECT_FALSE(FightPopManager::Instance().IsCheckDialog);
}

// Uses one launcher for both halves. The entries open again under it, which shows that it follows
// the stored configuration while it is on screen.
TEST_F(SailingRaceButtonTest, PlayIsGreyedWhileEntriesAreClosedAndAFailedSignUpKeepsTheSpinner)
{
    SailingRace::SailingRaceConfig closed = RunningConfig(7, 3);
    // One second in the past closes the entries while the event itself is still running.
    closed.forbiddenTime = kNow - 1;
    Store(closed);
    SailingRaceLauncherPanel::ShowView(false);
    driver->StepSeconds(0.8f);
    const std::string play = std::string(kLauncher) + "/Frame/Btn_Play";
    // The result is left unchecked, since what counts is that Play stays visible and no sign-up is
    // sent.
    driver->Tap(play);
    EXPECT_TRUE(driver->IsActive(play)) << "a greyed Play does nothing";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(kSignUp), 0u);

    Store(RunningConfig(7, 3));
    // Just over a second, so that the launcher has noticed the new configuration and Play is no
    // longer grey.
    driver->StepSeconds(1.1f);
    // The code reports success, but a body with nothing except a groupId does not pass as a
    // sign-up. The 41 is not taken over, and groupId stays 0.
    server.Answer(kSignUp, GameReply::Envelope(1, engine::Json{{"groupId", 41}}));
    ASSERT_TRUE(driver->Tap(play)) << "back to normal once entries are open";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(kSignUp), 1u);
    driver->StepSeconds(1.0f);
    EXPECT_TRUE(driver->IsActive(std::string(kLauncher) + "/Frame/O_LoadingRotate")) << "turns until closed";
    EXPECT_FALSE(driver->IsActive(play));
    EXPECT_FALSE(ActivityViewManager::HasView<SailingRacePanel>());
    EXPECT_EQ(Race().PlayerData().groupId, 0);
}

// The counterpart of a successful Play: with no panel to take over, the launcher itself must
// release the pop-ups, or the row would stop here.
TEST_F(SailingRaceButtonTest, ALauncherOpenedAfterAClaimLetsThePopUpsGoOnWhenClosed)
{
    SailingRaceLauncherPanel::ShowView(true);
    driver->StepSeconds(0.8f);
    ASSERT_TRUE(driver->Tap(std::string(kLauncher) + "/Frame/Close"));
    // Closing takes some steps, so the test waits up to 60 of them for the view to go before it
    // reads the flag.
    ASSERT_TRUE(driver->StepUntil([] { return !ActivityViewManager::HasView<SailingRaceLauncherPanel>(); }, 60));
    EXPECT_TRUE(FightPopManager::Instance().IsCheckDialog) << "opened by the launcher's destruction";
}

} // namespace
