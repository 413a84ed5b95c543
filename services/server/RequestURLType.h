#pragma once
// The route table of the game server: each route's value and its path below the base address.

#include <cstdint>
#include <string_view>

/// Routes of the game server. Only some are sent by this game; the rest keep their fixed paths.
enum class RequestURLType : std::int32_t {
    GetTimestamp = 0,
    GetAllActivity = 1,
    GetAppConfig = 2,
    GetActivityConfig = 3,
    GroupRankingSignUp = 4,
    GroupRankingReport = 5,
    UpdateGameData = 6,
    GetGameData = 7,
    SailingRaceSignUp = 8,
    SailingRaceReport = 9,
    SaveDataReport = 10,
    GetSaveData = 11,
    DataMigrationGenerateCode = 12,
    DataMigrationCheckCode = 13,
    DataMigrationCallBack = 14,
    DataMigrationIsSynced = 15,
    DataMigrationGetUserId = 16,
    WeeklyRaceSignUp = 17,
    WeeklyRaceReport = 18,
    PearlRushSignUp = 19,
    PearlRushReport = 20,
    SoloRaceSingnUp = 21,
    SoloRaceReport = 22,
    TeamworkButterflySignUp = 23,
    TeamworkButterflyReport = 24,
    DataReporting_Single = 25,
    DataReporting_List = 26,
};

/// Number of routes with a path (0 to 26).
inline constexpr std::int32_t kRequestURLTypeCount = 27;

/// The route's path ("/q7v/v2/getTimestamp"); "" for a value outside the table.
std::string_view RequestURLPath(RequestURLType type);
