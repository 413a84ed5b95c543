#pragma once
// Records of the static tables under "Configs/": level and star chests, prop prices, coin-reserve
// tiers, the discount gift and the decoration areas with their parts. Keys are the field names.

#include "engine/json/JsonRecord.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "foundation/tools/StringTools.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

/// One paintable part of a decoration area. A name containing "window" marks a window: drawn, never
/// painted, tapped or counted.
struct AreaPartModel {
    std::string GroupName;
    std::string Name;
    /// Entries joined by "_": hexadecimal colours (colour areas) or picture names (image areas).
    std::string Color;
    /// Entries joined by "_" for the colour buttons; non-empty on the leading part of its group.
    std::string BoardShowColor;
    std::int32_t CostFlower = 1;
    double PosX = 0.0;
    double PosY = 0.0;
    double PointX = 0.0;
    double PointY = 0.0;

    /// Colour i of Color; white for an index outside the entries or text that does not read.
    engine::Color GetColorByIndex(std::int32_t i) const;
    /// Picture name i of Color; the part's Name for an index outside the entries.
    std::string GetMaskImgByIndex(std::int32_t i) const;
    /// Entry i of BoardShowColor (a negative index reads entry 0); nothing at or past the end.
    std::optional<std::string> GetMaskButImgByIndex(std::int32_t i) const;
    /// The part picture's position inside the background (PosX, PosY, 0).
    engine::Vector3 GetPicPos() const;
    /// The paint button's local position (PointX - 750, PointY - 750, 0).
    engine::Vector3 GetButOffset() const;
    /// Whether the part leads its group (it carries the colour buttons).
    bool First() const { return !BoardShowColor.empty(); }
    /// Whether the part is a window.
    bool IsWindow() const { return Name.find("window") != std::string::npos; }
    /// The split Color and BoardShowColor, and the parsed colours.
    std::vector<std::string> listMaskList() const;
    std::vector<std::string> listMaskButList() const;
    std::vector<engine::Color> colorList() const;
};

template <class A>
void JsonFields(A& a, AreaPartModel& r)
{
    a("GroupName", r.GroupName)("Name", r.Name)("Color", r.Color)("BoardShowColor", r.BoardShowColor);
    a("CostFlower", r.CostFlower)("PosX", r.PosX)("PosY", r.PosY)("PointX", r.PointX)("PointY", r.PointY);
}

/// How an area's parts are painted: tinted with colours or swapped for other pictures.
enum class Enum_Area_Type : std::int32_t { Em_Area_None = 0, Em_Area_Color = 1, Em_Area_Img = 2 };

/// A decoration area ("Configs/Decoration/Decoration"); list order is painting order.
struct AreaModel {
    std::int32_t LevelTip = 0;
    std::int32_t ID = 0;
    std::string Desc;
    std::string Name;
    /// Non-empty: the pictures come from the shipped atlas "DecorateAtlas/{LoalAtlasPath}".
    std::string LoalAtlasPath;
    /// Name of the area's bundle (which holds an atlas of the same name); empty: none.
    std::string AbPath;
    std::string BgImage;
    /// Name of the area's part list.
    std::string Scenes;
    /// Painted groups that complete the area; -1 is every group but windows.
    std::int32_t UnlockPosCount = 0;
    /// "id|count#id|count".
    std::string Rewards;
    std::string RoomOffset;
    /// "part:picture#part:picture": what an unpainted part of a colour area shows instead.
    std::string ColorChange;
    std::string SizeFactor;
    std::string PosFactor;
    /// 0 none, 1 colour, 2 image (Enum_Area_Type).
    std::int32_t AreaType = 0;

    /// Part name to part, filled when the area's part list loads (not part of the JSON).
    std::optional<FlatTextMap<std::string, AreaPartModel>> m_mapDecorateSceneDict;

    Enum_Area_Type GetAreaType() const { return static_cast<Enum_Area_Type>(AreaType); }
    /// Flowers of every part together (0 without parts).
    std::int32_t GetFlowerCost() const;
    /// RoomOffset and PosFactor as vectors ("x#y#z"; empty is zero).
    engine::Vector3 m_RoomOffset() const;
    engine::Vector3 m_vecPosFactor() const;
    /// SizeFactor as a number; 1 when empty or unreadable.
    float m_fSizeFactor() const;
    /// The ColorChange picture of the part: (false, "") when there is none.
    std::pair<bool, std::string> GetColoredPic(std::string_view partName) const;
    /// The area's position in the loaded area list; -1 when it is not there or there is no list.
    std::int32_t m_nIndexOfTheConfigList() const;
};

template <class A>
void JsonFields(A& a, AreaModel& r)
{
    a("LevelTip", r.LevelTip)("ID", r.ID)("Desc", r.Desc)("Name", r.Name)("LoalAtlasPath", r.LoalAtlasPath);
    a("AbPath", r.AbPath)("BgImage", r.BgImage)("Scenes", r.Scenes)("UnlockPosCount", r.UnlockPosCount);
    a("Rewards", r.Rewards)("RoomOffset", r.RoomOffset)("ColorChange", r.ColorChange)("SizeFactor", r.SizeFactor);
    a("PosFactor", r.PosFactor)("AreaType", r.AreaType);
}
