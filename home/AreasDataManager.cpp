/*
 * Keeps one AreasData per area of the loaded list and derives an area's status from the current
 * id, the claimed list and its painted count. A new list is taken over in steps: the downloaded
 * bundle is checked and stored, the bundles of reached areas are requested, then the model is
 * reloaded and the saved progress is matched to it by position. Init rebuilds the entries after a
 * reload, so AreasData pointers obtained earlier become invalid. Listeners are told last, when the
 * new state is in place.
 */
#include "home/AreasDataManager.h"

#include "home/AreaCapture.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "services/AssetBundleManager.h"
#include "services/EncryptSet.h"
#include "services/ModelManager.h"
#include "services/SavedText.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace {

constexpr const char* kLogTag = "AreasDataManager: ";

std::string BundleName(std::string_view abPath)
{
    std::string lower(abPath);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The static empty vector keeps the returned reference valid when no list is loaded. Otherwise the
// reference points into ModelManager, so it has to be fetched again after a reload.
const std::vector<AreaModel>& LoadedAreas()
{
    static const std::vector<AreaModel> none;
    return ModelManager::m_listDecorateModel ? *ModelManager::m_listDecorateModel : none;
}

void BroadcastAreasConfigUpdated()
{
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::AreasConfigUpdated));
}

/// The area list a downloaded "decoration" bundle carries; nothing when it does not read or is empty.
std::optional<std::vector<AreaModel>> ReadDownloadedAreaList(const engine::HttpResponse& response)
{
    std::string error;
    const std::shared_ptr<engine::assets::AssetBundle> bundle = engine::assets::AssetBundle::LoadFromMemory(
        engine::Bytes(response.body.begin(), response.body.end()), AssetBundleManager::decoration, &error);
    if (!bundle) {
        engine::Log::Warning(std::string(kLogTag) + "the downloaded decoration bundle does not read (" + error +
                             "); the areas stay as they are");
        return std::nullopt;
    }
    const std::shared_ptr<const engine::assets::TextAsset> text =
        bundle->LoadAsset<engine::assets::TextAsset>("Decoration");
    // The shared pointer keeps the text object alive past the unload, so it can still be parsed
    // below.
    bundle->Unload(true);
    std::vector<AreaModel> areas;
    if (!text || !engine::FromJsonText(text->text, areas, &error)) {
        engine::Log::Warning(std::string(kLogTag) + "the downloaded area list does not read" +
                             (text ? " (" + error + ")" : std::string()) + "; the areas stay as they are");
        return std::nullopt;
    }
    if (areas.empty()) {
        engine::Log::Warning(std::string(kLogTag) +
                             "the downloaded area list holds no area; the areas stay as they are");
        return std::nullopt;
    }
    return areas;
}

} // namespace

void AreasDataManager::OnInit()
{
    // The entries are built before the download starts because NetFromDecorationUpdated walks them
    // when a new bundle arrives.
    Init();
    AssetBundleManager::Instance().OnInit();
}

void AreasDataManager::Init()
{
    m_mapDecorateDataDict.clear();
    const std::vector<AreaModel>& areas = LoadedAreas();
    for (const AreaModel& area : areas) {
        m_mapDecorateDataDict.emplace_back(area.ID, std::make_unique<AreasData>(area));
    }
    m_listRewardedScene = SavedText::ReadList<std::int32_t>(kRewardSceneKey);
    if (areas.empty()) {
        // Nothing can be painted: no area becomes current and nothing is written over the saved one.
        engine::Log::Warning(std::string(kLogTag) + "the area list is empty; no area is current");
        m_nCurrentSceneID = -1;
        return;
    }
    const std::int32_t saved = CurrentSceneID();
    // With nothing saved yet, the first area becomes current and is stored at once.
    if (saved == -1) {
        SaveCurrentSceneID(areas.front().ID);
        return;
    }
    // A saved area that is missing or has no parts is replaced in memory only, by the lookup's
    // second result or else by the first area. The stored id stays as it was, so a later Init can
    // return to that area once its parts are loaded.
    const auto [area, before] = ModelManager::GetCurrentAreaAndLastUnlockAreaByID(saved, true);
    if (area != nullptr && area->m_mapDecorateSceneDict && !area->m_mapDecorateSceneDict->empty()) {
        m_nCurrentSceneID = area->ID;
    } else if (before != nullptr) {
        m_nCurrentSceneID = before->ID;
    } else {
        m_nCurrentSceneID = areas.front().ID;
    }
}

std::int32_t AreasDataManager::CurrentSceneID() const { return EncryptSet::GetInt(kCurrentSceneKey, -1); }

void AreasDataManager::SetCurrentSceneID(std::int32_t id) { EncryptSet::SetInt(kCurrentSceneKey, id); }

void AreasDataManager::SaveCurrentSceneID(std::int32_t id)
{
    m_nCurrentSceneID = id;
    SetCurrentSceneID(id);
}

bool AreasDataManager::bIsSceneReward(std::int32_t id) const
{
    return std::find(m_listRewardedScene.begin(), m_listRewardedScene.end(), id) != m_listRewardedScene.end();
}

void AreasDataManager::AddSceneReward(std::int32_t id)
{
    if (!bIsSceneReward(id)) {
        m_listRewardedScene.push_back(id);
    }
    SaveRewardedList();
}

void AreasDataManager::SaveRewardedList() const { SavedText::WriteList(kRewardSceneKey, m_listRewardedScene); }

void AreasDataManager::RemoveAreasData(std::int32_t id)
{
    AreaCapture::DeleteFile(id);
    const auto found = std::find_if(m_mapDecorateDataDict.begin(), m_mapDecorateDataDict.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    // Without an entry only the pictures go, and a painting stored under that id stays. The key is
    // deleted before the erase because the erase destroys the AreasData that knows it.
    if (found != m_mapDecorateDataDict.end()) {
        found->second->DeleteOrigal();
        m_mapDecorateDataDict.erase(found);
    }
}

AreasData* AreasDataManager::GetAreaDataByID(std::int32_t id)
{
    for (const auto& entry : m_mapDecorateDataDict) {
        if (entry.first == id) {
            return entry.second.get();
        }
    }
    return nullptr;
}

ENUM_SCENE_STATUS AreasDataManager::GetSceneStatus(std::int32_t id)
{
    if (id == -1) {
        id = m_nCurrentSceneID;
    }
    AreasData* data = GetAreaDataByID(id);
    if (data == nullptr) {
        return ENUM_SCENE_STATUS::EM_NONE;
    }
    // An area that is neither current nor claimed is locked whatever its painting says. For the
    // others the count decides: 3 of 5 is still being edited, 5 of 5 is completed.
    if (id != m_nCurrentSceneID && !bIsSceneReward(id)) {
        return ENUM_SCENE_STATUS::EM_SCENE_LOCKED;
    }
    const auto [painted, total] = data->GetDecoraPosCount();
    return painted >= total ? ENUM_SCENE_STATUS::EM_SCENE_COMPLETED : ENUM_SCENE_STATUS::EM_SCENE_EDITTING;
}

void AreasDataManager::NetFromDecorationUpdated(const engine::HttpResponse& response,
                                                const engine::assets::Hash128& hash)
{
    ++m_NetFromDecorationUpdatedCount;
    // Checked before it is stored: a broken list kept in the cache would be read at every later start.
    const std::optional<std::vector<AreaModel>> areas = ReadDownloadedAreaList(response);
    if (!areas) {
        return;
    }
    AssetBundleManager& bundles = AssetBundleManager::Instance();
    bundles.SaveDownloadAssetBundleToLocal(&response, AssetBundleManager::decoration, hash);
    std::vector<std::string> group;
    // Old entries and new areas are paired by position, up to the shorter list. If the first old
    // area is completed, the second being edited and the third locked, only the first two new
    // areas have their bundles fetched. The new list itself is taken over in the callback.
    for (std::size_t i = 0; i < m_mapDecorateDataDict.size() && i < areas->size(); ++i) {
        const AreaModel& fresh = (*areas)[i];
        const ENUM_SCENE_STATUS status = GetSceneStatus(m_mapDecorateDataDict[i].first);
        if (!fresh.AbPath.empty() &&
            (status == ENUM_SCENE_STATUS::EM_SCENE_EDITTING || status == ENUM_SCENE_STATUS::EM_SCENE_COMPLETED)) {
            group.push_back(BundleName(fresh.AbPath));
        }
    }
    bundles.DownAllAsset(group, [] { AreasDataManager::Instance().DownALlAssetSuccess(); });
}

void AreasDataManager::DownAllAssetSuccess()
{
    ++m_DownAllAssetSuccessCount;
    DownALlAssetSuccess();
}

// Matches the claimed areas with the new list by position. With claims {1, 2} and a new list {1,
// 7, 3}, position 0 agrees; at position 1 the data of 2 and 7 is removed, 7 is stored as painted
// and the claims become {1, 7}. Area 3, the first one after the claims, then becomes current if it
// is not already.
void AreasDataManager::DownALlAssetSuccess()
{
    ModelManager::ReloadDecorateModel();
    Init();
    const std::vector<AreaModel>& areas = LoadedAreas();
    for (std::size_t i = 0; i < m_listRewardedScene.size() && i < areas.size(); ++i) {
        const std::int32_t rewarded = m_listRewardedScene[i];
        const AreaModel& area = areas[i];
        if (rewarded == area.ID) {
            continue;
        }
        // Another area now stands at this claimed position: it is shown completed in one colour.
        RemoveAreasData(rewarded);
        RemoveAreasData(area.ID);
        // Constructed after the removal, so no earlier painting of this id is read into it.
        AreasData fresh(area);
        // Drawn once per area, so its groups all get the same index.
        const std::int32_t color = engine::Random::Range(0, 4);
        for (const auto& entry : fresh.GetGroupDict(false)) {
            // GetGroupDict(false) already drops window parts; this also skips groups with "window"
            // in their name, a case-sensitive test.
            if (entry.first.find("window") == std::string::npos) {
                fresh.m_mapDecoratData[entry.first] = color;
            }
        }
        fresh.SaveToData();
        // Replaced in place, since the order of the claims is what ties them to list positions.
        // Saving on each pass keeps the replacements already made if the loop is interrupted.
        m_listRewardedScene[i] = area.ID;
        SaveRewardedList();
    }
    const std::size_t next = m_listRewardedScene.size();
    if (next < areas.size() && areas[next].ID != m_nCurrentSceneID) {
        // The area taking over starts clean; the one it replaces keeps its painting for when it is
        // current again (its groups were paid for).
        RemoveAreasData(areas[next].ID);
        SaveCurrentSceneID(areas[next].ID);
    }
    // The removals above erased entries and the repainting went only to the store. Without this
    // second Init, GetAreaDataByID would return null for those areas and their status would be
    // EM_NONE.
    Init();
    BroadcastAreasConfigUpdated();
}

void AreasDataManager::DownNextAreasAsset()
{
    ++m_DownNextAreasAssetCount;
    const AreaModel* next = ModelManager::GetCurrentAreaAndNextUnlockAreaByID(m_nCurrentSceneID, false).second;
    if (next == nullptr || next->AbPath.empty()) {
        return;
    }
    const std::string bundle = BundleName(next->AbPath);
    AssetBundleManager& bundles = AssetBundleManager::Instance();
    if (bundles.bAssetBundleExist(bundle)) {
        return;
    }
    // This path only reloads the model and rebuilds the entries; claims are not matched by
    // position as in DownALlAssetSuccess.
    bundles.DownDecoreateLayerAndConfig(bundle, [] {
        ModelManager::ReloadDecorateModel();
        AreasDataManager::Instance().Init();
        BroadcastAreasConfigUpdated();
    });
}
