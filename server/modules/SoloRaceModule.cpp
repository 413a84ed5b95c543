/*
 * Runs duels between a player and a simulated opponent, one row of solo_duels each. SignUp adds a
 * row with matched_ms 0, counts asks on it until the number drawn from its seed is passed, then
 * writes the opponent and the end time into it. Report stores the player's points while the duel
 * runs and compares them with the opponent's. Those are not stored: OpponentPoints works them out
 * from the row's seed and times on each call, so both routes agree for the same moment.
 */
#include "server/modules/SoloRaceModule.h"

#include "server/competition/RivalSimulator.h"
#include "server/competition/SeededRandom.h"

#include <algorithm>
#include <limits>

namespace gameserver {

namespace {

/// A won level of the simulated opponent scores like a first entry.
constexpr std::int64_t kPointsPerWin = 10;

// Takes the opponent from columns 4 to 6, so a query whose row is passed here must select
// opponent, opponent_nick and opponent_head in those places.
engine::Json OpponentRow(const DbRow& duel, std::int64_t points)
{
    return engine::Json{{"userId", duel.Text(4)}, {"nickName", duel.Text(5)},
                        {"headId", duel.Text(6)}, {"photoFrameId", "1"},
                        {"passVip", 0},           {"progress", points}};
}

} // namespace

SoloRaceModule::SoloRaceModule(ServerContext& context) : m_Context(context)
{
    // One row per duel; a search before its match is a row with matched_ms 0 that counts the asks.
    m_Context.db.ExecScript("CREATE TABLE IF NOT EXISTS solo_duels ("
                            " group_id INTEGER PRIMARY KEY AUTOINCREMENT, player TEXT NOT NULL,"
                            " edition INTEGER NOT NULL, asks INTEGER NOT NULL, matched_ms INTEGER NOT NULL,"
                            " end_ms INTEGER NOT NULL, seed INTEGER NOT NULL, opponent TEXT NOT NULL,"
                            " opponent_nick TEXT NOT NULL, opponent_head TEXT NOT NULL,"
                            " progress INTEGER NOT NULL DEFAULT 0, nick TEXT NOT NULL DEFAULT '',"
                            " head TEXT NOT NULL DEFAULT '1');"
                            "CREATE INDEX IF NOT EXISTS solo_duels_player ON solo_duels (player, edition);");
}

void SoloRaceModule::Register(Router& routes)
{
    routes.Add("POST", kSignUpPath, [this](const ServerRequest& request) { return SignUp(request); });
    routes.Add("POST", kReportPath, [this](const ServerRequest& request) { return Report(request); });
}

// Simulates from startMs up to nowMs held within the duel: with start 1,000, end 61,000 and now
// 90,000 it stops at 61,000, so the points stay as they were at the end. std::max keeps the upper
// bound from falling below the lower one, which std::clamp requires.
std::int64_t SoloRaceModule::OpponentPoints(std::uint64_t seed, std::int64_t startMs, std::int64_t endMs,
                                            std::int64_t nowMs) const
{
    RivalPace pace;
    pace.minStepSeconds = 300;
    pace.maxStepSeconds = 1500;
    // The cap counts wins, not points: 1,000,000 / 10 = 100,000 wins, so the opponent stays within
    // the kMaxPoints a report may carry.
    pace.cap = kMaxPoints / kPointsPerWin;
    const RivalSimulator rivals(seed, pace);
    const std::int64_t until = std::clamp(nowMs, startMs, std::max(startMs, endMs));
    return rivals.At(0, startMs, until).progress * kPointsPerWin;
}

ServerReply SoloRaceModule::SignUp(const ServerRequest& request)
{
    const engine::Json body = RequireJsonObject(request);
    const std::string player = RequirePlayerId(body);
    const std::int64_t edition = RequireEditionId(body);
    const std::int64_t racingSeconds = BoundedInteger(body, "racingTime", 0, 1, kMaxRacingSeconds);
    const std::string nick = OptionalText(body, "nickName").value_or("");
    const std::string head = OptionalText(body, "headId").value_or("1");
    const std::int64_t now = m_Context.clock.NowMilliseconds();

    // Held until the reply is built, so two asks at once cannot both find no duel and insert two
    // rows, and LastInsertRowId below refers to this insert.
    const auto lock = m_Context.db.Lock();
    // The newest row decides. A row still searching has end_ms 0, so the test below needs
    // matched_ms too; by time alone each ask would start a new row and the count would never grow.
    std::optional<DbRow> duel = m_Context.db.QueryOne(
        "SELECT group_id, asks, matched_ms, end_ms, opponent, opponent_nick, opponent_head, seed FROM solo_duels"
        " WHERE player = ? AND edition = ? ORDER BY group_id DESC LIMIT 1",
        {player, edition});
    // A duel that is over leaves room for the next search.
    if (!duel || (duel->Int(2) != 0 && now >= duel->Int(3))) {
        // The last duel's id (0 when there is none) is part of the hashed text, so a rematch in
        // the same edition is seeded from a different text.
        const std::uint64_t seed =
            SeededRandom::Mix(m_Context.seed, SeededRandom::HashText(player + "#" + std::to_string(edition) + "#" +
                                                                     std::to_string(duel ? duel->Int(0) : 0)));
        // The shift leaves 63 bits, so the seed fits SQLite's signed integer without turning
        // negative. Matching and points use this stored value, not the unshifted one.
        m_Context.db.Exec("INSERT INTO solo_duels (player, edition, asks, matched_ms, end_ms, seed, opponent,"
                          " opponent_nick, opponent_head, nick, head) VALUES (?, ?, 0, 0, 0, ?, '', '', '', ?, ?)",
                          {player, edition, static_cast<std::int64_t>(seed >> 1), nick, head});
        duel = m_Context.db.QueryOne("SELECT group_id, asks, matched_ms, end_ms, opponent, opponent_nick,"
                                     " opponent_head, seed FROM solo_duels WHERE group_id = ?",
                                     {m_Context.db.LastInsertRowId()});
    }
    const std::int64_t groupId = duel->Int(0);
    const auto seed = static_cast<std::uint64_t>(duel->Int(7));
    engine::Json data = engine::Json::object();
    data["groupId"] = groupId;
    data["seq"] = 0;
    if (duel->Int(2) == 0) {
        // The generator starts afresh from the stored seed on each ask and so draws the same
        // waiting number. With 2 drawn, asks 1 and 2 find nobody and ask 3 makes the match.
        SeededRandom random(seed);
        const std::int64_t waiting = random.Between(1, kMaxWaitingAsks);
        const std::int64_t asks = duel->Int(1) + 1;
        if (asks <= waiting) {
            m_Context.db.Exec("UPDATE solo_duels SET asks = ? WHERE group_id = ?", {asks, groupId});
            data["racingEndTime"] = 0;
            data["pkUser"] = nullptr;
            return ServerReply::Envelope(data);
        }
        // Supplies the opponent's id, name and head; its progress is not used, so the default pace
        // will do here.
        const RivalState rival = RivalSimulator(seed, RivalPace{}).At(0, now, now);
        m_Context.db.Exec(
            "UPDATE solo_duels SET asks = ?, matched_ms = ?, end_ms = ?, opponent = ?,"
            " opponent_nick = ?, opponent_head = ? WHERE group_id = ?",
            {asks, now, now + racingSeconds * 1000, rival.id, rival.nickName, std::to_string(rival.headId), groupId});
        duel = m_Context.db.QueryOne("SELECT group_id, asks, matched_ms, end_ms, opponent, opponent_nick,"
                                     " opponent_head, seed FROM solo_duels WHERE group_id = ?",
                                     {groupId});
    }
    // The row keeps milliseconds, the reply whole seconds rounded down: 1,700,000,600,900 becomes
    // 1,700,000,600.
    data["racingEndTime"] = duel->Int(3) / 1000;
    data["pkUser"] = OpponentRow(*duel, OpponentPoints(seed, duel->Int(2), duel->Int(3), now));
    return ServerReply::Envelope(data);
}

ServerReply SoloRaceModule::Report(const ServerRequest& request)
{
    const engine::Json body = RequireJsonObject(request);
    const std::string player = RequirePlayerId(body);
    const std::int64_t groupId = RequireGroupId(body);
    const std::int64_t points = BoundedInteger(body, "progress", 0, 0, kMaxPoints);
    const std::int64_t now = m_Context.clock.NowMilliseconds();
    const auto lock = m_Context.db.Lock();
    const std::optional<DbRow> duel = m_Context.db.QueryOne(
        "SELECT group_id, player, matched_ms, end_ms, opponent, opponent_nick, opponent_head, seed, progress,"
        " nick, head FROM solo_duels WHERE group_id = ?",
        {groupId});
    // Another player's duel and one still searching get the same 404 as an unknown id.
    if (!duel || duel->Text(1) != player || duel->Int(2) == 0) {
        throw BadRequest("the player has no duel " + std::to_string(groupId), 404);
    }
    const std::int64_t endMs = duel->Int(3);
    const bool over = now >= endMs;
    // The stored points stand once the duel is over. While it runs the report replaces them, even
    // with a lower number.
    std::int64_t mine = duel->Int(8);
    if (!over) {
        // After the end the result is final: a late report changes nothing.
        mine = points;
        m_Context.db.Exec("UPDATE solo_duels SET progress = ?, nick = ?, head = ? WHERE group_id = ?",
                          {mine, OptionalText(body, "nickName").value_or(duel->Text(9)),
                           OptionalText(body, "headId").value_or(duel->Text(10)), groupId});
    }
    const std::int64_t theirs = OpponentPoints(static_cast<std::uint64_t>(duel->Int(7)), duel->Int(2), endMs, now);
    engine::Json list = engine::Json::array();
    list.push_back(engine::Json{{"userId", player},
                                {"nickName", OptionalText(body, "nickName").value_or(duel->Text(9))},
                                {"headId", OptionalText(body, "headId").value_or(duel->Text(10))},
                                {"photoFrameId", "1"},
                                {"passVip", BoundedInteger(body, "passVip", 0, 0, 1000)},
                                {"progress", mine}});
    engine::Json opponent = engine::Json::object();
    opponent["userId"] = duel->Text(4);
    opponent["nickName"] = duel->Text(5);
    opponent["headId"] = duel->Text(6);
    opponent["photoFrameId"] = "1";
    opponent["passVip"] = 0;
    opponent["progress"] = theirs;
    list.push_back(opponent);
    engine::Json data = engine::Json::object();
    data["complete"] = over;
    data["userList"] = list;
    // After the end, 120 against 110 names the player; equal points or a running duel name nobody.
    data["winner"] = !over || mine == theirs ? std::string() : (mine > theirs ? player : duel->Text(4));
    return ServerReply::Envelope(data);
}

} // namespace gameserver
