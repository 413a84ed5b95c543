/*
 * Loads the income tracker's configuration and names its advert event kinds. A missing asset
 * returns none without a log line here, while an unreadable one is also logged, so a caller sees
 * either a parsed configuration or none.
 */
#include "ads_analytics/reporting/CinderwellRecords.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace CinderwellNetwork {

std::optional<CinderwellConfig> CinderwellConfig::Load()
{
    const std::optional<std::string> text = engine::Resources::TryLoadText(kPath);
    if (!text) {
        return std::nullopt;
    }
    CinderwellConfig config;
    std::string error;
    if (!engine::FromJsonText(*text, config, &error)) {
        engine::Log::Warning(std::string("[CinderwellTrack] ") + kPath + " is unreadable: " + error);
        return std::nullopt;
    }
    return config;
}

std::string_view EnumName(CinderAdEventNameEnum kind)
{
    switch (kind) {
    case CinderAdEventNameEnum::ad_click: return "ad_click";
    case CinderAdEventNameEnum::video_imp: return "video_imp";
    case CinderAdEventNameEnum::interstitial_imp: return "interstitial_imp";
    case CinderAdEventNameEnum::iap: return "iap";
    }
    // Reached only by a value outside the enumeration, such as 4 cast to it.
    return "ad_click";
}

} // namespace CinderwellNetwork
