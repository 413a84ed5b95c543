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

/// The tuning values, each at its default: what a new process starts with and what
/// GameConfig::ResetStatics puts back.
struct GameConfigValues {
    /// Life cap with the premium track, and the lives it grants when bought.
    std::int32_t HonorPassLife = 8;
    /// Seconds per life refill.
    std::int32_t EnergyAddGap = 1800;
    /// Items seeded on the first login.
    FlatTextMap<std::int32_t, std::int32_t> DefaultItem{{99991, 0}};
    /// First level at which interstitials may show (remote "IALevel").
    std::int32_t ShowInterstitalLevel = 8;
    /// Seconds between interstitials (remote "IAInterval").
    std::int32_t nWatchAdGap = 120;
    /// Coins for a won level before any multiplier.
    std::int32_t WinMoney = 30;
    /// Level reports are sent only while true (remote "isReport").
    bool IsReport = true;
    /// The lose panel shows its shop offer (remote "showFailShop").
    bool ShowFailShop = true;
    /// Failures of a level after which the HUD offers its add-prop advert; 0 never.
    std::int32_t FailedTimesShowAd = 0;
    /// Server user ids for which the developer overlay starts in production (remote "whiteList").
    std::vector<std::string> WhiteList;
    /// Extra level time by level range (remote "sectionTimeAdd").
    std::vector<GroupConfig> SectionTimeAdd;
    bool ShowRemoveAd = true;
    /// Play level from which the home remove-ads button is shown.
    std::int32_t MainUIUnlockRemoveAdAndAddCoin = 10;
    bool bFixedMainUITop = true;
    /// Drawing layer of reward tips shown above everything.
    std::string TopLayerName = "PlateLayer10";
    /// Scratch list of chest items of the coin-reserve reward tip.
    std::vector<ChestItemInfo> CacheChestItemInfoList;

    // Replaced by the remote entry, read by nothing.
    std::int32_t ComboType = 1;
    std::optional<std::string> HotUpdateAssetsUrl;
    std::int32_t BattleBG = 0;
    bool StoryOpen = true;
    bool ShowLevelBoard = false;
    std::int32_t GlobalTimeAdd = 0;
    std::int32_t OverTimeShowAd = 0;

    // Defined and read by nothing.
    float CameraFileOfView = 60.0f;
    engine::Vector3 CameraInitPos{0.0f, -0.15f, -8.3f};
    engine::Vector3 CameraInitAngle{5.0f, 0.0f, 0.0f};
    float BloonFlyToTop = 0.2f;
    float BloonFlyToSide = 0.2f;
    float BloonEraseMoveTime = 0.2f;
    float BloonUnpackFlySpeed = 30.0f;
    float PCRotationSpeed = 2.0f;
    float MobRotaSpeedHorizal = 0.1f;
    float MobRotaSpeedVertical = 0.1f;
    float StartOffSideAngle = 12.0f;
    float SwingOneSideTime = 2.0f;
    float AxisOffsetY = 2.5f;
    float BloonSwingWithGiftBoxFactor = 0.2f;
    float BloonRotationWithGiftBoxFactor = 100.0f;
    float AlphaBloonAlpha = 0.1f;
    std::int32_t HelpTipTriggerLevel = 10;
    float HelpTipYieldTime = 1.0f;
    std::int32_t AddTimeHelpTipTimeLeft = 30;
    std::int32_t ShowItemUseLevel = 10;
    std::int32_t IceBallonStartLevel = 1;
    std::int32_t RocketUnlockLevel = 2;
    std::int32_t BoosterUnlockLevel = 12;
    /// Read by nothing: revive prices come from the revive pricing.
    std::int32_t ReviveGoldPrice = 1000;
};

/// Static tuning values: each member names its field of one GameConfigValues record.
class GameConfig {
public:
    GameConfig() = delete;

    /// Life cap without the honour pass premium track.
    static constexpr std::int32_t DefaultLife = 5;
    /// HonorPassLife while the honour pass premium track is owned, else DefaultLife.
    static std::int32_t EnergyMax();
    /// The value of the first SectionTimeAdd range holding the level, in list order; 0 when none.
    static std::int32_t GetLevelTimeAdd(std::int32_t levelId);
    /// Every value back to its default, as a new process has it.
    static void ResetStatics();

private:
    static inline GameConfigValues s_Values;

public:
    static inline std::int32_t& HonorPassLife = s_Values.HonorPassLife;
    static inline std::int32_t& EnergyAddGap = s_Values.EnergyAddGap;
    static inline FlatTextMap<std::int32_t, std::int32_t>& DefaultItem = s_Values.DefaultItem;
    static inline std::int32_t& ShowInterstitalLevel = s_Values.ShowInterstitalLevel;
    static inline std::int32_t& nWatchAdGap = s_Values.nWatchAdGap;
    static inline std::int32_t& WinMoney = s_Values.WinMoney;
    static inline bool& IsReport = s_Values.IsReport;
    static inline bool& ShowFailShop = s_Values.ShowFailShop;
    static inline std::int32_t& FailedTimesShowAd = s_Values.FailedTimesShowAd;
    static inline std::vector<std::string>& WhiteList = s_Values.WhiteList;
    static inline std::vector<GroupConfig>& SectionTimeAdd = s_Values.SectionTimeAdd;
    static inline bool& ShowRemoveAd = s_Values.ShowRemoveAd;
    static inline std::int32_t& MainUIUnlockRemoveAdAndAddCoin = s_Values.MainUIUnlockRemoveAdAndAddCoin;
    static inline bool& bFixedMainUITop = s_Values.bFixedMainUITop;
    static inline std::string& TopLayerName = s_Values.TopLayerName;
    static inline std::vector<ChestItemInfo>& CacheChestItemInfoList = s_Values.CacheChestItemInfoList;
    static inline std::int32_t& ComboType = s_Values.ComboType;
    static inline std::optional<std::string>& HotUpdateAssetsUrl = s_Values.HotUpdateAssetsUrl;
    static inline std::int32_t& BattleBG = s_Values.BattleBG;
    static inline bool& StoryOpen = s_Values.StoryOpen;
    static inline bool& ShowLevelBoard = s_Values.ShowLevelBoard;
    static inline std::int32_t& GlobalTimeAdd = s_Values.GlobalTimeAdd;
    static inline std::int32_t& OverTimeShowAd = s_Values.OverTimeShowAd;
    static inline float& CameraFileOfView = s_Values.CameraFileOfView;
    static inline engine::Vector3& CameraInitPos = s_Values.CameraInitPos;
    static inline engine::Vector3& CameraInitAngle = s_Values.CameraInitAngle;
    static inline float& BloonFlyToTop = s_Values.BloonFlyToTop;
    static inline float& BloonFlyToSide = s_Values.BloonFlyToSide;
    static inline float& BloonEraseMoveTime = s_Values.BloonEraseMoveTime;
    static inline float& BloonUnpackFlySpeed = s_Values.BloonUnpackFlySpeed;
    static inline float& PCRotationSpeed = s_Values.PCRotationSpeed;
    static inline float& MobRotaSpeedHorizal = s_Values.MobRotaSpeedHorizal;
    static inline float& MobRotaSpeedVertical = s_Values.MobRotaSpeedVertical;
    static inline float& StartOffSideAngle = s_Values.StartOffSideAngle;
    static inline float& SwingOneSideTime = s_Values.SwingOneSideTime;
    static inline float& AxisOffsetY = s_Values.AxisOffsetY;
    static inline float& BloonSwingWithGiftBoxFactor = s_Values.BloonSwingWithGiftBoxFactor;
    static inline float& BloonRotationWithGiftBoxFactor = s_Values.BloonRotationWithGiftBoxFactor;
    static inline float& AlphaBloonAlpha = s_Values.AlphaBloonAlpha;
    static inline std::int32_t& HelpTipTriggerLevel = s_Values.HelpTipTriggerLevel;
    static inline float& HelpTipYieldTime = s_Values.HelpTipYieldTime;
    static inline std::int32_t& AddTimeHelpTipTimeLeft = s_Values.AddTimeHelpTipTimeLeft;
    static inline std::int32_t& ShowItemUseLevel = s_Values.ShowItemUseLevel;
    static inline std::int32_t& IceBallonStartLevel = s_Values.IceBallonStartLevel;
    static inline std::int32_t& RocketUnlockLevel = s_Values.RocketUnlockLevel;
    static inline std::int32_t& BoosterUnlockLevel = s_Values.BoosterUnlockLevel;
    static inline std::int32_t& ReviveGoldPrice = s_Values.ReviveGoldPrice;
};
