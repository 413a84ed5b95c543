#pragma once
// Tuning constants. The remote "GameConfig" entry replaces the ones it names each time a
// configuration pull ends (UserData::InitServerGameDataInfo); until then these defaults hold.

#include "services/GroupConfig.h"

#include "engine/math/Vector3.h"
#include "foundation/tools/StringTools.h"
#include "rewards/ChestItemInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Static tuning values.
class GameConfig {
public:
    GameConfig() = delete;

    /// Life cap without the honour pass premium track.
    static constexpr std::int32_t DefaultLife = 5;
    /// Life cap with the premium track, and the lives it grants when bought.
    static inline std::int32_t HonorPassLife = 8;
    /// HonorPassLife while the honour pass premium track is owned, else DefaultLife.
    static std::int32_t EnergyMax();
    /// Seconds per life refill.
    static inline std::int32_t EnergyAddGap = 1800;
    /// Items seeded on the first login.
    static inline FlatTextMap<std::int32_t, std::int32_t> DefaultItem{{99991, 0}};
    /// First level at which interstitials may show (remote "IALevel").
    static inline std::int32_t ShowInterstitalLevel = 8;
    /// Seconds between interstitials (remote "IAInterval").
    static inline std::int32_t nWatchAdGap = 120;
    /// Coins for a won level before any multiplier.
    static inline std::int32_t WinMoney = 30;
    /// Level reports are sent only while true (remote "isReport").
    static inline bool IsReport = true;
    /// The lose panel shows its shop offer (remote "showFailShop").
    static inline bool ShowFailShop = true;
    /// Failures of a level after which the HUD offers its add-prop advert; 0 never.
    static inline std::int32_t FailedTimesShowAd = 0;
    /// Server user ids for which the developer overlay starts in production (remote "whiteList").
    static inline std::vector<std::string> WhiteList;
    /// Extra level time by level range (remote "sectionTimeAdd").
    static inline std::vector<GroupConfig> SectionTimeAdd;
    static inline bool ShowRemoveAd = true;
    /// Play level from which the home remove-ads button is shown.
    static inline std::int32_t MainUIUnlockRemoveAdAndAddCoin = 10;
    static inline bool bFixedMainUITop = true;
    /// Drawing layer of reward tips shown above everything.
    static inline std::string TopLayerName = "PlateLayer10";
    /// Scratch list of chest items of the coin-reserve reward tip.
    static inline std::vector<ChestItemInfo> CacheChestItemInfoList;

    // Replaced by the remote entry, read by nothing.
    static inline std::int32_t ComboType = 1;
    static inline std::optional<std::string> HotUpdateAssetsUrl;
    static inline std::int32_t BattleBG = 0;
    static inline bool StoryOpen = true;
    static inline bool ShowLevelBoard = false;
    static inline std::int32_t GlobalTimeAdd = 0;
    static inline std::int32_t OverTimeShowAd = 0;

    // Defined and read by nothing.
    static inline float CameraFileOfView = 60.0f;
    static inline engine::Vector3 CameraInitPos{0.0f, -0.15f, -8.3f};
    static inline engine::Vector3 CameraInitAngle{5.0f, 0.0f, 0.0f};
    static inline float BloonFlyToTop = 0.2f;
    static inline float BloonFlyToSide = 0.2f;
    static inline float BloonEraseMoveTime = 0.2f;
    static inline float BloonUnpackFlySpeed = 30.0f;
    static inline float PCRotationSpeed = 2.0f;
    static inline float MobRotaSpeedHorizal = 0.1f;
    static inline float MobRotaSpeedVertical = 0.1f;
    static inline float StartOffSideAngle = 12.0f;
    static inline float SwingOneSideTime = 2.0f;
    static inline float AxisOffsetY = 2.5f;
    static inline float BloonSwingWithGiftBoxFactor = 0.2f;
    static inline float BloonRotationWithGiftBoxFactor = 100.0f;
    static inline float AlphaBloonAlpha = 0.1f;
    static inline std::int32_t HelpTipTriggerLevel = 10;
    static inline float HelpTipYieldTime = 1.0f;
    static inline std::int32_t AddTimeHelpTipTimeLeft = 30;
    static inline std::int32_t ShowItemUseLevel = 10;
    static inline std::int32_t IceBallonStartLevel = 1;
    static inline std::int32_t RocketUnlockLevel = 2;
    static inline std::int32_t BoosterUnlockLevel = 12;
    /// Read by nothing: revive prices come from the revive pricing.
    static inline std::int32_t ReviveGoldPrice = 1000;

    /// The value of the first SectionTimeAdd range holding the level, in list order; 0 when none.
    static std::int32_t GetLevelTimeAdd(std::int32_t levelId);
};
