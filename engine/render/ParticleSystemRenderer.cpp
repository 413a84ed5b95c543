/*
 * Turns the live particles of the object's ParticleSystem into camera-facing quads and gives a box
 * for them. No particle state is kept here: each build works out place and fade afresh from a
 * particle's index and age, so the same particle keeps its direction from frame to frame.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kGoldenAngle = 2.39996323f;

} // namespace

Bounds ParticleSystemRenderer::GetBounds() const
{
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    // Farthest travel plus one particle size: speed 5, longest lifetime 2 and size 1 give a reach
    // of 11, so a box 22 wide around the object.
    const float reach =
        system != nullptr ? system->StartSpeed() * system->StartLifetimeMax() + system->StartSize() : 1.0f;
    return Bounds(GetTransform().Position(), Vector3::One() * (2.0f * reach));
}

void ParticleSystemRenderer::BuildMesh(const Vector3& right, const Vector3& up, std::vector<ViewVertex>& vertices,
                                       std::vector<int>& indices) const
{
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    if (system == nullptr) {
        return;
    }
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    const float size = system->StartSize() * std::fabs(scale.x);
    // The floor keeps the division by lifetime below defined when the system's lifetime is 0.
    const float lifetime = std::max(system->StartLifetimeMax(), 1e-6f);
    for (const LiveParticle& p : system->LiveParticles()) {
        const float angle = static_cast<float>(p.index) * kGoldenAngle;
        const Vector3 direction = t.TransformDirection(Vector3(std::cos(angle), std::sin(angle), 0.0f));
        const Vector3 centre = t.Position() + direction * (system->StartSpeed() * std::fabs(scale.x) * p.age);
        Color color = system->StartColor();
        // Fades linearly: at age 0.5 of a lifetime of 2 the start alpha is multiplied by 0.75. The
        // clamp stops an older particle from getting a negative alpha.
        color.a *= std::clamp(1.0f - p.age / lifetime, 0.0f, 1.0f);
        const Vector3 r = right * (size * 0.5f);
        const Vector3 u = up * (size * 0.5f);
        // Quads are appended to what the caller's lists already hold, so indices count from the
        // present end: with 8 vertices there, this quad uses 8, 9, 10 and 10, 11, 8.
        const int first = static_cast<int>(vertices.size());
        const Vector3 corners[4] = {centre - r - u, centre - r + u, centre + r + u, centre + r - u};
        const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k = 0; k < 4; ++k) {
            ViewVertex v;
            v.world = corners[k];
            v.color = color;
            v.uv = uvs[k];
            vertices.push_back(v);
        }
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
}

void ParticleSystemRenderer::ReadTemplate(TemplateReader& reader, ParticleSystemRenderer& renderer)
{
    Renderer::ReadTemplate(reader, renderer);
}

} // namespace engine
