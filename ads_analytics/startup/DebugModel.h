/*
 * Holds a set of on/off flags, all false by default, and the template that ties each one to its
 * JSON key.
 */
#pragma once
// Debug switches of a configuration asset; nothing in the game reads them.

#include "engine/json/JsonRecord.h"

/// Debug switches.
struct DebugModel {
    bool IsDebug = false;
    bool OfflineDebug = false;
    bool NGUILogDebug = false;
    bool MoneyDebug = false;
    bool FreeBonusDebug = false;
    bool TestAdsDebug = false;
    bool LogEventDebug = false;
    bool IsLadyUser = false;
    bool ShowServerConfig = false;
    bool IsDevelopmentServer = false;
};

// The archive type A decides the direction, and r is non-const so that a reading archive can fill
// it. A new flag needs an entry here as well, with its key matching the stored text exactly.
template <class A>
void JsonFields(A& a, DebugModel& r)
{
    a("IsDebug", r.IsDebug)("OfflineDebug", r.OfflineDebug)("NGUILogDebug", r.NGUILogDebug)("MoneyDebug", r.MoneyDebug);
    a("FreeBonusDebug", r.FreeBonusDebug)("TestAdsDebug", r.TestAdsDebug)("LogEventDebug", r.LogEventDebug);
    a("IsLadyUser", r.IsLadyUser)("ShowServerConfig", r.ShowServerConfig)("IsDevelopmentServer", r.IsDevelopmentServer);
}
