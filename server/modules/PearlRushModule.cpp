#include "server/modules/PearlRushModule.h"

#include "server/competition/GroupStandings.h"

#include <limits>

namespace gameserver {

namespace {

const StandingsSource& Standings()
{
    // A rival wins a level every 5 to 30 minutes and scores one point for it: a player on a run of
    // wins passes many of them, a player who stops falls back.
    static const StandingsSource source{"pearl_groups", "pearl_players", true,
                                        RivalPace{300, 1800, PearlRushModule::kMaxScore}};
    return source;
}

} // namespace

PearlRushModule::PearlRushModule(ServerContext& context) : m_Context(context), m_Groups(context.db)
{
    // Beside its group an edition keeps its end, and each player how they show in the list.
    m_Context.db.ExecScript("CREATE TABLE IF NOT EXISTS pearl_groups ("
                            " group_id INTEGER PRIMARY KEY, end_ms INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS pearl_players ("
                            " group_id INTEGER NOT NULL, player TEXT NOT NULL, nick TEXT NOT NULL,"
                            " head TEXT NOT NULL, photo_frame TEXT NOT NULL, pass_vip INTEGER NOT NULL,"
                            " PRIMARY KEY (group_id, player));");
}

void PearlRushModule::Register(Router& routes)
{
    routes.Add("POST", kSignUpPath, [this](const ServerRequest& request) { return SignUp(request); });
    routes.Add("POST", kReportPath, [this](const ServerRequest& request) { return Report(request); });
}

ServerReply PearlRushModule::SignUp(const ServerRequest& request)
{
    const engine::Json body = RequireJsonObject(request);
    const std::string player = RequirePlayerId(body);
    const std::int64_t edition = RequireEditionId(body);
    const std::string event = EventNameOr(body, kDefaultEvent);
    const GroupKey key{"v2:" + event, std::to_string(edition), 1};
    GroupShape shape;
    shape.size = BoundedInteger(body, "groupNum", 50, 1, kMaxGroupSize);
    shape.playersPerGroup = 1;
    shape.level = std::to_string(BoundedInteger(body, "minStageId", 0, 0, std::numeric_limits<std::int32_t>::max()));
    const std::int64_t endSeconds =
        BoundedInteger(body, "endTime", 0, 0, std::numeric_limits<std::int64_t>::max() / 1000);
    const std::int64_t now = m_Context.clock.NowMilliseconds();

    const auto lock = m_Context.db.Lock();
    const GroupSeat seat = m_Groups.Join(key, player, shape, now, m_Context.seed);
    m_Context.db.Exec("INSERT OR IGNORE INTO pearl_groups (group_id, end_ms) VALUES (?, ?)",
                      {seat.groupId, endSeconds * 1000});
    if (seat.isNew) {
        // The sign-up is the first won level: it scores what the game sends (1).
        m_Groups.Report(seat.groupId, player, BoundedInteger(body, "progress", 0, 0, kMaxScore), now);
    }
    engine::Json data = engine::Json::object();
    data["list"] = ListOf(seat.groupId, now);
    data["group"] = engine::Json{{"level", seat.level}, {"seq", seat.seat}, {"groupId", seat.groupId}};
    return ServerReply::Envelope(data);
}

ServerReply PearlRushModule::Report(const ServerRequest& request)
{
    const engine::Json body = RequireJsonObject(request);
    const std::string player = RequirePlayerId(body);
    const std::int64_t groupId = RequireGroupId(body);
    const std::int64_t score = BoundedInteger(body, "progress", 0, 0, kMaxScore);
    const std::int64_t now = m_Context.clock.NowMilliseconds();
    const auto lock = m_Context.db.Lock();
    if (!m_Groups.Seat(groupId, player)) {
        throw BadRequest("the player is not in group " + std::to_string(groupId), 404);
    }
    if (!EditionEnded(m_Context.db, Standings(), groupId, now)) {
        // After the end the list is final: a late report changes nothing.
        m_Groups.Report(groupId, player, score, now);
    }
    SavePlayerLooks(m_Context.db, Standings(), groupId, player, body);
    return ServerReply::Envelope(ListOf(groupId, now));
}

engine::Json PearlRushModule::ListOf(std::int64_t groupId, std::int64_t nowMs)
{
    return StandingsOfGroup(m_Context.db, m_Groups, Standings(), groupId, nowMs).data;
}

} // namespace gameserver
