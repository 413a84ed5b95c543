#pragma once
// The level-map service's records: one main-level record as the server sends it, the download's list,
// and what the refresher holds in memory during a run.

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

/// One main-level record (JSON keys = field names).
struct MapDataInfo {
    std::int32_t levelType = 0;
    std::string id;
    std::int32_t version = 0;
    /// The level-run record: enciphered with the level-text cipher, plain in debug mode.
    std::string content;
};

/// The download's reply data.
struct MapDatas {
    std::vector<MapDataInfo> list;
};

/// The refresher's state of one run (made in code, never saved).
struct ExtraData {
    /// Not read.
    bool useLocalMapData = false;
    /// The records held since the app started.
    std::vector<MapDataInfo> mapDataInfos;
    /// Ids still to download.
    std::vector<std::int32_t> updateMapIds;
};

template <class A>
void JsonFields(A& a, MapDataInfo& r)
{
    a("levelType", r.levelType)("id", r.id)("version", r.version)("content", r.content);
}

template <class A>
void JsonFields(A& a, MapDatas& r)
{
    a("list", r.list);
}
