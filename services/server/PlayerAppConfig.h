#pragma once
// The app-config reply of the game server as a record. The user-id fetch reads the reply as a JSON
// tree; the record names its shape.

#include "services/User_data.h"

#include "engine/json/JsonRecord.h"

#include <string>

/// Advert settings of the reply (no members).
struct AdsConfigDTO {};
/// App settings of the reply (no members).
struct AppConfigDTO {};

template <class A>
void JsonFields(A&, AdsConfigDTO&)
{}

template <class A>
void JsonFields(A&, AppConfigDTO&)
{}

/// The reply's "data".
struct PlayerAppConfig {
    std::string time;
    AdsConfigDTO adsConfig;
    AppConfigDTO appConfig;
    User_data user_data;
};

template <class A>
void JsonFields(A& a, PlayerAppConfig& r)
{
    a("time", r.time)("adsConfig", r.adsConfig)("appConfig", r.appConfig)("user_data", r.user_data);
}
