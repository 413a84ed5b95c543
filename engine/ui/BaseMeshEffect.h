#pragma once
// BaseMeshEffect: a component that rewrites the mesh of the graphic on its object after the graphic
// built it (outlines, bent or bobbing text, clipped fills). Effects run in component order.

#include "engine/core/Component.h"

namespace engine {

class Graphic;
class VertexHelper;

/// Rewrites a graphic's mesh.
class BaseMeshEffect : public Component {
public:
    BaseMeshEffect() = default;
    BaseMeshEffect(const BaseMeshEffect& other) = default;

    /// Edits the mesh in place.
    virtual void ModifyMesh(VertexHelper& vertices) = 0;
    /// The graphic on the same object, or null.
    Graphic* GetGraphic() const;
};

} // namespace engine
