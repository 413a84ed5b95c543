#pragma once
// The decoration areas' state: one AreasData per area of the loaded area list, the area being painted
// ("CurrentSceneID", -1 when absent) and the areas whose completion reward was claimed ("RewardSceneID",
// ids joined by "#"), all through EncryptSet. It answers every decoration screen's status question and
// reconciles the saved state with a newly downloaded area list.
//
// An empty area list (a table that failed to load) leaves no current area: nothing is saved and every
// status is EM_NONE. A downloaded list that does not read or holds no area is neither stored nor used.

#include "home/AreasData.h"

#include "engine/assets/Hash128.h"
#include "engine/net/HttpClient.h"
#include "foundation/tools/MonoSingleton.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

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
    static constexpr const char* kCurrentSceneKey = "CurrentSceneID";
    static constexpr const char* kRewardSceneKey = "RewardSceneID";

    /// Init(), then AssetBundleManager.OnInit(), which starts the manifest download.
    void OnInit() override;
    /// Rebuilds the area data from the loaded area list and reads the current and rewarded areas.
    void Init();

    /// The saved current area (-1 when none is saved); setting it saves it only.
    std::int32_t CurrentSceneID() const;
    void SetCurrentSceneID(std::int32_t id);
    /// Makes the area current and saves it.
    void SaveCurrentSceneID(std::int32_t id);

    /// Whether the area's completion reward was claimed.
    bool bIsSceneReward(std::int32_t id) const;
    /// Records a claimed reward (once) and saves the list.
    void AddSceneReward(std::int32_t id);
    /// Deletes the area's pictures and, when it has data, its saved painting and its entry.
    void RemoveAreasData(std::int32_t id);
    /// The area's data, or null. Valid until the next Init() or RemoveAreasData of the area.
    AreasData* GetAreaDataByID(std::int32_t id);
    /// The status of an area; -1 asks for the current area.
    ENUM_SCENE_STATUS GetSceneStatus(std::int32_t id);

    /// A new "decoration" bundle arrived: its list is checked, the bundle stored with its hash, and the
    /// bundles of the areas already reached are fetched before the list is taken over.
    void NetFromDecorationUpdated(const engine::HttpResponse& response, const engine::assets::Hash128& hash);
    /// The downloader's end of a group download.
    void DownAllAssetSuccess();
    /// Takes over the new area list (reconciling painted and rewarded areas with it).
    void DownALlAssetSuccess();
    /// Fetches ahead the bundle of the area after the current one.
    void DownNextAreasAsset();

    /// Area id to data, in area-list order.
    std::vector<std::pair<std::int32_t, std::unique_ptr<AreasData>>> m_mapDecorateDataDict;
    /// Claimed areas, in claim order.
    std::vector<std::int32_t> m_listRewardedScene;
    /// The area being painted; -1 when there is none.
    std::int32_t m_nCurrentSceneID = -1;

    /// How often the downloader's callbacks came (for the downloader's own checks).
    std::int32_t DownNextAreasAssetCount() const { return m_DownNextAreasAssetCount; }
    std::int32_t DownAllAssetSuccessCount() const { return m_DownAllAssetSuccessCount; }
    std::int32_t NetFromDecorationUpdatedCount() const { return m_NetFromDecorationUpdatedCount; }

private:
    void SaveRewardedList() const;

    std::int32_t m_DownNextAreasAssetCount = 0;
    std::int32_t m_DownAllAssetSuccessCount = 0;
    std::int32_t m_NetFromDecorationUpdatedCount = 0;
};
