/*
 * Parses a remote configuration text and walks down to its purchase section, leaving the object's
 * own fields untouched.
 */
#include "ads_analytics/startup/RemoteDataManager.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"

void RemoteDataManager::FromJson(const std::string& json, const std::string& /*newPurchaserJson*/)
{
    const engine::JsonParseResult parsed = engine::ParseJson(json);
    if (!parsed) {
        engine::Log::Error("RemoteDataManager FromJson: " + parsed.error);
        return;
    }
    const engine::Json* remote = engine::FindMember(parsed.value, REMOTE_CONFIG);
    // A missing section, or one that is not an object, ends the method without a log line; only
    // text that fails to parse is logged.
    if (remote != nullptr && remote->is_object()) {
        // The purchase items are read and, as LoadPurchaseItems, not kept.
        if (const engine::Json* iap = engine::FindMember(*remote, IAP_CONFIG); iap != nullptr) {
            // The entry is turned back into text because LoadPurchaseItems takes a string.
            LoadPurchaseItems(engine::DumpJson(*iap));
        }
    }
}
