// The whole loop as a player meets it, on a data folder whose first launch has run: home, the level,
// its win, home again with the flower won.
#include "tests/shell/support/ShellFixture.h"

#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "home/EnergyController.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_FixedPage.h"
#include "rewards/DialogInfo.h"
#include "services/ConfigConstants.h"
#include "services/EncryptSet.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "shell/AppEvents.h"
#include "shell/testing/FakeGameplayNode.h"

#include <string>
#include <vector>

namespace {

using shell_test::ShellTest;

// Follows one round from the home screen through a won level and back, recording the dialog
// queue's messages and the guide starts in the order they arrive. The fixture's constructor plays
// the first launch, restarts an hour later and attaches its listeners before the test's own
// Boot(), so the home screen's first dialogs are recorded too. The listeners append to two
// vectors, which the test compares with expected sequences as it steps the driver. Dialog types
// without a name here are written as "Dialog" and their number, so an unexpected one can still be
// identified in a failure message.
std::string NameOf(DialogType type)
{
    switch (type) {
    case DialogType::TaskOpen: return "TaskOpen";
    case DialogType::TaskProgress: return "TaskProgress";
    case DialogType::HonorPass: return "HonorPass";
    default: return "Dialog" + std::to_string(static_cast<int>(type));
    }
}

class HomeLoopTest : public ShellTest {
protected:
    HomeLoopTest()
    {
        gameResources = true;
        Restart(true);
        // A constructor cannot use ASSERT_TRUE, which returns from the enclosing function with a
        // value expression, so a failed boot is reported and construction goes on.
        EXPECT_TRUE(Boot()) << "the first launch";
        // An hour later the life the first level took has come back.
        Restart(true, services_test::StartAt{}.unixMilliseconds + 3'600'000);
        const int check = static_cast<int>(MessageDefines::CheckDialog);
        const int finish = static_cast<int>(MessageDefines::FinishDialog);
        AppMessenger::Instance().AddListener<DialogInfo*>(
            check, [this](DialogInfo* info) { trace.push_back(info != nullptr ? NameOf(info->Type) : "none"); });
        AppMessenger::Instance().AddListener<>(finish, [this] { trace.emplace_back("FinishDialog"); });
        guides = AppArchitecture::Interface().RegisterEvent<EvtGuideStart>(
            [this](const EvtGuideStart& e) { started.push_back(static_cast<int>(e.Guide)); });
        fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript("start@10,win@20"));
    }
    AppMain& Main() { return *AppMain::Instance(); }
    // Reads the counter drawn on the screen, not the stored balance; the two differ while a won
    // flower is waiting to be shown.
    std::string Flowers()
    {
        return driver->ReadLabel(UnderRoot("MainUI_FixedPage/TopArea/ImgFlower/Txt")).value_or("");
    }
    int Lives() { return EnergyController::Instance().m_nEnergy; }

    std::vector<std::string> trace;
    std::vector<int> started;
    // Held as members so that both last beyond the constructor. Being declared after "started",
    // they are destroyed before the vector that the guide callback writes to.
    engine::ScopedSubscription guides;
    engine::ScopedSubscription fakeNode;
};

TEST_F(HomeLoopTest, HomeTheLevelItsWinAndHomeAgainWithTheFlowerWon)
{
    ASSERT_TRUE(Boot());
    ASSERT_EQ(Main().CurrentState(), SceneState::Home);
    driver->Step(2);
    MainUIPanel* home = MainUIPanel::Existing();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->m_nShowingPage, MainUIPanel::kHomePage);
    EXPECT_EQ(Lives(), 5);

    const std::string play = UnderRoot("MainUI_FixedPage/Level/ButPlay");
    driver->Tap(play);
    EXPECT_EQ(Main().CurrentState(), SceneState::Home) << "taps are ignored for the first 0.5 s";
    driver->StepSeconds(0.6f);
    EXPECT_EQ(trace, (std::vector<std::string>{"TaskOpen", "HonorPass", "TaskProgress", "FinishDialog"}));

    // Set before play is tapped, while PlayLevel() still names the level about to be won: if that
    // is 2, the list becomes {3}.
    RemoteConfig::BackHomeLevels = {UserData::PlayLevel() + 1}; // the level after the one won sends home
    const std::int32_t flowers = UserData::m_nFlower();
    ASSERT_TRUE(driver->Tap(play));
    EXPECT_EQ(Main().CurrentState(), SceneState::Game);
    // Entering the level takes one life, 5 to 4; the check after the return home expects the win
    // to have given it back.
    EXPECT_EQ(Lives(), 4);

    // The fake node wins; the win panel's claim brings the player home.
    ASSERT_TRUE(driver->StepUntil([this] { return driver->Find(UnderRoot("GameWinPanel")) != nullptr; }, 400));
    driver->Step(80);
    ASSERT_TRUE(driver->Tap(UnderRoot("GameWinPanel/Frame/TurntableRoot/GetAwardBtn")));
    // Drops the first visit's entries. Its "FinishDialog" would otherwise satisfy the later wait
    // at once, before the second visit's queue had run.
    trace.clear();
    ASSERT_TRUE(driver->StepUntil([this] { return Main().CurrentState() == SceneState::Home; }, 600));
    driver->Step(2);
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(UserData::m_nFlower(), flowers + 1);
    // The balance already includes the flower while the counter still shows the old number: with 3
    // before the level, the store holds 4 and the label reads "3".
    EXPECT_EQ(Flowers(), std::to_string(flowers)) << "the flower won waits for the dialog queue";
    EXPECT_TRUE(started.empty());

    ASSERT_TRUE(driver->StepUntil([this] { return !trace.empty() && trace.back() == "FinishDialog"; }, 120));
    driver->StepSeconds(3.0f);
    EXPECT_EQ(Flowers(), std::to_string(flowers + 1)) << "then flies to its counter";
    // No guide had started on arrival, so this one began during or after the dialog queue.
    EXPECT_EQ(started, (std::vector<int>{1010}));
    EXPECT_EQ(EncryptSet::GetString(MainUIPanel::kDressGuideKey, ""), "1");
}

} // namespace
