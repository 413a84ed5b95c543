#pragma once
// Run-time globals of the app: the current scene, developer switches and a few values computed from
// the game service and the device.

#include <cstdint>
#include <string>

/// The app's scene states.
enum class GameScene : std::int32_t { None = 0, Launch = 1, Home = 2, Game = 3, Last = 4 };

/// The run-time globals, each at its default: what a new process starts with and what
/// GameData::ResetStatics puts back.
struct GameDataValues {
    /// The scene state the app is in now; set only by OnChangeScene (and by tests).
    GameScene CurScene = GameScene::None;
    /// Developer switch: while true no advert plays and advert requests succeed at once.
    bool VideoOpen = false;
    /// Vertical offset of the home screen's top area (0, or minus the notch inset and 40).
    float HomeTopOffsetY = 0.0f;
    /// True while the game scene is current.
    bool ForceQuitMinusEnergy = false;
    bool IsLaunchEnter = true;
    /// The advert SDK's banner position; 7 is bottom centre.
    std::int32_t BannerPosition = 7;
    bool IsDefaultOpenHavePurchaseActivity = false;
};

/// Run-time globals: each member names its field of one GameDataValues record.
class GameData {
private:
    static inline GameDataValues s_Values;

public:
    GameData() = delete;

    static inline GameScene& CurScene = s_Values.CurScene;
    static inline bool& VideoOpen = s_Values.VideoOpen;
    static inline float& HomeTopOffsetY = s_Values.HomeTopOffsetY;
    static inline bool& ForceQuitMinusEnergy = s_Values.ForceQuitMinusEnergy;
    static inline bool& IsLaunchEnter = s_Values.IsLaunchEnter;
    static inline std::int32_t& BannerPosition = s_Values.BannerPosition;
    static inline bool& IsDefaultOpenHavePurchaseActivity = s_Values.IsDefaultOpenHavePurchaseActivity;

    /// Every global back to its default, as a new process has it.
    static void ResetStatics();
    /// True when the game service's run environment is not production.
    static bool DebugMode();
    /// The game service's client name.
    static std::string AppName();
    /// True when the device reports any internet reachability.
    static bool bIsNetworkAvailable();

    /// Entering Game sets ForceQuitMinusEnergy and keeps the passed level for the level-chest
    /// screens; any other scene clears it. A scene other than the current one becomes current and the
    /// object pools are asked to empty themselves.
    static void OnChangeScene(GameScene scene);
};
