/*
 * Builds typed assets from bundle entries, one MakeAsset specialisation per type. Each first
 * checks that the entry's kind suits the type; the JSON-based ones then parse the data and check
 * its shape before building the object. A failure returns null with the reason in error, which
 * AssetBundle::LoadAsset discards, so its callers see just the null.
 */
#include "engine/assets/Assets.h"

#include "engine/assets/AssetBundleManifest.h"
#include "engine/render/SpriteAtlas.h"

namespace engine::assets {

namespace {

bool KindIs(const BundleEntry& entry, AssetKind kind, std::string& error)
{
    if (entry.kind == kind) {
        return true;
    }
    error = "the asset \"" + entry.name + "\" is a " + std::string(AssetKindName(entry.kind)) + ", not a " +
            std::string(AssetKindName(kind));
    return false;
}

std::optional<Json> ParseEntry(const BundleEntry& entry, std::string& error)
{
    JsonParseResult parsed = ParseJson(ToText(entry.data));
    if (!parsed.Ok()) {
        error = "the asset \"" + entry.name + "\" is not JSON: " + parsed.error;
        return std::nullopt;
    }
    // A member is not moved implicitly on return, so without std::move the parsed document would
    // be copied.
    return std::move(parsed.value);
}

} // namespace

template <>
std::shared_ptr<const TextAsset> MakeAsset<TextAsset>(const BundleEntry& entry, std::string& error)
{
    if (entry.kind != AssetKind::Text && entry.kind != AssetKind::Bytes) {
        // Called just for its message: neither accepted kind matched, so it fails and fills error.
        KindIs(entry, AssetKind::Text, error);
        return nullptr;
    }
    return std::make_shared<const TextAsset>(TextAsset{entry.name, ToText(entry.data)});
}

template <>
std::shared_ptr<const ObjectTemplate> MakeAsset<ObjectTemplate>(const BundleEntry& entry, std::string& error)
{
    if (!KindIs(entry, AssetKind::Template, error)) {
        return nullptr;
    }
    std::optional<Json> description = ParseEntry(entry, error);
    if (!description) {
        return nullptr;
    }
    // Valid JSON such as [1] or 5 parses but is refused here.
    if (!description->is_object()) {
        error = "the template \"" + entry.name + "\" is not an object";
        return nullptr;
    }
    return std::make_shared<const ObjectTemplate>(ObjectTemplate{entry.name, std::move(*description)});
}

template <>
std::shared_ptr<const Sprite> MakeAsset<Sprite>(const BundleEntry& entry, std::string& error)
{
    if (!KindIs(entry, AssetKind::Sprite, error)) {
        return nullptr;
    }
    std::optional<Json> description = ParseEntry(entry, error);
    if (!description) {
        return nullptr;
    }
    if (!description->is_object()) {
        error = "the sprite \"" + entry.name + "\" is not an object";
        return nullptr;
    }
    // The entry's name stands in when the description gives none; a name already there is kept,
    // even if it is not a string.
    if (!description->contains("name")) {
        (*description)["name"] = entry.name;
    }
    // A name that is not a string becomes empty here instead of making get throw.
    const std::string spriteName = (*description)["name"].is_string() ? (*description)["name"].get<std::string>() : "";
    // One sprite is read as an atlas of one, so that it follows the atlas rules exactly.
    const Json atlas{{"texture", Json{{"name", entry.name}}}, {"sprites", Json::array({*description})}};
    const std::shared_ptr<const SpriteAtlas> read = SpriteAtlas::FromJson(atlas, entry.name, error);
    std::shared_ptr<const Sprite> sprite = read ? read->GetSprite(spriteName) : nullptr;
    // A reason already left by SpriteAtlas::FromJson is kept; this one is for an atlas that was
    // read but did not yield the sprite. It relies on error being empty on entry.
    if (!sprite && error.empty()) {
        error = "the sprite \"" + entry.name + "\" has no name";
    }
    return sprite;
}

template <>
std::shared_ptr<const AssetBundleManifest> MakeAsset<AssetBundleManifest>(const BundleEntry& entry, std::string& error)
{
    if (!KindIs(entry, AssetKind::Manifest, error)) {
        return nullptr;
    }
    std::optional<Json> json = ParseEntry(entry, error);
    if (!json) {
        return nullptr;
    }
    std::optional<AssetBundleManifest> manifest = AssetBundleManifest::FromJson(*json, error);
    return manifest ? std::make_shared<const AssetBundleManifest>(std::move(*manifest)) : nullptr;
}

} // namespace engine::assets
