#pragma once
// The space trip's fixture: the live-event fixture (headless application, profile, packaged asset set
// on demand) with a season of five stages, a recorder of the trip's two notifications and helpers to
// read the saved record.

#include "progression_events/space_trip/SpaceTripManager.h"
#include "tests/events/support/EventsFixture.h"

#include "engine/json/Json.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

#include <any>
#include <cstdint>
#include <string>
#include <vector>

namespace space_trip_test {

/// One notification 168 or 169 as heard.
struct Heard {
    std::uint32_t id = 0;
    std::vector<std::int64_t> values;
};

class SpaceTripTest : public events_test::EventsTest {
protected:
    SpaceTripTest()
    {
        UserData::SetLevelPass(30);
        for (const std::uint32_t id : {NotifyConst::SpaceTripBallCountChange, NotifyConst::SpaceTripMultipleChange}) {
            NotificationController::Instance().RegisterNotify(id, m_Listener);
        }
    }
    ~SpaceTripTest() override
    {
        for (const std::uint32_t id : {NotifyConst::SpaceTripBallCountChange, NotifyConst::SpaceTripMultipleChange}) {
            NotificationController::Instance().RemoveEventListener(id, m_Listener);
        }
    }

    static SpaceTripManager& Trip() { return SpaceTripManager::Instance(); }
    static SpaceTrip::PlayerDataSpaceTrip& Player() { return Trip().PlayerData(); }

    /// The sample season: open from an hour ago for a week, every level, five stages.
    static SpaceTrip::SpaceTripConfig RunningConfig(std::int64_t periods = 1)
    {
        SpaceTrip::SpaceTripConfig config;
        config.periods = periods;
        config.startTime = kNow - 3600;
        config.endTime = kNow + 7 * 86400;
        config.openLevel = "0-10000";
        config.stageConfigs = {{1, 100, "99991,100"},
                               {2, 200, "40000,5"},
                               {3, 300, "99991,200;10011,1"},
                               {4, 500, "99993,1800"},
                               {5, 800, "99991,500;10012,2;10013,2"}};
        return config;
    }
    /// The season stored as a merge leaves it, saved.
    static void Store(const SpaceTrip::SpaceTripConfig& config = RunningConfig())
    {
        Trip().Config() = config;
        Trip().Save();
    }
    /// The package open and the trip's screens ready.
    void MakeTripReady()
    {
        OpenPackage();
        Trip().HotUpdateIsReady = true;
    }
    /// The saved record as JSON.
    static engine::Json Saved()
    {
        return engine::TryParseJson(EncryptSet::GetString(SpaceTripManager::SaveKey, "{}")).value_or(engine::Json());
    }
    /// A level entered as the level run enters it.
    static void Enter()
    {
        if (Trip().Config().IsOpen(0) && !Player().isGetReward) {
            Trip().SetEnterGameMultiple();
            Trip().SetMultiple(1, true);
            Trip().Save();
        }
    }

    std::vector<Heard> heard;

private:
    NotificationDelegate m_Listener = NotificationDelegate::WithToken(this, [this](const Notification& n) {
        Heard h;
        h.id = n.name;
        for (const std::any& value : n.param) {
            if (const auto* i = std::any_cast<std::int32_t>(&value)) {
                h.values.push_back(*i);
            } else if (const auto* b = std::any_cast<bool>(&value)) {
                h.values.push_back(*b ? 1 : 0);
            }
        }
        heard.push_back(h);
    });
};

} // namespace space_trip_test
