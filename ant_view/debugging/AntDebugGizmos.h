#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AntGameNode;

namespace engine {
class TemplateReader;
class Transform;
} // namespace engine

// Developer drawing of the grid and the recorded ant paths in an editor's scene view. The game has no
// such view, so it only keeps what the scene node hands it.
class AntDebugGizmos : public engine::Component {
public:
    AntDebugGizmos() = default;
    AntDebugGizmos(const AntDebugGizmos& other)
        : engine::Component(other), _drawGrid(other._drawGrid), _drawPaths(other._drawPaths)
    {}

    void Init(engine::Transform* pixelLayer, engine::Transform* boxLayer, engine::Transform* antLayer,
              AntGameNode* runtimeSource);

    AntGameNode* RuntimeSource() const { return _runtimeSource; }

    static void ReadTemplate(engine::TemplateReader& reader, AntDebugGizmos& gizmos);

private:
    bool _drawGrid = true;
    bool _drawPaths = true;
    engine::Ref<engine::Transform> _pixelLayer;
    engine::Ref<engine::Transform> _boxLayer;
    engine::Ref<engine::Transform> _antLayer;
    AntGameNode* _runtimeSource = nullptr;
};
