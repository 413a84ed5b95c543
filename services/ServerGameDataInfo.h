#pragma once
// The remote game configuration: the JSON of the remote "GameConfig" entry and of the shipped
// "Configs/GameConfig". An absent member keeps the default of this record (IALevel and IAInterval
// copy the current tuning values when the record is made).

#include "services/GameConfig.h"

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The remote game configuration record.
struct ServerGameDataInfo {
    std::int32_t IALevel = GameConfig::ShowInterstitalLevel;
    std::int32_t IAInterval = GameConfig::nWatchAdGap;
    std::int32_t ComboType = 0;
    std::int32_t IBannerOpenLevel = 0;
    std::optional<std::string> hotUpdateAssetsUrl;
    bool isReport = false;
    std::int32_t battleBG = 0;
    bool showFailShop = true;
    bool storyOpen = true;
    bool showLevelBoard = false;
    std::int32_t globalTimeAdd = 0;
    std::int32_t failedTimesShowAd = 0;
    std::int32_t overTimeShowAd = 0;
    std::vector<std::string> whiteList;
    /// Triples start, end, value in brackets inside one pair of brackets: "[[1,10,30],[11,20,60]]".
    std::string sectionTimeAdd;
    std::optional<std::string> OpenFlag;
};

template <class A>
void JsonFields(A& a, ServerGameDataInfo& r)
{
    a("IALevel", r.IALevel)("IAInterval", r.IAInterval)("ComboType", r.ComboType)("IBannerOpenLevel",
                                                                                  r.IBannerOpenLevel);
    a("hotUpdateAssetsUrl", r.hotUpdateAssetsUrl)("isReport", r.isReport)("battleBG", r.battleBG)("showFailShop",
                                                                                                  r.showFailShop);
    a("storyOpen", r.storyOpen)("showLevelBoard", r.showLevelBoard)("globalTimeAdd", r.globalTimeAdd);
    a("failedTimesShowAd", r.failedTimesShowAd)("overTimeShowAd", r.overTimeShowAd)("whiteList", r.whiteList);
    a("sectionTimeAdd", r.sectionTimeAdd)("OpenFlag", r.OpenFlag);
}
