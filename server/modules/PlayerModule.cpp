/*
 * Answers the app configuration request: the "uid" header and the server clock go to the player
 * store, and the user id and group id it returns go out under "user_data".
 */
#include "server/modules/PlayerModule.h"

namespace gameserver {

void PlayerModule::Register(Router& routes)
{
    routes.Add("POST", kPath, [this](const ServerRequest& request) {
        const Player player = m_Players.Enter(RequireHeader(request, "uid"), m_Context.clock.NowMilliseconds());
        engine::Json user = engine::Json::object();
        user["id"] = player.userId;
        user["groupID"] = player.groupId;
        engine::Json data = engine::Json::object();
        data["user_data"] = std::move(user);
        return ServerReply::Envelope(data);
    });
}

} // namespace gameserver
