#pragma once
// ParticleSystemRenderer: draws the live particles of the ParticleSystem on its object as quads
// facing the camera. Particle n leaves the object's position along a fixed direction of the object's
// x-y plane (turned by the golden angle per particle) at "startSpeed", is "startSize" across and fades
// out over its lifetime. The texture is its material's, else a soft circle.

#include "engine/render/CameraView.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

/// Draws a particle system.
class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer() = default;
    ParticleSystemRenderer(const ParticleSystemRenderer& other) = default;

    Bounds GetBounds() const override;
    /// The particles' quads facing a view (right and up of the camera), two triangles each.
    void BuildMesh(const Vector3& right, const Vector3& up, std::vector<ViewVertex>& vertices,
                   std::vector<int>& indices) const;

    /// Template fields: the renderer fields.
    static void ReadTemplate(TemplateReader& reader, ParticleSystemRenderer& renderer);
};

} // namespace engine
