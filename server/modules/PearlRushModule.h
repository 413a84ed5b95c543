#pragma once
// The pearl rush's groups: POST "/v2/activity/group" seats a player in a group of "groupNum" (50) of the
// edition ("activityName", the pearl rush when none, and "activityId"); asking again gives the same
// group. It answers {"list": the group's rank list, "group": {"level", "seq", "groupId"}}. POST
// "/v2/activity/uploadData" takes the player's score ("progress") and answers the rank list
// {"groupId", "rankList", "stage", "complete", "userIds"}.
//
// The other seats are simulated rivals whose scores follow the group's seed and the server clock only;
// the list is highest first, ties by who reached the score first. From the edition's "endTime" on nobody
// moves and the list is final ("complete" true).

#include "server/competition/GroupStore.h"
#include "server/modules/ServerModule.h"

#include <cstdint>
#include <string>

namespace gameserver {

class PearlRushModule final : public ServerModule {
public:
    explicit PearlRushModule(ServerContext& context);
    void Register(Router& routes) override;

    static constexpr const char* kSignUpPath = "/v2/activity/group";
    static constexpr const char* kReportPath = "/v2/activity/uploadData";
    static constexpr const char* kDefaultEvent = "PearlRush";
    static constexpr std::int64_t kMaxGroupSize = 100;
    /// No score reported beyond this.
    static constexpr std::int64_t kMaxScore = 1'000'000;

    /// The group's rank list at nowMs.
    engine::Json ListOf(std::int64_t groupId, std::int64_t nowMs);

private:
    ServerReply SignUp(const ServerRequest& request);
    ServerReply Report(const ServerRequest& request);

    ServerContext& m_Context;
    GroupStore m_Groups;
};

} // namespace gameserver
