#include "home/AreasDataManager.h"

#include "services/AssetBundleManager.h"

void AreasDataManager::OnInit() { AssetBundleManager::Instance().OnInit(); }

void AreasDataManager::NetFromDecorationUpdated(const engine::HttpResponse& response,
                                                const engine::assets::Hash128& hash)
{
    ++m_NetFromDecorationUpdatedCount;
    AssetBundleManager::Instance().SaveDownloadAssetBundleToLocal(&response, AssetBundleManager::decoration, hash);
}
