#pragma once
// A text effect that bends a line of text onto a circle whose top passes through the line: each
// character is carried round by an arc as long as its distance from the line's centre and turned to
// follow the circle.

#include "engine/ui/BaseMeshEffect.h"

namespace engine {
class TemplateReader;
}

/// Bends a label's characters onto a circle.
class CircleTextEx final : public engine::BaseMeshEffect {
public:
    CircleTextEx() = default;
    CircleTextEx(const CircleTextEx& other) = default;

    /// The circle's radius; 0 switches the effect off.
    int radius = 100;
    /// Arc length per unit of the line's x.
    float spaceCoff = 1.0f;

    void ModifyMesh(engine::VertexHelper& vertices) override;

    /// Template fields: radius, spaceCoff.
    static void ReadTemplate(engine::TemplateReader& reader, CircleTextEx& effect);
};
