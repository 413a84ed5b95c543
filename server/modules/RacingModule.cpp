#include "server/modules/RacingModule.h"

#include "server/competition/RivalSimulator.h"
#include "server/competition/Standings.h"

#include <algorithm>
#include <limits>
#include <map>

namespace gameserver {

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
    const std::optional<std::int64_t> edition = OptionalInteger(body, "activityId", true);
    if (!edition || *edition <= 0) {
        throw BadRequest("the field \"activityId\" is missing or not a positive number");
    }
    std::string event = OptionalText(body, "activityName").value_or("");
    if (event.empty()) {
        event = kDefaultEvent;
    }
    const GroupKey key{event, std::to_string(*edition), BoundedInteger(body, "stage", 1, 0, kMaxStageNum)};
    GroupShape shape;
    shape.size = BoundedInteger(body, "groupNum", 5, 1, kMaxGroupSize);
    shape.playersPerGroup = 1;
    shape.level = std::to_string(BoundedInteger(body, "stageId", 0, 0, std::numeric_limits<std::int32_t>::max()));
    const std::int64_t winNum = BoundedInteger(body, "winNum", 3, 1, shape.size);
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
    const std::optional<std::int64_t> groupId = OptionalInteger(body, "groupId", true);
    if (!groupId) {
        throw BadRequest("the field \"groupId\" is missing");
    }
    const std::int64_t stageNum = BoundedInteger(body, "stageNum", 1, 1, kMaxStageNum);
    const std::int64_t progress = BoundedInteger(body, "progress", 0, 0, stageNum);
    const std::int64_t now = m_Context.clock.NowMilliseconds();
    const auto lock = m_Context.db.Lock();
    if (!m_Groups.Seat(*groupId, player)) {
        throw BadRequest("the player is not in group " + std::to_string(*groupId), 404);
    }
    m_Groups.Report(*groupId, player, progress, now);
    std::string head = OptionalText(body, "headId").value_or("");
    std::string frame = OptionalText(body, "photoFrameId").value_or("");
    m_Context.db.Exec(
        "INSERT INTO racing_players (group_id, player, nick, head, photo_frame, pass_vip) VALUES (?, ?, ?, ?, ?, ?)"
        " ON CONFLICT(group_id, player) DO UPDATE SET nick = excluded.nick, head = excluded.head,"
        " photo_frame = excluded.photo_frame, pass_vip = excluded.pass_vip",
        {*groupId, player, OptionalText(body, "nickName").value_or(""), head.empty() ? std::string("1") : head,
         frame.empty() ? std::string("1") : frame, BoundedInteger(body, "passVip", 0, 0, 1000)});
    return ServerReply::Envelope(StandingsOf(*groupId, stageNum, now));
}

engine::Json RacingModule::StandingsOf(std::int64_t groupId, std::int64_t stageNum, std::int64_t nowMs)
{
    const std::vector<GroupMember> members = m_Groups.Members(groupId);
    std::optional<GroupSeat> seat;
    if (!members.empty()) {
        seat = m_Groups.Seat(groupId, members.front().player);
    }
    const std::optional<DbRow> race =
        m_Context.db.QueryOne("SELECT win_num, end_ms, stage FROM racing_groups WHERE group_id = ?", {groupId});
    const std::int64_t winNum = race ? race->Int(0) : 3;
    const std::int64_t endMs = race ? race->Int(1) : 0;
    const bool ended = endMs > 0 && nowMs >= endMs;

    std::vector<StandingRow> rows;
    std::map<std::string, engine::Json> shown;
    std::string userIds;
    for (const GroupMember& member : members) {
        rows.push_back({member.player, member.progress, member.reachedMs, member.seat, 0});
        engine::Json row = engine::Json::object();
        row["userId"] = member.player;
        row["nickName"] = "";
        row["headId"] = "1";
        row["photoFrameId"] = "1";
        row["passVip"] = 0;
        if (const std::optional<DbRow> looks = m_Context.db.QueryOne(
                "SELECT nick, head, photo_frame, pass_vip FROM racing_players WHERE group_id = ? AND player = ?",
                {groupId, member.player})) {
            row["nickName"] = looks->Text(0);
            row["headId"] = looks->Text(1);
            row["photoFrameId"] = looks->Text(2);
            row["passVip"] = looks->Int(3);
        }
        shown[member.player] = row;
        userIds += (userIds.empty() ? "" : ",") + member.player;
    }
    if (seat) {
        // A rival wins a level every 10 to 60 minutes: a race of ten levels takes them a few hours to
        // half a day, so a player who keeps playing has a fair chance.
        RivalPace pace;
        pace.minStepSeconds = 600;
        pace.maxStepSeconds = 3600;
        pace.cap = stageNum;
        const RivalSimulator rivals(seat->seed, pace);
        const std::int64_t until = ended ? endMs : nowMs;
        const int count =
            static_cast<int>(std::max<std::int64_t>(0, seat->size - static_cast<std::int64_t>(members.size())));
        for (const RivalState& rival : rivals.All(count, seat->createdMs, std::max(until, seat->createdMs))) {
            rows.push_back({rival.id, std::min(rival.progress, stageNum), rival.reachedMs,
                            static_cast<std::int64_t>(members.size()) + rival.index, 0});
            engine::Json row = engine::Json::object();
            row["userId"] = rival.id;
            row["nickName"] = rival.nickName;
            row["headId"] = std::to_string(rival.headId);
            row["photoFrameId"] = "1";
            row["passVip"] = 0;
            shown[rival.id] = row;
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
    data["stage"] = race ? race->Int(2) : 1;
    data["complete"] = ended || CountReached(rows, stageNum) >= winNum;
    data["userIds"] = userIds;
    return data;
}

} // namespace gameserver
