/*
 * Exercises the seven-day sign-in dialog against a fixed server clock and a chosen sign record,
 * and reads the outcome from the cells' states, labels, sprites and buttons. A test sets the clock
 * and the record first and opens the dialog afterwards, because the cells show what holds when
 * they are built. A tap on the due cell signs the day, pays the reward, shows it in the popup and
 * closes the dialog. One test follows this path from the dialog queue to the coin flight. The
 * clock and the popup's records are static, so the fixture resets them before and after each test.
 */
#include "rewards/CommomRewardPopTip.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "rewards/DailySignPanel.h"
#include "rewards/DialogSequnce.h"
#include "rewards/SignCell.h"
#include "tests/rewards/support/RewardFixture.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/notify/AppMessenger.h"
#include "home/I18n.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "services/DateTools.h"
#include "services/RemoteConfig.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Noon lies far from the change of day on both sides, so kNoon - kDay is plainly yesterday and
// small offsets stay within today.
constexpr std::int64_t kNoon = 1'700'049'600; // 2023-11-15 12:00 UTC
constexpr std::int64_t kDay = 86'400;
constexpr const char* kPanel = "UIManager/UIRootCanvas/Root/DailySignPanel";

class DailySignTest : public rewards_test::RewardFixture {
protected:
    DailySignTest()
    {
        CommomRewardPopTip::Clear();
        DateTools::serverTimestamp = kNoon;
        I18n::Init();
    }
    /// A new start of the app on the kept data folder, set up as the fixture does.
    void Restart()
    {
        // Passing the same data folder lets the new run load what the previous one saved. The
        // clock is left to the callers, which set it after each restart and before they open the
        // dialog.
        Start(ANT_RESOURCES_DIR, keptData.Path());
        RegisterGameComponents();
        BootProfile();
        I18n::Init();
        UIManager::Instance();
        driver->Step(1);
    }
    // Runs before the base fixture is torn down and puts back the statics that would otherwise
    // carry over into the next test.
    ~DailySignTest() override
    {
        DateTools::serverTimestamp = 0;
        CommomRewardPopTip::Clear();
    }

    static std::string CellPath(int day)
    {
        return std::string(kPanel) + "/Frame/rootGifts/SignCell" + std::to_string(day);
    }
    // Looks the cell up anew on each call. A pointer kept from an earlier call must not be used
    // after the dialog has closed, since a reopened dialog has other cells.
    SignCell* Cell(int day) const { return driver->Find<SignCell>(CellPath(day)); }
    /// Opens the dialog and lets it build its cells.
    void Open(bool checkNext = false)
    {
        DailySignPanel::ShowView(checkNext);
        driver->Step(2);
    }
    // The result has seven entries even when a cell is missing, which is recorded as None. The
    // index is the day minus one: States()[1] is day 2.
    std::vector<SignState> States() const
    {
        std::vector<SignState> states;
        for (int day = 1; day <= 7; ++day) {
            SignCell* cell = Cell(day);
            states.push_back(cell != nullptr ? cell->State() : SignState::None);
        }
        return states;
    }
    static std::string SpriteOf(engine::Image* image)
    {
        return image != nullptr && image->GetSprite() ? image->GetSprite()->name : "<none>";
    }
    /// A sign-in calendar with the given days (each a list of "id:count").
    static void Calendar(const std::vector<std::vector<std::pair<int, int>>>& days)
    {
        // Writes the reward list as JSON text, one itemGroup per day, with a comma before each
        // entry but the first. A day given as {{99991, 100}, {10011, 1}} becomes a group of two
        // objects, and an empty day becomes an empty group.
        std::string list;
        for (const auto& day : days) {
            std::string group;
            for (const auto& [id, count] : day) {
                group += (group.empty() ? "" : ",") + std::string("{\"itemID\": ") + std::to_string(id) +
                         ", \"itemNum\": " + std::to_string(count) + "}";
            }
            list += (list.empty() ? "" : ",") + std::string("{\"itemGroup\": [") + group + "]}";
        }
        RemoteConfig::SaveConfig("DailySign", R"({"startTime": "1577836800", "endTime": "4102358400", "openLevel": 1,
                                                  "rewardList": [)" +
                                                  list + "]}");
        // The config has to be saved before this call, which sets the sign-in model up again with
        // the new calendar.
        UserData::InitSignModel(true);
    }
};

using StateList = std::vector<SignState>;
constexpr SignState Done = SignState::CompleteSign;
constexpr SignState Can = SignState::CanSign;
constexpr SignState Wait = SignState::CannotSign;

TEST_F(DailySignTest, CellsShowTheDayTheStateSpriteAndTheFirstPrize)
{
    // Two days are signed, the last one yesterday, so day 3 is due: days 1 and 2 are done and days
    // 4 to 7 wait.
    UserData::SetSignData(SignData{2, kNoon - kDay});
    Open();
    ASSERT_NE(DailySignPanel::Instance(), nullptr);
    EXPECT_EQ(States(), (StateList{Done, Done, Can, Wait, Wait, Wait, Wait}));
    EXPECT_EQ(driver->ReadLabel(CellPath(1) + "/txtDay").value_or(""), "Day 1") << "the label's own format";
    EXPECT_EQ(driver->ReadLabel(CellPath(1) + "/txtItem").value_or(""), "100");
    EXPECT_EQ(SpriteOf(Cell(1)->imgCell.Get()), "SinUI_N_3");
    EXPECT_EQ(SpriteOf(Cell(3)->imgCell.Get()), "SinUI_N_2");
    EXPECT_EQ(SpriteOf(Cell(6)->imgCell.Get()), "SinUI_N_1");
    // Day 7 waits just as day 6 does but has a sprite of its own, so the sprite depends on the day
    // as well as on the state.
    EXPECT_EQ(SpriteOf(Cell(7)->imgCell.Get()), "SinUI_S_1");
    EXPECT_EQ(SpriteOf(Cell(1)->imgItem.Get()), "Items_99991");
    EXPECT_TRUE(driver->IsActive(CellPath(1) + "/imgGou"));
    EXPECT_FALSE(driver->IsActive(CellPath(1) + "/imgBox"));
    EXPECT_FALSE(driver->IsActive(CellPath(3) + "/imgGou"));
    EXPECT_TRUE(driver->IsActive(CellPath(3) + "/imgCollectMask"));
    EXPECT_TRUE(Cell(3)->btnCollect->Interactable());
    EXPECT_FALSE(Cell(4)->btnCollect->Interactable());

    ASSERT_TRUE(driver->Tap(CellPath(3)));
    // Read without stepping a frame: the tap itself writes the record.
    EXPECT_EQ(UserData::GetSignData().m_nSignedDay, 3);
    driver->Step(2);
    EXPECT_EQ(DailySignPanel::Instance(), nullptr) << "closed at once";
    // The claim moved the last signed time to today, so day 4 still waits although day 3 is now
    // done.
    Open();
    EXPECT_EQ(States(), (StateList{Done, Done, Done, Wait, Wait, Wait, Wait})) << "reopened the same day";
}

TEST_F(DailySignTest, AQueuePassOpensTheDialogAndTheClaimShowsTheGiftClosesAndEndsThePass)
{
    UserData::SetSignData(SignData{0, 0});
    // The honour pass entry has priority 97 and comes before the sign-in at 50. Its listener must
    // be registered to hand the entry back, otherwise the pass would stop there and the sign-in
    // dialog would not open.
    HonorPassManager::Instance().RegisterEvents();
    int finished = 0;
    AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::FinishDialog), [&finished] { ++finished; });
    DialogSequnce::Instance().AddInfo(DialogType::HonorPass, 97);
    DialogSequnce::Instance().AddInfo(DialogType::DailySign, 50);
    DialogSequnce::Instance().ResetSeq().CheckNext();
    driver->Step(2);
    ASSERT_NE(DailySignPanel::Instance(), nullptr);
    EXPECT_EQ(finished, 0) << "the pass waits for the dialog";
    EXPECT_EQ(DialogSequnce::Instance().FindInfo(DialogType::DailySign)->ShowCount, 1);

    // The balance is taken before the tap because the claim credits the 100 coins of day 1 within
    // the tap.
    const std::int32_t coins = UserData::m_nCoin();
    ASSERT_TRUE(driver->Tap(CellPath(1)));
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Daily Gift");
    EXPECT_EQ(CommomRewardPopTip::LastRewards().at(99991), 100);
    EXPECT_EQ(UserData::m_nCoin(), coins + 100) << "credited before the flight";
    EXPECT_EQ(finished, 1) << "the close hands back and the pass ends";
    // The close has already handed back to the queue, but the dialog's object leaves the tree a
    // frame later.
    driver->Step(1);
    EXPECT_EQ(driver->Find(kPanel), nullptr);

    driver->StepSeconds(0.7f);
    ASSERT_TRUE(driver->Tap("UIManager/UIRootCanvas/Root/CommomRewardPopTip/Panel_one/tapBtn"));
    EXPECT_TRUE(CommonHomeGetRewardTip::IsShow()) << "the coins fly";
    EXPECT_EQ(CommomRewardPopTip::Existing(), nullptr);
}

TEST_F(DailySignTest, ClaimsAcrossServerMidnightAndOnePerDay)
{
    const std::int64_t lateEvening = kNoon + 12 * 3600 - 60; // 23:59
    DateTools::serverTimestamp = lateEvening;
    UserData::SetSignData(SignData{0, 0});
    Open();
    ASSERT_TRUE(driver->Tap(CellPath(1)));
    driver->Step(2);
    Open();
    EXPECT_EQ(States()[1], Wait) << "one claim per day";
    // No claim was possible here, so the dialog has to be closed by hand; a claim would have
    // closed it.
    DailySignPanel::Instance()->Close();
    driver->Step(2);
    // Two minutes after the first claim the second one is allowed, so it is the calendar day that
    // counts and not a span of 24 hours.
    DateTools::serverTimestamp = lateEvening + 120; // 00:01 the next day
    Open();
    EXPECT_EQ(States()[1], Can);
    ASSERT_TRUE(driver->Tap(CellPath(2)));
    EXPECT_EQ(UserData::GetSignData().m_nSignedDay, 2);
}

TEST_F(DailySignTest, ADoubledItemIsSummedInTheListAndTheCellShowsTheFirst)
{
    // Day 1 lists item 99991 twice. The popup's list is keyed by item, so it holds 100 + 50 = 150
    // of it plus one 10011, two entries in all, while the cell shows the 100 of the first entry.
    Calendar({{{99991, 100}, {99991, 50}, {10011, 1}},
              {{99991, 1}},
              {{99991, 1}},
              {{99991, 1}},
              {{99991, 1}},
              {{99991, 1}},
              {{99991, 1}}});
    UserData::SetSignData(SignData{0, 0});
    Open();
    EXPECT_EQ(driver->ReadLabel(CellPath(1) + "/txtItem").value_or(""), "100");
    ASSERT_TRUE(driver->Tap(CellPath(1)));
    ASSERT_EQ(CommomRewardPopTip::LastRewards().size(), 2u);
    EXPECT_EQ(CommomRewardPopTip::LastRewards().at(99991), 150);
}

TEST_F(DailySignTest, DaysWithoutARewardShowEmptyCellsThatTakeNoTap)
{
    // Two kinds of missing reward are covered: day 5 has an empty group, and days 6 and 7 have no
    // entry at all. With four days signed, day 5 is the one that is due.
    Calendar({{{99991, 1}}, {{99991, 1}}, {{99991, 1}}, {{99991, 1}}, {}});
    UserData::SetSignData(SignData{4, kNoon - kDay});
    // The capture has to exist before the dialog opens, because the warnings are logged during the
    // opening.
    engine::ScopedLogCapture log;
    Open();
    // The space after the number keeps "day 5" from matching a longer number that starts with 5.
    for (const char* day : {"day 5 ", "day 6 ", "day 7 "}) {
        EXPECT_TRUE(log.Contains(day, engine::LogLevel::Warning)) << day;
    }
    EXPECT_EQ(States()[4], Can) << "the day is due but has nothing to give";
    EXPECT_FALSE(Cell(5)->btnCollect->Interactable());
    EXPECT_EQ(driver->ReadLabel(CellPath(5) + "/txtItem").value_or("<none>"), "");
    driver->Tap(CellPath(5));
    // Invoking the click directly goes past the disabled button, so the handler itself must refuse
    // a day without a reward.
    Cell(5)->btnCollect->OnClick().Invoke();
    EXPECT_EQ(UserData::GetSignData().m_nSignedDay, 4) << "never signed";
    EXPECT_EQ(CommomRewardPopTip::ShowCount(), 0);
}

TEST_F(DailySignTest, AfterDaySevenTheNextStartShowsDayOne)
{
    Restart();
    DateTools::serverTimestamp = kNoon;
    UserData::SetSignData(SignData{6, kNoon - kDay});
    Open();
    ASSERT_TRUE(driver->Tap(CellPath(7)));
    driver->Step(2);
    Open();
    EXPECT_EQ(States(), (StateList{Done, Done, Done, Done, Done, Done, Done})) << "within the run";
    DailySignPanel::Instance()->Close();
    driver->Step(2);
    // The sign record is not set again after this restart, so the states below come from the kept
    // data folder. The wrap to day 1 needs both the new run and the new day set on the next line.
    Restart();
    DateTools::serverTimestamp = kNoon + kDay;
    Open();
    EXPECT_EQ(States(), (StateList{Can, Wait, Wait, Wait, Wait, Wait, Wait}));
}

} // namespace
