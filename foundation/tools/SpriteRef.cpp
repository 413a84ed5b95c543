/*
 * Resolves the sprite names of a template into a list of sprites and hands them out by index, with
 * bounds checked on each request.
 */
#include "foundation/tools/SpriteRef.h"

#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"

int SpriteRef::SpriteCount() const { return m_Sprites ? static_cast<int>(m_Sprites->size()) : 0; }

std::shared_ptr<const engine::Sprite> SpriteRef::GetSprite(int idx) const
{
    if (!m_Sprites || idx < 0 || idx >= static_cast<int>(m_Sprites->size())) {
        return nullptr;
    }
    return (*m_Sprites)[static_cast<std::size_t>(idx)];
}

void SpriteRef::ReadTemplate(engine::TemplateReader& reader, SpriteRef& spriteRef)
{
    std::optional<std::vector<std::string>> names;
    reader("sprites", names);
    // Without names the list is left as it was; an empty list of names gives a present list of
    // size 0.
    if (names) {
        spriteRef.m_Sprites.emplace();
        for (const std::string& name : *names) {
            // Each name adds one element whatever the look-up returns, so indices stay in step
            // with the template's order.
            spriteRef.m_Sprites->push_back(engine::Sprites::Named(name));
        }
    }
}
