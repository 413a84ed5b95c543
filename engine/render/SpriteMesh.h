#pragma once
// Quads of a sprite drawn at a size: nine slices (corners kept, edges and centre stretched) or tiles
// (corners and edges as sliced, the centre repeated at its own size, the last row and column cut).
// Shared by UI images and sprite renderers.

#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

#include <vector>

namespace engine {

/// One textured quad in local units.
struct SpriteQuad {
    Vector2 min;
    Vector2 max;
    Vector2 uvMin;
    Vector2 uvMax;
};

/// What a sliced or tiled sprite is drawn from; boxes and borders are x min/left, y min/bottom,
/// x max/right, y max/top.
struct SpriteSlices {
    Vector4 box;
    Vector4 border;
    Vector4 outerUv{0, 0, 1, 1};
    Vector4 innerUv{0, 0, 1, 1};
    bool fillCenter = true;
};

namespace SpriteMesh {

std::vector<SpriteQuad> Sliced(const SpriteSlices& s);
/// tile is the centre's size in local units (at most 10000 tiles are made).
std::vector<SpriteQuad> Tiled(const SpriteSlices& s, const Vector2& tile);

} // namespace SpriteMesh

} // namespace engine
