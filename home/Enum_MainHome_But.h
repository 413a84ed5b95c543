#pragma once
// The kinds of the home page's feature buttons, also named in MainHome_But_Msg broadcasts.

#include <cstdint>

/// A home feature button's kind; only star chest, coin reserve, lucky wheel, remove ads, level chest,
/// daily sign-in, free coins and discount offer have behaviour, the others only keep their value.
enum class Enum_MainHome_But : std::int32_t {
    Em_None = 0,
    Em_All = 1,
    Em_ButStar = 2,
    Em_ButGoldReserve = 3,
    Em_ButTurntable = 4,
    Em_ButGroupRank = 5,
    Em_ButPurchaseGift = 6,
    Em_ButNoAd = 7,
    Em_ButSale = 8,
    Em_ButWinningRoad = 9,
    Em_ButCollectTask = 10,
    Em_ButBattlePass = 11,
    Em_ButLevelChest = 12,
    Em_ButDayLogin = 13,
    Em_ButFreeCoin = 14,
    Em_ButContinuousGift = 15,
    Em_ButDiscountGift = 16,
};
