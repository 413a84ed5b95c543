#pragma once
// The team collection's teams: POST "/tb/activity/group" puts a player in a team of "groupNum" (50) of
// the edition ("activityName" and "activityId"); asking again gives the same team. It answers
// {"group": {"groupId", "seq"}}. POST "/tb/activity/uploadData" takes the player's own count
// ("progress") and answers the team's standings {"groupId", "rankList", "stage", "complete", "userIds"},
// rows in place order (most items first, ties by who reached the count first).
//
// The other members are simulated teammates whose counts follow the team's seed and the server clock
// only. From the edition's "endTime" on nobody moves and the list is final ("complete" true).

#include "server/competition/GroupStore.h"
#include "server/modules/ServerModule.h"

#include <cstdint>
#include <string>

namespace gameserver {

class TeamCollectModule final : public ServerModule {
public:
    explicit TeamCollectModule(ServerContext& context);
    void Register(Router& routes) override;

    static constexpr const char* kSignUpPath = "/tb/activity/group";
    static constexpr const char* kReportPath = "/tb/activity/uploadData";
    static constexpr const char* kDefaultEvent = "TeamCollect";
    static constexpr std::int64_t kMaxTeamSize = 100;
    static constexpr std::int64_t kMaxCount = 1'000'000;

    /// The team's standings at nowMs.
    engine::Json ListOf(std::int64_t groupId, std::int64_t nowMs);

private:
    ServerReply SignUp(const ServerRequest& request);
    ServerReply Report(const ServerRequest& request);

    ServerContext& m_Context;
    GroupStore m_Groups;
};

} // namespace gameserver
