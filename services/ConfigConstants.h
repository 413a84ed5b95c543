#pragma once
// Small constant classes of the shop, the decoration areas, the layers and a few records that
// nothing reads.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

/// Shop advert limits.
class ShopAdConfig {
public:
    ShopAdConfig() = delete;
    /// Shop advert views per day.
    static inline std::int32_t nMaxAdPerDay = 10;
    /// Seconds before the shop's advert button can be used again.
    static inline float fClickAdGap = 5.0f;
};

/// Decoration constants and the flowers won but not yet shown flying home.
class DecorateConfig {
public:
    DecorateConfig() = delete;
    static constexpr const char* BgName = "BackGroundPic";
    static constexpr float BgDefaultSize = 1500.0f;
    static constexpr float BgShowSize = 1280.0f;
    static constexpr std::int32_t LevelFlowerReward = 1;
    static constexpr float BoxYieldShowTime = 1.5f;
    static constexpr const char* ColorMask = "window";
    /// Flowers won in a level whose flight to the home counter has not been shown yet.
    static inline std::int32_t CacheFlowerNum = 0;
    /// Set when that count was consumed.
    static inline bool CacheFlowerNumDirty = false;
    /// A new run has no flowers waiting to fly.
    static void ResetStatics()
    {
        CacheFlowerNum = 0;
        CacheFlowerNumDirty = false;
    }
    static inline engine::Color ColorWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static inline engine::Color ColorTransparent{1.0f, 1.0f, 1.0f, 0.0f};
    static inline engine::Color MaskTransparentColor{1.0f, 1.0f, 1.0f, 1.0f / 255.0f};
};

/// Layer numbers looked up by name on first use.
class LayerMaskConfig {
public:
    LayerMaskConfig() = delete;
    /// The layer screens put spawned reward objects on.
    static std::int32_t UI();
    static std::int32_t Default();
    static std::int32_t Guidance();
    static std::int32_t BotmToTopFly();
    static std::int32_t CollectItem();
    static std::int32_t TopShowModel();
};

// Records and constants that nothing reads.

struct SkillConfig {
    static constexpr std::int32_t nSkillOpenLevel = 10000;
    static constexpr std::int32_t nSkillTriggerTimeGap = 10;
    static inline engine::Vector3 vecBallOffset{0.0f, -1.0f, 0.0f};
    static constexpr float fSkillLifeTime = 10.0f;
};

struct BloonConfig {
    static constexpr float Rigibody_Mass = 1.0f;
    static constexpr float Rigibody_Drag = 50.0f;
    static constexpr std::int32_t Rigibody_Constrains = 48;
};

struct ActivityOpenLevelData {
    std::int32_t winningStreak = 30;
    std::int32_t gameEntryVideo = 20;
    std::int32_t gameBanner = 30;
    std::int32_t openHotBallon = -1;
};

struct ADReviveControlData {
    std::int32_t timeControlLevel = 199;
    std::int32_t cleanControlLevel = 199;
    std::int32_t timeMinAdCount = 1;
    std::int32_t timeMaxAdCount = 3;
    std::int32_t cleanMinAdCount = 1;
    std::int32_t cleanMaxAdCount = 10000;
};

struct LevelRandomData {
    std::vector<std::int32_t> randHardLevelIdList;
    std::vector<std::int32_t> randHardLevelHardList;
    std::vector<std::int32_t> levelRange;
    std::vector<std::int32_t> normal2HardStepFromLevelRange;
    std::vector<std::int32_t> backHomeFromeLevelRange;
};
