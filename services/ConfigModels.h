#pragma once
// Records of the static tables under "Configs/": level and star chests, prop prices, coin-reserve
// tiers, the discount gift and the decoration areas with their parts. Keys are the field names.

#include "engine/json/JsonRecord.h"
#include "foundation/tools/StringTools.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Item id to count from a reward text: entries cut at entrySeparator, each into id and count at
/// pairSeparator. A text that does not read (an entry without the pair separator, a repeated id) is
/// logged with what names it and gives an empty map.
FlatTextMap<std::int32_t, std::int32_t> ParseRewardText(std::string_view text, char pairSeparator, char entrySeparator,
                                                        std::string_view what);

/// A chest reached at a passed level ("Configs/LevelChest").
struct LevelChestModel {
    std::int32_t Chest_Id = 0;
    std::int32_t Level_Id = 0;
    /// "3|10,5|1": id and count by "|", pairs by ",".
    std::string Rewards;

    FlatTextMap<std::int32_t, std::int32_t> GetRewardDit() const;
};

template <class A>
void JsonFields(A& a, LevelChestModel& r)
{
    a("Chest_Id", r.Chest_Id)("Level_Id", r.Level_Id)("Rewards", r.Rewards);
}

/// A chest bought with collected stars ("Configs/StarChest").
struct StarChestModel {
    std::int32_t Id = 0;
    std::int32_t CostNum = 0;
    std::string Rewards;

    FlatTextMap<std::int32_t, std::int32_t> GetRewardDit() const;
};

template <class A>
void JsonFields(A& a, StarChestModel& r)
{
    a("Id", r.Id)("CostNum", r.CostNum)("Rewards", r.Rewards);
}

/// Coins of one purchase and the props it gives.
struct Prop_Price {
    std::int32_t Coin = 0;
    std::int32_t Num = 0;
};

template <class A>
void JsonFields(A& a, Prop_Price& r)
{
    a("Coin", r.Coin)("Num", r.Num);
}

/// A prop's purchase ("Configs/BuyProps").
struct BuyPropsModel {
    std::int32_t Prop_Id = 0;
    std::string Prop_Name;
    std::string Prop_Desc;
    Prop_Price Price_Info;
};

template <class A>
void JsonFields(A& a, BuyPropsModel& r)
{
    a("Prop_Id", r.Prop_Id)("Prop_Name", r.Prop_Name)("Prop_Desc", r.Prop_Desc)("Price_Info", r.Price_Info);
}

/// A coin-reserve tier ("Configs/GoldReserve"): CoinList[1] is the amount that can be claimed,
/// CoinList[2] the capacity.
struct GoldReserveData {
    std::int32_t Id = 0;
    std::vector<std::int32_t> CoinList;
    std::string GoogleItemId;
    std::string AppleItemId;
    std::string Price;
    /// Coins added per won level.
    std::int32_t AddAmassNum = 0;
};

template <class A>
void JsonFields(A& a, GoldReserveData& r)
{
    a("Id", r.Id)("CoinList", r.CoinList)("GoogleItemId", r.GoogleItemId)("AppleItemId", r.AppleItemId);
    a("Price", r.Price)("AddAmassNum", r.AddAmassNum);
}

/// The discount gift ("Configs/DiscountGift", one object).
struct DiscountGiftData {
    bool OpenPurchase = false;
    std::int32_t OpenLevel = 0;
    std::int32_t CloseLevel = 0;
    std::int32_t LimitedTime = 0;
    std::int32_t IntervalTime = 0;
    std::string GoogleItemId;
    std::string Price;
    std::string OldPrice;
    std::string RewardType;
    std::string AppleItemId;
};

template <class A>
void JsonFields(A& a, DiscountGiftData& r)
{
    a("OpenPurchase", r.OpenPurchase)("OpenLevel", r.OpenLevel)("CloseLevel", r.CloseLevel);
    a("LimitedTime", r.LimitedTime)("IntervalTime", r.IntervalTime)("GoogleItemId", r.GoogleItemId);
    a("Price", r.Price)("OldPrice", r.OldPrice)("RewardType", r.RewardType)("AppleItemId", r.AppleItemId);
}

/// One paintable part of a decoration area.
struct AreaPartModel {
    std::string GroupName;
    std::string Name;
    std::string Color;
    std::string BoardShowColor;
    std::int32_t CostFlower = 0;
    double PosX = 0.0;
    double PosY = 0.0;
    double PointX = 0.0;
    double PointY = 0.0;
};

template <class A>
void JsonFields(A& a, AreaPartModel& r)
{
    a("GroupName", r.GroupName)("Name", r.Name)("Color", r.Color)("BoardShowColor", r.BoardShowColor);
    a("CostFlower", r.CostFlower)("PosX", r.PosX)("PosY", r.PosY)("PointX", r.PointX)("PointY", r.PointY);
}

/// A decoration area ("Configs/Decoration/Decoration").
struct AreaModel {
    std::int32_t LevelTip = 0;
    std::int32_t ID = 0;
    std::string Desc;
    std::string Name;
    std::string LoalAtlasPath;
    /// Name of the area's bundle.
    std::string AbPath;
    std::string BgImage;
    /// Name of the area's part list.
    std::string Scenes;
    std::int32_t UnlockPosCount = 0;
    std::string Rewards;
    std::string RoomOffset;
    std::string ColorChange;
    std::string SizeFactor;
    std::string PosFactor;
    /// 0 none, 1 colour, 2 image.
    std::int32_t AreaType = 0;

    /// Part name to part, filled when the area's part list loads (not part of the JSON).
    std::optional<FlatTextMap<std::string, AreaPartModel>> m_mapDecorateSceneDict;
};

template <class A>
void JsonFields(A& a, AreaModel& r)
{
    a("LevelTip", r.LevelTip)("ID", r.ID)("Desc", r.Desc)("Name", r.Name)("LoalAtlasPath", r.LoalAtlasPath);
    a("AbPath", r.AbPath)("BgImage", r.BgImage)("Scenes", r.Scenes)("UnlockPosCount", r.UnlockPosCount);
    a("Rewards", r.Rewards)("RoomOffset", r.RoomOffset)("ColorChange", r.ColorChange)("SizeFactor", r.SizeFactor);
    a("PosFactor", r.PosFactor)("AreaType", r.AreaType);
}
