#pragma once
// The decoration areas' state. This header holds only what the profile and the decoration bundles
// call: the start, which loads no saved areas yet and starts the bundles' manifest download; the
// download of the next area's assets after flowers are spent and the end of a group download, which
// are recorded until the areas are built; and a new decoration table bundle, which goes into the
// bundle cache with its hash.

#include "engine/assets/Hash128.h"
#include "engine/net/HttpClient.h"
#include "foundation/tools/MonoSingleton.h"

#include <cstdint>

/// Scene-object singleton of the decoration areas.
class AreasDataManager : public Kestrel::Tools::MonoSingleton<AreasDataManager> {
public:
    /// Calls AssetBundleManager.OnInit(), which starts the manifest download.
    void OnInit() override;
    /// Starts the download of the next area's bundle when it is not cached.
    void DownNextAreasAsset() { ++m_DownNextAreasAssetCount; }
    /// A group download is complete.
    void DownAllAssetSuccess() { ++m_DownAllAssetSuccessCount; }
    /// A new "decoration" bundle arrived: it is written into the bundle cache with its manifest hash.
    void NetFromDecorationUpdated(const engine::HttpResponse& response, const engine::assets::Hash128& hash);

    /// How often each call came.
    std::int32_t DownNextAreasAssetCount() const { return m_DownNextAreasAssetCount; }
    std::int32_t DownAllAssetSuccessCount() const { return m_DownAllAssetSuccessCount; }
    std::int32_t NetFromDecorationUpdatedCount() const { return m_NetFromDecorationUpdatedCount; }

private:
    std::int32_t m_DownNextAreasAssetCount = 0;
    std::int32_t m_DownAllAssetSuccessCount = 0;
    std::int32_t m_NetFromDecorationUpdatedCount = 0;
};
