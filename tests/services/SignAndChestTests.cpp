// The daily sign-in and the level and star chests.
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/ModelManager.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/log/ScopedLogCapture.h"
#include "foundation/notify/AppMessenger.h"
#include "rewards/DailySignPanel.h"
#include "rewards/DialogInfo.h"

#include <gtest/gtest.h>

namespace {

// Each test begins with the server clock at this instant. Subtracting 86400 from it lands on noon
// of the day before, so "yesterday" in these tests is a whole calendar day away.
constexpr std::int64_t kNoon = 1'700'049'600; // 2023-11-15 12:00 UTC

// The fixture gives each test a loaded profile and a fixed server clock. The tests then move
// UserData by writing sign data, config texts or passed levels, and read back its answers, its
// stored text and the dialogs it opens.
class SignAndChestTest : public services_test::ServicesFixture {
protected:
    SignAndChestTest()
    {
        BootProfile();
        // Written after the profile has booted, so this is the time the test sees whatever the
        // boot left there.
        DateTools::serverTimestamp = kNoon;
    }
};

TEST_F(SignAndChestTest, TheNextDayCanBeSignedOncePerServerDay)
{
    // Three days are signed and the last signature is 24 hours old, so day 4 is open today. A
    // day's state is 3 when signed, 2 when it can be signed now and 1 while locked.
    UserData::SetSignData(SignData{3, kNoon - 86400});
    EXPECT_EQ(UserData::GetSignState(3), 3) << "signed";
    EXPECT_EQ(UserData::GetSignState(4), 2) << "can sign now";
    EXPECT_EQ(UserData::GetSignState(5), 1) << "locked";

    // Counting the calls as well as keeping the last answer shows that a refusal also reaches the
    // callback: two attempts give two calls.
    int results = 0;
    bool last = false;
    const auto callback = [&](bool ok) {
        ++results;
        last = ok;
    };
    UserData::SignedDay(callback);
    EXPECT_TRUE(last);
    EXPECT_EQ(UserData::GetSignData().m_nSignedDay, 4);
    // The clock has not moved since the first signature, so this attempt answers false and the
    // count stays at 4 instead of going to 5.
    UserData::SignedDay(callback);
    EXPECT_FALSE(last) << "twice on the same day";
    EXPECT_EQ(results, 2);
    EXPECT_EQ(UserData::GetSignData().m_nSignedDay, 4);
    // Days are counted from 1. A day past the seven of the cycle has no reward and yields null, so
    // callers must check the pointer.
    EXPECT_EQ(UserData::GetSignRewardByDay(1)->itemGroup.at(0).itemID, 99991);
    EXPECT_EQ(UserData::GetSignRewardByDay(8), nullptr);

    DateTools::serverTimestamp = 0;
    EXPECT_FALSE(UserData::IsSignUnlock()) << "without a server clock";
}

TEST_F(SignAndChestTest, AFullCycleStartsAgainAtTheNextStart)
{
    Start(ANT_RESOURCES_DIR, keptData.Path());
    UserData::SetSignData(SignData{7, kNoon});
    // This start alone leaves the count at 7. The return to 0 comes with the profile boot below,
    // not with saving the seventh day.
    Start(ANT_RESOURCES_DIR, keptData.Path());
    EXPECT_EQ(UserData::GetSignData().m_nSignedDay, 7);
    BootProfile();
    EXPECT_EQ(UserData::GetSignData().m_nSignedDay, 0);
}

TEST_F(SignAndChestTest, SignInTimesThatAreNotWholeSecondsLeaveItUnavailable)
{
    // The end lies far ahead and the level is 1, so the unreadable start time is what closes the
    // sign-in.
    RemoteConfig::SaveConfig("DailySign", R"({"startTime": "soon", "endTime": "4102358400", "openLevel": 1})");
    engine::ScopedLogCapture log;
    UserData::InitSignModel(true);
    EXPECT_TRUE(log.Contains("startTime \"soon\"", engine::LogLevel::Warning));
    EXPECT_FALSE(UserData::IsSignUnlock());
    // Both times are readable here, but the end, 1600000000, lies before kNoon, 1700049600.
    RemoteConfig::SaveConfig("DailySign", R"({"startTime": "1577836800", "endTime": "1600000000", "openLevel": 1})");
    UserData::InitSignModel(true);
    EXPECT_FALSE(UserData::IsSignUnlock()) << "the window has ended";
    RemoteConfig::SaveConfig("DailySign", "");
    UserData::InitSignModel(true);
    EXPECT_TRUE(UserData::IsSignUnlock()) << "the shipped calendar again";
}

TEST_F(SignAndChestTest, TheDialogQueueOpensTheSignInOnlyWhenItCanBeSigned)
{
    // The panel's count runs on across tests in one process, so it is compared with its value at
    // the start.
    const int opened = DailySignPanel::ShowCount();
    int nexts = 0;
    AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::NextDialog), [&nexts] { ++nexts; });
    // A dialog of another type stays unchecked, which leaves it for its own listener to answer.
    DialogInfo other(DialogType::TaskOpen, 99);
    AppMessenger::Instance().Broadcast<DialogInfo*>(static_cast<int>(MessageDefines::CheckDialog), &other);
    EXPECT_FALSE(other.Checked);

    DialogInfo sign(DialogType::DailySign, 50);
    AppMessenger::Instance().Broadcast<DialogInfo*>(static_cast<int>(MessageDefines::CheckDialog), &sign);
    EXPECT_TRUE(sign.Checked);
    EXPECT_EQ(sign.ShowCount, 1);
    EXPECT_EQ(DailySignPanel::ShowCount(), opened + 1);
    // Signing today, here without a callback, leaves nothing to sign. The same dialog is then
    // checked but not shown, and NextDialog goes out so that the queue does not wait for a panel.
    UserData::SignedDay(nullptr);
    sign.Reset();
    AppMessenger::Instance().Broadcast<DialogInfo*>(static_cast<int>(MessageDefines::CheckDialog), &sign);
    EXPECT_TRUE(sign.Checked);
    EXPECT_EQ(sign.ShowCount, 0);
    EXPECT_EQ(nexts, 1) << "the queue moves on";
}

TEST_F(SignAndChestTest, AProfileLoadedAgainAnswersTheDialogQueueOnce)
{
    // A new run in the same process (the bench, a test binary run whole) loads the profile again.
    const int check = static_cast<int>(MessageDefines::CheckDialog);
    // The fixture has already booted once, so this count includes the profile's own listener. A
    // second boot must not add another, or one broadcast would open two panels.
    const std::size_t listeners = AppMessenger::Instance().ListenerCount(check);
    UserData::ResetForNewRun();
    BootProfile();
    EXPECT_EQ(AppMessenger::Instance().ListenerCount(check), listeners);

    const int opened = DailySignPanel::ShowCount();
    DialogInfo sign(DialogType::DailySign, 50);
    AppMessenger::Instance().Broadcast<DialogInfo*>(check, &sign);
    EXPECT_EQ(sign.ShowCount, 1);
    EXPECT_EQ(DailySignPanel::ShowCount(), opened + 1) << "one sign-in dialog";
}

TEST_F(SignAndChestTest, ChestProgressFindsThePreviousNextAndUnclaimedChests)
{
    // Level chests at passed levels 5, 10 and 20.
    UserData::SaveRewardedLevelChest(&ModelManager::LevelChestList->at(0));
    // With 12 levels passed the neighbours are 10 and 20, and 10 is unclaimed. With 2 passed,
    // previous falls back to the first chest, 5. With 25 passed both neighbours are null, while 10
    // and 20 can still be claimed.
    const struct {
        int passed;
        int previous;
        int next;
        std::vector<int> unclaimed;
    } cases[] = {{12, 10, 20, {10}}, {2, 5, 5, {}}, {25, 0, 0, {10, 20}}};
    for (const auto& c : cases) {
        UserData::SetLevelPass(c.passed);
        const ChestProgress<LevelChestModel> progress = UserData::GetLevelChestProgress();
        // A null neighbour is compared as 0, which is no chest's level.
        EXPECT_EQ(progress.previous ? progress.previous->Level_Id : 0, c.previous) << c.passed;
        EXPECT_EQ(progress.next ? progress.next->Level_Id : 0, c.next) << c.passed;
        std::vector<int> unclaimed;
        for (const LevelChestModel* chest : progress.unclaimed) {
            unclaimed.push_back(chest->Level_Id);
        }
        EXPECT_EQ(unclaimed, c.unclaimed) << c.passed;
    }

    const StarChestModel& first = ModelManager::StarChestModel->at(0);
    UserData::SaveRewardedStarChest(&first);
    UserData::SaveRewardedStarChest(&first);
    EXPECT_EQ(EncryptSet::GetString("StarChestData", ""), "{\"m_RewardedChest\":[1]}") << "stored once";
    // The first star chest is already claimed, so 35 stars leave one chest to collect.
    UserData::bAddStar(35);
    EXPECT_EQ(UserData::AchievmentCanGetNum(), 1) << "the chest at 30 stars";
}

} // namespace
