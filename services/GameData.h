#pragma once
// Run-time globals of the app. This header holds only what the client foundation reads; the save-data
// services fill in the rest.

#include <cstdint>

/// The app's scene states.
enum class GameScene : std::int32_t { None = 0, Launch = 1, Home = 2, Game = 3, Last = 4 };

/// Run-time globals.
class GameData {
public:
    GameData() = delete;

    /// The scene state the app is in now; set by the scene states of the app shell.
    static inline GameScene CurScene = GameScene::None;
};
