#pragma once
// The one-to-one race's duels: POST "/1V1/activity/group" (route 21 of the route table) is the search.
// A player's first asks of a duel answer {"groupId", "racingEndTime", "pkUser": null, "seq"}; after a
// number of asks that follows the server's seed, the player and the edition, the match: an opponent,
// and racingEndTime = server now + "racingTime" seconds. Asking again while the duel runs gives the same
// duel; once it is over, a new search starts a new one. POST "/1V1/activity/uploadData" (route 22) takes
// the player's points ("progress", counted only before racingEndTime) and answers {"complete",
// "userList": [the player, the opponent], "winner"}: complete and the winner (more points; nobody on a
// tie) only from racingEndTime on.
//
// The opponent is simulated: its points follow the duel's seed and the server clock only, one win every
// few minutes, so the same seed and times give the same duel.

#include "server/modules/ServerModule.h"

#include <cstdint>
#include <string>

namespace gameserver {

class SoloRaceModule final : public ServerModule {
public:
    explicit SoloRaceModule(ServerContext& context);
    void Register(Router& routes) override;

    static constexpr const char* kSignUpPath = "/1V1/activity/group";
    static constexpr const char* kReportPath = "/1V1/activity/uploadData";
    /// The longest duel (a week) and the most points a report may carry.
    static constexpr std::int64_t kMaxRacingSeconds = 7 * 86400;
    static constexpr std::int64_t kMaxPoints = 1'000'000;
    /// Unanswered asks before a match: from 1 to this many, by the seed.
    static constexpr std::int64_t kMaxWaitingAsks = 3;

private:
    ServerReply SignUp(const ServerRequest& request);
    ServerReply Report(const ServerRequest& request);

    /// The simulated opponent's points in a duel at nowMs.
    std::int64_t OpponentPoints(std::uint64_t seed, std::int64_t startMs, std::int64_t endMs, std::int64_t nowMs) const;

    ServerContext& m_Context;
};

} // namespace gameserver
