#pragma once
// BlockLevelEditorMain: the start-up object of "EditScene". When made it readies the run for the
// editor (profile, background running, the editor window, 60 frames a second, close-fit shadows, the
// debug options overlay); when it starts it shows the editor view and, after a play-test, reopens
// the level that was played. EditScene::Register makes the scene from its template.

#include "engine/core/Component.h"

namespace engine {
class Application;
}

class BlockLevelEditorMain : public engine::Component {
public:
    static constexpr const char* kSceneName = "EditScene";
    static constexpr const char* kSceneTemplate = "Scenes/EditScene";

protected:
    void Awake() override;
    void Start() override;
};

namespace EditScene {

/// Registers the editor's components and the builder of "EditScene" (its template, with the layer
/// "Car" named for the passenger items).
void Register(engine::Application& app);

} // namespace EditScene

/// The editor's component types, by the names its templates use.
void RegisterCarEditorComponents();
