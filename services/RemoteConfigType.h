/*
 * Gives the configuration types their text names, shared by the code that stores an entry and the
 * code that reads it. RemoteConfig puts "rmt_" before a name to form the storage key, so changing
 * a value here would leave text saved under the old key unread.
 */
#pragma once
// Type names of the remote configuration (the first two are members of the pull's reply).

/// Text constants of the remote configuration types.
namespace RemoteConfigType {

// Its storage key would be "rmt_dataVersion", which holds the version map, so no entry may be
// saved under this name.
inline constexpr const char* dataVersion = "dataVersion";
inline constexpr const char* dataDisable = "dataDisable";
// Read as a bare list of levels, such as "12|15", not as JSON.
inline constexpr const char* LevelConfig = "LevelConfig";
inline constexpr const char* GameConfig = "GameConfig";
inline constexpr const char* ComboConfig = "ComboConfig";
// Read as a JSON object whose "config" member lists levels joined by "|".
inline constexpr const char* BackHome = "BackHome";
// Also read through "config", with pieces such as "12#2" for level and mark.
inline constexpr const char* LevelHard = "LevelHard";
// Read as a JSON object keyed by level number.
inline constexpr const char* LevelAdjust = "LevelAdjust";
inline constexpr const char* ReviveConfig = "ReviveConfig";
inline constexpr const char* WatchAdRemoveAd = "WatchAdRemoveAd";
inline constexpr const char* TopCollectTask = "TopCollectTask";
inline constexpr const char* DailySign = "DailySign";
inline constexpr const char* RankConfig = "RankConfig";
inline constexpr const char* PearlRush = "PearlRush";
inline constexpr const char* AirshipRace = "AirshipRace";
inline constexpr const char* HonorPass = "HonorPass";
inline constexpr const char* PickOne = "PickOne";
inline constexpr const char* LimitedTimePack = "LimitedTimePack";
inline constexpr const char* ThreeBox = "ThreeBox";
inline constexpr const char* SoloRace = "SoloRace";
inline constexpr const char* WinningStreak = "WinningStreak";
inline constexpr const char* ContinuousGiftVertical = "ContinuousGiftVertical";
inline constexpr const char* ActFreeCoin = "ActFreeCoin";
inline constexpr const char* ClimbingTower = "ClimbingTower";
inline constexpr const char* SailingRace = "SailingRace";
inline constexpr const char* HundredRace = "HundredRace";
inline constexpr const char* TeamCollect = "TeamCollect";
inline constexpr const char* DiscountGift = "DiscountGift";
inline constexpr const char* ContinuousGift = "ContinuousGift";
inline constexpr const char* ConvertStore = "ConvertStore";
inline constexpr const char* SpaceTrip = "SpaceTrip";
inline constexpr const char* GiftPack = "GiftPack";
inline constexpr const char* CardsCollect = "CardsCollect";
inline constexpr const char* FindItem = "FindItem";
inline constexpr const char* Unscrew = "Unscrew";

} // namespace RemoteConfigType
