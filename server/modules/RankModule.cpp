/*
 * Keeps one ranking entry per "mid" and builds the world and country lists from the same table. An
 * upload replaces the player's entry and raises a version counter in one transaction. A list
 * request reads the ordered rows as delimited text together with that counter, then compresses and
 * encodes the text for the reply. The order rests on reached_ms, which an upload carries over as
 * long as level and stars stay the same.
 */
#include "server/modules/RankModule.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Gzip.h"

#include <algorithm>
#include <limits>

namespace gameserver {

namespace {

// The counter's name in the meta store; Upload raises it and List sends it as "dataVersion".
constexpr const char* kVersionKey = "rank_version";

// Swaps the two separators one for one, so "a#b@c" becomes "a_b_c". It is applied when a list is
// built, so the table keeps the text as uploaded.
std::string ListSafe(std::string text)
{
    std::replace(text.begin(), text.end(), '#', '_');
    std::replace(text.begin(), text.end(), '@', '_');
    return text;
}

// A missing field counts as 0, and a value outside 32 bits is moved to the nearest bound:
// 3000000000 becomes 2147483647.
std::int64_t Int32Field(const engine::Json& body, std::string_view key)
{
    const std::int64_t value = OptionalInteger(body, key, true).value_or(0);
    return std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

} // namespace

RankModule::RankModule(ServerContext& context) : m_Context(context), m_Meta(context.db)
{
    // The index follows the sort of ListText up to the last tie-break, mid; a change to one order
    // needs the same change in the other.
    m_Context.db.ExecScript("CREATE TABLE IF NOT EXISTS rank_entries ("
                            " mid TEXT PRIMARY KEY, nikeName TEXT NOT NULL, headId INTEGER NOT NULL,"
                            " badgeId INTEGER NOT NULL, starAmount INTEGER NOT NULL, maxLevel INTEGER NOT NULL,"
                            " passVip INTEGER NOT NULL, countryCode TEXT NOT NULL, reached_ms INTEGER NOT NULL,"
                            " updated_ms INTEGER NOT NULL);"
                            "CREATE INDEX IF NOT EXISTS rank_order ON rank_entries (maxLevel DESC, starAmount DESC,"
                            " reached_ms ASC)");
}

void RankModule::Register(Router& routes)
{
    routes.Add("POST", kUploadPath, [this](const ServerRequest& request) { return Upload(request); });
    routes.Add("GET", kWorldPath, [this](const ServerRequest&) { return List(""); });
    routes.Add("GET", kLocalPath, [this](const ServerRequest& request) {
        const std::string country = RequireQuery(request, "countryCode");
        // An empty country must be refused here, since ListText takes "" as the whole world and
        // the local list would then show everybody.
        if (country.empty()) {
            throw BadRequest("the query parameter \"countryCode\" is empty");
        }
        return List(country);
    });
}

ServerReply RankModule::Upload(const ServerRequest& request)
{
    const engine::Json body = RequireJsonObject(request);
    const std::string mid = RequireText(body, "mid");
    if (mid.empty()) {
        throw BadRequest("the field \"mid\" is empty");
    }
    const std::string name = OptionalText(body, "nikeName").value_or("");
    const std::string country = OptionalText(body, "countryCode").value_or("");
    const std::int64_t level = Int32Field(body, "maxLevel");
    const std::int64_t stars = Int32Field(body, "starAmount");
    const std::int64_t now = m_Context.clock.NowMilliseconds();
    m_Context.db.Transaction([&] {
        // Who reached a level and star count first stays ahead of those who reach it later.
        const std::optional<DbRow> old =
            m_Context.db.QueryOne("SELECT maxLevel, starAmount, reached_ms FROM rank_entries WHERE mid = ?", {mid});
        // An entry at level 50 with 120 stars reached at 1000 keeps 1000 when the same pair is
        // uploaded at 2000. If either number differs, up or down, or there is no entry yet, the
        // time becomes now.
        const std::int64_t reached = old && old->Int(0) == level && old->Int(1) == stars ? old->Int(2) : now;
        m_Context.db.Exec(
            "INSERT INTO rank_entries (mid, nikeName, headId, badgeId, starAmount, maxLevel, passVip, countryCode,"
            " reached_ms, updated_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
            " ON CONFLICT(mid) DO UPDATE SET nikeName = excluded.nikeName, headId = excluded.headId,"
            " badgeId = excluded.badgeId, starAmount = excluded.starAmount, maxLevel = excluded.maxLevel,"
            " passVip = excluded.passVip, countryCode = excluded.countryCode, reached_ms = excluded.reached_ms,"
            " updated_ms = excluded.updated_ms",
            {mid, name, Int32Field(body, "headId"), Int32Field(body, "badgeId"), stars, level,
             Int32Field(body, "passVip"), country, reached, now});
        // Raised by every upload, also one that repeats the stored values, and inside the
        // transaction so that entry and version change together.
        m_Meta.Set(kVersionKey, std::to_string(m_Meta.GetInt(kVersionKey, 0) + 1));
    });
    return ServerReply::Envelope(nullptr);
}

std::string RankModule::ListText(const std::string& countryCode)
{
    // ?1 is bound once and used twice: empty switches the country filter off. The final sort by
    // mid settles full ties, so equal entries do not change places between requests.
    const char* sql = "SELECT mid, nikeName, headId, starAmount, maxLevel, countryCode, passVip, badgeId"
                      " FROM rank_entries WHERE (?1 = '' OR countryCode = ?1)"
                      " ORDER BY maxLevel DESC, starAmount DESC, reached_ms ASC, mid ASC LIMIT ?2";
    std::string text;
    int rank = 0;
    for (const DbRow& row : m_Context.db.Query(sql, {countryCode, static_cast<std::int64_t>(kListLength)})) {
        if (!text.empty()) {
            text += '@';
        }
        // Ranks are row positions from 1 within the requested list, so ties get different ranks
        // and a player's country rank can differ from their world rank.
        ++rank;
        text += ListSafe(row.Text(0)) + "#" + ListSafe(row.Text(1)) + "#" + row.Text(2) + "#" + std::to_string(rank) +
                "#" + row.Text(3) + "#" + row.Text(4) + "#" + ListSafe(row.Text(5)) + "#" + row.Text(6) + "#" +
                row.Text(7);
    }
    return text;
}

ServerReply RankModule::List(const std::string& countryCode)
{
    std::string text;
    std::int64_t version = 0;
    {
        // One lock covers both reads, so the version belongs to the text sent with it; the block
        // ends before the compression, which needs no database.
        auto lock = m_Context.db.Lock();
        text = ListText(countryCode);
        version = m_Meta.GetInt(kVersionKey, 0);
    }
    engine::Json data = engine::Json::object();
    data["dataVersion"] = version;
    // A list without entries goes out as an empty string, not as an encoded gzip stream of
    // nothing.
    data["rank"] = text.empty() ? std::string() : engine::Base64::Encode(engine::Gzip::Compress(engine::ToBytes(text)));
    return ServerReply::Envelope(data);
}

} // namespace gameserver
