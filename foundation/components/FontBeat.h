#pragma once
// A text effect that makes a range of characters bob up and down, each a little behind the one
// before; it rebuilds the text's mesh every frame.

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/VertexHelper.h"

#include <vector>

namespace engine {
class TemplateReader;
class TextGraphic;
} // namespace engine

/// What a template sets on a FontBeat (a base, so that its settings stay public members).
struct FontBeatFields {
    int StartIndex = 0;
    int EndIndex = 0;
    /// How fast the characters bob, how far apart their phases are, and how high they go.
    float Speed = 0.0f;
    float Density = 0.0f;
    float Magnitude = 0.0f;

    bool operator==(const FontBeatFields&) const = default;
};

/// Bobs the characters from StartIndex up to (not including) EndIndex.
class FontBeat final : public engine::BaseMeshEffect, public FontBeatFields {
public:
    using Fields = FontBeatFields;
    FontBeat() = default;
    FontBeat(const FontBeat& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void ModifyMesh(engine::VertexHelper& helper) override;

    /// Template fields: StartIndex, EndIndex, Speed, Density, Magnitude.
    static void ReadTemplate(engine::TemplateReader& reader, FontBeat& effect);

protected:
    void Start() override;
    void Update() override;

private:
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        engine::Ref<engine::TextGraphic> text;
        std::vector<engine::UIVertex> vertices;
        std::vector<engine::UIVertex> newVerts;
    };
    engine::RuntimeOnly<Runtime> m_Runtime;
};
