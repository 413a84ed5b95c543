/*
 * Loads the server limits from a resource on first use and serves that one cached record until
 * Reload empties it. Reload destroys the cached record, so a reference from Get must not be kept
 * across it.
 */
#include "services/ServerLimits.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <optional>
#include <string>

template <class A>
void JsonFields(A& a, ServerLimitsSetting& s)
{
    a("MaxReplyBytes", s.MaxReplyBytes)("MaxConfigEntryBytes", s.MaxConfigEntryBytes)(
        "MaxRecoveryItems", s.MaxRecoveryItems)("MaxLevel", s.MaxLevel);
}

namespace ServerLimits {

namespace {

std::optional<ServerLimitsSetting>& Cached()
{
    static std::optional<ServerLimitsSetting> setting;
    return setting;
}

} // namespace

const ServerLimitsSetting& Get()
{
    std::optional<ServerLimitsSetting>& cached = Cached();
    if (cached) {
        return *cached;
    }
    ServerLimitsSetting setting;
    const std::optional<engine::Json> json = engine::Resources::LoadJson(kSettingPath);
    std::string error;
    // A MaxLevel of 0 rejects the whole setting, its other members too. The record is then rebuilt
    // because a failed read may have filled part of it.
    if (!json || !engine::FromJson(*json, setting, &error) || setting.MaxLevel < 1) {
        engine::Log::Warning(std::string("ServerLimits: the setting ") + kSettingPath +
                             " cannot be read; the built-in limits are used " + error);
        setting = ServerLimitsSetting{};
    }
    cached = setting;
    return *cached;
}

void Reload() { Cached().reset(); }

} // namespace ServerLimits
