#pragma once
// Where the card collection's screens and pictures live in the asset package, the loader that puts a
// packaged picture on an image (only when it loads).

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Image;
} // namespace engine

namespace CardsCollectAssets {

inline constexpr const char* kSpriteFolder = "Assets/Modules_Res/Bundles/CardsCollect/Sprites/";

/// The template path of a collection screen ("CardCollectMainPanel" under the package's prefabs).
std::string PrefabPath(std::string_view screen);

/// The card picture of (theme id, 1-based index).
std::string CardSprite(std::int32_t themeid, std::int32_t index);
/// The name plate of a theme.
std::string NameBgSprite(std::int32_t themeid);
/// The title picture of a theme.
std::string ThemeTitleSprite(std::int32_t themeid);
/// The theme picture of the completion dialog.
std::string ThemeSprite(std::int32_t themeid);
/// The inner and outer frames of a silver or gold card; the placeholder frame of a missing gold card.
std::string InnerFrameSprite(bool gold);
std::string OuterFrameSprite(bool gold);
std::string MissingGoldFrameSprite();

/// Puts the packaged picture at path (below the sprite folder, as the helpers above give it) on image;
/// false, the image unchanged, when it does not load.
bool SetSprite(engine::Image* image, const std::string& path);

} // namespace CardsCollectAssets

namespace engine {
class TextGraphic;
}

namespace CardsCollectAssets {

/// Shows the key's text on label (the English until a table is loaded); a label keyed in its template
/// takes the new key and keeps following the language.
void ShowKeyed(engine::TextGraphic& label, const char* key, const char* english);

} // namespace CardsCollectAssets

#include "foundation/tools/StringTools.h"

#include <optional>

namespace CardsCollectAssets {

using RewardMap = FlatTextMap<std::int32_t, std::int32_t>;

/// A reward text ("id,count;id,count") as a map in text order; empty, with a warning, when it does not
/// read, and for none.
RewardMap Rewards(const std::optional<std::string>& text);
/// The theme's reward text (themeRewards[themeid - 1]); none when the list or the entry is absent.
std::optional<std::string> ThemeReward(std::int32_t themeid);
/// Puts the icon and count text of a reward's first entry on image and label (either may be null);
/// false when the reward has no entry.
bool ShowFirstReward(const std::optional<std::string>& text, engine::Image* image, engine::TextGraphic* count);

} // namespace CardsCollectAssets
