#pragma once
// The app configuration: POST "/q7v/v2/appconfig" (empty body) answers the installation's user id and
// group id, {"user_data": {"id": "100001", "groupID": 1}}, keyed by the request's "uid" header: a new id
// for a new installation, the same one on every later visit and after a restart.

#include "server/modules/ServerModule.h"
#include "server/store/PlayerStore.h"

namespace gameserver {

class PlayerModule final : public ServerModule {
public:
    explicit PlayerModule(ServerContext& context) : m_Context(context), m_Players(context.db) {}
    void Register(Router& routes) override;

    static constexpr const char* kPath = "/q7v/v2/appconfig";

private:
    ServerContext& m_Context;
    PlayerStore m_Players;
};

} // namespace gameserver
