#pragma once
// Run-time globals of the app: the current scene, developer switches and a few values computed from
// the game service and the device.

#include <cstdint>
#include <string>

/// The app's scene states.
enum class GameScene : std::int32_t { None = 0, Launch = 1, Home = 2, Game = 3, Last = 4 };

/// Run-time globals.
class GameData {
public:
    GameData() = delete;

    /// The scene state the app is in now; set only by OnChangeScene (and by tests).
    static inline GameScene CurScene = GameScene::None;
    /// Developer switch: while true no advert plays and advert requests succeed at once.
    static inline bool VideoOpen = false;
    /// Vertical offset of the home screen's top area (0, or minus the notch inset and 40).
    static inline float HomeTopOffsetY = 0.0f;
    /// True while the game scene is current.
    static inline bool ForceQuitMinusEnergy = false;
    static inline bool IsLaunchEnter = true;
    /// The advert SDK's banner position; 7 is bottom centre.
    static inline std::int32_t BannerPosition = 7;
    static inline bool IsDefaultOpenHavePurchaseActivity = false;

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
