/*
 * Gathers fixed report strings as compile-time constants, so that callers share one spelling of
 * each. The value is what ends up in use, and it does not always follow the constant's name or one
 * style of capitals. The constants are plain character pointers, so compare them by content: ==
 * would compare addresses.
 */
#pragma once
// Screen names and rewarded-video placement names used in reports across the game.

class ReportUIEventName {
public:
    // There is nothing to instantiate; the constants are reached through the class name.
    ReportUIEventName() = delete;

    // Screens.
    static constexpr const char* MainShop = "mainShop";
    static constexpr const char* StarCollector = "starCollector";
    static constexpr const char* GoldReserve = "goldReserve";
    // The value differs from the constant's name, so searching for "turntable" will not find it.
    // WheelVideo below is a separate string.
    static constexpr const char* Turntable = "wheel";
    static constexpr const char* GroupRank = "groupRank";
    static constexpr const char* PurchaseGift = "purchaseGift";
    static constexpr const char* Sale = "sale";
    static constexpr const char* WinningRoad = "winningRoad";
    static constexpr const char* BalloonPass = "balloonPass";
    static constexpr const char* CollectTask = "collectTask";
    static constexpr const char* RemoveAd = "removeAd";
    static constexpr const char* DcrorateReward = "dcrorateReward";
    static constexpr const char* TopTask = "topTask";
    static constexpr const char* ContinuousGiftVertical = "continuousGiftVertical";
    // This value and the next start with a capital, unlike the screen values above; a
    // case-sensitive comparison depends on that.
    static constexpr const char* ShopVideo = "ShopVideo";
    static constexpr const char* SettleDouble = "SettleDouble";

    // Rewarded-video placements.
    static constexpr const char* PreviewVideo = "PreviewVideo";
    // Time and space revives have separate values, so the two can be told apart.
    static constexpr const char* VideoRevive_Time = "VideoRevive_Time";
    static constexpr const char* VideoRevive_Space = "VideoRevive_Space";
    static constexpr const char* LevelGiftVideoDouble = "LevelGiftVideoDouble";
    static constexpr const char* WheelVideo = "WheelVideo";
    static constexpr const char* LifeVideo = "LifeVideo";
    static constexpr const char* BattleWheelVideo = "BattleWheelVideo";
    static constexpr const char* HotBallonVideo = "HotBallonVideo";
    static constexpr const char* FreeCoin = "FreeCoin";
    static constexpr const char* HonorPass = "HonorPass";
    static constexpr const char* SoloRace = "SoloRace";
    static constexpr const char* WatchAdRemoveAd = "WatchAdRemoveAd";
    static constexpr const char* WatchAdAddProp = "WatchAdAddProp";
    static constexpr const char* WatchAdBuySpeedTime = "WatchAdBuySpeedTime";
    static constexpr const char* RoleFindItemAddGrid = "RoleFindItemAddGrid";
    static constexpr const char* RoleFindItemAddTime = "RoleFindItemAddTime";
    static constexpr const char* RoleUnscrewAddGrid = "RoleUnscrewAddGrid";
};
