#pragma once
// The ranking records: the ranking settings, one list entry, and the kept lists with the player's own
// entry ("RankData").

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Which list.
enum class EmRankType : std::int32_t { World = 0, Locality = 1, General = 2 };

/// Ranking settings (remote "RankConfig" or "Configs/RankConfig").
struct RankConfig {
    /// Longest list kept.
    std::int32_t listMaxCount = 1000;
    /// Seconds between pulls.
    std::int32_t rankPullInterval = 0;
    std::string headIndexesName = "Head";
    /// Passed level from which the ranks page requests lists.
    std::int32_t openRankLevel = -1;
    /// Ranks above the figure are shown as the text.
    std::int32_t maxShowRankFigure = 999;
    std::string maxShowRankText = "999+";
    /// Rank shown when the player is not in a list.
    std::int32_t defaultRanking = 1001;
};

template <class A>
void JsonFields(A& a, RankConfig& r)
{
    a("listMaxCount", r.listMaxCount)("rankPullInterval", r.rankPullInterval)("headIndexesName", r.headIndexesName);
    a("openRankLevel", r.openRankLevel)("maxShowRankFigure", r.maxShowRankFigure)("maxShowRankText", r.maxShowRankText);
    a("defaultRanking", r.defaultRanking);
}

/// One entry of a ranking list.
struct RankPackModel {
    /// 0-based position when a reply is read; renumbered from 1 once the list is merged.
    std::int32_t RankNum = 0;
    std::string mid;
    std::string nikeName;
    std::int32_t headId = 0;
    std::int32_t badgeId = 0;
    std::int32_t starAmount = 0;
    std::int32_t maxLevel = 0;
    /// 6 while the honour pass premium track is owned, else 0.
    std::int32_t passVip = 0;
    std::string countryCode;

    /// Copies every field.
    void Copy(const RankPackModel& other) { *this = other; }
};

template <class A>
void JsonFields(A& a, RankPackModel& r)
{
    a("RankNum", r.RankNum)("mid", r.mid)("nikeName", r.nikeName)("headId", r.headId)("badgeId", r.badgeId);
    a("starAmount", r.starAmount)("maxLevel", r.maxLevel)("passVip", r.passVip)("countryCode", r.countryCode);
}

/// The kept lists and the own entry, saved as "RankData".
struct RankPullDataClass {
    /// Device unix seconds of the last accepted world list.
    std::int32_t succeedPullWorldRankTime = 0;
    /// Empty when none was accepted; nothing when a stored record holds null.
    std::optional<std::vector<RankPackModel>> WorldRankPackModels = std::vector<RankPackModel>{};
    std::int32_t succeedPullLocalityRankTime = 0;
    std::optional<std::vector<RankPackModel>> LocalityRankPackModels = std::vector<RankPackModel>{};
    /// The player's own entry.
    RankPackModel m_RankData;

    /// Writes the record under "RankData".
    void Save() const;
};

template <class A>
void JsonFields(A& a, RankPullDataClass& r)
{
    a("succeedPullWorldRankTime", r.succeedPullWorldRankTime)("WorldRankPackModels", r.WorldRankPackModels);
    a("succeedPullLocalityRankTime", r.succeedPullLocalityRankTime)("LocalityRankPackModels", r.LocalityRankPackModels);
    a("m_RankData", r.m_RankData);
}
