#pragma once
// The reports the game sends, accepted and kept (table "reports": kind, route, device id, the record's
// JSON, when it came):
// - business events through the route table: route 25 "/q7v/bricks/userAction" (one record as the
//   body) and route 26 "/q7v/bricks/userActionBatch" ({"list": the records' JSON array as text}),
//   answered {"code": 1, "data": null};
// - the reporting service's income records: POST "/bussiness/<client name>" with {"data": the
//   records' JSON array as text}, answered {"status": 1, "msg": "ok", "data": {"FailedPutCount": 0,
//   "RequestResponses": [{"RecordId"}...]}};
// - its custom events: POST "/q7v/v2/userAction" with {"data": JSON text}, answered
//   {"status": 1, "msg": "ok", "data": ""}.
// A post's records are kept in one transaction: all of them or, refused, none.

#include "server/modules/ServerModule.h"

#include <string>
#include <vector>

namespace gameserver {

class ReportingModule final : public ServerModule {
public:
    explicit ReportingModule(ServerContext& context);
    void Register(Router& routes) override;

    static constexpr const char* kSinglePath = "/q7v/bricks/userAction";
    static constexpr const char* kBatchPath = "/q7v/bricks/userActionBatch";
    static constexpr const char* kIncomeRoot = "/bussiness/";
    static constexpr const char* kCustomEventPath = "/q7v/v2/userAction";

    /// The kept records of one kind ("business", "income", "custom"), oldest first, as JSON.
    std::vector<engine::Json> Records(const std::string& kind);

private:
    /// Keeps the records; returns their ids.
    std::vector<std::int64_t> Keep(const std::string& kind, const ServerRequest& request,
                                   const std::vector<engine::Json>& records);

    ServerContext& m_Context;
};

} // namespace gameserver
