#pragma once
// Anti-aliased white shapes drawn in code, for views that have no art yet: "Shapes/Circle",
// "Shapes/Ring", "Shapes/RoundedRect" (with a nine-slice border that keeps its corners) and
// "Shapes/Triangle" (pointing up). Sprites::Find makes them on first use.

#include <memory>
#include <string_view>

namespace engine {

struct Sprite;

namespace BuiltInShapes {

/// True for a name of a built-in shape.
bool IsShapeName(std::string_view name);
/// A new sprite of the shape (64 x 64 pixels, 100 per unit), or null for another name.
std::shared_ptr<Sprite> Make(std::string_view name);

} // namespace BuiltInShapes

} // namespace engine
