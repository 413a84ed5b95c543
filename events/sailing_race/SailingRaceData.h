#pragma once
// The sailing race's records: its configuration (the remote "SailingRace" entry), the player's state in
// the current race and the save record that holds both with the rewards taken per edition. The save
// record is written whole as JSON after every change.

#include "events/ActivityBase.h"
#include "events/RaceRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace SailingRace {

/// The race's configuration.
class SailingRaceConfig : public corvane::Modules::ActivityBase {
public:
    /// Grouping rule, passed to the server unread.
    std::optional<std::string> groupingConfig;
    /// Rewards by place (0: first): "id,count;id,count".
    std::vector<std::string> awards;
    /// Wins needed to finish the race.
    std::int32_t raceLevelCount = 0;
    /// Race rewards one edition may give this player.
    std::int32_t maxGetCount = 0;
};

template <class Archive>
void JsonFields(Archive& a, SailingRaceConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("groupingConfig", r.groupingConfig)("awards", r.awards)("raceLevelCount", r.raceLevelCount)("maxGetCount",
                                                                                                  r.maxGetCount);
}

/// The player's state in the current race.
class PlayerDataSailingRace {
public:
    /// No reward to take in this race (taken, lost, or none won yet as far as the panel decided).
    bool isGet = false;
    /// Group id from the sign-up; 0: not signed up.
    std::int64_t groupId = 0;
    /// Group level text from the sign-up.
    std::optional<std::string> level;
    /// Levels won in this race, 0 to raceLevelCount.
    std::int32_t progress = 0;
    /// The standings as last shown to the player.
    std::optional<corvane::Modules::RespRaceData> oldSailingData;

    /// In a group: a group id and a level text.
    bool IsJoin() const { return groupId != 0 && level && !level->empty(); }
    /// Nothing to take: not signed up, or isGet.
    bool IsGet() const { return groupId == 0 || isGet; }
    /// The old standings, the player's own rows first brought up to the current name and avatar.
    std::optional<corvane::Modules::RespRaceData>& GetOldSailingData();
};

template <class Archive>
void JsonFields(Archive& a, PlayerDataSailingRace& r)
{
    a("isGet", r.isGet)("groupId", r.groupId)("level", r.level)("progress", r.progress)("oldSailingData",
                                                                                        r.oldSailingData);
}

/// The save record, under "SailingRaceData".
class SailingRaceData {
public:
    SailingRaceConfig sailingRaceConfig;
    PlayerDataSailingRace playerDataSailingRace;
    /// Race rewards taken per edition; entries are never removed.
    std::map<std::int64_t, std::int32_t> getRewardCountDict;
};

template <class Archive>
void JsonFields(Archive& a, SailingRaceData& r)
{
    a("sailingRaceConfig", r.sailingRaceConfig)("playerDataSailingRace", r.playerDataSailingRace)("getRewardCountDict",
                                                                                                  r.getRewardCountDict);
}

} // namespace SailingRace
