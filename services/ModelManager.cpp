/*
 * Fills the process-wide configuration tables from JSON resources, answers lookups over them, and
 * keeps the developer balloon positions in files. Most loaders return early when their table is
 * present and publish it only after a complete read, so a failure can be retried; the decoration
 * loader publishes an empty list first. The lookups do not load anything: before the matching load
 * they give null or 0. The pointers they return point into the tables, so they must not be kept
 * across UnloadAll or, for areas, ReloadDecorateModel.
 */
#include "services/ModelManager.h"

#include "engine/core/Application.h"
#include "engine/text/Parse.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace {

constexpr const char* kLevelChestPath = "Configs/LevelChest";
constexpr const char* kBuyPropsPath = "Configs/BuyProps";
constexpr const char* kDecorationPath = "Configs/Decoration/Decoration";
constexpr const char* kShopModelPath = "Configs/ShopModel";
constexpr const char* kStarChestPath = "Configs/StarChest";
constexpr const char* kGoldReservePath = "Configs/GoldReserve";
constexpr const char* kDiscountGiftPath = "Configs/DiscountGift";

// Only logs; the caller still has to return its own failure value.
void LoadFailed(std::string_view resource, std::string_view reason)
{
    engine::Log::Error("ModelManager: the table \"" + std::string(resource) +
                       "\" cannot be loaded: " + std::string(reason));
}

// The record of a table resource; nothing (logged) when it is missing or does not read.
template <class T>
std::optional<T> ReadTable(const char* resource)
{
    // A missing resource and an unreadable one are reported separately, the second with the
    // parser's own error text.
    const std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text) {
        LoadFailed(resource, "missing");
        return std::nullopt;
    }
    T value{};
    std::string error;
    if (!engine::FromJsonText(*text, value, &error)) {
        LoadFailed(resource, error);
        return std::nullopt;
    }
    return value;
}

// Without a running Application the path falls back to the working directory, giving
// ./EditorBloonInfo/EditorBloonInfo.Json.
std::filesystem::path BloonInfoFile()
{
    const engine::Application* app = engine::Application::Instance();
    const std::filesystem::path data = app != nullptr ? app->DataDir() : std::filesystem::path(".");
    return data / "EditorBloonInfo" / "EditorBloonInfo.Json";
}

// Accepts a name only if it stays a single path component: "a/b", "..\x" and ".." are refused,
// while "wave.1" passes. Without this test, a name read from a record could lead the write into
// another folder.
bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Replaces the whole content of the file and writes the bytes without newline translation. It does
// not create folders, so callers make the parent folder first.
bool WriteFile(const std::filesystem::path& file, std::string_view text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open leaves the stream in a failed state and turns the write into a no-op, so this
    // one test reports that case as well.
    return static_cast<bool>(out);
}

// Finds the first area with the id by a linear search and pairs it with the entry step positions
// away in list order, whatever the neighbour's own ID is.
std::pair<const AreaModel*, const AreaModel*> AreaAndNeighbour(std::int32_t nID, bool bCheckAb, int step)
{
    if (!ModelManager::m_listDecorateModel) {
        return {nullptr, nullptr};
    }
    const std::vector<AreaModel>& areas = *ModelManager::m_listDecorateModel;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (areas[i].ID != nID) {
            continue;
        }
        // Signed arithmetic keeps a step before the first entry visible as -1 instead of wrapping
        // to a huge index. With three areas, index 2 and step 1 give 3, which is outside the list,
        // so the neighbour is null.
        const std::int64_t at = static_cast<std::int64_t>(i) + step;
        const AreaModel* neighbour =
            at >= 0 && at < static_cast<std::int64_t>(areas.size()) ? &areas[static_cast<std::size_t>(at)] : nullptr;
        // The check for parts concerns the neighbour alone; the area that was asked for is
        // returned even when it has no parts.
        if (bCheckAb && neighbour != nullptr &&
            (!neighbour->m_mapDecorateSceneDict || neighbour->m_mapDecorateSceneDict->empty())) {
            neighbour = nullptr;
        }
        return {&areas[i], neighbour};
    }
    return {nullptr, nullptr};
}

} // namespace

bool ModelManager::LoadLevelConfigs()
{
    // Both results are stored before they are combined, so a failed chest table does not stop the
    // prop table from loading.
    const bool chests = LoadLevelChestModel();
    const bool props = LoadBuyPropsModel();
    return chests && props;
}

bool ModelManager::LoadOtherConfigs()
{
    // In the lines below the call stands to the left of ok on purpose: with the operands swapped,
    // the first failure would short-circuit and skip every later table.
    bool ok = LoadDecorateModel();
    ok = LoadShopModel() && ok;
    ok = LoadStarChestModel() && ok;
    ok = LoadGoldReserveList() && ok;
    ok = LoadDiscountGiftConfig() && ok;
    return ok;
}

bool ModelManager::LoadLevelChestModel()
{
    if (LevelChestList) {
        return true;
    }
    std::optional<std::vector<LevelChestModel>> list = ReadTable<std::vector<LevelChestModel>>(kLevelChestPath);
    if (!list) {
        return false;
    }
    // Sorting happens on the local list, so the published table is in order from the start.
    // Entries with equal Level_Id have no guaranteed order among themselves.
    std::sort(list->begin(), list->end(),
              [](const LevelChestModel& a, const LevelChestModel& b) { return a.Level_Id < b.Level_Id; });
    LevelChestList = std::move(list);
    return true;
}

bool ModelManager::LoadBuyPropsModel()
{
    if (BuyPropsDict) {
        return true;
    }
    const std::optional<std::vector<BuyPropsModel>> list = ReadTable<std::vector<BuyPropsModel>>(kBuyPropsPath);
    if (!list) {
        return false;
    }
    // The table is built aside, so a repeated Prop_Id found halfway leaves BuyPropsDict absent
    // rather than partly filled.
    std::map<std::int32_t, BuyPropsModel> table;
    for (const BuyPropsModel& entry : *list) {
        // emplace does not overwrite an existing key; its second result is false for a repeat,
        // which rejects the whole table.
        if (!table.emplace(entry.Prop_Id, entry).second) {
            LoadFailed(kBuyPropsPath, "Prop_Id " + std::to_string(entry.Prop_Id) + " is repeated");
            return false;
        }
    }
    BuyPropsDict = std::move(table);
    return true;
}

// Reads the area list first, then the part list that each area names, and stores the parts in that
// area's map.
bool ModelManager::LoadDecorateModel()
{
    if (m_listDecorateModel) {
        return true;
    }
    // The table counts as present from here on. After a failed read it stays an empty list, and a
    // further LoadDecorateModel call returns true without reading; ReloadDecorateModel clears it
    // first and so does try again.
    m_listDecorateModel.emplace();
    std::optional<std::string> text;
    // A cached decoration bundle takes precedence over the packed resource. If the bundle exists
    // but yields no text, the resource is still tried below.
    if (AssetBundleManager::Instance().bAssetBundleExist(AssetBundleManager::decoration)) {
        text = AssetBundleManager::Instance().LoadAssetBundleSync(AssetBundleManager::decoration, "Decoration");
    }
    if (!text) {
        text = engine::Resources::LoadText(kDecorationPath);
    }
    if (!text) {
        LoadFailed(kDecorationPath, "missing");
        return false;
    }
    std::vector<AreaModel> areas;
    std::string error;
    if (!engine::FromJsonText(*text, areas, &error)) {
        LoadFailed(kDecorationPath, error);
        return false;
    }
    *m_listDecorateModel = std::move(areas);
    bool ok = true;
    for (AreaModel& area : *m_listDecorateModel) {
        const std::optional<std::vector<AreaPartModel>> parts =
            GetDecoraLayerConfig<AreaPartModel>("Scenes", area.Scenes, area.AbPath);
        // An area whose part list is missing or unreadable is passed over without turning the
        // result false.
        if (!parts) {
            continue;
        }
        // Starts from the parts the area already holds, if there are any, so a listed part that
        // repeats one of those names also counts as a duplicate.
        FlatTextMap<std::string, AreaPartModel> map =
            area.m_mapDecorateSceneDict.value_or(FlatTextMap<std::string, AreaPartModel>{});
        bool unique = true;
        for (const AreaPartModel& part : *parts) {
            if (!map.emplace(part.Name, AreaPartModel(part)).second) {
                LoadFailed("Configs/Decoration/Scenes/" + area.Scenes, "part Name \"" + part.Name + "\" is repeated");
                unique = false;
                break;
            }
        }
        // The map is stored only when complete. On a repeated name this area keeps what it had and
        // the result becomes false, but the remaining areas are still processed and the list is
        // kept.
        if (unique) {
            area.m_mapDecorateSceneDict = std::move(map);
        } else {
            ok = false;
        }
    }
    return ok;
}

bool ModelManager::LoadShopModel()
{
    if (m_mapShopItemDict) {
        return true;
    }
    const std::optional<std::vector<ShopModel>> list = ReadTable<std::vector<ShopModel>>(kShopModelPath);
    if (!list) {
        return false;
    }
    FlatTextMap<std::int32_t, ShopModel> table;
    for (const ShopModel& entry : *list) {
        // One repeated ID rejects the whole shop table, which then stays absent because the local
        // table is never moved out.
        if (!table.emplace(entry.ID, ShopModel(entry)).second) {
            LoadFailed(kShopModelPath, "ID " + std::to_string(entry.ID) + " is repeated");
            return false;
        }
    }
    m_mapShopItemDict = std::move(table);
    return true;
}

bool ModelManager::LoadStarChestModel()
{
    if (StarChestModel) {
        return true;
    }
    // The leading :: picks the record type; inside this class the plain name means the static
    // table. A failed read assigns nothing, so the next call tries again.
    StarChestModel = ReadTable<std::vector<::StarChestModel>>(kStarChestPath);
    return StarChestModel.has_value();
}

bool ModelManager::LoadGoldReserveList()
{
    if (GoldReserveList) {
        return true;
    }
    GoldReserveList = ReadTable<std::vector<GoldReserveData>>(kGoldReservePath);
    return GoldReserveList.has_value();
}

bool ModelManager::LoadDiscountGiftConfig()
{
    // A gift already set by RefreshDiscountGift also counts as present, so a later load does not
    // overwrite it with the packed one.
    if (DiscountGiftConfig) {
        return true;
    }
    DiscountGiftConfig = ReadTable<DiscountGiftData>(kDiscountGiftPath);
    return DiscountGiftConfig.has_value();
}

std::int32_t ModelManager::GetPropPrice(std::int32_t propId)
{
    if (!BuyPropsDict) {
        return 0;
    }
    const auto it = BuyPropsDict->find(propId);
    // Num is tested before the division, which would otherwise be undefined for 0. Integer
    // division drops the remainder: Coin 200 with Num 3 gives 66.
    if (it == BuyPropsDict->end() || it->second.Price_Info.Num == 0) {
        return 0;
    }
    return it->second.Price_Info.Coin / it->second.Price_Info.Num;
}

const ShopModel* ModelManager::GetShopModelByProductID(std::string_view s)
{
    if (!m_mapShopItemDict) {
        return nullptr;
    }
    // The table is keyed by ID, not by product id, so this has to scan the entries.
    for (const auto& [id, entry] : *m_mapShopItemDict) {
        if (entry.GoogleItemId == s) {
            return &entry;
        }
    }
    return nullptr;
}

const ShopModel* ModelManager::GetRemoveAdModel()
{
    if (!m_mapShopItemDict) {
        return nullptr;
    }
    for (const auto& [id, entry] : *m_mapShopItemDict) {
        if (entry.Type == 2) {
            return &entry;
        }
    }
    return nullptr;
}

void ModelManager::RefreshDiscountGift(std::string_view json)
{
    const engine::JsonParseResult parsed = engine::ParseJson(json);
    DiscountGiftData record;
    // The conditions run in order, each guarding the next: the text must parse, then be an object
    // (a list such as [] is refused), then fit the record.
    if (!parsed.Ok() || !parsed.value.is_object() || !engine::FromJson(parsed.value, record)) {
        engine::Log::Error("创建失败，DiscountGift错误！");
        return;
    }
    // The new record was filled from a fresh one, so no values of the previous gift carry over.
    DiscountGiftConfig = std::move(record);
}

bool ModelManager::ReloadDecorateModel()
{
    // Without this reset LoadDecorateModel would see the table as present and return at once. It
    // destroys the old areas, so AreaModel pointers obtained earlier become invalid even if the
    // load fails.
    m_listDecorateModel.reset();
    return LoadDecorateModel();
}

const AreaModel* ModelManager::GetAreaModelByIndex(std::int32_t nIndex)
{
    // nIndex is a list position, not an area ID. With three areas, 0 to 2 are valid, while -1 and
    // 3 give null.
    if (!m_listDecorateModel || nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_listDecorateModel->size()) {
        return nullptr;
    }
    return &(*m_listDecorateModel)[static_cast<std::size_t>(nIndex)];
}

std::pair<const AreaModel*, const AreaModel*> ModelManager::GetCurrentAreaAndNextUnlockAreaByID(std::int32_t nID,
                                                                                                bool bCheckAb)
{
    return AreaAndNeighbour(nID, bCheckAb, 1);
}

std::pair<const AreaModel*, const AreaModel*> ModelManager::GetCurrentAreaAndLastUnlockAreaByID(std::int32_t nID,
                                                                                                bool bCheckAb)
{
    return AreaAndNeighbour(nID, bCheckAb, -1);
}

void ModelManager::DebugOutPut(std::int32_t nID, const AreaModel& am)
{
    // The sum is kept in 64 bits; an area without a part map logs 0.
    std::int64_t flowers = 0;
    if (am.m_mapDecorateSceneDict) {
        for (const auto& [name, part] : *am.m_mapDecorateSceneDict) {
            flowers += part.CostFlower;
        }
    }
    engine::Log::Info("装扮第 " + std::to_string(nID) + " 关  总的花数消耗：" + std::to_string(flowers));
}

void ModelManager::LoadEditorBloonInfo()
{
    const std::filesystem::path file = BloonInfoFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!std::filesystem::exists(file, ec)) {
        WriteFile(file, "");
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::vector<EditorBloonInfo> list;
    // An empty file, such as the one just created, is taken as an empty list without a warning,
    // since empty text is not valid JSON.
    if (!buffer.str().empty() && !engine::FromJsonText(buffer.str(), list)) {
        engine::Log::Warning("ModelManager: " + file.string() + " does not hold balloon positions");
        // Drops entries that may have been read before the error, so a bad file gives an empty
        // list rather than a partial one.
        list.clear();
    }
    // Replaces the list in memory in every case, so positions not yet saved are lost.
    EditorBloonInfos = std::move(list);
}

void ModelManager::SaveEditorBloonInfo()
{
    const std::filesystem::path file = BloonInfoFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Writes the complete list over the old file, including records for levels that were not
    // changed.
    if (!WriteFile(file, engine::ToJsonText(EditorBloonInfos))) {
        engine::Log::Warning("ModelManager: cannot write " + file.string());
    }
}

void ModelManager::SaveEditorBloonInfoToAssetsConfig(std::int32_t levelId)
{
    // Uses the first record with this level id; a level without one writes nothing.
    const auto info = std::find_if(EditorBloonInfos.begin(), EditorBloonInfos.end(),
                                   [levelId](const EditorBloonInfo& i) { return i.LevelId == levelId; });
    if (info == EditorBloonInfos.end()) {
        return;
    }
    for (const auto& [waveText, positions] : info->PosDic) {
        std::int32_t wave = 0;
        // The keys of PosDic are wave numbers as text, counted from 1, and PosKeyList holds the
        // file names in wave order. Key "2" therefore uses PosKeyList[1], while "0", "x", or "5"
        // with only four names are skipped silently.
        if (!engine::TryParseInt(waveText, wave) || wave < 1 ||
            static_cast<std::size_t>(wave) > info->PosKeyList.size()) {
            continue;
        }
        const std::string& name = info->PosKeyList[static_cast<std::size_t>(wave - 1)];
        if (!IsPlainFileName(name)) {
            engine::Log::Warning("ModelManager: the balloon file name \"" + name + "\" is not a plain name; skipped");
            continue;
        }
        // For level 7, wave 2 the folder ends in Config/EditorPos/Level_7/Wave_2.
        const std::filesystem::path folder = engine::Resources::Root() / "Config" / "EditorPos" /
                                             ("Level_" + std::to_string(levelId)) / ("Wave_" + std::to_string(wave));
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // A failed write is logged and the loop goes on, so the other waves are still written.
        if (!WriteFile(folder / (name + ".txt"), engine::ToJsonText(positions))) {
            engine::Log::Warning("ModelManager: cannot write balloon positions under " + folder.string());
        }
    }
}

// Empties the tables so that the next load calls read their sources again. Pointers returned by
// the lookups are invalid afterwards, and balloon edits not yet saved are dropped.
void ModelManager::UnloadAll()
{
    LevelChestList.reset();
    BuyPropsDict.reset();
    m_listDecorateModel.reset();
    m_mapShopItemDict.reset();
    StarChestModel.reset();
    GoldReserveList.reset();
    DiscountGiftConfig.reset();
    EditorBloonInfos.clear();
}
