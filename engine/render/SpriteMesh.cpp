/*
 * Cuts a sprite's box into textured quads, either as nine slices or with a repeated centre. Both
 * first shrink borders that do not fit the box, and both drop empty quads. Tiled gets its frame
 * from Sliced with the centre left out, then lays the tiles over the gap.
 */
#include "engine/render/SpriteMesh.h"

#include <algorithm>
#include <cmath>

namespace engine::SpriteMesh {

namespace {

// Bounds the quads made for the centre, since a tiny tile in a large box would otherwise make a
// huge list.
constexpr int kMaxTiles = 10000;

// Borders shrunk evenly where the box is smaller than the two borders of an axis.
Vector4 FitBorder(const SpriteSlices& s)
{
    Vector4 b = s.border;
    const float width = s.box.z - s.box.x;
    const float height = s.box.w - s.box.y;
    // Borders of 20 and 40 in a box 30 wide are scaled by 30 / 60 to 10 and 20, which leaves no
    // centre. The test for a sum above 0 prevents a division by zero, and a box of negative width
    // gets zero borders.
    if (b.x + b.z > width && b.x + b.z > 0.0f) {
        const float k = std::max(0.0f, width) / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > height && b.y + b.w > 0.0f) {
        const float k = std::max(0.0f, height) / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    return b;
}

void Add(std::vector<SpriteQuad>& out, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
{
    // Skips quads without area, such as the slices of a zero border.
    if (x1 > x0 && y1 > y0) {
        out.push_back({{x0, y0}, {x1, y1}, {u0, v0}, {u1, v1}});
    }
}

} // namespace

std::vector<SpriteQuad> Sliced(const SpriteSlices& s)
{
    const Vector4 b = FitBorder(s);
    // The four cut lines of each axis: a box from 0 to 100 with borders 10 and 20 is cut at 0, 10,
    // 80 and 100. The texture cuts below ignore any shrinking, so a shrunk border shows its whole
    // picture, squeezed.
    const float xs[4] = {s.box.x, s.box.x + b.x, s.box.z - b.z, s.box.z};
    const float ys[4] = {s.box.y, s.box.y + b.y, s.box.w - b.w, s.box.w};
    const float us[4] = {s.outerUv.x, s.innerUv.x, s.innerUv.z, s.outerUv.z};
    const float vs[4] = {s.outerUv.y, s.innerUv.y, s.innerUv.w, s.outerUv.w};
    std::vector<SpriteQuad> out;
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!s.fillCenter && x == 1 && y == 1) {
                continue;
            }
            Add(out, xs[x], ys[y], xs[x + 1], ys[y + 1], us[x], vs[y], us[x + 1], vs[y + 1]);
        }
    }
    return out;
}

std::vector<SpriteQuad> Tiled(const SpriteSlices& s, const Vector2& tile)
{
    const Vector4 b = FitBorder(s);
    const float x0 = s.box.x + b.x;
    const float x1 = s.box.z - b.z;
    const float y0 = s.box.y + b.y;
    const float y1 = s.box.w - b.w;
    std::vector<SpriteQuad> out;
    // Corners and edges, as sliced (edges stretched along the centre).
    SpriteSlices frame = s;
    frame.border = b;
    // The centre is left out here because the tiles fill it; drawing both would blend a
    // translucent sprite twice.
    frame.fillCenter = false;
    out = Sliced(frame);
    if (!s.fillCenter || x1 <= x0 || y1 <= y0) {
        return out;
    }
    // A tile size of 0 or less falls back to the full centre, giving one stretched tile on that
    // axis.
    const float tw = tile.x > 0.0f ? tile.x : x1 - x0;
    const float th = tile.y > 0.0f ? tile.y : y1 - y0;
    // The small allowance absorbs rounding: a quotient of 10.00001 gives 10 columns, not an
    // eleventh sliver. A centre of 105 with tiles of 10 gives 11, the last 5 wide.
    const int columns = static_cast<int>(std::ceil((x1 - x0) / tw - 1e-4f));
    const int rows = static_cast<int>(std::ceil((y1 - y0) / th - 1e-4f));
    // Multiplied as long long because the product of two int counts can overflow int. Above the
    // limit, one stretched quad replaces the tiles.
    if (static_cast<long long>(columns) * rows > kMaxTiles) {
        Add(out, x0, y0, x1, y1, s.innerUv.x, s.innerUv.y, s.innerUv.z, s.innerUv.w);
        return out;
    }
    for (int row = 0; row < rows; ++row) {
        const float ty0 = y0 + static_cast<float>(row) * th;
        const float ty1 = std::min(y1, ty0 + th);
        // A cut tile shows part of the picture rather than squeezing it: 5 units left of a 10-unit
        // tile use half the inner v range.
        const float vCut = s.innerUv.y + (s.innerUv.w - s.innerUv.y) * ((ty1 - ty0) / th);
        for (int column = 0; column < columns; ++column) {
            const float tx0 = x0 + static_cast<float>(column) * tw;
            const float tx1 = std::min(x1, tx0 + tw);
            const float uCut = s.innerUv.x + (s.innerUv.z - s.innerUv.x) * ((tx1 - tx0) / tw);
            Add(out, tx0, ty0, tx1, ty1, s.innerUv.x, s.innerUv.y, uCut, vCut);
        }
    }
    return out;
}

} // namespace engine::SpriteMesh
