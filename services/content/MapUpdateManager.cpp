/*
 * Refreshes the held level records over two HTTP requests: the held id-version pairs go out, the
 * ids that come back are fetched, and each record received is merged. OnInit starts the chain; the
 * reply handler of RefreshMapData fills updateMapIds and calls UpdateMap, whose own handler passes
 * the records to CoverDataMapData. The steps share m_ExtraData and run across replies, so its
 * contents may change between a request and its answer.
 */
#include "services/content/MapUpdateManager.h"

#include "services/GameData.h"
#include "services/server/HttpService.h"
#include "shell/level/LevelDataManager.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Settings.h"
#include "engine/text/Format.h"
#include "engine/text/Parse.h"

#include <algorithm>

namespace {

constexpr const char* kLogTag = "MapUpdateManager: ";

// "5,,x" gives 5, 0, 0. Empty text would give a single 0, which is why RefreshMapData returns on
// empty text before calling this.
std::vector<std::int32_t> ParseIds(const std::string& text)
{
    // Every piece between commas is an id; a piece that is no number (an empty one included) is 0.
    std::vector<std::int32_t> ids;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int id = 0;
        if (!engine::TryParseInt(piece, id)) {
            id = 0;
        }
        ids.push_back(id);
        if (comma == std::string::npos) {
            return ids;
        }
        start = comma + 1;
    }
}

} // namespace

void MapUpdateManager::OnInit()
{
    m_ExtraData = ExtraData{};
    m_MapDataInfos = nullptr;
    RefreshMapData();
}

std::string MapUpdateManager::BaseAddress()
{
    // Read on first use and then kept; a failed read leaves m_Config empty, so the next call tries
    // again.
    if (!m_Config) {
        m_Config = engine::LoadSetting<MapUpdateManagerConfig>(kConfigPath, "MapUpdateManager");
        if (!m_Config) {
            return {};
        }
    }
    return GameData::DebugMode() ? m_Config->DebugBase : m_Config->Base;
}

std::string MapUpdateManager::GetRefreshMapData() { return BaseAddress() + kListPath; }

std::string MapUpdateManager::GetMapDataInfo() { return BaseAddress() + kContentPath; }

void MapUpdateManager::RefreshMapData()
{
    std::string held;
    // Records 12 at version 3 and 15 at version 1 give "12-3#15-1#"; with none held the text stays
    // empty.
    for (const MapDataInfo& info : m_ExtraData.mapDataInfos) {
        held += engine::Format("{0}-{1}#", info.id, info.version);
    }
    engine::Json body = engine::Json::object();
    body["levelInfo"] = held;
    HttpService::Instance().Post(GetRefreshMapData(), engine::DumpJson(body), [this](const engine::Json* data) {
        const engine::Json* ids = data != nullptr ? engine::FindMember(*data, "ids") : nullptr;
        if (ids == nullptr) {
            return;
        }
        const std::string text = engine::JsonScalarText(*ids);
        if (text.empty()) {
            return;
        }
        m_ExtraData.updateMapIds = ParseIds(text);
        UpdateMap();
    });
}

void MapUpdateManager::UpdateMap()
{
    // A copy, because the reply handler must remove exactly the ids of this request, while
    // updateMapIds may have been replaced by another refresh in the meantime.
    const std::vector<std::int32_t> requested = m_ExtraData.updateMapIds;
    if (requested.empty()) {
        return;
    }
    std::string text;
    for (const std::int32_t id : requested) {
        text += std::to_string(id) + ",";
    }
    HttpService::Instance().Post(
        GetMapDataInfo() + "?ids=" + text, std::string(), [this, requested](const engine::Json* data) {
            if (data == nullptr) {
                return;
            }
            MapDatas datas;
            std::string error;
            if (!engine::FromJson(*data, datas, &error)) {
                engine::Log::Warning(std::string(kLogTag) + "the download reply does not read: " + error);
                return;
            }
            // The ids leave the pending list as soon as the reply parses, before any merge, so a
            // record that fails to merge is not left pending.
            std::vector<std::int32_t>& pending = m_ExtraData.updateMapIds;
            for (const std::int32_t id : requested) {
                pending.erase(std::remove(pending.begin(), pending.end(), id), pending.end());
            }
            for (const MapDataInfo& info : datas.list) {
                if (!CoverDataMapData(info)) {
                    return;
                }
            }
        });
}

bool MapUpdateManager::CoverDataMapData(const MapDataInfo& mapDataInfo)
{
    m_MapDataInfos = &m_ExtraData.mapDataInfos;
    bool found = false;
    for (MapDataInfo& held : *m_MapDataInfos) {
        if (held.id == mapDataInfo.id) {
            held = mapDataInfo;
            found = true;
        }
    }
    if (found) {
        return true;
    }
    // Held before its content is read, so a later version check lists it even if reading fails.
    // SetRefreshConfig2 returns a value on failure, hence the negation.
    m_MapDataInfos->push_back(mapDataInfo);
    // The level data logs a record it cannot read; the rest of the reply waits for another run.
    return !LevelDataManager::Instance().SetRefreshConfig2(mapDataInfo.content).has_value();
}

void MapUpdateManager::Reset()
{
    // Unlike OnInit, this also drops the addresses, so the next BaseAddress reads the setting
    // again.
    m_ExtraData = ExtraData{};
    m_MapDataInfos = nullptr;
    m_Config.reset();
}
