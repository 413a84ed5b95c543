#pragma once
// The airship race's screen tests: the events fixture with a running three-phase race stored (groups of
// five, scores 3, 5 and 7), helpers that put the player in a group and fetch standings.

#include "tests/events/support/EventsFixture.h"

#include "events/airship_race/AirshipRaceManager.h"

#include "engine/json/JsonRecord.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

namespace events_test {

class AirshipTest : public EventsTest {
protected:
    AirshipTest()
    {
        UserData::SetLevelPass(30);
        StoreAirship(AirshipConfig());
    }

    static AirshipRaceManager& Airship() { return AirshipRaceManager::Instance(); }

    /// A running race: open from an hour ago for a week, entries closing a day before the end.
    static AirshipRace::AirshipRaceConfig AirshipConfig()
    {
        AirshipRace::AirshipRaceConfig config;
        config.activityId = 21;
        config.activityName = "AirshipRace";
        config.startTime = kNow - 3600;
        config.endTime = kNow + 7 * 86400;
        config.forbiddenTime = config.endTime - 86400;
        config.openLevel = "0-10000";
        config.groupingConfig = "airship-default";
        config.phasesConfigs =
            std::vector<AirshipRace::AirshipRacePhasesConfigItem>{{1, 5, 3, std::string("99991,100")},
                                                                  {2, 5, 5, std::string("99991,200;99993,1800")},
                                                                  {3, 5, 7, std::string("99991,400")}};
        return config;
    }
    static void StoreAirship(const AirshipRace::AirshipRaceConfig& config)
    {
        Airship().Config() = config;
        Airship().Save();
    }
    /// The player in group 41 of a phase with progress.
    static void JoinAirship(std::int32_t progress, std::int32_t phase = 1)
    {
        AirshipRace::PlayerDataAirshipRace& player = Airship().PlayerData();
        player.phasesId = phase;
        player.groupId = 41;
        player.level = "L1";
        player.progress = progress;
        Airship().Save();
    }
    /// The standings of a report, fetched.
    void FetchStandings(const std::vector<Row>& rows, bool complete = false)
    {
        ServeStandings(rows, complete);
        Airship().AirshipRaceReport(nullptr);
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Airship().NewSailingData().has_value());
    }
    static AirshipRace::AirshipRaceData SavedAirship()
    {
        AirshipRace::AirshipRaceData saved;
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString(AirshipRaceManager::SaveKey, ""), saved));
        return saved;
    }
};

} // namespace events_test
