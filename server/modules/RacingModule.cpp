/*
 * Runs one race per player on top of the shared group store and two tables of its own. Sign-up
 * turns the request into a group key and shape, joins the group, then stores the race's rules
 * under the group id it got back. A report must name a group the player is seated in; it records
 * the progress, saves how the player shows and answers the standings at that same moment. Both
 * handlers read the request's fields before they take the database lock, so a malformed request
 * fails before anything is written.
 */
#include "server/modules/RacingModule.h"

#include "server/competition/GroupStandings.h"

#include <limits>

namespace gameserver {

namespace {

// Built anew for each call, because the rivals' finish is the race length the current report
// names, not a stored value.
StandingsSource Standings(std::int64_t stageNum)
{
    // A rival wins a level every 10 to 60 minutes: a race of ten levels takes them a few hours to
    // half a day, so a player who keeps playing has a fair chance. Rivals stop at the finish.
    return StandingsSource{"racing_groups", "racing_players", true, RivalPace{600, 3600, stageNum}};
}

} // namespace

RacingModule::RacingModule(ServerContext& context) : m_Context(context), m_Groups(context.db)
{
    // What a race keeps beside its group: its winners' count, its end and stage, and how each player
    // shows in the standings (as last reported).
    m_Context.db.ExecScript("CREATE TABLE IF NOT EXISTS racing_groups ("
                            " group_id INTEGER PRIMARY KEY, win_num INTEGER NOT NULL, end_ms INTEGER NOT NULL,"
                            " stage INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS racing_players ("
                            " group_id INTEGER NOT NULL, player TEXT NOT NULL, nick TEXT NOT NULL,"
                            " head TEXT NOT NULL, photo_frame TEXT NOT NULL, pass_vip INTEGER NOT NULL,"
                            " PRIMARY KEY (group_id, player));");
}

void RacingModule::Register(Router& routes)
{
    routes.Add("POST", kSignUpPath, [this](const ServerRequest& request) { return SignUp(request); });
    routes.Add("POST", kReportPath, [this](const ServerRequest& request) { return Report(request); });
}

ServerReply RacingModule::SignUp(const ServerRequest& request)
{
    const engine::Json body = RequireJsonObject(request);
    const std::string player = RequirePlayerId(body);
    const std::int64_t edition = RequireEditionId(body);
    const std::string event = EventNameOr(body, kDefaultEvent);
    // The stage is part of the key, so one player's sign-ups for stages 1 and 2 of an edition use
    // different keys.
    const GroupKey key{event, std::to_string(edition), BoundedInteger(body, "stage", 1, 0, kMaxStageNum)};
    GroupShape shape;
    shape.size = BoundedInteger(body, "groupNum", 5, 1, kMaxGroupSize);
    shape.playersPerGroup = 1;
    shape.level = std::to_string(BoundedInteger(body, "stageId", 0, 0, std::numeric_limits<std::int32_t>::max()));
    const std::int64_t winNum = BoundedInteger(body, "winNum", 3, 1, shape.size);
    // The upper bound is the largest value divided by 1000, so the conversion to milliseconds
    // below cannot overflow.
    const std::int64_t endSeconds =
        BoundedInteger(body, "endTime", 0, 0, std::numeric_limits<std::int64_t>::max() / 1000);

    const auto lock = m_Context.db.Lock();
    const GroupSeat seat = m_Groups.Join(key, player, shape, m_Context.clock.NowMilliseconds(), m_Context.seed);
    // The first sign-up fixes the race's rules; asking again changes nothing.
    m_Context.db.Exec("INSERT OR IGNORE INTO racing_groups (group_id, win_num, end_ms, stage) VALUES (?, ?, ?, ?)",
                      {seat.groupId, winNum, endSeconds * 1000, key.stage});
    engine::Json data = engine::Json::object();
    data["groupId"] = seat.groupId;
    data["level"] = seat.level;
    return ServerReply::Envelope(data);
}

ServerReply RacingModule::Report(const ServerRequest& request)
{
    const engine::Json body = RequireJsonObject(request);
    const std::string player = RequirePlayerId(body);
    const std::int64_t groupId = RequireGroupId(body);
    const std::int64_t stageNum = BoundedInteger(body, "stageNum", 1, 1, kMaxStageNum);
    // Read after stageNum, which is its upper bound: in a race of 10 levels no progress above 10
    // is recorded.
    const std::int64_t progress = BoundedInteger(body, "progress", 0, 0, stageNum);
    const std::int64_t now = m_Context.clock.NowMilliseconds();
    const auto lock = m_Context.db.Lock();
    if (!m_Groups.Seat(groupId, player)) {
        throw BadRequest("the player is not in group " + std::to_string(groupId), 404);
    }
    m_Groups.Report(groupId, player, progress, now);
    SavePlayerLooks(m_Context.db, Standings(stageNum), groupId, player, body);
    return ServerReply::Envelope(StandingsOf(groupId, stageNum, now));
}

engine::Json RacingModule::StandingsOf(std::int64_t groupId, std::int64_t stageNum, std::int64_t nowMs)
{
    GroupStandings standings = StandingsOfGroup(m_Context.db, m_Groups, Standings(stageNum), groupId, nowMs);
    const std::optional<DbRow> race =
        m_Context.db.QueryOne("SELECT win_num, stage FROM racing_groups WHERE group_id = ?", {groupId});
    // A group without a rules row gets the values sign-up uses when a request leaves them out: 3
    // winners and stage 1.
    const std::int64_t winNum = race ? race->Int(0) : 3;
    standings.data["stage"] = race ? race->Int(1) : 1;
    // With win_num 3 and stageNum 10, the race is complete as soon as a third row stands at 10, or
    // earlier when the edition has ended.
    standings.data["complete"] = standings.ended || CountReached(standings.rows, stageNum) >= winNum;
    return standings.data;
}

} // namespace gameserver
