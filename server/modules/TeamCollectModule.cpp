#include "server/modules/TeamCollectModule.h"

#include "server/competition/RivalSimulator.h"
#include "server/competition/Standings.h"

#include <algorithm>
#include <limits>
#include <map>

namespace gameserver {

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
    const std::optional<std::int64_t> edition = OptionalInteger(body, "activityId", true);
    if (!edition || *edition <= 0) {
        throw BadRequest("the field \"activityId\" is missing or not a positive number");
    }
    std::string event = OptionalText(body, "activityName").value_or("");
    if (event.empty()) {
        event = kDefaultEvent;
    }
    GroupShape shape;
    shape.size = BoundedInteger(body, "groupNum", 50, 1, kMaxTeamSize);
    shape.playersPerGroup = 1;
    shape.level = "1";
    const std::int64_t endSeconds =
        BoundedInteger(body, "endTime", 0, 0, std::numeric_limits<std::int64_t>::max() / 1000);
    const std::int64_t now = m_Context.clock.NowMilliseconds();

    const auto lock = m_Context.db.Lock();
    const GroupSeat seat =
        m_Groups.Join({"tb:" + event, std::to_string(*edition), 1}, player, shape, now, m_Context.seed);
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
    const std::optional<std::int64_t> groupId = OptionalInteger(body, "groupId", true);
    if (!groupId) {
        throw BadRequest("the field \"groupId\" is missing");
    }
    const std::int64_t count = BoundedInteger(body, "progress", 0, 0, kMaxCount);
    const std::int64_t now = m_Context.clock.NowMilliseconds();
    const auto lock = m_Context.db.Lock();
    if (!m_Groups.Seat(*groupId, player)) {
        throw BadRequest("the player is not in team " + std::to_string(*groupId), 404);
    }
    const std::optional<DbRow> edition =
        m_Context.db.QueryOne("SELECT end_ms FROM team_groups WHERE group_id = ?", {*groupId});
    const std::int64_t endMs = edition ? edition->Int(0) : 0;
    if (endMs == 0 || now < endMs) {
        m_Groups.Report(*groupId, player, count, now);
    }
    const std::string head = OptionalText(body, "headId").value_or("");
    m_Context.db.Exec(
        "INSERT INTO team_players (group_id, player, nick, head) VALUES (?, ?, ?, ?)"
        " ON CONFLICT(group_id, player) DO UPDATE SET nick = excluded.nick, head = excluded.head",
        {*groupId, player, OptionalText(body, "nickName").value_or(""), head.empty() ? std::string("1") : head});
    return ServerReply::Envelope(ListOf(*groupId, now));
}

engine::Json TeamCollectModule::ListOf(std::int64_t groupId, std::int64_t nowMs)
{
    const std::vector<GroupMember> members = m_Groups.Members(groupId);
    std::optional<GroupSeat> seat;
    if (!members.empty()) {
        seat = m_Groups.Seat(groupId, members.front().player);
    }
    const std::optional<DbRow> edition =
        m_Context.db.QueryOne("SELECT end_ms FROM team_groups WHERE group_id = ?", {groupId});
    const std::int64_t endMs = edition ? edition->Int(0) : 0;
    const bool ended = endMs > 0 && nowMs >= endMs;

    std::vector<StandingRow> rows;
    std::map<std::string, engine::Json> shown;
    std::string userIds;
    for (const GroupMember& member : members) {
        rows.push_back({member.player, member.progress, member.reachedMs, member.seat, 0});
        engine::Json row{
            {"userId", member.player}, {"nickName", ""}, {"headId", "1"}, {"photoFrameId", "1"}, {"passVip", 0}};
        if (const std::optional<DbRow> looks = m_Context.db.QueryOne(
                "SELECT nick, head FROM team_players WHERE group_id = ? AND player = ?", {groupId, member.player})) {
            row["nickName"] = looks->Text(0);
            row["headId"] = looks->Text(1);
        }
        shown[member.player] = row;
        userIds += (userIds.empty() ? "" : ",") + member.player;
    }
    if (seat) {
        // A teammate finds an item every half hour to two hours of play.
        RivalPace pace;
        pace.minStepSeconds = 1800;
        pace.maxStepSeconds = 7200;
        pace.cap = kMaxCount;
        const RivalSimulator mates(seat->seed, pace);
        const std::int64_t until = ended ? endMs : nowMs;
        const int count =
            static_cast<int>(std::max<std::int64_t>(0, seat->size - static_cast<std::int64_t>(members.size())));
        for (const RivalState& mate : mates.All(count, seat->createdMs, std::max(until, seat->createdMs))) {
            rows.push_back(
                {mate.id, mate.progress, mate.reachedMs, static_cast<std::int64_t>(members.size()) + mate.index, 0});
            shown[mate.id] = engine::Json{{"userId", mate.id},
                                          {"nickName", mate.nickName},
                                          {"headId", std::to_string(mate.headId)},
                                          {"photoFrameId", "1"},
                                          {"passVip", 0}};
        }
    }
    rows = RankStandings(std::move(rows));
    engine::Json list = engine::Json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::Json row = shown[rows[i].id];
        row["index"] = static_cast<std::int64_t>(i);
        row["badgeId"] = 0;
        row["rank"] = rows[i].rank;
        row["progress"] = rows[i].progress;
        list.push_back(row);
    }
    engine::Json data = engine::Json::object();
    data["groupId"] = groupId;
    data["rankList"] = list;
    data["stage"] = 1;
    data["complete"] = ended;
    data["userIds"] = userIds;
    return data;
}

} // namespace gameserver
