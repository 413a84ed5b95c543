#pragma once
// SpriteRef: a list of sprites set in the template, picked by index.

#include "engine/core/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
struct Sprite;
class TemplateReader;
} // namespace engine

/// What a template sets on a SpriteRef (a base, so that the list stays a public member).
struct SpriteRefFields {
    /// The template's list; no list when the template names none.
    std::optional<std::vector<std::shared_ptr<const engine::Sprite>>> m_Sprites;

    bool operator==(const SpriteRefFields&) const = default;
};

/// Sprites by index.
class SpriteRef : public engine::Component, public SpriteRefFields {
public:
    using Fields = SpriteRefFields;
    SpriteRef() = default;
    SpriteRef(const SpriteRef& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// The number of sprites; 0 without a list.
    int SpriteCount() const;
    /// The sprite at idx, or null without a list or for an index outside it.
    std::shared_ptr<const engine::Sprite> GetSprite(int idx) const;

    /// Template field: "sprites", a list of sprite names.
    static void ReadTemplate(engine::TemplateReader& reader, SpriteRef& spriteRef);
};
