// Home rewards against a kill at every commit of the store (the wheel, the sign-in, a level chest, the
// free coins): each
// flow's reward and the mark that it was given are both saved or neither, so a new start shows the
// reward exactly once.
#include "tests/home/support/HomeFixture.h"
#include "tests/services/support/KillHarness.h"

#include "home/ActFreeCoin.h"
#include "home/ActFreeCoinManager.h"
#include "home/I18n.h"
#include "home/MainUI_Home_But.h"
#include "home/TurntableUIPanel.h"
#include "rewards/DailySignPanel.h"
#include "rewards/OpenBoxView.h"
#include "services/DateTools.h"
#include "services/ModelManager.h"
#include "services/RemoteConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Lies inside the sign-in flow's window of 1577836800 to 4102358400, and at midday it is twelve
// hours from either UTC midnight, so the short sessions do not cross into another day.
constexpr std::int64_t kNoon = 1'700'049'600; // 2023-11-15 12:00 UTC
constexpr std::int32_t kPickBox = 10012;

// Fixes the clock and the wheel's draw, so that the session repeated for each kill earns the same
// reward and the invariants can compare exact coin amounts.
class KillDuringRewardTest : public home_test::HomeFixture {
protected:
    KillDuringRewardTest()
    {
        // Set before a flow is seeded, because the seeds and sessions of the daily features run
        // against this time.
        DateTools::serverTimestamp = kNoon;
        I18n::Init();
        TurntableUIPanel::s_DrawOverride = [] { return 7; }; // the 400-coin sector
    }
    ~KillDuringRewardTest() override
    {
        // Both overrides are static and outlive the fixture; left set, they would leak into the
        // next test of the process.
        TurntableUIPanel::s_DrawOverride = nullptr;
        DateTools::serverTimestamp = 0;
    }

    // What a new start reads of the profile.
    static void Reboot()
    {
        // The values in memory are dropped before Init reads the profile, otherwise an invariant
        // could pass on what the killed session left in memory and never saved.
        UserData::ResetForNewRun();
        UserData::Init();
    }

    // One reward under test. seed runs once before the harness takes over, session is what the
    // harness repeats, and given judges the profile after each reboot.
    struct Flow {
        const char* name;
        std::function<void()> seed;
        // Returns false as soon as a control is missing or a wait runs out, so a broken path
        // through the screens is told apart from a finished one.
        std::function<bool()> session;
        // The invariant on the rebooted profile; true when the reward was given.
        std::function<bool(std::uint64_t)> given;
    };
};

TEST_F(KillDuringRewardTest, EachRewardAndItsMarkSurviveAKillAtEveryCommitTogether)
{
    const std::vector<Flow> flows{
        {"the wheel's twentieth spin and its box",
         [] {
             // These calls leave today's count at 0 and the total at 19, the values the invariant
             // expects when no spin was saved; the next spin is the twentieth, which brings the
             // box.
             UserData::AddTodayTurnCount(0, true);
             UserData::AddTurntableNum(0, true);
             UserData::AddTurntableNum(19, false);
             SetCoins(1000);
         },
         [this] {
             TurntableUIPanel::Instance().ShowTurntableUIPanel();
             driver->Step(2);
             if (!driver->Tap(Ui("TurntableUIPanel/startBtn"))) {
                 return false;
             }
             WatchVideo();
             if (!driver->StepUntil([this] { return driver->Find(Ui("OpenChest")) != nullptr; }, 600)) {
                 return false;
             }
             driver->StepSeconds(1.5f);
             if (!driver->Tap(Ui("OpenChest/Frame/ClaimTran/BtnClaim"))) {
                 return false;
             }
             // The session goes on until the wheel has stopped, so that commits made after the
             // claim also get their kill.
             return driver->StepUntil(
                 [] { return TurntableUIPanel::HasInstance() && !TurntableUIPanel::Instance().IsTurning(); }, 900);
         },
         [](std::uint64_t k) {
             const bool spun = UserData::m_nTurntableNum == 20;
             if (!spun) {
                 EXPECT_EQ(UserData::m_nTurntableNum, 19) << k;
             }
             // Count, coins and prop must agree with the saved total: 1000 + 400 + 200 = 1600 with
             // the spin, and an untouched 1000 without it.
             EXPECT_EQ(UserData::m_nCacheTodayTurnCount, spun ? 1 : 0) << k;
             // 400 for the sector, 200 and a pick-box prop for the first box.
             EXPECT_EQ(UserData::m_nCoin(), spun ? 1600 : 1000) << k;
             EXPECT_EQ(UserData::GetItemNum(kPickBox), spun ? 1 : 0) << k;
             return spun;
         }},
        {"the daily sign-in",
         [] {
             // The list has a single day of 100 of item 99991, which the invariant counts as
             // coins. The config is stored before InitSignModel so that the model is set up from
             // it.
             RemoteConfig::SaveConfig("DailySign", R"({"startTime": "1577836800", "endTime": "4102358400",
                 "openLevel": 1, "rewardList": [{"itemGroup": [{"itemID": 99991, "itemNum": 100}]}]})");
             UserData::InitSignModel(true);
             UserData::SetSignData(SignData{0, 0});
             SetCoins(50);
         },
         [this] {
             DailySignPanel::ShowView(false);
             driver->Step(2);
             const bool tapped = driver->Tap(Ui("DailySignPanel/Frame/rootGifts/SignCell1"));
             driver->StepSeconds(1.0f);
             // A tap alone is not enough: the day must also be recorded after the second of
             // waiting.
             return tapped && UserData::GetSignData().m_nSignedDay == 1;
         },
         [](std::uint64_t k) {
             const bool signedIn = UserData::GetSignData().m_nSignedDay == 1;
             if (!signedIn) {
                 EXPECT_EQ(UserData::GetSignData().m_nSignedDay, 0) << k;
             }
             // 50 seeded coins plus the 100 of the first day give 150.
             EXPECT_EQ(UserData::m_nCoin(), signedIn ? 150 : 50) << k;
             return signedIn;
         }},
        {"a reached level chest",
         [] {
             // One level past the chest's own level, so the first chest is reached. Reading
             // front() relies on the list checks that run before any seed.
             UserData::SetLevelPass(ModelManager::LevelChestList->front().Level_Id + 1);
             SetCoins(0);
         },
         [this] {
             engine::Instantiate("UIManager/MainUI/MainUI_Home", driver->Find("UIManager/UIRootCanvas/Root"));
             driver->Step(1);
             const std::string path = "MainUI_Home/TopArea/LeftBtnList/ButLevelChestRoot/ButLevelChest";
             engine::GameObject* button = driver->Find(Ui(path));
             if (button == nullptr) {
                 return false;
             }
             // The button gets its component and type by hand here, before the tap that has to
             // open the box.
             button->GetOrAddComponent<MainUI_Home_But>().InitButByType(Enum_MainHome_But::Em_ButLevelChest);
             if (!driver->Tap(Ui(path)) || OpenBoxView::Instance() == nullptr) {
                 return false;
             }
             driver->StepSeconds(1.0f);
             const bool claimed = driver->Tap(Ui("OpenBoxView/Mask"));
             driver->StepSeconds(1.0f);
             return claimed;
         },
         [](std::uint64_t k) {
             const LevelChestModel& first = ModelManager::LevelChestList->front();
             const bool taken = UserData::bIsLevelChestModelRewarded(&first);
             // The amount comes from the chest's own row, so a change of the reward table does not
             // break the test.
             EXPECT_EQ(UserData::m_nCoin(), taken ? first.GetRewardDit().at(99991) : 0) << k;
             return taken;
         }},
        {"the free coins' first floor",
         [] {
             ActFreeCoinManager::Instance().Load();
             UserData::SetActFreeCoinCurFloor(0);
             SetCoins(1000);
         },
         [this] {
             ActFreeCoin::ShowView(UserData::TodayLeftSeconds(), false);
             driver->StepSeconds(0.5f);
             if (!driver->Tap(Ui("ActFreeCoin/Frame/But_freeCoin"))) {
                 return false;
             }
             // Either the view has closed or its animation has ended; the null check comes first
             // because the view may be gone by then.
             return driver->StepUntil(
                 [] { return ActFreeCoin::Instance() == nullptr || !ActFreeCoin::Instance()->IsPlayAni(); });
         },
         [](std::uint64_t k) {
             const bool taken = UserData::ActFreeCoinCurFloor() == 1;
             if (!taken) {
                 EXPECT_EQ(UserData::ActFreeCoinCurFloor(), 0) << k;
             }
             const auto& config = ActFreeCoinManager::Instance().actFreeCoinConfig;
             // Without a configured floor the amount is -1, so a taken reward would have to show
             // 999 coins and the missing config cannot pass unnoticed.
             const std::int32_t first = config && !config->ActInfos.empty() ? config->ActInfos[0].Num : -1;
             EXPECT_EQ(UserData::m_nCoin(), taken ? 1000 + first : 1000) << k;
             return taken;
         }},
    };
    // The level chest's lambdas dereference this list, so it is checked before the first flow
    // runs.
    ASSERT_TRUE(ModelManager::LevelChestList.has_value());
    ASSERT_FALSE(ModelManager::LevelChestList->empty());
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.name);
        flow.seed();
        // A prop left over from before would spoil the wheel's exact check of 1 with the spin and
        // 0 without it.
        const std::int32_t picks = UserData::GetItemNum(kPickBox);
        ASSERT_EQ(picks, 0);
        services_test::KillHarness harness(Reboot);
        // Comes after flow.seed(), so that the harness starts from the seeded profile.
        harness.Seed();
        int given = 0;
        // Counts the checks that found the reward. The bounds below need both outcomes: with 3
        // kills, given must lie between 1 and 3, since 0 means it was never kept and 4 that no
        // kill came before it.
        const int kills = harness.AtEveryCommit(flow.session, [&](std::uint64_t k) { given += flow.given(k) ? 1 : 0; });
        EXPECT_GE(kills, 1) << "the reward is committed";
        EXPECT_GT(given, 0) << "a kill late enough (or none) keeps the reward";
        EXPECT_LT(given, kills + 1) << "a kill early enough keeps none of it";
    }
}

} // namespace
