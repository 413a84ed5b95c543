// The developer command panel over the booted game: which commands each scene shows, and each command
// tapped as a developer would, with good, bad and out-of-range input.
#include "tests/shell/support/ShellFixture.h"

#include "debug/DebugView.h"
#include "debug/FpsDisplay.h"

#include "engine/arch/Event.h"
#include "engine/core/GameObject.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "home/AreasData.h"
#include "home/AreasDataManager.h"
#include "home/EnergyController.h"
#include "home/TaskManager.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/UserData.h"
#include "shell/AppEvents.h"

#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kPanel = "UIManager/UIRootCanvas/DebugView";

// Drives the panel over a booted game. The helpers build paths below the panel, open its commands
// and submit input fields. Whether the command root is still shown serves the tests as a sign of
// how a command ended: refused input leaves it open, while several accepted commands hide it.
class DebugViewTest : public shell_test::ShellTest {
protected:
    /// Home on the shipped ladder, the first launch behind the player.
    void BootHome()
    {
        gameResources = true;
        Restart(true);
        // Without this the boot counts as a first launch and goes straight into level 1, as the
        // test of the commands inside the game does on purpose.
        UserData::SetFirstLogin();
        ASSERT_TRUE(Boot());
        ASSERT_EQ(GameData::CurScene, GameScene::Home);
        driver->StepSeconds(1.0f);
    }
    /// The panel shown and started, its commands open.
    void OpenCommands()
    {
        // Expects the panel to be freshly shown: the show hides the commands, so a single tap on
        // the toggle opens them. A failed ASSERT in here ends only this helper, and the calling
        // test goes on.
        DebugView::ShowView();
        driver->Step(2);
        ASSERT_TRUE(driver->IsActive(kPanel));
        ASSERT_FALSE(driver->IsActive(Cmd(""))) << "every show starts with the commands hidden";
        ASSERT_TRUE(driver->Tap(std::string(kPanel) + "/" + DebugView::kToggleName));
        ASSERT_TRUE(driver->IsActive(Cmd("")));
    }
    // An empty path gives the command root itself without a trailing slash;
    // Cmd("SkipLevel/Button") gives the path of a control below it.
    static std::string Cmd(const std::string& path)
    {
        return std::string(kPanel) + "/" + DebugView::kCmdRootName + (path.empty() ? "" : "/" + path);
    }
    engine::InputField& Field(const std::string& path)
    {
        engine::InputField* field = driver->Find<engine::InputField>(Cmd(path));
        EXPECT_NE(field, nullptr) << path;
        return *field;
    }
    /// Types text into the field and taps the button.
    void Submit(const std::string& fieldPath, const std::string& text, const std::string& buttonPath)
    {
        // SetText replaces the whole content, so nothing left by an earlier submit mixes with the
        // new input. The text is left for the caller to check after the tap: a cleared field means
        // that the input was refused.
        Field(fieldPath).SetText(text);
        ASSERT_TRUE(driver->Tap(Cmd(buttonPath))) << buttonPath;
        driver->Step(1);
    }
    bool RootShown() const { return driver->IsActive(Cmd("")); }
    // Collects the names of the root's direct children that are switched on themselves. They come
    // in child order, so a caller that compares sets has to sort them.
    std::vector<std::string> ShownCommands() const
    {
        std::vector<std::string> shown;
        for (engine::GameObject* child : driver->Find(Cmd(""))->Children()) {
            if (child->ActiveSelf()) {
                shown.push_back(child->Name());
            }
        }
        return shown;
    }
};

TEST_F(DebugViewTest, TheTemplateBindsEveryCommandAndEachSceneShowsItsSet)
{
    BootHome();
    // Capture starts before the first show, because that is when the panel looks up its controls
    // and warns about missing ones.
    engine::ScopedLogCapture log;
    OpenCommands();
    EXPECT_FALSE(log.Contains("DebugView:", engine::LogLevel::Warning)) << "every control the commands use is there";
    // Counts hidden commands too, AddProps among them. Adding a command to the template or
    // removing one changes this number.
    EXPECT_EQ(driver->Find(Cmd(""))->ChildCount(), 27u);

    const auto& visible = DebugView::VisibleCommands();
    std::vector<std::string> expected(visible.begin(), visible.end());
    std::sort(expected.begin(), expected.end());
    struct Case {
        GameScene scene;
        bool commands;
    };
    // The scene is only set as a value and nothing is loaded, so all four cases run over the same
    // booted home. Launch and None show no command, Home and Game the same set.
    for (const Case c : {Case{GameScene::Launch, false}, Case{GameScene::Home, true}, Case{GameScene::Game, true},
                         Case{GameScene::None, false}}) {
        GameData::CurScene = c.scene;
        // Hiding and showing again is needed because the panel picks its commands when it is
        // shown, not when the scene value changes.
        DebugView::HideView();
        DebugView::ShowView();
        // The show has just closed the root. The IsActive checks on AddProps and ScreenOutPut
        // below would be false for any child of a hidden parent, so it is opened by hand.
        driver->Find(Cmd(""))->SetActive(true);
        std::vector<std::string> shown = ShownCommands();
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.commands ? expected : std::vector<std::string>{}) << static_cast<int>(c.scene);
        EXPECT_FALSE(driver->IsActive(Cmd("AddProps"))) << "wired, never shown";
        EXPECT_EQ(driver->IsActive(Cmd("ScreenOutPut")), c.commands) << "shown, not wired";
    }
}

TEST_F(DebugViewTest, ShowingTwiceAddsASecondHideHandlerAndToggleShowFlips)
{
    BootHome();
    OpenCommands();
    // The command root is itself a button; a click on it closes the commands.
    auto* button = driver->Find<engine::Button>(Cmd(""));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->OnClick().ListenerCount(), 1u);
    // Showing a panel that is already up adds another listener to the same button, taking the
    // count from 1 to 2.
    DebugView::ShowView();
    EXPECT_EQ(button->OnClick().ListenerCount(), 2u);
    driver->Find(Cmd(""))->SetActive(true);
    // Both listeners run here and the root still ends up hidden, so they hide it rather than flip
    // it: two flips would leave it open.
    button->OnClick().Invoke();
    EXPECT_FALSE(RootShown());

    DebugView::ToggleShow();
    EXPECT_FALSE(driver->IsActive(kPanel));
    DebugView::ToggleShow();
    EXPECT_TRUE(driver->IsActive(kPanel));
    // The toggle that hid the panel added no listener and the one that showed it added one, hence
    // 3.
    EXPECT_EQ(button->OnClick().ListenerCount(), 3u);
    // CloseAll clears the screens of the UI manager; the panel has to survive it.
    UIManager::Instance().CloseAll();
    driver->Step(1);
    EXPECT_TRUE(driver->IsActive(kPanel)) << "beside the screen container, not in it";
}

TEST_F(DebugViewTest, SkipLevelTakesALevelAboveZeroAndClearsAnythingElse)
{
    BootHome();
    OpenCommands();
    // The field is prefilled with the level the player would play next.
    EXPECT_EQ(Field("SkipLevel/InputField").Text(), std::to_string(UserData::PlayLevel()));
    const std::int32_t passed = UserData::PassLevel();
    // Zero, a negative number, a word, nothing, a fraction and a number above the 32-bit maximum
    // of 2147483647. Each is refused the same way: the field is cleared, the progress and the
    // scene stay, and the commands remain open.
    for (const char* bad : {"0", "-3", "abc", "", "5.5", "99999999999"}) {
        Submit("SkipLevel/InputField", bad, "SkipLevel/Button");
        EXPECT_EQ(Field("SkipLevel/InputField").Text(), "") << bad;
        EXPECT_EQ(UserData::PassLevel(), passed) << bad;
        EXPECT_TRUE(RootShown()) << bad;
        EXPECT_EQ(GameData::CurScene, GameScene::Home) << bad;
    }

    // Without a life the refill dialog opens; the level is still set.
    EnergyController::Instance().bAddEnergy(-EnergyController::Instance().m_nEnergy);
    // The jump stores the level before the target as passed, so that 57 is the next to play: 57 -
    // 1 = 56.
    Submit("SkipLevel/InputField", "57", "SkipLevel/Button");
    // Reads the stored preference directly, which shows that the new progress was written and not
    // merely held in memory.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bramblo_PassedLevel"), 56);
    EXPECT_FALSE(RootShown());
    // Gives the refill dialog time to be opened; the scene stays Home because no level is entered
    // without a life.
    driver->StepSeconds(0.5f);
    EXPECT_NE(driver->Find(UnderRoot("MoreLife")), nullptr);
    EXPECT_EQ(GameData::CurScene, GameScene::Home);
}

TEST_F(DebugViewTest, SkipLevelAtHomeWithALifeEntersThatLevel)
{
    BootHome();
    OpenCommands();
    // The precondition that separates this test from the one before it: without a life, the same
    // command would open the refill dialog.
    ASSERT_TRUE(EnergyController::Instance().bHaveEnergy(1));
    Submit("SkipLevel/InputField", "57", "SkipLevel/Button");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bramblo_PassedLevel"), 56);
    // Entering the level takes a scene change, so the scene is polled for up to 300 frames before
    // the level data is read.
    ASSERT_TRUE(driver->StepUntil([] { return GameData::CurScene == GameScene::Game; }, 300));
    EXPECT_EQ(Run().LevelData.Level, 57);
}

TEST_F(DebugViewTest, InTheGameSkipLevelEntersTheNextLevelAndResultsShowThePanels)
{
    gameResources = true;
    Restart(true);
    ASSERT_TRUE(Boot()); // a first launch plays level 1
    ASSERT_EQ(GameData::CurScene, GameScene::Game);
    driver->StepSeconds(1.0f);
    OpenCommands();
    Submit("SkipLevel/InputField", "9", "SkipLevel/Button");
    // Passed becomes 9 - 1 = 8, by the same rule as at home.
    EXPECT_EQ(UserData::PassLevel(), 8);
    // The game started on level 1, so seeing 9 here proves that new level data arrived. The scene
    // value stays Game throughout and could not show it.
    ASSERT_TRUE(driver->StepUntil([this] { return Run().LevelData.Level == 9; }, 300));
    EXPECT_EQ(GameData::CurScene, GameScene::Game);

    driver->StepSeconds(1.0f);
    // Opens the root by hand, so that Button_Succ can be tapped whatever state the level jump left
    // it in.
    driver->Find(Cmd(""))->SetActive(true);
    ASSERT_TRUE(driver->Tap(Cmd("GameResult/Button_Succ")));
    EXPECT_FALSE(RootShown());
    EXPECT_TRUE(driver->StepUntil([this] { return driver->Find(UnderRoot("GameWinPanel")) != nullptr; }, 300));
}

TEST_F(DebugViewTest, GameResultOutsideALevelOnlyHidesTheRoot)
{
    BootHome();
    OpenCommands();
    for (const char* button : {"GameResult/Button_Succ", "GameResult/Button_Fail1", "GameResult/Button_Fail2"}) {
        // Each of these buttons hides the root, so it is opened again for every round.
        driver->Find(Cmd(""))->SetActive(true);
        ASSERT_TRUE(driver->Tap(Cmd(button)));
        // Half a second gives a result panel time to appear, so the checks for its absence mean
        // something.
        driver->StepSeconds(0.5f);
        EXPECT_FALSE(RootShown()) << button;
        EXPECT_EQ(driver->Find(UnderRoot("GameWinPanel")), nullptr) << button;
        EXPECT_EQ(driver->Find(UnderRoot("GameLosePanel")), nullptr) << button;
        EXPECT_EQ(GameData::CurScene, GameScene::Home) << button;
    }
}

TEST_F(DebugViewTest, LivesButtonsAndTheInfoLabels)
{
    BootHome();
    EnergyController& lives = EnergyController::Instance();
    // Filled before the panel is opened, because the info labels take their text at that point.
    // Adding the whole cap is enough even when the lives start at zero.
    lives.bAddEnergy(GameConfig::EnergyMax());
    OpenCommands();
    EXPECT_EQ(driver->ReadLabel(Cmd("UserInfo/TextLife")), "体力:Full");
    EXPECT_EQ(driver->ReadLabel(Cmd("UserInfo/TextCoin")), "金币:" + std::to_string(UserData::m_nCoin()));
    EXPECT_EQ(driver->ReadLabel(Cmd("UserInfo/TextStar")), "星星:" + std::to_string(UserData::m_nStar()));

    const std::int32_t cap = GameConfig::EnergyMax();
    struct Step {
        const char* button;
        std::int32_t lives;
    };
    // The steps build on each other: empty gives 0, two adds give 1 and 2, a subtraction gives 1,
    // full gives the cap and the last subtraction leaves the cap less one. Reordering them changes
    // the expected numbers.
    for (const Step s : {Step{"Button_Empty", 0}, Step{"Button_Add", 1}, Step{"Button_Add", 2}, Step{"Button_Sub", 1},
                         Step{"Button_Full", cap}, Step{"Button_Sub", cap - 1}}) {
        ASSERT_TRUE(driver->Tap(Cmd(std::string("GameLife/") + s.button)));
        EXPECT_EQ(lives.m_nEnergy, s.lives) << s.button;
    }
    ASSERT_TRUE(driver->Tap(Cmd("GameLife/Button_VipOpen")));
    EXPECT_TRUE(lives.bIsEnergyViping());
    ASSERT_TRUE(driver->Tap(Cmd("GameLife/Button_VipClose")));
    EXPECT_FALSE(lives.bIsEnergyViping());
    // The lives stand at the cap less one by now, yet the label still shows the text from the
    // moment the panel opened.
    EXPECT_EQ(driver->ReadLabel(Cmd("UserInfo/TextLife")), "体力:Full") << "filled once, never refreshed";
}

TEST_F(DebugViewTest, TheLabelCommandsShowTheirTexts)
{
    BootHome();
    OpenCommands();
    EXPECT_EQ(driver->ReadLabel(Cmd("ChangeLevelHard/Text")), "切换关卡难度");
    // The first tap adds the counter "(1)" to the plain caption.
    ASSERT_TRUE(driver->Tap(Cmd("ChangeLevelHard/BtnChangeLevelHard")));
    EXPECT_EQ(driver->ReadLabel(Cmd("ChangeLevelHard/Text")), "切换关卡难度(1)");

    const std::int32_t passed = UserData::PassLevel();
    EXPECT_EQ(driver->ReadLabel(Cmd("AddWinLevel/Button/Text")), "模拟胜利" + std::to_string(passed));
    ASSERT_TRUE(driver->Tap(Cmd("AddWinLevel/Button")));
    ASSERT_TRUE(driver->Tap(Cmd("AddWinLevel/Button")));
    // Two taps raise the number in the caption by 10 in total: with 0 levels passed it would read
    // "( 10 )". The stored progress is not touched.
    EXPECT_EQ(driver->ReadLabel(Cmd("AddWinLevel/Button/Text")), "模拟胜利( " + std::to_string(passed + 10) + " )");
    EXPECT_EQ(UserData::PassLevel(), passed) << "nothing else happens";

    ASSERT_TRUE(driver->Tap(Cmd("IsOpenJumpLevel/BtnOpenJumpLevel")));
    // The flag starts out true, so the first tap turns it off. The caption names what the next tap
    // will do: it offers to open while the flag is off and to close while it is on. The second tap
    // also puts the static flag back for later tests.
    EXPECT_FALSE(DebugView::IsShowJumpLevelAndWave);
    EXPECT_EQ(driver->ReadLabel(Cmd("IsOpenJumpLevel/BtnOpenJumpLevel/Text")), "打开跳关/跳波数");
    ASSERT_TRUE(driver->Tap(Cmd("IsOpenJumpLevel/BtnOpenJumpLevel")));
    EXPECT_EQ(driver->ReadLabel(Cmd("IsOpenJumpLevel/BtnOpenJumpLevel/Text")), "关闭跳关/跳波数");

    // Noted before the tap, so the checks hold whatever number of spins the boot left: both the
    // count and the caption move to this value plus one.
    const std::int32_t spins = UserData::m_nTurntableNum;
    ASSERT_TRUE(driver->Tap(Cmd("AddTurnCount/BtnTurnCount")));
    EXPECT_EQ(UserData::m_nTurntableNum, spins + 1);
    EXPECT_EQ(driver->ReadLabel(Cmd("AddTurnCount/BtnTurnCount/Text")),
              "+1次转盘次数/已转" + std::to_string(spins + 1) + "次");

    ASSERT_TRUE(driver->Tap(Cmd("VedioSwitch")));
    // Compares the game's flag with the toggle instead of a fixed value, so the check does not
    // depend on which state the toggle started in.
    EXPECT_EQ(GameData::VideoOpen, driver->Find<engine::Toggle>(Cmd("VedioSwitch"))->IsOn());
}

TEST_F(DebugViewTest, AddPropsRefusesBadIdsAndCountsAndHidesTheRootOnAGrant)
{
    BootHome();
    OpenCommands();
    // Never shown by the panel: a developer reaches it by hand.
    driver->Find(Cmd("AddProps"))->SetActive(true);
    // The fields come prefilled with an id and a count.
    EXPECT_EQ(Field("AddProps/InputField_ID").Text(), "10001");
    EXPECT_EQ(Field("AddProps/InputField_Num").Text(), "999");
    // Brings the item to exactly 3 whatever the player held: with 5 in hand this adds 3 - 5 = -2.
    // The counts in the table below start from that number.
    UserData::bAddItem(10011, 3 - UserData::GetItemNum(10011), false);

    struct Case {
        const char* id;
        const char* count;
        const char* idAfter;
        const char* countAfter;
        bool rootHides;
        std::int32_t hammers;
    };
    // The id and the count are judged separately. "0" or "abc" as id clears the id and leaves the
    // count, while "-1" with "x" clears both. A count of "0" is cleared, but "-5" is refused with
    // its text left standing. Only the last row grants anything, taking the item from 3 to 3 + 2 =
    // 5 and hiding the root.
    const Case cases[] = {
        {"0", "5", "", "5", false, 3}, {"abc", "5", "", "5", false, 3},          {"10011", "0", "10011", "", false, 3},
        {"-1", "x", "", "", false, 3}, {"10011", "-5", "10011", "-5", false, 3}, {"10011", "2", "10011", "2", true, 5},
    };
    for (const Case& c : cases) {
        // Reopened for each row, so that RootShown() afterwards tells what this tap did and not an
        // earlier one.
        driver->Find(Cmd(""))->SetActive(true);
        Field("AddProps/InputField_ID").SetText(c.id);
        Field("AddProps/InputField_Num").SetText(c.count);
        ASSERT_TRUE(driver->Tap(Cmd("AddProps/Button")));
        EXPECT_EQ(Field("AddProps/InputField_ID").Text(), c.idAfter) << c.id << " " << c.count;
        EXPECT_EQ(Field("AddProps/InputField_Num").Text(), c.countAfter) << c.id << " " << c.count;
        EXPECT_EQ(RootShown(), !c.rootHides) << c.id << " " << c.count;
        EXPECT_EQ(UserData::GetItemNum(10011), c.hammers) << c.id << " " << c.count;
    }

    driver->Find(Cmd(""))->SetActive(true);
    // For this id the count acts as a duration: 600 starts unlimited lives for about that many
    // seconds instead of adding items.
    Field("AddProps/InputField_ID").SetText("99993");
    Field("AddProps/InputField_Num").SetText("600");
    ASSERT_TRUE(driver->Tap(Cmd("AddProps/Button")));
    EXPECT_TRUE(EnergyController::Instance().bIsEnergyViping());
    // Allows ten seconds of the 600 to have run off before the check.
    EXPECT_GE(EnergyController::Instance().m_nCDTime, 590);
    EXPECT_FALSE(RootShown());
}

TEST_F(DebugViewTest, TheItemGridHasARowPerIdAndTheTimedRowsSendTheirTimedProp)
{
    BootHome();
    OpenCommands();
    // The grid sits beside the command root under the panel, so its paths do not go through Cmd().
    const std::string grid = std::string(kPanel) + "/ItemView";
    EXPECT_FALSE(driver->IsActive(grid));
    ASSERT_TRUE(driver->Tap(Cmd("AddItem/BtnAddItem")));
    driver->Step(1);
    ASSERT_TRUE(driver->IsActive(grid));

    engine::GameObject* list = driver->Find(grid + "/itemList");
    ASSERT_NE(list, nullptr);
    // One row per id and no more: a row template left among the children would make the count too
    // high.
    ASSERT_EQ(list->ChildCount(), DebugView::kItemIds.size());
    for (std::size_t i = 0; i < DebugView::kItemIds.size(); ++i) {
        const std::int32_t id = DebugView::kItemIds[i];
        const std::string row = grid + "/itemList/" + std::to_string(id);
        // Rows are named after their id and stand in the order of kItemIds; the paths used below
        // rely on the names.
        EXPECT_EQ(list->GetChild(i)->Name(), std::to_string(id));
        // These three ids have a timed form. Their rows show the duration field and its button,
        // while the other rows keep both hidden.
        const bool timed = id == 20011 || id == 20012 || id == 20013;
        EXPECT_EQ(driver->IsActive(row + "/InputField_Time"), timed) << id;
        EXPECT_EQ(driver->IsActive(row + "/InputField_Time/Button2"), timed) << id;
        EXPECT_EQ(driver->Find<engine::InputField>(row + "/InputField_Num")->Text(), "99") << id;
        auto* icon = driver->Find<engine::Image>(row + "/itemIcon");
        ASSERT_NE(icon, nullptr);
        // A sprite alone is not enough, as it could be empty; the width check below asks for a
        // real picture for each id.
        ASSERT_NE(icon->GetSprite(), nullptr) << "Items_" << id;
        EXPECT_GT(icon->GetSprite()->rect.width, 0.0f) << "Items_" << id << " has its picture";
    }

    std::vector<std::pair<int, int>> sent;
    // The subscription lasts as long as this object. The list is declared before it and so is
    // destroyed after it, which keeps the captured reference valid.
    engine::ScopedSubscription heard = AppArchitecture::Interface().RegisterEvent<EvtInfinitePropGet>(
        [&sent](const EvtInfinitePropGet& e) { sent.emplace_back(e.PropID, e.Seconds); });
    const std::string clock = grid + "/itemList/20012/InputField_Time";
    // Zero, a negative number and a word clear the duration and send no event, which the empty
    // list after the loop confirms.
    for (const char* bad : {"0", "-30", "soon"}) {
        driver->Find<engine::InputField>(clock)->SetText(bad);
        ASSERT_TRUE(driver->Tap(clock + "/Button2"));
        EXPECT_EQ(driver->Find<engine::InputField>(clock)->Text(), "") << bad;
    }
    EXPECT_TRUE(sent.empty());
    driver->Find<engine::InputField>(clock)->SetText("300");
    ASSERT_TRUE(driver->Tap(clock + "/Button2"));
    // The row's id and the prop it sends differ: row 20012 sends prop 20112, here with 300
    // seconds. Comparing the whole list also shows that a single event was sent.
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{20112, 300}}));

    const std::int32_t bombs = UserData::GetItemNum(10013);
    // The count field still holds its default, so this tap grants 99.
    ASSERT_TRUE(driver->Tap(grid + "/itemList/10013/InputField_Num/Button"));
    EXPECT_EQ(UserData::GetItemNum(10013), bombs + 99);
    // A count of zero is refused: the field is cleared and the total stays where the first tap
    // left it.
    driver->Find<engine::InputField>(grid + "/itemList/10013/InputField_Num")->SetText("0");
    ASSERT_TRUE(driver->Tap(grid + "/itemList/10013/InputField_Num/Button"));
    EXPECT_EQ(driver->Find<engine::InputField>(grid + "/itemList/10013/InputField_Num")->Text(), "");
    EXPECT_EQ(UserData::GetItemNum(10013), bombs + 99);

    // The grid carries a button of its own. Its click is raised directly, which avoids hitting a
    // row that lies over it.
    driver->Find<engine::Button>(grid)->OnClick().Invoke();
    EXPECT_FALSE(driver->IsActive(grid)) << "a tap on the grid hides it";
}

TEST_F(DebugViewTest, AddBallAndAddCardStarAndAddCollectOutsideATask)
{
    BootHome();
    OpenCommands();
    std::vector<int> heard;
    NotificationController::Instance().RegisterNotify(
        NotifyConst::SpaceTripBallCountChange, NotificationDelegate([&heard](const Notification& n) {
            // The pointer form of any_cast gives null for another type instead of throwing. A
            // notification without a value or with a wrong type is therefore recorded as -1 and
            // fails the comparison below.
            const auto* value = n.param.empty() ? nullptr : std::any_cast<std::int32_t>(&n.param.front());
            heard.push_back(value != nullptr ? *value : -1);
        }));
    const std::int32_t balls = SpaceTripManager::Instance().ballCount();
    ASSERT_TRUE(driver->Tap(Cmd("AddBall/BtnAddBall")));
    EXPECT_EQ(SpaceTripManager::Instance().ballCount(), balls + 10);
    // The notification carries the amount added, 10, and not the new total.
    EXPECT_EQ(heard, std::vector<int>{10});

    const std::int32_t stars = CardCollectManager::Instance().PlayerData().starCount;
    ASSERT_TRUE(driver->Tap(Cmd("AddCardStar/BtnAddCardStar")));
    EXPECT_EQ(CardCollectManager::Instance().PlayerData().starCount, stars + 10000);
    // Loads the stored data over what is in memory, so stars that had not been saved would be lost
    // here.
    CardCollectManager::Instance().Load();
    EXPECT_EQ(CardCollectManager::Instance().PlayerData().starCount, stars + 10000) << "saved";

    EXPECT_EQ(Field("AddCollect/InputField").Text(), "0");
    for (const char* bad : {"0", "-2", "lots"}) {
        Submit("AddCollect/InputField", bad, "AddCollect/Button");
        EXPECT_EQ(Field("AddCollect/InputField").Text(), "") << bad;
    }
    // Forces the state without a running task. A valid amount is then neither refused nor used:
    // the field keeps its "4" and the root stays open, where bad input would have cleared the
    // field.
    TaskManager::Instance().m_emTaskStatus = ENUM_TASK_STATUS::EM_TASK_OVER;
    Submit("AddCollect/InputField", "4", "AddCollect/Button");
    EXPECT_EQ(Field("AddCollect/InputField").Text(), "4");
    EXPECT_TRUE(RootShown()) << "no task going: nothing happens";
}

TEST_F(DebugViewTest, AddCollectAtHomeAddsToTheGoingTaskAndHidesTheRoot)
{
    gameResources = true;
    Restart(true);
    UserData::SetFirstLogin();
    // Has to come before Boot(), so that the task is already going when the home screen is up.
    UserData::SetLevelPass(20); // past the task's opening level
    ASSERT_TRUE(Boot());
    driver->StepSeconds(1.0f);
    TaskManager& task = TaskManager::Instance();
    ASSERT_EQ(task.m_emTaskStatus, ENUM_TASK_STATUS::EM_TASK_GOING);
    // The task data is read through this pointer below, so a missing task ends the test here.
    ASSERT_NE(task.m_TaskData, nullptr);
    OpenCommands();
    const std::int32_t before = task.m_TaskData->m_nFightCollectNum;
    Submit("AddCollect/InputField", "4", "AddCollect/Button");
    // Compared with the number from before the tap, so the test does not depend on what the task
    // had already collected.
    EXPECT_EQ(task.m_TaskData->m_nFightCollectNum, before + 4);
    EXPECT_FALSE(RootShown());
}

TEST_F(DebugViewTest, TheDecorationButtonsWorkAtHomeOnly)
{
    BootHome();
    OpenCommands();
    int sceneInits = 0;
    // Counts the scene init messages, which tell a button that rebuilt the scene from one that did
    // nothing.
    AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::DebugSceneInitHappen),
                                           engine::Delegate<void()>([&sceneInits] { ++sceneInits; }));
    AreasDataManager& areas = AreasDataManager::Instance();
    ASSERT_NE(areas.GetAreaDataByID(1), nullptr) << "the shipped areas are loaded";

    // Elsewhere nothing happens.
    GameData::CurScene = GameScene::Game;
    // Area 2 makes an unwanted effect visible: a step back or a full init would move it to 1, and
    // a step forward would leave it as well.
    areas.SaveCurrentSceneID(2);
    for (const char* button : {"ButBefore", "ButNext", "ButInitCurrent", "ButInitAll", "ButRandom", "BtnReloadData"}) {
        ASSERT_TRUE(driver->Tap(Cmd(std::string("DecorateChange/") + button))) << button;
    }
    EXPECT_EQ(areas.CurrentSceneID(), 2);
    EXPECT_EQ(sceneInits, 0);

    GameData::CurScene = GameScene::Home;
    // A full init returns from area 2 to area 1 and announces the scene once.
    ASSERT_TRUE(driver->Tap(Cmd("DecorateChange/ButInitAll")));
    EXPECT_EQ(areas.CurrentSceneID(), 1);
    EXPECT_EQ(sceneInits, 1);
    ASSERT_TRUE(driver->Tap(Cmd("DecorateChange/ButBefore")));
    EXPECT_EQ(areas.CurrentSceneID(), 1) << "no area before the first";
    EXPECT_EQ(sceneInits, 1);
    // Raises the message again, this time for the area that is already current.
    ASSERT_TRUE(driver->Tap(Cmd("DecorateChange/ButInitCurrent")));
    EXPECT_EQ(sceneInits, 2);

    // Every group of the area gets one style; the map's last key goes; the area is saved and announced.
    std::vector<int> changed;
    // Registered only now, so area messages from the earlier taps are not in the list.
    AppMessenger::Instance().AddListener<int>(
        static_cast<int>(MessageDefines::DecorateNumChanged),
        engine::Delegate<void(int)>([&changed](int id) { changed.push_back(id); }));
    AreasData* area = areas.GetAreaDataByID(1);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(driver->Tap(Cmd("DecorateChange/ButRandom")));
    // The panel announces the area; the home screen's own repaint announces it as well.
    EXPECT_FALSE(changed.empty());
    // The number of announcements is left open, but each has to name area 1: the count of ones
    // must equal the length of the list.
    EXPECT_EQ(std::count(changed.begin(), changed.end(), 1), static_cast<long>(changed.size()));
    std::set<std::int32_t> styles;
    // Gathers the distinct styles in a set. Groups without an entry in the map are passed over,
    // since one key is removed by the command, and groups with "window" in their name are left out
    // of the comparison.
    for (const auto& [group, parts] : area->GetGroupDict(false)) {
        if (const auto found = area->m_mapDecoratData.find(group);
            found != area->m_mapDecoratData.end() && group.find("window") == std::string::npos) {
            styles.insert(found->second);
        }
    }
    EXPECT_EQ(styles.size(), 1u) << "one style for every group";
    // Compares the map as stored with the one in memory; they would differ if the new styles had
    // been painted but not saved.
    EXPECT_EQ(area->InitFromData(), area->m_mapDecoratData) << "saved as painted";

    engine::ScopedLogCapture log;
    ASSERT_TRUE(driver->Tap(Cmd("DecorateChange/BtnReloadData")));
    EXPECT_TRUE(log.Contains("Reload Completed！"));
    // Looked up again instead of reusing the earlier pointer, because the reload sets the areas up
    // anew.
    ASSERT_NE(areas.GetAreaDataByID(1), nullptr) << "the areas are set up again";
}

TEST_F(DebugViewTest, AMissingTemplateKeepsNoPanelAndTheNextShowTriesAgain)
{
    BootHome();
    engine::ScopedLogCapture log;
    // A template whose root has no components: it can be loaded, but there is no DebugView on it
    // for the panel to keep.
    engine::Resources::SetOverride(DebugView::kTemplatePath, R"({"name": "DebugView", "components": []})");
    // Templates are cached once read. Without clearing the cache, the show could build the panel
    // from the shipped template and never see the override.
    engine::Templates::ClearCache();
    DebugView::ShowView();
    driver->Step(1);
    EXPECT_FALSE(DebugView::mInstance);
    EXPECT_TRUE(log.Contains("the next show tries again", engine::LogLevel::Warning));
    EXPECT_EQ(driver->Find(kPanel), nullptr);

    // Both calls are needed to get the shipped template back: the first removes the override, the
    // second drops the copy cached from it.
    engine::Resources::ClearOverrides();
    engine::Templates::ClearCache();
    DebugView::ShowView();
    driver->Step(1);
    EXPECT_TRUE(DebugView::mInstance);
    EXPECT_TRUE(driver->IsActive(kPanel));
}

TEST_F(DebugViewTest, AControlMissingFromTheTemplateIsNamedInAWarningAndTheRestIsWired)
{
    BootHome();
    struct Case {
        std::vector<const char*> path; // below the template's root
        bool stripComponent;           // keep the object, drop its control
        const char* warning;
    };
    // Each row takes away one piece and names the one warning expected for it. A missing object is
    // reported by its own name, an object without its control as "Button_Sub's control", and a
    // missing "Row" as "row template". None of the rows touches Button_Add, which the check at the
    // end of the loop needs.
    const Case cases[] = {
        {{"CmdRoot", "GameLife", "Button_Full"},
         false,
         "DebugView: \"GameLife\" has no \"Button_Full\"; it stays unwired"},
        {{"CmdRoot", "SkipLevel", "InputField"},
         false,
         "DebugView: \"SkipLevel\" has no \"InputField\"; it stays unwired"},
        {{"CmdRoot", "GameLife", "Button_Sub"},
         true,
         "DebugView: \"GameLife\" has no \"Button_Sub's control\"; it stays unwired"},
        {{"ItemView", "itemList"}, false, "DebugView: \"ItemView\" has no \"itemList\"; it stays unwired"},
        {{"ItemView", "itemList", "Row"}, false, "DebugView: \"itemList\" has no \"row template\"; it stays unwired"},
    };
    // Read before the first override is set, so that every case starts from the shipped template
    // and not from the previous case's change.
    const std::optional<engine::Json> shipped = engine::Resources::LoadJson(DebugView::kTemplatePath);
    ASSERT_TRUE(shipped.has_value());
    EnergyController& lives = EnergyController::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.back());
        // The shipped template less that one piece.
        engine::Json changed = *shipped;
        engine::Json* node = &changed;
        engine::Json* parent = nullptr;
        std::size_t index = 0;
        // Walks down by child name while keeping the parent and the position in it. For CmdRoot,
        // GameLife, Button_Full it ends with node on the button, parent on GameLife and index at
        // the button's place among the children, which is what the removal needs.
        for (const std::string step : c.path) {
            parent = node;
            auto& children = (*node)["children"];
            const auto found = std::find_if(children.begin(), children.end(),
                                            [&](const engine::Json& child) { return child["name"] == step; });
            ASSERT_NE(found, children.end()) << step;
            index = static_cast<std::size_t>(found - children.begin());
            node = &*found;
        }
        // Either the object stays and loses its components, or the whole entry is taken out of the
        // parent's list.
        if (c.stripComponent) {
            (*node)["components"] = engine::Json::array();
        } else {
            (*parent)["children"].erase(index);
        }
        // A panel left from the previous case would simply be shown again, without reading the
        // changed template. It is destroyed, and one frame lets the destruction take effect.
        if (DebugView::mInstance) {
            engine::Destroy(DebugView::mInstance->GetGameObject());
            driver->Step(1);
        }
        engine::Resources::SetOverride(DebugView::kTemplatePath, changed.dump());
        engine::Templates::ClearCache();

        // Opened after the old panel is gone and before the new one is built, so the log holds the
        // warnings of this build alone.
        engine::ScopedLogCapture log;
        OpenCommands();
        // Two counts, because one would not be enough: named shows that the right piece was
        // reported, and warnings that no other piece was reported along with it.
        std::size_t named = 0;
        std::size_t warnings = 0;
        for (const engine::LogEntry& entry : log.Entries()) {
            if (entry.level == engine::LogLevel::Warning && entry.message.find("DebugView:") != std::string::npos) {
                ++warnings;
                named += entry.message.find(c.warning) != std::string::npos ? 1 : 0;
            }
        }
        EXPECT_EQ(named, 1u);
        EXPECT_EQ(warnings, 1u) << "only the missing piece";
        // Everything else still works.
        lives.bAddEnergy(2 - lives.m_nEnergy);
        // Starting from exactly 2 lives, one add has to give 3, which shows that the rest of the
        // panel was wired in spite of the missing piece.
        ASSERT_TRUE(driver->Tap(Cmd("GameLife/Button_Add")));
        EXPECT_EQ(lives.m_nEnergy, 3);
    }
    // Puts the shipped template back for the tests that follow.
    engine::Resources::ClearOverrides();
    engine::Templates::ClearCache();
}

// Feeds frame times straight into the counter without a running game. The rates of the frames in
// one interval are averaged and rounded to a whole number, with an exact half going to the even
// neighbour.
TEST(FpsDisplayTest, MeasuresOncePerIntervalRoundingHalvesToEven)
{
    struct Case {
        const char* name;
        std::vector<float> frames;
        std::int32_t fps;
    };
    const Case cases[] = {
        // Sixty steps of 1/60 s fall just short of a second in single precision: the 61st closes it.
        {"steady 60 a second", std::vector<float>(61, 1.0f / 60.0f), 60},
        {"frames of no time are skipped",
         [] {
             std::vector<float> f(61, 1.0f / 60.0f);
             // Puts three frames of zero seconds in after the tenth. A rate for them would mean
             // dividing by zero, and counting them would spoil the average; the result has to stay
             // 60.
             f.insert(f.begin() + 10, 3, 0.0f);
             return f;
         }(),
         60},
        // Two frames of 0.5 s: rates 2 and 2, then the interval ends.
        {"two half seconds", {0.5f, 0.5f}, 2},
        // Rates 1/0.8 = 1.25 and 1/0.4 = 2.5: mean 1.875 rounds to 2.
        {"uneven", {0.8f, 0.4f}, 2},
    };
    for (const Case& c : cases) {
        // A new counter per case, so no frames or remaining time carry over.
        FpsDisplay display;
        // Set by hand to a full interval, because nothing else in this test starts the countdown.
        display.timeLeft = display.updateInterval;
        for (const float seconds : c.frames) {
            display.CountFrame(seconds, 1.0f);
        }
        EXPECT_EQ(display.fps, c.fps) << c.name;
        // The count is back at zero only if the last frame ended the interval. Were the frames too
        // short to fill it, fps would not have been updated either.
        EXPECT_EQ(display.frames, 0) << c.name << ": the interval closed";
    }
    // One frame of a whole second at time scale 2.5 or 3.5: a rate of a half, to the even neighbour.
    for (const auto& [scale, fps] : {std::pair{2.5f, 2}, std::pair{3.5f, 4}}) {
        FpsDisplay display;
        display.timeLeft = 1.0f;
        display.CountFrame(1.0f, scale);
        EXPECT_EQ(display.fps, fps) << scale;
    }
    FpsDisplay even;
    even.fps = 60;
    // The rate is a whole number but is shown with two decimals.
    EXPECT_EQ(even.Text(), "60.00 FPS");
}

} // namespace
