// The common user data, the SDK identifiers and the server's user record.
#include "services/AppConfig.h"
#include "services/CommonDataManager.h"
#include "services/ServerGameData.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace {

using engine::PlayerPrefs;

class CommonDataTest : public services_test::ServicesFixture {};

TEST_F(CommonDataTest, PropertiesLiveUnderSlashKeys)
{
    CommonDataManager& data = CommonDataManager::Instance();
    EXPECT_EQ(data.NetWorkGroupId(), -1) << "a fresh install";
    data.SetHasReportFirstDayVideo(true);
    // The fallback of -1 cannot be mistaken for a stored flag, so a missing key fails the check.
    EXPECT_EQ(PlayerPrefs::GetInt("/k_fir_video", -1), 1);
    EXPECT_TRUE(data.HasReportFirstDayVideo());
    data.SetReportFriebaseWatchAd_R1(4);
    EXPECT_EQ(PlayerPrefs::GetInt("/fireb_repoAd_R1", -1), 4);
    data.SetHasReportFirebaseFirstDayVideo_R1(true);
    EXPECT_TRUE(PlayerPrefs::HasKey("/fireb_video_R1"));
    data.SetHasReportFirstDayVideo_R1(true);
    EXPECT_TRUE(PlayerPrefs::HasKey("/k_fir_video_r1")) << "letter case exactly as written";

    // The time is kept as decimal text, not as an integer preference. Writing the key directly and
    // then through the setter checks both directions.
    PlayerPrefs::SetString("/key_first_install_time", "1700000123");
    EXPECT_EQ(data.FirstInstallTime(), 1'700'000'123);
    data.SetFirstInstallTime(1'800'000'000);
    EXPECT_EQ(PlayerPrefs::GetString("/key_first_install_time"), "1800000000");
}

TEST_F(CommonDataTest, TheNameFallsBackToTheUserId)
{
    CommonDataManager& data = CommonDataManager::Instance();
    // A long id is cut to its last ten characters behind "User_": 1234567890123 gives
    // User_4567890123. An id of five characters is returned as it is, and an empty one stays
    // empty.
    const struct {
        const char* id;
        const char* name;
    } cases[] = {{"1234567890123", "User_4567890123"}, {"12345", "12345"}, {"", ""}};
    for (const auto& c : cases) {
        data.SetUserID(c.id);
        EXPECT_EQ(data.UserName(), c.name) << c.id;
    }
    // Set only after the loop, because a stored name takes precedence over the fallback and would
    // hide it.
    data.SetUserName("Ann");
    EXPECT_EQ(data.UserName(), "Ann");
}

TEST_F(CommonDataTest, TheServerUserRecordIsStoredAsJson)
{
    ServerGameData& server = ServerGameData::Instance();
    User_data user;
    user.id = "77";
    user.groupID = 3;
    server.SetUser(user);
    EXPECT_EQ(server.user().groupID, 3);
    // Only a fragment is looked for, so the order and number of the other members may change.
    EXPECT_NE(PlayerPrefs::GetString("/userData").find("\"id\":\"77\""), std::string::npos);

    // A record cut off in the middle, written behind the manager's back; the next read meets it,
    // warns and answers with the user set above.
    PlayerPrefs::SetString("/userData", "{\"id\": ");
    engine::ScopedLogCapture log;
    EXPECT_EQ(server.user().id, "77") << "an unreadable stored record leaves the held one";
    EXPECT_TRUE(log.Contains("ServerGameData", engine::LogLevel::Warning));
    EXPECT_EQ(server.serverTime(), 0);
}

TEST_F(CommonDataTest, SdkIdentifiersComeFromTheConfiguration)
{
    EXPECT_EQ(AppConfig::BannerPosition(), 7);
    EXPECT_EQ(AppConfig::ApplovinId(), "placeholder-applovin-sdk-key");
    EXPECT_EQ(AppConfig::FaceBookSecret(), "");
}

} // namespace
