/*
 * Seats players in teams of an edition and answers the team's standings. Seats and counts go
 * through the GroupStore, while two tables of this module add what the standings need: the end
 * time in team_groups and the names and heads in team_players. SignUp must come first, since
 * Report refuses a player without a seat. Both hold the database lock from their first access to
 * the reply.
 */
#include "server/modules/TeamCollectModule.h"

#include "server/competition/GroupStandings.h"

#include <limits>

namespace gameserver {

namespace {

// Tells the shared standings functions which tables to use and how fast teammates collect: one
// item per 1,800 to 7,200 seconds, up to kMaxCount. The object is built once, on first use.
const StandingsSource& Standings()
{
    // A teammate finds an item every half hour to two hours of play. The team's table keeps no frames.
    static const StandingsSource source{"team_groups", "team_players", false,
                                        RivalPace{1800, 7200, TeamCollectModule::kMaxCount}};
    return source;
}

} // namespace

TeamCollectModule::TeamCollectModule(ServerContext& context) : m_Context(context), m_Groups(context.db)
{
    m_Context.db.ExecScript("CREATE TABLE IF NOT EXISTS team_groups ("
                            " group_id INTEGER PRIMARY KEY, end_ms INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS team_players ("
                            " group_id INTEGER NOT NULL, player TEXT NOT NULL, nick TEXT NOT NULL,"
                            " head TEXT NOT NULL, PRIMARY KEY (group_id, player));");
}

void TeamCollectModule::Register(Router& routes)
{
    routes.Add("POST", kSignUpPath, [this](const ServerRequest& request) { return SignUp(request); });
    routes.Add("POST", kReportPath, [this](const ServerRequest& request) { return Report(request); });
}

ServerReply TeamCollectModule::SignUp(const ServerRequest& request)
{
    const engine::Json body = RequireJsonObject(request);
    const std::string player = RequirePlayerId(body);
    const std::int64_t edition = RequireEditionId(body);
    const std::string event = EventNameOr(body, kDefaultEvent);
    GroupShape shape;
    shape.size = BoundedInteger(body, "groupNum", 50, 1, kMaxTeamSize);
    // One real player per team: with groupNum 50 the other 49 members are simulated.
    shape.playersPerGroup = 1;
    shape.level = "1";
    // The upper bound leaves room for the step to milliseconds below, so endSeconds * 1000 cannot
    // overflow.
    const std::int64_t endSeconds =
        BoundedInteger(body, "endTime", 0, 0, std::numeric_limits<std::int64_t>::max() / 1000);
    const std::int64_t now = m_Context.clock.NowMilliseconds();

    const auto lock = m_Context.db.Lock();
    const GroupSeat seat =
        m_Groups.Join({"tb:" + event, std::to_string(edition), 1}, player, shape, now, m_Context.seed);
    // The first sign-up fixes the team's end. Asking again with another endTime hits the existing
    // group_id and is ignored, so a running team's end does not move.
    m_Context.db.Exec("INSERT OR IGNORE INTO team_groups (group_id, end_ms) VALUES (?, ?)",
                      {seat.groupId, endSeconds * 1000});
    engine::Json data = engine::Json::object();
    data["group"] = engine::Json{{"groupId", seat.groupId}, {"seq", seat.seat}};
    return ServerReply::Envelope(data);
}

ServerReply TeamCollectModule::Report(const ServerRequest& request)
{
    const engine::Json body = RequireJsonObject(request);
    const std::string player = RequirePlayerId(body);
    const std::int64_t groupId = RequireGroupId(body);
    const std::int64_t count = BoundedInteger(body, "progress", 0, 0, kMaxCount);
    const std::int64_t now = m_Context.clock.NowMilliseconds();
    const auto lock = m_Context.db.Lock();
    if (!m_Groups.Seat(groupId, player)) {
        throw BadRequest("the player is not in team " + std::to_string(groupId), 404);
    }
    // From the end on the count is dropped without an error, and the player still gets the final
    // list. The same now serves this test and the list, so the two cannot disagree about the end.
    if (!EditionEnded(m_Context.db, Standings(), groupId, now)) {
        m_Groups.Report(groupId, player, count, now);
    }
    // Looks are saved even after the end, and before the list is built, so that this reply can
    // already show them.
    SavePlayerLooks(m_Context.db, Standings(), groupId, player, body);
    return ServerReply::Envelope(ListOf(groupId, now));
}

engine::Json TeamCollectModule::ListOf(std::int64_t groupId, std::int64_t nowMs)
{
    return StandingsOfGroup(m_Context.db, m_Groups, Standings(), groupId, nowMs).data;
}

} // namespace gameserver
