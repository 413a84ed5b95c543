#pragma once
// The bodies the competitions send to the game server (sign-up and progress report) and the standings
// they read back, shared by every competition. A body is the JSON object of a record's fields, keys
// exactly the field names. Texts default to null and optional numbers are written as null while
// unset (the key stays); numbers and flags default to 0 and false. Reading skips unknown keys and
// leaves missing ones at their defaults; a standings reply without "rankList" leaves it none, apart
// from an empty list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::Modules {

using OptText = std::optional<std::string>;

/// Sign-up body of the sailing race, the airship race and the pearl rush.
struct ReqRaceSignUpData {
    std::int64_t activityId = 0;
    OptText activityName;
    std::int64_t endTime = 0;
    std::int64_t forbiddenTime = 0;
    std::int64_t groupNum = 0;
    OptText mapping;
    std::optional<std::int64_t> minStageId;
    std::optional<std::int64_t> stage;
    std::int64_t stageId = 0;
    std::int64_t startTime = 0;
    std::int64_t winNum = 0;
    OptText userId;
    OptText photoFrameId;
    OptText nickName;
    OptText headId;
    std::int32_t badgeId = 0;
    std::int32_t passVip = 0;
    std::int64_t progress = 0;
    std::int32_t stageNum = 0;
};

template <class Archive>
void JsonFields(Archive& a, ReqRaceSignUpData& r)
{
    a("activityId", r.activityId)("activityName", r.activityName)("endTime", r.endTime)(
        "forbiddenTime", r.forbiddenTime)("groupNum", r.groupNum)("mapping", r.mapping)("minStageId", r.minStageId)(
        "stage", r.stage)("stageId", r.stageId)("startTime", r.startTime)("winNum", r.winNum)("userId", r.userId)(
        "photoFrameId", r.photoFrameId)("nickName", r.nickName)("headId", r.headId)("badgeId", r.badgeId)(
        "passVip", r.passVip)("progress", r.progress)("stageNum", r.stageNum);
}

/// Progress report body of the same three competitions.
struct ReqRaceReportData {
    std::int64_t activityId = 0;
    OptText activityName;
    std::int64_t endTime = 0;
    std::int64_t groupId = 0;
    OptText headId;
    std::int32_t badgeId = 0;
    OptText level;
    OptText nickName;
    std::int32_t passVip = 0;
    std::int32_t stage = 0;
    std::int32_t stageId = 0;
    std::int64_t startTime = 0;
    OptText userId;
    OptText photoFrameId;
    std::int64_t progress = 0;
    std::int32_t stageNum = 0;
    std::int32_t groupNum = 0;
    std::int32_t winNum = 0;
    bool flag = false;
    std::int64_t seq = 0;
};

template <class Archive>
void JsonFields(Archive& a, ReqRaceReportData& r)
{
    a("activityId", r.activityId)("activityName", r.activityName)("endTime", r.endTime)("groupId", r.groupId)(
        "headId", r.headId)("badgeId", r.badgeId)("level", r.level)("nickName", r.nickName)("passVip", r.passVip)(
        "stage", r.stage)("stageId", r.stageId)("startTime", r.startTime)("userId", r.userId)(
        "photoFrameId", r.photoFrameId)("progress", r.progress)("stageNum", r.stageNum)("groupNum", r.groupNum)(
        "winNum", r.winNum)("flag", r.flag)("seq", r.seq);
}

/// One player as the one-to-one race and the team collection describe it.
struct RespPlayerInfo {
    OptText userId;
    OptText nickName;
    OptText headId;
    OptText photoFrameId;
    std::optional<std::int32_t> passVip;
    std::int32_t progress = 0;
};

template <class Archive>
void RespPlayerInfoFields(Archive& a, RespPlayerInfo& r)
{
    a("userId", r.userId)("nickName", r.nickName)("headId", r.headId)("photoFrameId", r.photoFrameId)(
        "passVip", r.passVip)("progress", r.progress);
}

template <class Archive>
void JsonFields(Archive& a, RespPlayerInfo& r)
{
    RespPlayerInfoFields(a, r);
}

/// Sign-up body of the team collection and the one-to-one race; every number optional.
struct ReqGroupSignUp : RespPlayerInfo {
    std::optional<std::int64_t> activityId;
    OptText activityName;
    std::optional<std::int64_t> endTime;
    std::optional<std::int64_t> forbiddenTime;
    std::optional<std::int64_t> groupNum;
    OptText mapping;
    std::optional<std::int64_t> minStageId;
    std::optional<std::int64_t> stage;
    std::optional<std::int64_t> stageId;
    std::optional<std::int64_t> startTime;
    std::optional<std::int64_t> winNum;
    std::optional<std::int32_t> stageNum;
    std::optional<std::int32_t> racingTime;
    std::optional<bool> sign;
};

template <class Archive>
void JsonFields(Archive& a, ReqGroupSignUp& r)
{
    RespPlayerInfoFields(a, r);
    a("activityId", r.activityId)("activityName", r.activityName)("endTime", r.endTime)(
        "forbiddenTime", r.forbiddenTime)("groupNum", r.groupNum)("mapping", r.mapping)("minStageId", r.minStageId)(
        "stage", r.stage)("stageId", r.stageId)("startTime", r.startTime)("winNum", r.winNum)("stageNum", r.stageNum)(
        "racingTime", r.racingTime)("sign", r.sign);
}

/// Progress report body of the team collection and the one-to-one race; every number optional.
struct ReqGroupReport : RespPlayerInfo {
    std::optional<std::int64_t> activityId;
    OptText activityName;
    std::optional<std::int64_t> endTime;
    std::optional<std::int64_t> groupId;
    OptText level;
    std::optional<std::int32_t> stage;
    std::optional<std::int32_t> stageId;
    std::optional<std::int64_t> startTime;
    std::optional<std::int32_t> stageNum;
    std::optional<std::int32_t> groupNum;
    std::optional<std::int32_t> winNum;
    std::optional<bool> flag;
    std::optional<std::int64_t> seq;
    std::optional<std::int64_t> racingEndTime;
};

template <class Archive>
void JsonFields(Archive& a, ReqGroupReport& r)
{
    RespPlayerInfoFields(a, r);
    a("activityId", r.activityId)("activityName", r.activityName)("endTime", r.endTime)("groupId", r.groupId)(
        "level", r.level)("stage", r.stage)("stageId", r.stageId)("startTime", r.startTime)("stageNum", r.stageNum)(
        "groupNum", r.groupNum)("winNum", r.winNum)("flag", r.flag)("seq", r.seq)("racingEndTime", r.racingEndTime);
}

/// One player of a group's standings.
struct RankListItem {
    std::int32_t index = 0;
    /// The player's own row is the one whose userId is the player's.
    OptText userId;
    OptText nickName;
    OptText headId;
    std::int32_t badgeId = 0;
    OptText photoFrameId;
    /// As that player's client reported it (6: the honour pass's premium track).
    std::int32_t passVip = 0;
    /// Place in the group, 1 = first.
    std::int32_t rank = 0;
    std::int32_t progress = 0;
    /// Progress needed to finish; filled in by the client before a row is shown.
    std::int32_t maxProgress = 0;

    /// The row's user id ("" when none).
    std::string_view UserId() const { return userId ? std::string_view(*userId) : std::string_view(); }
};

template <class Archive>
void JsonFields(Archive& a, RankListItem& r)
{
    a("index", r.index)("userId", r.userId)("nickName", r.nickName)("headId", r.headId)("badgeId", r.badgeId)(
        "photoFrameId", r.photoFrameId)("passVip", r.passVip)("rank", r.rank)("progress", r.progress)("maxProgress",
                                                                                                      r.maxProgress);
}

/// The server's standings of one group, the reply to a progress report.
struct RespRaceData {
    std::int64_t groupId = 0;
    /// None when the reply had no list (apart from an empty one).
    std::optional<std::vector<RankListItem>> rankList;
    std::int32_t stage = 0;
    /// The race of this group is decided.
    bool complete = false;
    OptText userIds;

    /// The rows, empty when there is no list.
    const std::vector<RankListItem>& Rows() const;
};

template <class Archive>
void JsonFields(Archive& a, RespRaceData& r)
{
    a("groupId", r.groupId)("rankList", r.rankList)("stage", r.stage)("complete", r.complete)("userIds", r.userIds);
}

/// One player's progress between the standings shown last and the latest, computed by the client.
struct RaceMoveData {
    std::string userId;
    std::int32_t oldProgress = 0;
    std::int32_t newProgress = 0;
    std::int32_t differenceValue = 0;

    bool operator==(const RaceMoveData&) const = default;
};

/// Configuration type names.
namespace ConfigType {
inline constexpr const char* kind = "appConfig";
inline constexpr const char* GameConfig = "GameConfig";
inline constexpr const char* BatteryConfig = "BatteryConfig";
inline constexpr const char* treasureHunt = "treasureHunt";
inline constexpr const char* gift = "gift";
inline constexpr const char* hotAirBalloon = "hotAirBalloon";
inline constexpr const char* limitRank = "limitRank";
inline constexpr const char* fiveRanking = "FiveRanking";
inline constexpr const char* battlePass = "battlePass";
inline constexpr const char* oneLife = "oneLife";
inline constexpr const char* limitedTimeGiftPack = "limitedTimeGiftPack";
inline constexpr const char* winningStreak = "WinningStreak";
inline constexpr const char* levelFailGiftBox = "levelFailGiftBox";
inline constexpr const char* CompareGift = "CompareGift";
inline constexpr const char* TaskConfig = "TaskConfig";
inline constexpr const char* FlowerTreasureHunt = "FlowerTreasureHunt";
inline constexpr const char* ContinuousGift = "ContinuousGift";
inline constexpr const char* ContinuousGiftVertical = "ContinuousGiftVertical";
inline constexpr const char* MiningConfig = "MiningConfig";
inline constexpr const char* HonorPass = "HonorPass";
inline constexpr const char* SailingRace = "SailingRace";
inline constexpr const char* AirshipRace = "AirshipRace";
inline constexpr const char* VenomRace = "VenomRace";
inline constexpr const char* WeeklyRace = "WeeklyRace";
inline constexpr const char* ChristmasTree = "ChristmasTree";
inline constexpr const char* AccumulateRecharge = "AccumulateRecharge";
inline constexpr const char* ChristmasExchange = "ChristmasExchange";
inline constexpr const char* PearlRush = "PearlRush";
inline constexpr const char* Fitment = "Fitment";
} // namespace ConfigType

/// Business action names.
namespace ActionConstant {
inline constexpr const char* TaskUp = "TaskUp";
inline constexpr const char* StoreBuy = "StoreBuy";
inline constexpr const char* InterstitialAd = "InterstitialAd";
inline constexpr const char* VideoIncentiveAdvertising = "VideoIncentiveAdvertising";
inline constexpr const char* LevelFailGiftBoxShow = "LevelFailGiftBoxShow";
inline constexpr const char* LevelFailGiftBoxOpen = "LevelFailGiftBoxOpen";
inline constexpr const char* PassRewardGet = "PassRewardGet";
inline constexpr const char* HotAirBalloonRewardGet = "HotAirBalloonRewardGet";
inline constexpr const char* BuyBattery = "BuyBattery";
inline constexpr const char* GiveBattery = "GiveBattery";
inline constexpr const char* FiveGroupGet = "FiveGroupGet";
inline constexpr const char* BuyReviveGiftBar_1 = "BuyReviveGiftBar_1";
inline constexpr const char* FailGiftBag = "FailGiftBag";
inline constexpr const char* DifficultyGiftBag = "DifficultyGiftBag";
inline constexpr const char* ComparisonPackage = "ComparisonPackage";
inline constexpr const char* BuyContinuousGift = "ContinuousGift";
inline constexpr const char* OpenContinuousGift = "OpenContinuousGift";
inline constexpr const char* BuyContinuousGiftVertical = "BuyContinuousGiftVertical";
inline constexpr const char* SailingRace = "SailingRace";
inline constexpr const char* AirshipRace = "AirshipRace";
inline constexpr const char* VenomRace = "VenomRace";
inline constexpr const char* LimitGiftBag = "LimitGiftBag";
inline constexpr const char* ChooseOneOfThreeGift = "ChooseOneOfThreeGift";
} // namespace ActionConstant

} // namespace corvane::Modules
