#pragma once
// The space trip's fixture: the live-event fixture (headless application, profile, packaged asset set
// on demand) with a season of five stages, a recorder of the trip's two notifications and helpers to
// read the saved record.

#include "progression_events/space_trip/SpaceTripCollisionCheck.h"
#include "progression_events/space_trip/SpaceTripElasticBarrier.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "progression_events/space_trip/SpaceTripPanel.h"
#include "tests/events/support/EventsFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/physics2d/Rigidbody2D.h"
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

/// The open pinball, or null.
inline SpaceTripPanel* FindPanel() { return engine::Application::Instance()->FindObjectOfType<SpaceTripPanel>(); }
/// The saved record as JSON.
inline engine::Json SavedRecord()
{
    return engine::TryParseJson(EncryptSet::GetString(SpaceTripManager::SaveKey, "{}")).value_or(engine::Json());
}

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
    static engine::Json Saved() { return SavedRecord(); }
    /// A level entered as the level run enters it.
    static void Enter()
    {
        if (Trip().Config().IsOpen(0) && !Player().isGetReward) {
            Trip().SetEnterGameMultiple();
            Trip().SetMultiple(1, true);
            Trip().Save();
        }
    }

    /// The pinball opened as the icon opens it, past its first frame; null when it did not open.
    SpaceTripPanel* OpenPanel()
    {
        SpaceTripPanel::ShowView();
        driver->Step(2);
        return Panel();
    }
    static SpaceTripPanel* Panel() { return FindPanel(); }
    /// A contact of the ball as the simulation hands it to the collider's check.
    static void Hit(SpaceTripCollisionCheck* check) { check->OnCollisionEnter2D(engine::Collision2D{}); }
    static SpaceTripCollisionCheck* Barrier(SpaceTripPanel& panel, std::size_t i)
    {
        return panel.Barriers()[i]->GetGameObject().GetComponent<SpaceTripCollisionCheck>();
    }
    static SpaceTripCollisionCheck* Check(SpaceTripPanel& panel, SpaceTripCollisionType type)
    {
        for (SpaceTripCollisionCheck* check :
             panel.Go_Machine->GetComponentsInChildren<SpaceTripCollisionCheck>(true)) {
            if (check->collisionType == type) {
                return check;
            }
        }
        return nullptr;
    }
    /// A shot whose ball is taken out of the simulation at once, so that only the test's contacts count.
    static void QuietShot(SpaceTripPanel& panel, float pull = 0.0f)
    {
        panel.DragEnd(pull);
        panel.rig_ball->GetGameObject().SetActive(false);
    }
    /// Lands the shot at local x and waits for the machine to reset.
    bool LandAt(SpaceTripPanel& panel, float x)
    {
        engine::Transform& ball = panel.rig_ball->GetTransform();
        ball.SetLocalPosition({x, -400.0f, 0.0f});
        Hit(Check(panel, SpaceTripCollisionType::Bottom));
        return driver->StepUntil([&] { return !panel.IsPlaying(); }, 600);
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
