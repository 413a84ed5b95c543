#include "services/AssetBundleManager.h"

bool AssetBundleManager::bAssetBundleExist(std::string_view) const { return false; }

std::optional<std::string> AssetBundleManager::LoadAssetBundleSync(std::string_view, std::string_view) const
{
    return std::nullopt;
}
