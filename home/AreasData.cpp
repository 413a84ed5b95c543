/*
 * Keeps one area's painting as a map from group name to colour index, read from the store on
 * construction and written back whole by ChangeData. A part is looked up by name, then its group
 * gives the saved index, so parts of one group share that index. GetDecoraPosCount replaces the
 * map in memory with the stored one, so direct edits of the map are lost unless SaveToData runs
 * first. Pictures come from a local atlas when the area names one, otherwise from the area's
 * bundle.
 */
#include "home/AreasData.h"

#include "engine/assets/Assets.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "foundation/tools/SpritesTool.h"
#include "services/AssetBundleManager.h"
#include "services/EncryptSet.h"
#include "services/SavedText.h"

#include <algorithm>
#include <cctype>

namespace {

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

// The model is declared before the map and so is initialised first; InitFromData needs its ID to
// form the key.
AreasData::AreasData(AreaModel model) : m_DecorateModel(std::move(model)), m_mapDecoratData(InitFromData()) {}

std::string AreasData::SavePath() const { return "BBDerorate_" + std::to_string(m_DecorateModel.ID); }

FlatTextMap<std::string, std::int32_t> AreasData::InitFromData() const
{
    return SavedText::ReadMap<std::string, std::int32_t>(SavePath());
}

void AreasData::Init()
{
    DeleteOrigal();
    m_mapDecoratData = InitFromData();
}

void AreasData::DeleteOrigal() const { EncryptSet::DeleteKey(SavePath()); }

void AreasData::SaveToData() const { SavedText::WriteMap(SavePath(), m_mapDecoratData); }

void AreasData::ChangeData(const std::string& group, std::int32_t index)
{
    const auto found = m_mapDecoratData.find(group);
    if (found != m_mapDecoratData.end() && found->second == index) {
        return;
    }
    m_mapDecoratData[group] = index;
    SaveToData();
}

FlatTextMap<std::string, std::vector<std::string>> AreasData::GetGroupDict(bool bIncludeWindow) const
{
    FlatTextMap<std::string, std::vector<std::string>> groups;
    if (!m_DecorateModel.m_mapDecorateSceneDict) {
        return groups;
    }
    for (const auto& [name, part] : *m_DecorateModel.m_mapDecorateSceneDict) {
        if (!bIncludeWindow && part.IsWindow()) {
            continue;
        }
        groups[part.GroupName].push_back(name);
    }
    return groups;
}

std::pair<std::int32_t, std::int32_t> AreasData::GetDecoraPosCount()
{
    // The store is read each time: the capture and the reconciliation keep their own AreasData of the
    // same area, and the last write must show here.
    m_mapDecoratData = InitFromData();
    // The group names are gathered on the first call and kept, so later changes to the model's
    // parts do not alter the count.
    if (!m_mapGroupName) {
        m_mapGroupName.emplace();
        for (const auto& entry : GetGroupDict(false)) {
            m_mapGroupName->push_back(entry.first);
        }
    }
    std::int32_t painted = 0;
    for (const std::string& group : *m_mapGroupName) {
        const auto found = m_mapDecoratData.find(group);
        // Index 0 is a real colour, so only a missing entry or a negative index counts as
        // unpainted.
        if (found != m_mapDecoratData.end() && found->second >= 0) {
            ++painted;
        }
    }
    // With five groups, two of them painted, the result is {2, 5} when UnlockPosCount is -1 and
    // {2, 4} when it is 4.
    const std::int32_t total = m_DecorateModel.UnlockPosCount == -1 ? static_cast<std::int32_t>(m_mapGroupName->size())
                                                                    : m_DecorateModel.UnlockPosCount;
    return {painted, total};
}

std::shared_ptr<const engine::Sprite> AreasData::GetSprite(std::string_view name) const
{
    // A named local atlas settles the lookup; the bundle is not tried after it.
    if (!m_DecorateModel.LoalAtlasPath.empty()) {
        return SpritesTool::GetSpriteByName(name, "DecorateAtlas/" + m_DecorateModel.LoalAtlasPath);
    }
    // The bundle is addressed in lower case, while the atlas inside it is requested with AbPath as
    // written.
    const std::string bundle = LowerCase(m_DecorateModel.AbPath);
    AssetBundleManager& bundles = AssetBundleManager::Instance();
    if (bundle.empty() || !bundles.bAssetBundleExist(bundle)) {
        return nullptr;
    }
    // The bundle holds an atlas named after it; a bundle of single sprites serves them by name.
    if (const std::optional<std::string> atlasText = bundles.LoadAssetBundleSync(bundle, m_DecorateModel.AbPath)) {
        // Once atlas text is found, a failure to parse or build it ends in null; single sprites
        // are tried only when there is no such text.
        if (const std::optional<engine::Json> description = engine::TryParseJson(*atlasText)) {
            std::string error;
            if (const auto atlas = engine::SpriteAtlas::FromJson(*description, m_DecorateModel.AbPath, error)) {
                return atlas->GetSprite(name);
            }
            engine::Log::Warning("AreasData: the atlas of bundle " + bundle + " cannot be read: " + error);
        }
        return nullptr;
    }
    return bundles.LoadAssetBundleSync<engine::Sprite>(bundle, name);
}

std::optional<DecoratePart> AreasData::GetDecorateData(std::string_view partName) const
{
    const auto& parts = m_DecorateModel.m_mapDecorateSceneDict;
    const AreaPartModel* part = nullptr;
    if (parts) {
        if (const auto found = parts->find(std::string(partName)); found != parts->end()) {
            part = &found->second;
        }
    }
    if (part == nullptr) {
        engine::Log::Error("partName:" + std::string(partName));
        return std::nullopt;
    }
    const auto saved = m_mapDecoratData.find(part->GroupName);
    return DecoratePart(*part, saved != m_mapDecoratData.end() ? saved->second : -1);
}
