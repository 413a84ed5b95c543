#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"

class AntGameNode;

namespace engine {
class TemplateReader;
class Transform;
} // namespace engine

// What a template sets on an AntDebugGizmos (see ReadTemplate).
struct AntDebugGizmosFields {
    bool _drawGrid = true;
    bool _drawPaths = true;

    bool operator==(const AntDebugGizmosFields&) const = default;
};

// What the scene node hands it; a copy starts without it.
struct AntDebugGizmosRuntime {
    engine::Ref<engine::Transform> _pixelLayer;
    engine::Ref<engine::Transform> _boxLayer;
    engine::Ref<engine::Transform> _antLayer;
    AntGameNode* _runtimeSource = nullptr;
};

// Developer drawing of the grid and the recorded ant paths in an editor's scene view. The game has no
// such view, so it only keeps what the scene node hands it.
class AntDebugGizmos : public engine::Component,
                       private AntDebugGizmosFields,
                       private engine::RuntimeOnly<AntDebugGizmosRuntime> {
public:
    using Fields = AntDebugGizmosFields;
    AntDebugGizmos() = default;
    AntDebugGizmos(const AntDebugGizmos& other) = default;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void Init(engine::Transform* pixelLayer, engine::Transform* boxLayer, engine::Transform* antLayer,
              AntGameNode* runtimeSource);

    AntGameNode* RuntimeSource() const { return _runtimeSource; }

    static void ReadTemplate(engine::TemplateReader& reader, AntDebugGizmos& gizmos);
};
