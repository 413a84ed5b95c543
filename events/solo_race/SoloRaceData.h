#pragma once
// The one-to-one race's records: its configuration (the remote "SoloRace" entry), the server's sign-up
// and report replies, and the save record with the player's part of the stored edition. JSON keys are
// the field names.

#include "events/ActivityBase.h"
#include "events/RaceRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SoloRace::Config {

/// The event's configuration.
class SoloRaceConfig : public corvane::Modules::ActivityBase {
public:
    /// Racing time of one duel, sent as racingTime.
    std::int32_t duration = 0;
    /// Entry offered to a returning player: 1 coins, 2 advert, 3 both, 4 free, else none.
    std::int32_t signCondition = 0;
    /// Price of a coin entry.
    std::int32_t coinCount = 0;
    /// The winner's reward, "id,count;id,count".
    std::optional<std::string> reward;
};

template <class Archive>
void JsonFields(Archive& a, SoloRaceConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("duration", r.duration)("signCondition", r.signCondition)("coinCount", r.coinCount)("reward", r.reward);
}

} // namespace SoloRace::Config

namespace SoloRace::Config::Resp {

/// The opponent.
struct PkUser : corvane::Modules::RespPlayerInfo {};

template <class Archive>
void JsonFields(Archive& a, PkUser& r)
{
    corvane::Modules::RespPlayerInfoFields(a, r);
}

/// The sign-up reply; pkUser is none while no opponent was found.
struct RespSoloRaceSignUp {
    std::int64_t groupId = 0;
    std::int64_t racingEndTime = 0;
    std::optional<PkUser> pkUser;
    std::int64_t seq = 0;
};

template <class Archive>
void JsonFields(Archive& a, RespSoloRaceSignUp& r)
{
    a("groupId", r.groupId)("racingEndTime", r.racingEndTime)("pkUser", r.pkUser)("seq", r.seq);
}

/// The report reply: once complete, it names the winner.
struct RespReportData {
    bool complete = false;
    std::optional<std::vector<corvane::Modules::RespPlayerInfo>> userList;
    std::optional<std::string> winner;
};

template <class Archive>
void JsonFields(Archive& a, RespReportData& r)
{
    a("complete", r.complete)("userList", r.userList)("winner", r.winner);
}

} // namespace SoloRace::Config::Resp

namespace SoloRace::Data {

/// The player's part of one edition.
class PlayerDataSoloRace {
public:
    std::int32_t progress = 0;
    /// The stored sign-up reply; none until matched.
    std::optional<Config::Resp::RespSoloRaceSignUp> RespSoloRaceSignUp;
    /// A coin entry waits for its match; the coins go at the match.
    bool isTakeCoin = false;
    /// An advert was watched for an entry not matched yet.
    bool isVideoFree = false;
    /// A sign-up was sent and no opponent came for it yet.
    bool isLaunchCheckSign = false;
    /// "level#entries" of the last level entered in the duel.
    std::optional<std::string> enterLevelInfo;
};

template <class Archive>
void JsonFields(Archive& a, PlayerDataSoloRace& r)
{
    a("progress", r.progress)("RespSoloRaceSignUp", r.RespSoloRaceSignUp)("isTakeCoin", r.isTakeCoin)(
        "isVideoFree", r.isVideoFree)("isLaunchCheckSign", r.isLaunchCheckSign)("enterLevelInfo", r.enterLevelInfo);
}

/// The save record, under "SoloRace". IsNewUser is false until the first match (the next entry is free).
class SoloRaceData {
public:
    bool IsNewUser = false;
    Data::PlayerDataSoloRace playerDataSoloRace;
    Config::SoloRaceConfig soloRaceConfig;

    Data::PlayerDataSoloRace& PlayerDataSoloRace() { return playerDataSoloRace; }
    const Data::PlayerDataSoloRace& PlayerDataSoloRace() const { return playerDataSoloRace; }
    Config::SoloRaceConfig& SoloRaceConfig() { return soloRaceConfig; }
    const Config::SoloRaceConfig& SoloRaceConfig() const { return soloRaceConfig; }
};

template <class Archive>
void JsonFields(Archive& a, SoloRaceData& r)
{
    a("IsNewUser", r.IsNewUser)("playerDataSoloRace", r.playerDataSoloRace)("soloRaceConfig", r.soloRaceConfig);
}

} // namespace SoloRace::Data
