#pragma once
// The server's user record, as the app-config reply and the stored common user data hold it.

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>

/// One user of the game server.
struct User_data {
    std::string id;
    std::string appName;
    std::string client_version;
    std::string uid;
    std::string countryCode;
    std::string registerTime;
    std::int32_t groupID = 0;
};

template <class A>
void JsonFields(A& a, User_data& r)
{
    a("id", r.id)("appName", r.appName)("client_version", r.client_version)("uid", r.uid);
    a("countryCode", r.countryCode)("registerTime", r.registerTime)("groupID", r.groupID);
}
