#pragma once
// The static tables under "Configs/", loaded once per run at boot and read process-wide. A table that
// is missing or does not read (not JSON, a wrong field type, a repeated key) fails its load with an
// error naming the resource; the load returns false and the table stays absent, so a later call tries
// again. The decoration table is the exception: it is an empty list once its load has begun, and an
// area whose part list does not read gets no part map while the others load theirs.

#include "services/AssetBundleManager.h"
#include "services/BloonModels.h"
#include "services/ConfigModels.h"
#include "services/ShopModel.h"

#include "engine/assets/PlainName.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "foundation/tools/StringTools.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Process-wide configuration tables.
class ModelManager {
public:
    ModelManager() = delete;

    /// Level chests sorted by Level_Id.
    static inline std::optional<std::vector<LevelChestModel>> LevelChestList;
    /// Prop purchases by Prop_Id.
    static inline std::optional<std::map<std::int32_t, BuyPropsModel>> BuyPropsDict;
    /// Decoration areas in file order.
    static inline std::optional<std::vector<AreaModel>> m_listDecorateModel;
    /// Shop entries by ID, in file order.
    static inline std::optional<FlatTextMap<std::int32_t, ShopModel>> m_mapShopItemDict;
    /// Star chests in file order.
    static inline std::optional<std::vector<::StarChestModel>> StarChestModel;
    /// Coin-reserve tiers in file order.
    static inline std::optional<std::vector<GoldReserveData>> GoldReserveList;
    /// The discount gift; replaced by RefreshDiscountGift.
    static inline std::optional<DiscountGiftData> DiscountGiftConfig;
    /// Developer balloon positions.
    static inline std::vector<EditorBloonInfo> EditorBloonInfos;

    /// LoadLevelChestModel, then LoadBuyPropsModel; true when both tables are present.
    static bool LoadLevelConfigs();
    /// The decoration, shop, star-chest, coin-reserve and discount-gift tables, in this order; true
    /// when every one loaded.
    static bool LoadOtherConfigs();

    // Each does nothing (and answers true) when its table is present.
    static bool LoadLevelChestModel();
    static bool LoadBuyPropsModel();
    static bool LoadDecorateModel();
    static bool LoadShopModel();
    static bool LoadStarChestModel();
    static bool LoadGoldReserveList();
    static bool LoadDiscountGiftConfig();

    /// Coins for one prop: Coin / Num of its purchase (truncated); 0 without an entry or for Num 0.
    static std::int32_t GetPropPrice(std::int32_t propId);
    /// The first shop entry (table order) whose GoogleItemId is s, or null.
    static const ShopModel* GetShopModelByProductID(std::string_view s);
    /// The first shop entry of Type 2, or null.
    static const ShopModel* GetRemoveAdModel();
    /// Replaces the discount gift with the record in json; a text that does not read logs
    /// "创建失败，DiscountGift错误！" and keeps the old record.
    static void RefreshDiscountGift(std::string_view json);
    /// Drops the decoration table and loads it again.
    static bool ReloadDecorateModel();
    /// The area at the list position, or null.
    static const AreaModel* GetAreaModelByIndex(std::int32_t nIndex);
    /// The area of the id and the area after it (or before it); the neighbour is null outside the
    /// list, and with bCheckAb also when it has no parts. (null, null) for an unknown id.
    static std::pair<const AreaModel*, const AreaModel*> GetCurrentAreaAndNextUnlockAreaByID(std::int32_t nID,
                                                                                             bool bCheckAb);
    static std::pair<const AreaModel*, const AreaModel*> GetCurrentAreaAndLastUnlockAreaByID(std::int32_t nID,
                                                                                             bool bCheckAb);

    /// A JSON list of T from the cached bundle abName (lower-cased) when it holds fileName, else from
    /// "Configs/Decoration/{filePath}/{fileName}"; nothing when there is no text or it does not read.
    template <class T>
    static std::optional<std::vector<T>> GetDecoraLayerConfig(std::string_view filePath, std::string_view fileName,
                                                              std::string_view abName)
    {
        std::string bundle(abName);
        std::transform(bundle.begin(), bundle.end(), bundle.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::optional<std::string> text;
        // The names may come from a downloaded table: they name a bundle and a resource only when plain.
        if (!engine::assets::IsPlainName(fileName) || (!bundle.empty() && !engine::assets::IsPlainName(bundle))) {
            engine::Log::Warning("ModelManager: the area names \"" + bundle + "\", \"" + std::string(fileName) +
                                 "\" are not plain file names; refused");
            return std::nullopt;
        }
        if (!bundle.empty() && AssetBundleManager::Instance().bAssetBundleExist(bundle)) {
            text = AssetBundleManager::Instance().LoadAssetBundleSync(bundle, fileName);
        }
        const std::string resource = "Configs/Decoration/" + std::string(filePath) + "/" + std::string(fileName);
        if (!text) {
            text = engine::Resources::LoadText(resource);
        }
        if (!text) {
            return std::nullopt;
        }
        std::vector<T> list;
        std::string error;
        if (!engine::FromJsonText(*text, list, &error)) {
            engine::Log::Error("ModelManager: the table \"" + resource + "\" cannot be read: " + error);
            return std::nullopt;
        }
        return list;
    }

    /// Developer: logs the flowers all parts of the area cost.
    static void DebugOutPut(std::int32_t nID, const AreaModel& am);
    /// Developer: reads "<data>/EditorBloonInfo/EditorBloonInfo.Json" (made empty when missing).
    static void LoadEditorBloonInfo();
    /// Developer: writes EditorBloonInfos to that file.
    static void SaveEditorBloonInfo();
    /// Developer: writes each wave list of the level's record under the resources folder's
    /// "Config/EditorPos/Level_{levelId}/Wave_{w}/{name}.txt"; names that are not plain file names are
    /// skipped with a warning.
    static void SaveEditorBloonInfoToAssetsConfig(std::int32_t levelId);

    /// Drops every table (a new run; tests and tools).
    static void UnloadAll();
};
