#pragma once
// Data recovery: POST "/q7v/v2/quilletRepair/info" with {"app"} answers the recovery record an
// operator left for the asking player, {"id", "level", "prop", "removeAds", "honorPassVip"}, or an
// empty record when there is none. Records are files of the data folder's "recovery/" folder, named
// after the player's user id (the "userid" header) or device id (the "uid" header), "<id>.json". The
// game applies a record's id once, so the same record may be answered on every visit.

#include "server/modules/ServerModule.h"

#include <filesystem>
#include <optional>
#include <string>

namespace gameserver {

class RecoveryModule final : public ServerModule {
public:
    explicit RecoveryModule(ServerContext& context) : m_Context(context) {}
    void Register(Router& routes) override;

    static constexpr const char* kPath = "/q7v/v2/quilletRepair/info";
    /// The records' folder below the data folder.
    static constexpr const char* kFolder = "recovery";

private:
    std::optional<engine::Json> RecordOf(const std::string& key) const;

    ServerContext& m_Context;
};

} // namespace gameserver
