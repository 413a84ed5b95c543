#pragma once
// "GameScene", the car play-test's scene: the node with its layers, the three board managers, seven
// slots, the tap reader, an untilted orthographic main camera at z -20 and the prop target mode's car
// camera (layer "Car" is named here).

namespace engine {
class Application;
}

namespace CarGameScene {

inline constexpr const char* kSceneName = "GameScene";
inline constexpr const char* kSlotTemplate = "Prefabs/Machines/SlotItem";
inline constexpr int kSlotCount = 7;
inline constexpr int kCarLayer = 8;

/// Builds the scene's roots (the scene builder's body).
void Build();
/// Registers the scene's components and its builder with the application.
void Register(engine::Application& app);

} // namespace CarGameScene
