/*
 * Finds sprites through their atlas, or directly by resource path. A stored look-up goes through
 * one atlas map shared by all callers: the atlas is loaded on its first request and reused until
 * Clear. Look-ups without storage neither read nor fill that map.
 */
#include "foundation/tools/SpritesTool.h"

#include "ads_analytics/GameDebugger.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

#include <map>
#include <optional>

namespace SpritesTool {

namespace {

// The transparent comparator std::less<> lets find take a string_view without building a string
// for each look-up.
std::optional<std::map<std::string, std::shared_ptr<const engine::SpriteAtlas>, std::less<>>> m_mapAtlasDict;

std::shared_ptr<const engine::SpriteAtlas> LoadAtlas(std::string_view AtlasName)
{
    return engine::SpriteAtlas::Load(std::string(AtlasPath) + std::string(AtlasName));
}

} // namespace

std::shared_ptr<const engine::Sprite> GetSpriteByName(std::string_view SpriteName, std::string_view AtlasName,
                                                      bool bUseStorage)
{
    if (!bUseStorage) {
        const auto atlas = LoadAtlas(AtlasName);
        return atlas ? atlas->GetSprite(SpriteName) : nullptr;
    }
    // Must come before the find below, which dereferences the optional map.
    InitSpriteMap();
    auto it = m_mapAtlasDict->find(AtlasName);
    if (it == m_mapAtlasDict->end()) {
        auto atlas = LoadAtlas(AtlasName);
        if (!atlas) {
            GameDebugger::LogOut("The SpriteAtlas You Want To Load Is NULL：" + std::string(AtlasName),
                                 ENUM_GAME_DEBUGGER_MODEL::EM_DEBUGGER_WARNNING);
            // Nothing is stored for a failed load, so the next request tries again, and the
            // entries in the map are never null.
            return nullptr;
        }
        it = m_mapAtlasDict->emplace(std::string(AtlasName), std::move(atlas)).first;
    }
    return it->second->GetSprite(SpriteName);
}

void InitSpriteMap()
{
    if (!m_mapAtlasDict) {
        m_mapAtlasDict.emplace();
    }
}

std::shared_ptr<const engine::Sprite> GetApriteFromResources(std::string_view path)
{
    return engine::Sprites::Load(path);
}

// Keeps the map itself and drops only its shared ownership of the atlases; the next stored look-up
// loads its atlas again.
void Clear()
{
    if (m_mapAtlasDict) {
        m_mapAtlasDict->clear();
    }
}

std::size_t StoredAtlasCount() { return m_mapAtlasDict ? m_mapAtlasDict->size() : 0; }

} // namespace SpritesTool
