#pragma once
// The fixture of the honour pass and climbing tower tests: the live-event fixture (headless application,
// profile, loopback game server, packaged asset set on demand) with helpers for the pass's seasons and
// the tower's configurations, the analytics the two report and the items they grant.

#include "progression_events/climbing_tower/ClimbingTowerMgr.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "tests/events/support/EventsFixture.h"
#include "tests/progression_events/support/HonorPassSeason.h"

#include "services/EncryptSet.h"
#include "services/UserData.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pass_tower_test {

class PassTowerTest : public events_test::EventsTest {
protected:
    PassTowerTest() { UserData::SetLevelPass(30); }

    static HonorPassManager& Pass() { return HonorPassManager::Instance(); }
    static HonorPassConfig& Live() { return *Pass().honorPassConfig(); }
    static ClimbingTowerMgr& Tower() { return ClimbingTowerMgr::Instance(); }

    /// A pass season open now whose levels need the given points (level 0 needs 0); free awards "10012,1"
    /// without advert, premium awards "99991,100".
    static HonorPassConfig PassSeason(std::vector<std::int32_t> needs, std::int64_t periods = 1)
    {
        HonorPassConfig season = honour_pass_test::Season(true, false, periods);
        std::vector<HonorPassLevelConfigItem> levels;
        levels.push_back({0, 0, {{"10011,1", 0, std::nullopt, false}, {"0,0", 0, std::nullopt, false}}});
        for (std::size_t i = 0; i < needs.size(); ++i) {
            levels.push_back({needs[i],
                              static_cast<std::int32_t>(i + 1),
                              {{"10012,1", 0, std::nullopt, false}, {"99991,100", 0, std::nullopt, false}}});
        }
        season.passLevelConfig = std::move(levels);
        return season;
    }
    /// The pass's saved record as it reads back.
    static HonorPassConfig SavedPass()
    {
        HonorPassConfig saved;
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString(HonorPassManager::SaveKey, ""), saved));
        return saved;
    }

    /// A tower open now for every level, reward floors (floor, box, reward).
    static ClimbingTowerConfig TowerConfig(std::vector<ClimbingTowerRewardItem> floors, std::int64_t id = 3)
    {
        ClimbingTowerConfig config;
        config.activityId = id;
        config.startTime = kNow - 3600;
        config.endTime = kNow + 7 * 86400;
        config.openLevel = "0-10000";
        config.version = "1";
        config.rewardList = std::move(floors);
        return config;
    }
    /// Floors 5 ("99991,100", box 1), 10 ("99991,200;10011,1", 3) and 20 ("99991,500;99993,3600;10012,2", 11).
    static ClimbingTowerConfig SampleTower(std::int64_t id = 3)
    {
        return TowerConfig(
            {{5, 1, "99991,100"}, {10, 3, "99991,200;10011,1"}, {20, 11, "99991,500;99993,3600;10012,2"}}, id);
    }
    /// The tower stored, its package ready and the player joined.
    static void JoinTower(const ClimbingTowerConfig& config)
    {
        Tower().DataCheck(config);
        Tower().HotUpdateIsReady = true;
        Tower().SetJoined();
    }
    /// A level played through the level hooks, won or lost.
    static void PlayTowerLevel(bool win)
    {
        Tower().SetEnterGameMultiple();
        Tower().SetMultiple();
        win ? Tower().GameWin() : Tower().GameLost();
    }

    /// The labels of the analytics events of that name so far.
    std::vector<std::string> Reported(const std::string& name)
    {
        std::vector<std::string> labels;
        for (const auto& call : Recorder().CallsTo("appAnalytics", "Event")) {
            if (call.args["name"] == name) {
                labels.push_back(call.args["label"].get<std::string>());
            }
        }
        return labels;
    }
    static void SetItem(std::int32_t id, std::int32_t count)
    {
        UserData::bAddItem(id, count - UserData::GetItemNum(id), false);
    }
};

} // namespace pass_tower_test
