// The profile's part of the boot on a data folder that lives across starts of the application.
#include "home/EnergyController.h"
#include "services/ProfileRecords.h"
#include "services/UserData.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace {

using engine::PlayerPrefs;

// 2027-03-05 10:00 in Shanghai (UTC+8).
constexpr std::int64_t kMarch5At10 = 1'804'212'000'000;
constexpr std::int64_t kHourMs = 3'600'000;

class ProfileBootTest : public services_test::ServicesFixture {
protected:
    // Data written by one start is there for the next. The zone is fixed, so the change of day
    // falls at midnight in Shanghai wherever the tests run.
    void StartOn(std::int64_t unixMilliseconds) { BootOnKeptData(unixMilliseconds, "Asia/Shanghai"); }
};

TEST_F(ProfileBootTest, AFreshFolderGetsTheProfileAndTheDailyValuesFollowTheLocalDay)
{
    StartOn(kMarch5At10);
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_Item"), "99991:0");
    EXPECT_EQ(PlayerPrefs::GetInt("Bramblo_ShopWatchAdLeftTime", -1), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Bramblo_GoldReserveIsUnlock", -1), 1);
    SettingData setting;
    // The record is stored as JSON text. The parsed copy is kept, because the second start
    // compares its avatar with it.
    ASSERT_TRUE(engine::FromJsonText(PlayerPrefs::GetString("Bramblo_SettingData"), setting))
        << PlayerPrefs::GetString("Bramblo_SettingData");
    // The avatar is picked at random, so only its range of 0 to 14 can be checked.
    EXPECT_GE(setting.HeadId, 0);
    EXPECT_LE(setting.HeadId, 14);
    EXPECT_EQ(setting.BadgeId, 0);
    EXPECT_EQ(setting.UserName, "Player");
    EXPECT_EQ(UserData::GetRedPointNum("Root|Star"), 1) << "a new version lights every dot but Root";
    EXPECT_EQ(UserData::GetRedPointNum("Root|GoldReserve"), 1);
    EXPECT_EQ(UserData::GetRedPointNum("Root"), 0);
    EXPECT_EQ(UserData::MaxLevel, 70) << "Configs/Ant holds 1 to 70 and 1001";

    // The argument is a signed change that is added: 10 + (-7) leaves 3 views. Together with the
    // dot raised from 1 to 5 below, this gives the second start values that differ from the fresh
    // ones.
    ASSERT_TRUE(UserData::bMinusWatchAdLeftTime(-7));
    UserData::bAddRedPoint("Root|Star", 4);
    // 13:00 on the same local day.
    StartOn(kMarch5At10 + 3 * kHourMs);
    EXPECT_EQ(UserData::m_nShopWatchAdLeftTime, 3) << "a second start the same day keeps the views";
    EXPECT_EQ(PlayerPrefs::GetInt("Bramblo_ShopWatchAdLeftTime", -1), 3);
    EXPECT_EQ(UserData::HeadID(), setting.HeadId) << "the random avatar was kept";
    EXPECT_EQ(UserData::GetRedPointNum("Root|Star"), 5) << "the same version leaves the dots";
    EXPECT_FALSE(UserData::m_bIsTodayFirstLogin);

    // 10:00 on the next day, only 21 hours after the previous start: the calendar day decides the
    // reset, not a full 24 hours.
    StartOn(kMarch5At10 + 24 * kHourMs);
    EXPECT_TRUE(UserData::m_bIsTodayFirstLogin);
    EXPECT_EQ(UserData::m_nShopWatchAdLeftTime, 10) << "the next day resets them";
    EXPECT_EQ(PlayerPrefs::GetInt("Bramblo_ShopWatchAdLeftTime", -1), 10);
}

TEST_F(ProfileBootTest, ASecondInitIsIgnored)
{
    StartOn(kMarch5At10);
    UserData::bAddCoin(25);
    // A fresh profile has 0 coins, so the 25 just added have to survive this call.
    UserData::Init();
    EXPECT_EQ(UserData::m_nCoin(), 25);
}

// Values read back that the game cannot have saved are clamped into their range or dropped, with a
// warning naming the key, and the corrected value is what the next start reads.
TEST_F(ProfileBootTest, SavedValuesOutOfTheirRangeAreClampedOrDroppedWithAWarning)
{
    // Creates a valid profile first; the bad values are then written over it as if they had been
    // saved before the next start.
    StartOn(kMarch5At10);
    PlayerPrefs::SetInt("Bramblo_PassedLevel", -5);
    // Covers a good entry, a negative count, two ids that are refused even with a positive count,
    // and a count of 0, which is valid and stays.
    PlayerPrefs::SetString("Bramblo_Item", "99991:120#10012:-3#99995:4#20111:2#10013:0");
    PlayerPrefs::SetInt("Bramblo_TurntableNum", 500);
    PlayerPrefs::SetInt("Bramblo_CacheTodayTurnCount", -2);
    PlayerPrefs::SetInt("Bramblo_CacheEnergyNum", -60);
    PlayerPrefs::SetInt("Bramblo_Energy", 99);
    PlayerPrefs::SetInt("Bramblo_SettingData", 7); // a record stored as an int
    // The first start corrects the values and warns. The second finds the corrected ones, so it
    // must give the same results, without a warning for the two keys checked below.
    for (int start = 0; start < 2; ++start) {
        // A new capture for each round keeps the warnings of the first start out of the second. It
        // is opened before the boot so that it catches what the boot logs.
        engine::ScopedLogCapture log;
        // 11:00 and then 12:00, still the same local day, so the daily reset cannot be what
        // corrects the values.
        StartOn(kMarch5At10 + kHourMs * (start + 1));
        // Has to run before the energy checks below; the saved 99 then comes out as EnergyCap().
        EnergyController::Instance().InitEnergy(false);
        EXPECT_EQ(UserData::PassLevel(), 0);
        EXPECT_EQ(UserData::m_nCoin(), 120);
        EXPECT_EQ(UserData::GetItemNum(10012), 0);
        EXPECT_EQ(PlayerPrefs::GetString("Bramblo_Item"), "99991:120#10013:0") << "what no grant makes is dropped";
        EXPECT_EQ(UserData::m_nTurntableNum, 80);
        EXPECT_EQ(UserData::m_nCacheTodayTurnCount, 0);
        EXPECT_EQ(UserData::m_nCacheEnergyNum, 0);
        EXPECT_EQ(EnergyController::Instance().m_nEnergy, EnergyController::EnergyCap());
        if (start == 1) {
            EXPECT_FALSE(log.Contains("Bramblo_PassedLevel", engine::LogLevel::Warning)) << "saved corrected";
            EXPECT_FALSE(log.Contains("Bramblo_Item", engine::LogLevel::Warning)) << "saved corrected";
            continue;
        }
        EXPECT_TRUE(
            log.Contains("\"Bramblo_PassedLevel\" is -5, outside 0..100000; 0 is used", engine::LogLevel::Warning));
        // The dropped entries are listed in their stored order, not sorted by id: 99995 comes
        // before 20111.
        EXPECT_TRUE(log.Contains("\"Bramblo_Item\" holds entries no grant makes (10012:-3, 99995:4, 20111:2)",
                                 engine::LogLevel::Warning));
        EXPECT_TRUE(log.Contains("\"Bramblo_CacheEnergyNum\" is -60", engine::LogLevel::Warning));
        EXPECT_TRUE(log.Contains("\"Bramblo_Energy\" is 99", engine::LogLevel::Warning));
        EXPECT_TRUE(log.Contains("\"Bramblo_SettingData\" holds an int, not a text", engine::LogLevel::Warning));
    }
}

} // namespace
