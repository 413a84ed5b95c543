/*
 * Reads the SDK configuration into one function-local static on first access and serves it from
 * there until Reload drops it, which also ends references handed out before.
 */
#include "services/AppConfig.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <optional>

namespace {

std::optional<AppConfigModel>& Loaded()
{
    static std::optional<AppConfigModel> model;
    return model;
}

} // namespace

void AppConfig::Reload() { Loaded().reset(); }

const AppConfigModel& AppConfig::Model()
{
    std::optional<AppConfigModel>& model = Loaded();
    if (!model) {
        AppConfigModel read;
        const std::optional<engine::Json> json = engine::Resources::LoadJson(kConfigPath);
        std::string error;
        if (!json || !engine::FromJson(*json, read, &error)) {
            engine::Log::Error(std::string("AppConfig: ") + kConfigPath + " cannot be read " + error);
            // Drops fields a failed read may have filled; storing the defaults stops further
            // tries.
            read = AppConfigModel{};
        }
        model = std::move(read);
    }
    return *model;
}
