#pragma once
// The objects an asset of a bundle or a package turns into: a text (or bytes) asset, an object
// template, a sprite, a bundle manifest. Each is made from a BundleEntry of its kind only; asked as
// another kind, an asset gives nothing.

#include "engine/assets/BundleFile.h"
#include "engine/json/Json.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

namespace engine::assets {

class AssetBundleManifest;

/// A text or bytes asset.
struct TextAsset {
    std::string name;
    /// The bytes as they are stored (UTF-8 for a text).
    std::string text;
    Bytes bytes() const { return Bytes(text.begin(), text.end()); }
};

/// An object template: build it with engine::Templates::InstantiateJson(description, parent, name).
struct ObjectTemplate {
    std::string name;
    Json description;
};

/// Turns an entry into T (TextAsset, ObjectTemplate, Sprite, AssetBundleManifest); null when the entry
/// is of another kind or does not read as T (error set).
template <class T>
std::shared_ptr<const T> MakeAsset(const BundleEntry& entry, std::string& error);

template <>
std::shared_ptr<const TextAsset> MakeAsset<TextAsset>(const BundleEntry& entry, std::string& error);
template <>
std::shared_ptr<const ObjectTemplate> MakeAsset<ObjectTemplate>(const BundleEntry& entry, std::string& error);
template <>
std::shared_ptr<const Sprite> MakeAsset<Sprite>(const BundleEntry& entry, std::string& error);
template <>
std::shared_ptr<const AssetBundleManifest> MakeAsset<AssetBundleManifest>(const BundleEntry& entry, std::string& error);

} // namespace engine::assets
