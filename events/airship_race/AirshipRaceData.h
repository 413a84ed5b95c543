#pragma once
// The airship race's records: its configuration (the remote "AirshipRace" entry with one item per
// phase), the player's state in the current phase and the save record that holds both. The save record
// is written whole as JSON; the phase is stored raw and read through the 1..3 clamp, so a stored record
// reads back exactly as it was written.

#include "events/ActivityBase.h"
#include "events/RaceRecords.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AirshipRace {

/// The first and the last phase.
inline constexpr std::int32_t kFirstPhase = 1;
inline constexpr std::int32_t kLastPhase = 3;

/// A phase number brought into 1..3.
inline std::int32_t ClampPhase(std::int32_t value) { return std::clamp(value, kFirstPhase, kLastPhase); }

/// One phase of the race.
class AirshipRacePhasesConfigItem {
public:
    std::int32_t phasesId = 0;
    /// Group size asked of the server, also the lanes shown.
    std::int32_t peopleNum = 0;
    /// Levels won in a row that complete the phase.
    std::int32_t score = 0;
    /// The phase reward: "id,count;id,count".
    std::optional<std::string> reward;
};

template <class Archive>
void JsonFields(Archive& a, AirshipRacePhasesConfigItem& r)
{
    a("phasesId", r.phasesId)("peopleNum", r.peopleNum)("score", r.score)("reward", r.reward);
}

/// The race's configuration.
class AirshipRaceConfig : public corvane::Modules::ActivityBase {
public:
    std::optional<std::string> activityName;
    std::optional<std::vector<AirshipRacePhasesConfigItem>> phasesConfigs;
    /// Grouping rule, passed to the server unread as "mapping".
    std::optional<std::string> groupingConfig;

    /// The last item for that phase number; none when the list lacks it.
    const AirshipRacePhasesConfigItem* GetPhasesConfigItemById(std::int32_t phasesId) const
    {
        if (!phasesConfigs) {
            return nullptr;
        }
        const AirshipRacePhasesConfigItem* found = nullptr;
        for (const AirshipRacePhasesConfigItem& item : *phasesConfigs) {
            if (item.phasesId == phasesId) {
                found = &item;
            }
        }
        return found;
    }
};

template <class Archive>
void JsonFields(Archive& a, AirshipRaceConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("activityName", r.activityName)("phasesConfigs", r.phasesConfigs)("groupingConfig", r.groupingConfig);
}

/// The player's state in the current phase.
class PlayerDataAirshipRace {
public:
    /// The panel settled this phase with nothing for the player to take.
    bool isGet = false;
    /// Group id from the sign-up; 0: not signed up.
    std::int64_t groupId = 0;
    /// Group level text from the sign-up.
    std::optional<std::string> level;
    /// Levels won in a row in this phase, 0 to the phase's score.
    std::int32_t progress = 0;
    /// Raw phase number; read it through PhasesId().
    std::int32_t phasesId = 0;
    /// 1 after a phase was won, until the launcher showed the stage-up effect.
    std::int32_t upgrade = 0;
    /// The standings as last shown in the race panel.
    std::optional<corvane::Modules::RespRaceData> oldSailingData;

    /// The phase, 1..3.
    std::int32_t PhasesId() const { return ClampPhase(phasesId); }
    std::int32_t GetPhasesId() const { return PhasesId(); }
    /// Starting a phase over: what NextPeriod does.
    void PhasesId(std::int32_t value) { NextPeriod(value); }
    /// A fresh record of that phase (clamped); upgrade keeps its value.
    void NextPeriod(std::int32_t value)
    {
        isGet = false;
        groupId = 0;
        level.reset();
        oldSailingData.reset();
        progress = 0;
        phasesId = ClampPhase(value);
    }
    /// The next phase (phase 3 stays), with the stage-up effect pending.
    void StageUp()
    {
        NextPeriod(PhasesId() + 1);
        upgrade = 1;
    }
    /// In a group: a group id and a level text.
    bool IsJoin() const { return groupId != 0 && level && !level->empty(); }
    /// Nothing to collect: not signed up, or isGet.
    bool IsGet() const { return groupId == 0 || isGet; }
    /// The standings last shown, the player's own rows first brought up to the current name and avatar.
    std::optional<corvane::Modules::RespRaceData>& GetOldSailingData();
};

template <class Archive>
void JsonFields(Archive& a, PlayerDataAirshipRace& r)
{
    a("isGet", r.isGet)("groupId", r.groupId)("level", r.level)("progress", r.progress)("phasesId", r.phasesId)(
        "upgrade", r.upgrade)("oldSailingData", r.oldSailingData);
}

/// The save record, under "AirshipRaceData".
class AirshipRaceData {
public:
    AirshipRaceConfig airshipRaceConfig;
    PlayerDataAirshipRace playerDataAirshipRace;
};

template <class Archive>
void JsonFields(Archive& a, AirshipRaceData& r)
{
    a("airshipRaceConfig", r.airshipRaceConfig)("playerDataAirshipRace", r.playerDataAirshipRace);
}

} // namespace AirshipRace
