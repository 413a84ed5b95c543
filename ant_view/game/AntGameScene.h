#pragma once
// The ant game scene: the scene template (camera, background, picture layer with its two frames, the
// ant layer with the hole, the box layer with the slot bar and the column origin) around AntGameNode.

namespace engine {
class Application;
}

namespace AntGameScene {

inline constexpr const char* Name = "AntGameScene";
inline constexpr const char* TemplatePath = "AntScene/AntGameScene";
inline constexpr const char* BackgroundSpritePath = "AntScene/Sprites/ant_bg";

// Builds the scene's roots (the components must be registered).
void Build();
// Registers the builder under the scene's name.
void Register(engine::Application& app);

} // namespace AntGameScene
