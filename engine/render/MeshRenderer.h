#pragma once
// MeshRenderer: draws the object's MeshFilter mesh with its materials.

#include "engine/render/Renderer.h"

namespace engine {

/// Draws a mesh.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;

    /// World box of the mesh (the object's position alone without a mesh).
    Bounds GetBounds() const override;
};

} // namespace engine
