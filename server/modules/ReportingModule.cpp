/*
 * Stores whatever the game reports in one table and acknowledges it. Each route unpacks its own
 * body form into JSON records and passes them to Keep, which writes them with the kind, route,
 * "uid" header and arrival time. Business reports get the usual envelope, while income and custom
 * ones get a reply with "status", "msg" and "data". Records reads a kind back in the order it was
 * stored.
 */
#include "server/modules/ReportingModule.h"

namespace gameserver {

namespace {

// The JSON array held as text in a member ("list", "data").
std::vector<engine::Json> ArrayInText(const engine::Json& body, std::string_view key)
{
    const std::string text = RequireText(body, key);
    // The array is JSON written inside a JSON string, so it needs a second parse: {"list":
    // "[{},{}]"} yields two records. An empty array is accepted and yields none.
    engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed.Ok()) {
        throw BadRequest("the field \"" + std::string(key) + "\" is not JSON text: " + parsed.error);
    }
    if (!parsed.value.is_array()) {
        throw BadRequest("the field \"" + std::string(key) + "\" does not hold a JSON array of records");
    }
    return std::vector<engine::Json>(parsed.value.begin(), parsed.value.end());
}

// The reply form of the income and custom routes, which differ from the business ones in not using
// the envelope.
ServerReply ReportingOk(const engine::Json& data)
{
    engine::Json body = engine::Json::object();
    body["status"] = 1;
    body["msg"] = "ok";
    body["data"] = data;
    return ServerReply::JsonBody(body);
}

} // namespace

ReportingModule::ReportingModule(ServerContext& context) : m_Context(context)
{
    m_Context.db.ExecScript("CREATE TABLE IF NOT EXISTS reports ("
                            " id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, route TEXT NOT NULL,"
                            " uid TEXT NOT NULL, record TEXT NOT NULL, received_ms INTEGER NOT NULL)");
}

std::vector<std::int64_t> ReportingModule::Keep(const std::string& kind, const ServerRequest& request,
                                                const std::vector<engine::Json>& records)
{
    // The ids come back in the order of the records, which the income reply relies on. All records
    // of one request share one arrival time and one transaction; a request without a "uid" header
    // is stored with an empty one.
    std::vector<std::int64_t> ids;
    const std::string uid = request.Header("uid").value_or("");
    const std::int64_t now = m_Context.clock.NowMilliseconds();
    m_Context.db.Transaction([&] {
        for (const engine::Json& record : records) {
            m_Context.db.Exec("INSERT INTO reports (kind, route, uid, record, received_ms) VALUES (?, ?, ?, ?, ?)",
                              {kind, request.path, uid, engine::DumpJson(record), now});
            // Must directly follow its insert, as the next insert replaces the last row id.
            ids.push_back(m_Context.db.LastInsertRowId());
        }
    });
    return ids;
}

std::vector<engine::Json> ReportingModule::Records(const std::string& kind)
{
    std::vector<engine::Json> records;
    for (const DbRow& row : m_Context.db.Query("SELECT record FROM reports WHERE kind = ? ORDER BY id", {kind})) {
        // A row that does not parse becomes a JSON null instead of being skipped, so the result
        // still has one element per stored row.
        records.push_back(engine::TryParseJson(row.Text(0)).value_or(engine::Json()));
    }
    return records;
}

void ReportingModule::Register(Router& routes)
{
    routes.Add("POST", kSinglePath, [this](const ServerRequest& request) {
        Keep("business", request, {RequireJsonObject(request)});
        return ServerReply::Envelope(nullptr);
    });
    routes.Add("POST", kBatchPath, [this](const ServerRequest& request) {
        Keep("business", request, ArrayInText(RequireJsonObject(request), "list"));
        return ServerReply::Envelope(nullptr);
    });
    routes.AddTree("POST", kIncomeRoot, [this](const ServerRequest& request) {
        // The rest of the path after the root names the client. It is only checked here; Keep
        // stores the full path as the route.
        const std::string client = Router::RouteRest(request.path, kIncomeRoot);
        if (!IsPlainName(client)) {
            throw BadRequest("not a client name: \"" + client + "\"", 404);
        }
        const std::vector<std::int64_t> ids = Keep("income", request, ArrayInText(RequireJsonObject(request), "data"));
        engine::Json responses = engine::Json::array();
        for (const std::int64_t id : ids) {
            engine::Json response = engine::Json::object();
            // Sent as text, one response per record in the order received: two records stored as
            // rows 7 and 8 answer "7" and "8".
            response["RecordId"] = std::to_string(id);
            responses.push_back(std::move(response));
        }
        engine::Json data = engine::Json::object();
        data["FailedPutCount"] = 0;
        data["RequestResponses"] = std::move(responses);
        return ReportingOk(data);
    });
    routes.Add("POST", kCustomEventPath, [this](const ServerRequest& request) {
        const std::string text = RequireText(RequireJsonObject(request), "data");
        // Unlike the income route's "data", this text may hold a JSON value of another type than
        // an array.
        engine::JsonParseResult parsed = engine::ParseJson(text);
        if (!parsed.Ok()) {
            throw BadRequest("the field \"data\" is not JSON text: " + parsed.error);
        }
        Keep("custom", request, {parsed.value});
        return ReportingOk("");
    });
}

} // namespace gameserver
