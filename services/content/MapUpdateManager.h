#pragma once
// Asks the map service at start which main-level records are newer than the ones held, downloads those
// and hands each new one to the level data, which keeps it as a downloaded record that replaces the
// shipped one. Once per process (the live-event start calls OnInit); nothing is saved, so every start
// asks with an empty list. Both requests go through the route-table client (its headers, time-out and
// envelope) to the map service's own addresses, the settings "Base" and "DebugBase" (debug mode) of
// "App/MapUpdateManagerConfig". Failures end the refresh silently; the shipped records stay in use.
// Main thread only.

#include "services/content/MapDataInfo.h"

#include "foundation/tools/Singleton.h"

#include <optional>
#include <string>

/// The map service's addresses.
struct MapUpdateManagerConfig {
    std::string Base;
    std::string DebugBase;
};

template <class A>
void JsonFields(A& a, MapUpdateManagerConfig& c)
{
    a("Base", c.Base)("DebugBase", c.DebugBase);
}

/// Plain singleton.
class MapUpdateManager : public Kestrel::Tools::Singleton<MapUpdateManager> {
public:
    static constexpr const char* kConfigPath = "App/MapUpdateManagerConfig";
    static constexpr const char* kListPath = "/q7v/mainLevel/list";
    static constexpr const char* kContentPath = "/q7v/mainLevel/content";

    /// A new, empty ExtraData, then the version check.
    void OnInit() override;
    /// POSTs the held records' "{id}-{version}#" text; the reply's "ids" start the download.
    void RefreshMapData();
    /// POSTs an empty body to the download address + "?ids=" + each id followed by ",".
    void UpdateMap();
    /// Merges one downloaded record: a held record of the same id takes its values and nothing is
    /// handed on; a new one is held and its content handed to the level data. False when the level data
    /// could not read it: the rest of that reply is not merged.
    bool CoverDataMapData(const MapDataInfo& mapDataInfo);
    /// The version-check and download addresses (debug mode picks the debug base).
    std::string GetRefreshMapData();
    std::string GetMapDataInfo();
    /// Does nothing.
    void LoadLocalLevelMapData() {}

    const ExtraData& extraData() const { return m_ExtraData; }
    /// The held records once one was merged, else null.
    const std::vector<MapDataInfo>* mapDataInfos() const { return m_MapDataInfos; }

    /// Replaces the addresses (tests and tools); the setting is read when none is set.
    void SetConfig(std::optional<MapUpdateManagerConfig> config) { m_Config = std::move(config); }
    /// Back to the state of a new process.
    void Reset();

private:
    friend class Kestrel::Tools::Singleton<MapUpdateManager>;
    MapUpdateManager() = default;

    std::string BaseAddress();

    ExtraData m_ExtraData;
    std::vector<MapDataInfo>* m_MapDataInfos = nullptr;
    std::optional<MapUpdateManagerConfig> m_Config;
};
