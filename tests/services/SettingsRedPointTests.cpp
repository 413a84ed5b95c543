// The player's identity and the red-dot counts.
#include "services/EncryptSet.h"
#include "services/HttpUtils.h"
#include "services/UserData.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/notify/AppMessenger.h"
#include "home/NodeNames.h"
#include "home/RedPointManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::PlayerPrefs;

class SettingsRedPointTest : public services_test::ServicesFixture {
protected:
    SettingsRedPointTest() { BootProfile(); }
};

TEST_F(SettingsRedPointTest, DotsAreOnOrOffButStarsKeepTheirCount)
{
    UserData::SetMapRedPointDict({{"Root|Star", 3}, {"Root|Sale", 1}});
    // The steps share one map and build on each other, so their order matters. The star count goes
    // 3 - 5 = -2 and may fall below zero. The sale dot is held between 0 and 1: 1 + 4 stays 1, 1 -
    // 1 gives 0, and another -1 stays 0.
    const struct {
        const char* path;
        int delta;
        int stored;
    } cases[] = {
        {"Root|Star", -5, -2}, {"Root|Sale", 4, 1}, {"Root|Sale", -1, 0}, {"Root|Sale", -1, 0}, {"Root|Star", 0, -2},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(UserData::bAddRedPoint(c.path, c.delta));
        EXPECT_EQ(UserData::GetRedPointNum(c.path), c.stored) << c.path << " " << c.delta;
    }
    UserData::bAddRedPoint("Root|Turntable", -1);
    EXPECT_EQ(UserData::mapRedPointDict().count("Root|Turntable"), 0u) << "an absent path is not added by -1";
    // Records are path:count joined by '#'; the '|' belongs to the path.
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_RedPoint"), "Root|Star:-2#Root|Sale:0");
}

TEST_F(SettingsRedPointTest, AnUpdateLightsEveryListedDotButRootOnce)
{
    EXPECT_EQ(UserData::cacheAppVersion(), "1.0.0");
    EXPECT_TRUE(RedPointManager::HasTree());
    // Emptied so that any dot lit by the next call would show.
    UserData::SetMapRedPointDict({});
    UserData::InitRedPoint();
    EXPECT_TRUE(UserData::mapRedPointDict().empty()) << "the same version leaves the dots";
    // An older cached version makes the next InitRedPoint treat the start as an update. It then
    // stores the current version, so the dots are not lit again on the following start.
    UserData::SetCacheAppVersion("0.9.0");
    UserData::InitRedPoint();
    for (const std::string& path : NodeNames::NodeList()) {
        EXPECT_EQ(UserData::GetRedPointNum(path), path == "Root" ? 0 : 1) << path;
    }
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_CacheAppVersion"), "1.0.0");
}

TEST_F(SettingsRedPointTest, AnAvatarNotOwnedIsReplacedAndIdentityChangesAreTold)
{
    std::vector<std::string> told;
    AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::HeadImgChange),
                                           [&told] { told.push_back("head"); });
    AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::UserNameChange),
                                           [&told] { told.push_back("name"); });
    const int uploads = HttpUtils::ReportRankDataCount();
    // Avatar 16 goes with item 60016, which the profile lacks. The setter accepts it all the same,
    // broadcasting and uploading once.
    UserData::SetHeadID(16);
    EXPECT_EQ(told, (std::vector<std::string>{"head"}));
    EXPECT_EQ(HttpUtils::ReportRankDataCount(), uploads + 1) << "the upload comes before the broadcast";
    // The read makes the replacement: an avatar not owned is swapped for one from 0 to 14, and the
    // new id is written to the settings, so a getter call here changes stored data.
    const int replaced = UserData::HeadID();
    EXPECT_GE(replaced, 0);
    EXPECT_LE(replaced, 14) << "60016 is not owned";
    EXPECT_NE(PlayerPrefs::GetString("Bramblo_SettingData").find("\"HeadId\":" + std::to_string(replaced)),
              std::string::npos);

    UserData::bAddItem(60016, 1);
    // Has to be set again, because the earlier read already replaced 16.
    UserData::SetHeadID(16);
    EXPECT_EQ(UserData::HeadID(), 16) << "an owned avatar stays";

    told.clear();
    UserData::SetBadgeID(3);
    EXPECT_TRUE(told.empty()) << "the badge is not broadcast";
    EXPECT_EQ(UserData::BadgeID(), 3);
    // An empty name is not kept: "Player" takes its place, and the change is still told once.
    UserData::SetUserName("");
    EXPECT_EQ(UserData::UserName(), "Player");
    EXPECT_EQ(told, (std::vector<std::string>{"name"}));
}

} // namespace
