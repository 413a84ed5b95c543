#pragma once
// The installations the server knows, keyed by the device id each request carries in its "uid"
// header: a new installation gets the next user id and a group id, and keeps both from then on.

#include "server/store/Database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace gameserver {

/// One installation.
struct Player {
    std::string uid;
    /// The server's user id of the installation ("100001", ...).
    std::string userId;
    /// Its group (1 or 2, alternating by arrival: the game's test groups).
    std::int64_t groupId = 0;
};

class PlayerStore {
public:
    /// Makes the table when the database has none.
    explicit PlayerStore(Database& db);

    /// The installation of this device id, registered on its first visit.
    Player Enter(const std::string& uid, std::int64_t nowMilliseconds);
    /// The installation, when known.
    std::optional<Player> FindByUid(const std::string& uid);
    /// The installation of a user id, when known.
    std::optional<Player> FindByUserId(const std::string& userId);

    /// User ids count up from here.
    static constexpr std::int64_t kFirstUserId = 100001;
    static constexpr std::int64_t kGroups = 2;

private:
    Database& m_Db;
};

} // namespace gameserver
