#pragma once
// The races in groups: POST "/racing/group" signs a player up and answers {"groupId": n, "level": "25"},
// POST "/racing/uploadData" takes the player's progress and answers the group's standings
// {"groupId", "rankList": [{"index", "userId", "nickName", "headId", "badgeId", "photoFrameId",
// "passVip", "rank", "progress"}], "stage", "complete", "userIds"}.
//
// A group belongs to one event ("activityName", the sailing race when none), edition ("activityId") and
// "stage"; signing up again gives the same group. Every player races in a group of their own against
// "groupNum" - 1 simulated rivals, whose progress follows the group's seed and the server clock only, so
// the same seed and times give the same standings, also after a restart. Rank = 1 + the rows ahead
// (more progress, or the same progress reached earlier). A group's race is complete once "winNum" rows
// reached the report's "stageNum", or at the edition's "endTime"; from "endTime" on rivals stop moving.

#include "server/competition/GroupStore.h"
#include "server/modules/ServerModule.h"

#include <cstdint>
#include <string>

namespace gameserver {

class RacingModule final : public ServerModule {
public:
    explicit RacingModule(ServerContext& context);
    void Register(Router& routes) override;

    static constexpr const char* kSignUpPath = "/racing/group";
    static constexpr const char* kReportPath = "/racing/uploadData";
    /// The event a sign-up without "activityName" belongs to.
    static constexpr const char* kDefaultEvent = "SailingRace";
    /// Bounds of a group's seats and of a race's length, whatever a request asks.
    static constexpr std::int64_t kMaxGroupSize = 100;
    static constexpr std::int64_t kMaxStageNum = 10000;

    /// The group's standings at nowMs (its data as the report answers it), for a race of stageNum.
    engine::Json StandingsOf(std::int64_t groupId, std::int64_t stageNum, std::int64_t nowMs);

private:
    ServerReply SignUp(const ServerRequest& request);
    ServerReply Report(const ServerRequest& request);

    ServerContext& m_Context;
    GroupStore m_Groups;
};

} // namespace gameserver
