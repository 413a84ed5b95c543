#pragma once
// BlinkEffect: while open, the material colour of the object's first renderer pulses between its own
// colour and a flash colour; closing puts the own colour back at once.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <memory>

namespace engine {
class Material;
class TemplateReader;
} // namespace engine

/// A colour pulse on a renderer's own material.
class BlinkEffect : public engine::Component {
public:
    BlinkEffect() = default;
    BlinkEffect(const BlinkEffect& other);

    engine::Color flashColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    float flashSpeed = 1.0f;
    /// The own copy of the first renderer's material in the object or its children.
    std::shared_ptr<engine::Material> material;
    engine::Color originalColor = engine::Color::White();
    bool _effectOpen = false;

    void SetBlinkOpen(bool open);

    static void ReadTemplate(engine::TemplateReader& reader, BlinkEffect& effect);

protected:
    void Start() override;
    void Update() override;
};
