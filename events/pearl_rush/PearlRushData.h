#pragma once
// The pearl rush's records: its configuration (the remote "PearlRush" entry with the rank rewards, kept
// parsed beside their texts), the player's state in the stored edition, the save record, the player card
// the server exchange is built from and the sign-up reply.

#include "events/ActivityBase.h"
#include "events/RaceRecords.h"
#include "rewards/AwardItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

template <class Archive>
void JsonFields(Archive& a, AwardInfo& r)
{
    a("ItemId", r.ItemId)("ItemNum", r.ItemNum);
}

namespace PearlRush {

/// The reward of a range of ranks.
struct RankAward {
    std::int32_t RankMin = 0;
    std::int32_t RankMax = 0;
    std::vector<AwardInfo> Items;
};

template <class Archive>
void JsonFields(Archive& a, RankAward& r)
{
    a("RankMin", r.RankMin)("RankMax", r.RankMax)("Items", r.Items);
}

/// The event's configuration.
class PearlRushConfig : public corvane::Modules::ActivityBase {
public:
    std::optional<std::string> activityName;
    /// Grouping rule, passed to the server unread as "mapping".
    std::optional<std::string> groupingConfig;
    /// Rank rewards: "min-max#id,count;id,count", or a reward list alone for the entry's own position.
    std::optional<std::vector<std::string>> awards;
    /// awards parsed; rebuilt whenever a remote configuration arrives.
    std::optional<std::vector<RankAward>> Awards;
};

template <class Archive>
void JsonFields(Archive& a, PearlRushConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("activityName", r.activityName)("groupingConfig", r.groupingConfig)("awards", r.awards)("Awards", r.Awards);
}

/// The player's state in the stored edition.
class PlayerDataPearlRush {
public:
    /// The score multiplier: 1, 2, 4, 6 or 10.
    std::int32_t multiple = 1;
    std::int32_t score = 0;
    /// The rank reward was taken, or there is none to take.
    bool isGet = false;
    std::int64_t seq = 0;
    std::int64_t groupId = 0;
    std::optional<std::string> level;

    /// Grouped: a group id and a level text.
    bool IsJoin() const { return groupId != 0 && level && !level->empty(); }
};

template <class Archive>
void JsonFields(Archive& a, PlayerDataPearlRush& r)
{
    a("multiple", r.multiple)("score", r.score)("isGet", r.isGet)("seq", r.seq)("groupId", r.groupId)("level", r.level);
}

/// The save record, under "PearlRushData".
class PearlRushData {
public:
    PearlRushConfig pearlRushConfig;
    PlayerDataPearlRush playerDataPearlRush;
    /// First places counted so far.
    std::int32_t firstCount = 0;
};

template <class Archive>
void JsonFields(Archive& a, PearlRushData& r)
{
    a("pearlRushConfig", r.pearlRushConfig)("playerDataPearlRush", r.playerDataPearlRush)("firstCount", r.firstCount);
}

/// The player card as the manager took it at start-up.
class PlayerData {
public:
    std::int32_t headId = 0;
    std::int32_t frameId = 1;
    std::int32_t badgeId = 0;
    std::optional<std::string> playerName;

    std::int32_t HeadId() const { return headId; }
    /// A stored 0 reads as 1 and is replaced by 1.
    std::int32_t FrameId()
    {
        if (frameId == 0) {
            frameId = 1;
        }
        return frameId;
    }
    std::int32_t BadgeId() const { return badgeId; }
    std::string PlayerName() const { return playerName && !playerName->empty() ? *playerName : "Player"; }
};

/// The card a request is built from.
struct SignUpPlayerInfo {
    std::optional<std::string> userId;
    std::optional<std::string> photoFrameId;
    std::optional<std::string> nickName;
    std::optional<std::string> headId;
    std::int32_t badgeId = 0;
    std::int32_t passVip = 0;
    std::int32_t score = 0;
    std::int64_t seq = 0;
    std::int64_t groupId = 0;
    std::optional<std::string> level;
    std::int32_t progress = 0;
};

/// The group a sign-up reply assigns.
struct RespSignGroup {
    std::optional<std::string> level;
    std::int32_t seq = 0;
    std::int64_t groupId = 0;
};

template <class Archive>
void JsonFields(Archive& a, RespSignGroup& r)
{
    a("level", r.level)("seq", r.seq)("groupId", r.groupId);
}

/// The sign-up reply's data.
struct RespSignUp {
    std::optional<corvane::Modules::RespRaceData> list;
    std::optional<RespSignGroup> group;
};

template <class Archive>
void JsonFields(Archive& a, RespSignUp& r)
{
    a("list", r.list)("group", r.group);
}

} // namespace PearlRush
