/*
 * Serves the app's name, ids and version from one settings record, read on the first call of a
 * getter. The getters go through Setting, which fills the static held by Cache; Reload empties
 * that same static, so the next getter reads again. The text getters return references into it,
 * which end with a Reload.
 */
#include "services/AppInfo.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <optional>

namespace {

struct AppInfoSetting {
    std::string productName;
    std::string bundleId;
    std::string versionName;
    // Stays 1 for a setting that cannot be read, as the warning says.
    std::int32_t versionCode = 1;
    std::string supportEmail;
};

template <class A>
void JsonFields(A& a, AppInfoSetting& s)
{
    a("productName", s.productName)("bundleId", s.bundleId)("versionName", s.versionName)("versionCode", s.versionCode);
    a("supportEmail", s.supportEmail);
}

std::optional<AppInfoSetting>& Cache()
{
    static std::optional<AppInfoSetting> cache;
    return cache;
}

const AppInfoSetting& Setting()
{
    std::optional<AppInfoSetting>& cache = Cache();
    if (!cache) {
        AppInfoSetting setting;
        const std::optional<engine::Json> json = engine::Resources::LoadJson(AppInfo::kSettingPath);
        std::string error;
        if (!json || !engine::FromJson(*json, setting, &error)) {
            engine::Log::Warning(std::string("AppInfo: the setting ") + AppInfo::kSettingPath + " cannot be read " +
                                 error + "; the app has no name and version code 1");
            // A failed read may have filled some fields; starting over keeps a half-read identity
            // out of the cache.
            setting = AppInfoSetting{};
        }
        cache = std::move(setting);
    }
    return *cache;
}

} // namespace

const std::string& AppInfo::productName() { return Setting().productName; }

const std::string& AppInfo::bundleId() { return Setting().bundleId; }

const std::string& AppInfo::versionName() { return Setting().versionName; }

std::int32_t AppInfo::versionCode() { return Setting().versionCode; }

void AppInfo::Reload() { Cache().reset(); }

const std::string& AppInfo::supportEmail() { return Setting().supportEmail; }
