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

/// Sprites by index.
class SpriteRef : public engine::Component {
public:
    SpriteRef() = default;
    SpriteRef(const SpriteRef& other) = default;

    /// The number of sprites; 0 without a list.
    int SpriteCount() const;
    /// The sprite at idx, or null without a list or for an index outside it.
    std::shared_ptr<const engine::Sprite> GetSprite(int idx) const;

    /// The template's list; no list when the template names none.
    std::optional<std::vector<std::shared_ptr<const engine::Sprite>>> m_Sprites;

    /// Template field: "sprites", a list of sprite names.
    static void ReadTemplate(engine::TemplateReader& reader, SpriteRef& spriteRef);
};
