/*
 * Reads sprite atlases and single sprites from JSON resources and finds sprites by name across the
 * shared atlases. SpriteAtlas::Load caches parsed atlases by path, and FindInAtlases builds a name
 * index on top of it at the first lookup. Both caches belong to one resources folder and start
 * afresh when the root changes. ReadSprite parses an entry for atlases and single sprites alike;
 * parse errors travel up as text, gaining context at each level, until a Load function logs them.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/json/JsonMath.h"
#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureResources.h"
#include "engine/resources/Resources.h"

#include <filesystem>
#include <set>

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>>& LoadedAtlases()
{
    static std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> atlases;
    return atlases;
}

// The folder of the shared atlases.
constexpr std::string_view kSharedAtlases = "SpriteAtlas";

// Which shared atlas holds which name, for one resources folder.
struct AtlasIndex {
    // The resources folder the index was built from; a different current root makes it stale.
    std::string root;
    // Tells an index that found nothing from one not built yet, so a folder without atlases is not
    // scanned at every lookup.
    bool built = false;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
};

AtlasIndex& SharedIndex()
{
    static AtlasIndex index;
    return index;
}

// "SpriteAtlas/ImgAtlas" gives "ImgAtlas"; a path without a slash comes back whole.
std::string LastSegment(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A missing key counts as success and leaves field as it was, so callers set their defaults before
// the call. False means the key is there but its value cannot be read.
template <class T>
bool ReadOptional(const Json& object, std::string_view key, T& field, std::string& error)
{
    const Json* value = FindMember(object, key);
    if (value == nullptr) {
        return true;
    }
    std::string valueError;
    if (!JsonTraits<T>::Read(*value, field, valueError)) {
        error = "\"" + std::string(key) + "\": " + valueError;
        return false;
    }
    return true;
}

// One sprite: a name alone, or an object of its fields.
bool ReadSprite(const Json& entry, float atlasPixelsPerUnit, const std::shared_ptr<Texture>& texture, Sprite& sprite,
                std::string& error)
{
    // Set before the entry is read, so an entry's own "pixelsPerUnit" overrides the atlas's value.
    sprite.pixelsPerUnit = atlasPixelsPerUnit;
    sprite.texture = texture;
    if (entry.is_string()) {
        sprite.name = entry.get<std::string>();
        // The comma expression sets the error and yields false when the name is empty.
        return !sprite.name.empty() || (error = "a sprite needs a name", false);
    }
    if (!entry.is_object()) {
        error = "a sprite is a name or an object";
        return false;
    }
    static const std::set<std::string, std::less<>> known = {"name",   "rect",    "pivot",
                                                             "border", "padding", "pixelsPerUnit"};
    // Unknown keys are errors, so a misspelt "pivto" is reported instead of quietly leaving the
    // default pivot.
    for (const auto& [key, value] : entry.items()) {
        if (known.find(key) == known.end()) {
            error = "unknown field \"" + key + "\"";
            return false;
        }
    }
    if (!ReadOptional(entry, "name", sprite.name, error) || !ReadOptional(entry, "rect", sprite.rect, error) ||
        !ReadOptional(entry, "pivot", sprite.pivot, error) || !ReadOptional(entry, "border", sprite.border, error) ||
        !ReadOptional(entry, "padding", sprite.padding, error) ||
        !ReadOptional(entry, "pixelsPerUnit", sprite.pixelsPerUnit, error)) {
        return false;
    }
    // Tested after the fields are read, so for an object entry it also catches a bad value
    // inherited from the atlas.
    if (sprite.pixelsPerUnit <= 0.0f) {
        error = "\"pixelsPerUnit\" must be above 0";
        return false;
    }
    return true;
}

} // namespace

// All or nothing: one bad sprite fails the whole atlas. The caller passes error in empty, because
// the texture branch tests it to choose its message.
std::shared_ptr<const SpriteAtlas> SpriteAtlas::FromJson(const Json& description, std::string name, std::string& error)
{
    if (!description.is_object()) {
        error = "an atlas is a JSON object";
        return nullptr;
    }
    for (const auto& [key, value] : description.items()) {
        if (key != "texture" && key != "pixelsPerUnit" && key != "sprites") {
            error = "unknown field \"" + key + "\"";
            return nullptr;
        }
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->m_Name = std::move(name);
    // Stays null when the description has no "texture"; the sprites then have no texture and
    // OuterUV gives the full 0 to 1 range.
    std::shared_ptr<Texture> texture;
    if (const Json* t = FindMember(description, "texture")) {
        // The atlas's own name stands in when the texture object gives none.
        std::string textureName = atlas->m_Name;
        int width = 0;
        int height = 0;
        if (!t->is_object() || !ReadOptional(*t, "name", textureName, error) ||
            !ReadOptional(*t, "width", width, error) || !ReadOptional(*t, "height", height, error)) {
            // A value that is not an object fails before anything writes to error, so an empty
            // error marks that case.
            error = "texture: " + (error.empty() ? std::string("must be an object") : error);
            return nullptr;
        }
        texture = std::make_shared<Texture>(textureName, width, height);
    }
    // Read before the sprites, as each of them starts from this value.
    float pixelsPerUnit = 100.0f;
    if (!ReadOptional(description, "pixelsPerUnit", pixelsPerUnit, error)) {
        return nullptr;
    }
    const Json* sprites = FindMember(description, "sprites");
    if (sprites != nullptr && !sprites->is_array()) {
        error = "\"sprites\" must be a list";
        return nullptr;
    }
    if (sprites != nullptr) {
        for (std::size_t i = 0; i < sprites->size(); ++i) {
            auto sprite = std::make_shared<Sprite>();
            if (!ReadSprite((*sprites)[i], pixelsPerUnit, texture, *sprite, error)) {
                // Prefixes the position, giving for example: sprites[2]: unknown field "rct".
                error = "sprites[" + std::to_string(i) + "]: " + error;
                return nullptr;
            }
            // The first of a repeated name wins, as the game's tables read.
            if (atlas->m_Sprites.emplace(sprite->name, sprite).second) {
                // Names go into the list just when the map took them, so both hold the same names
                // and a repeated one is listed once.
                atlas->m_Order.push_back(sprite->name);
            }
        }
    }
    return atlas;
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Load(std::string_view path)
{
    // Atlases read from another resources folder are not this one's.
    static std::string loadedRoot;
    // Must run before the cache lookup, or the same path would return an atlas from the previous
    // folder.
    if (const std::string root = Resources::Root().generic_string(); root != loadedRoot) {
        LoadedAtlases().clear();
        loadedRoot = root;
    }
    auto& loaded = LoadedAtlases();
    if (const auto it = loaded.find(path); it != loaded.end()) {
        return it->second;
    }
    // Failures are not cached: a missing or broken atlas is read again at the next call.
    const std::optional<Json> description = Resources::LoadJson(path);
    if (!description) {
        return nullptr;
    }
    std::string error;
    auto atlas = FromJson(*description, LastSegment(path), error);
    if (atlas == nullptr) {
        Log::Warning("Sprite atlas \"" + std::string(path) + "\": " + error);
        return nullptr;
    }
    loaded.emplace(std::string(path), atlas);
    return atlas;
}

// Clears the index too, since it holds sprites of these atlases; the next FindInAtlases scans the
// folder again. Sprites still held elsewhere live on through their shared pointers.
void SpriteAtlas::ClearCache()
{
    LoadedAtlases().clear();
    SharedIndex() = AtlasIndex{};
}

std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view name) const
{
    const auto it = m_Sprites.find(name);
    return it != m_Sprites.end() ? it->second : nullptr;
}

namespace Sprites {

// Reads the resource at each call; the result is neither cached nor registered, so Find does not
// see it unless the caller registers it.
std::shared_ptr<const Sprite> Load(std::string_view path)
{
    const std::optional<Json> description = Resources::LoadJson(path);
    if (!description) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    std::string error;
    if (!ReadSprite(*description, 100.0f, nullptr, *sprite, error)) {
        Log::Warning("Sprite \"" + std::string(path) + "\": " + error);
        return nullptr;
    }
    // An object may leave out its name; the last part of the path then serves.
    if (sprite->name.empty()) {
        sprite->name = LastSegment(path);
    }
    // The picture beside the description; without one the sprite keeps its size and draws untextured.
    sprite->texture = Textures::Load(path);
    return sprite;
}

std::shared_ptr<const Sprite> FindInAtlases(std::string_view name)
{
    AtlasIndex& index = SharedIndex();
    const std::string root = Resources::Root().generic_string();
    if (!index.built || index.root != root) {
        // Starting from a blank index drops the sprites of the previous folder. Marking it built
        // before the scan makes the result final, even an empty one, until the root changes or
        // ClearCache runs.
        index = AtlasIndex{};
        index.root = root;
        index.built = true;
        // The error_code overload returns false instead of throwing when the folder cannot be
        // examined.
        std::error_code ec;
        // A resources folder without shared atlases (a test's own) simply has none.
        if (std::filesystem::is_directory(Resources::Root() / std::string(kSharedAtlases), ec)) {
            for (const std::string& atlasName : Resources::ListNames(kSharedAtlases)) {
                const std::string path = std::string(kSharedAtlases) + "/" + atlasName;
                if (!Resources::Exists(path)) {
                    continue;
                }
                const std::shared_ptr<const SpriteAtlas> atlas = SpriteAtlas::Load(path);
                // A broken atlas was already reported by Load; the remaining ones are still
                // indexed.
                if (atlas == nullptr) {
                    continue;
                }
                for (const std::string& spriteName : atlas->SpriteNames()) {
                    // emplace keeps an existing entry, so the atlas listed earlier wins a name
                    // that several hold.
                    index.sprites.emplace(spriteName, atlas->GetSprite(spriteName));
                }
            }
        }
    }
    const auto it = index.sprites.find(name);
    return it != index.sprites.end() ? it->second : nullptr;
}

} // namespace Sprites

} // namespace engine
