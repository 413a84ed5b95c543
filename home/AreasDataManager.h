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

/// Where an area stands: unknown, not reached yet, being painted, or painted to its end.
enum class ENUM_SCENE_STATUS : std::int32_t {
    EM_NONE = 0,
    EM_SCENE_LOCKED = 1,
    EM_SCENE_EDITTING = 2,
    EM_SCENE_COMPLETED = 3,
};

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

    /// The status of an area; -1 asks for the current area.
    ENUM_SCENE_STATUS GetSceneStatus(std::int32_t /*id*/) const { return ENUM_SCENE_STATUS::EM_NONE; }

    /// How often each call came.
    std::int32_t DownNextAreasAssetCount() const { return m_DownNextAreasAssetCount; }
    std::int32_t DownAllAssetSuccessCount() const { return m_DownAllAssetSuccessCount; }
    std::int32_t NetFromDecorationUpdatedCount() const { return m_NetFromDecorationUpdatedCount; }

    /// The area being painted; -1 when there is none.
    std::int32_t m_nCurrentSceneID = -1;

private:
    std::int32_t m_DownNextAreasAssetCount = 0;
    std::int32_t m_DownAllAssetSuccessCount = 0;
    std::int32_t m_NetFromDecorationUpdatedCount = 0;
};
