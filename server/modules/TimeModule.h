#pragma once
// The server time: GET "/q7v/v2/getTimestamp" answers {"code": 1, "data": milliseconds since 1970}, the
// milliseconds a JSON integer as both game clients read it.

#include "server/modules/ServerModule.h"

namespace gameserver {

class TimeModule final : public ServerModule {
public:
    explicit TimeModule(ServerContext& context) : m_Context(context) {}
    void Register(Router& routes) override;

    static constexpr const char* kPath = "/q7v/v2/getTimestamp";

private:
    ServerContext& m_Context;
};

} // namespace gameserver
