#pragma once
// BlinkEffect: while open, the material colour of the object's first renderer pulses between its own
// colour and a flash colour; closing puts the own colour back at once.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/math/Color.h"

#include <memory>

namespace engine {
class Material;
class TemplateReader;
} // namespace engine

/// What a template sets on a BlinkEffect (a base, so that its settings stay public members).
struct BlinkEffectFields {
    engine::Color flashColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    float flashSpeed = 1.0f;

    bool operator==(const BlinkEffectFields&) const = default;
};

/// What a BlinkEffect binds and tracks while it runs; a copy starts without it.
struct BlinkEffectRuntime {
    /// The own copy of the first renderer's material in the object or its children.
    std::shared_ptr<engine::Material> material;
    engine::Color originalColor = engine::Color::White();
    bool _effectOpen = false;
};

/// A colour pulse on a renderer's own material.
class BlinkEffect : public engine::Component, public BlinkEffectFields, public engine::RuntimeOnly<BlinkEffectRuntime> {
public:
    BlinkEffect() = default;
    using Fields = BlinkEffectFields;
    BlinkEffect(const BlinkEffect& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void SetBlinkOpen(bool open);

    static void ReadTemplate(engine::TemplateReader& reader, BlinkEffect& effect);

protected:
    void Start() override;
    void Update() override;
};
