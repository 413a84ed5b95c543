#pragma once
// The server's user record kept in the common user data ("/userData") and the server time field.

#include "services/User_data.h"

#include "foundation/tools/MonoSingleton.h"

#include <cstdint>

/// Scene-object singleton.
class ServerGameData : public Kestrel::Tools::MonoSingleton<ServerGameData> {
public:
    /// The stored record when there is one (a stored text that does not read leaves the held record,
    /// with a warning); else the held record.
    User_data user();
    /// Stores the record's JSON and holds it.
    void SetUser(const User_data& record);
    /// The held server time (0); setting it does nothing.
    std::int64_t serverTime() const { return _serverTime; }
    void SetServerTime(std::int64_t) {}
    /// Does nothing.
    void Save() {}

private:
    User_data _user;
    std::int64_t _serverTime = 0;
};
