/*
 * Holds stateless geometry for image and text effects. For a sliced image, ComputeSliceLines fits
 * the borders with AdjustBorders and lays four lines on each axis, and SliceQuads turns the lines
 * into quads. ClipByFill belongs between the two, since it moves lines and lowers the kept counts
 * that SliceQuads reads. Mirror and BendQuadOntoCircle stand apart and work on single points and
 * quads.
 */
#include "foundation/components/MeshEffectMath.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace MeshEffectMath {

engine::Vector4 AdjustBorders(engine::Vector4 border, const engine::Rect& adjustedRect,
                              const engine::Vector2& elementSize)
{
    const engine::Vector2 size = adjustedRect.Size();
    for (int axis = 0; axis <= 1; ++axis) {
        // An axis pairs with axis + 2: left with right, bottom with top. For a rectangle 100 wide
        // and an element 50 wide, a border of 10 becomes 20.
        if (elementSize[axis] != 0.0f) {
            const float ratio = size[axis] / elementSize[axis];
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
        const float sum = border[axis] + border[axis + 2];
        // Without this the two inner lines would cross. Borders of 60 and 40 on a width of 50
        // shrink to 30 and 20, leaving no centre.
        if (sum != 0.0f && size[axis] < sum) {
            const float ratio = size[axis] / sum;
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
    }
    return border;
}

SliceLines ComputeSliceLines(const engine::Vector4& outerUv, const engine::Vector4& innerUv,
                             const engine::Vector4& padding, const engine::Vector4& border,
                             const engine::Rect& adjustedRect, const engine::Vector2& elementSize)
{
    const engine::Vector4 adjusted = AdjustBorders(border, adjustedRect, elementSize);
    const engine::Vector2 size = adjustedRect.Size();
    const engine::Vector2 origin = adjustedRect.Position();
    SliceLines lines;
    for (int axis = 0; axis <= 1; ++axis) {
        auto& p = lines.position[axis];
        // For a width of 100, no padding and borders of 20 and 30, the lines are 0, 20, 70 and 100
        // before the origin is added.
        p[0] = padding[axis];
        p[1] = adjusted[axis];
        p[2] = size[axis] - adjusted[axis + 2];
        p[3] = size[axis] - padding[axis + 2];
        for (float& line : p) {
            line += origin[axis];
        }
        lines.uv[axis] = {outerUv[axis], innerUv[axis], innerUv[axis + 2], outerUv[axis + 2]};
    }
    return lines;
}

void ClipByFill(SliceLines& lines, int axis, float fill)
{
    auto& p = lines.position[axis];
    auto& t = lines.uv[axis];
    const float total = p[3] - p[0];
    if (total == 0.0f) {
        // Nothing to clip on an empty rectangle.
        return;
    }
    // The shares are taken before any line moves. Lines at 0, 20, 70 and 100 give 0.2, 0.5 and
    // 0.3, the numbers used in the cases below.
    const float first = (p[1] - p[0]) / total;
    const float centre = (p[2] - p[1]) / total;
    const float last = (p[3] - p[2]) / total;
    if (fill >= first + centre) {
        // Fill 0.85 covers half of the last border: g is 0.5, the end line moves to 85 and half of
        // that border's texture goes.
        lines.kept[axis] = 3;
        // Without a last border there is nothing to cut (and no share to divide by).
        const float g = last > 0.0f ? 1.0f - (fill - first - centre) / last : 0.0f;
        p[3] = p[3] - (p[3] - p[2]) * g;
        t[3] = t[3] - g * (t[3] - t[2]);
    } else if (fill >= first) {
        // Fill 0.45 moves the third line from 70 to 45. The centre share cannot be zero here, as
        // fill lies between first and first + centre.
        lines.kept[axis] = 2;
        p[2] = p[2] - (p[2] - p[1]) * (1.0f - (fill - first) / centre);
    } else {
        // Fill 0.1 gives g = 0.5, so the first border ends at 10 with half its texture. For a fill
        // of zero or more, first is above zero here.
        lines.kept[axis] = 1;
        const float g = 1.0f - fill / first;
        p[1] = p[1] - (p[1] - p[0]) * g;
        t[1] = t[1] - g * (t[1] - t[0]);
    }
}

std::vector<SliceQuad> SliceQuads(const SliceLines& lines, bool fillCenter)
{
    std::vector<SliceQuad> quads;
    const auto& px = lines.position[0];
    const auto& py = lines.position[1];
    const auto& ux = lines.uv[0];
    const auto& uy = lines.uv[1];
    for (int column = 0; column < lines.kept[0]; ++column) {
        for (int row = 0; row < lines.kept[1]; ++row) {
            if (!fillCenter && column == 1 && row == 1) {
                continue;
            }
            quads.push_back({{px[column], py[row]},
                             {px[column + 1], py[row + 1]},
                             {ux[column], uy[row]},
                             {ux[column + 1], uy[row + 1]}});
        }
    }
    return quads;
}

engine::Vector3 Mirror(const engine::Vector3& position, const engine::Rect& rect, bool horizontal, bool vertical)
{
    const engine::Vector2 centre = rect.Center();
    engine::Vector3 mirrored = position;
    if (horizontal) {
        // In a rectangle from 0 to 100, x = 10 becomes 90.
        mirrored.x = 2.0f * centre.x - position.x;
    }
    if (vertical) {
        mirrored.y = 2.0f * centre.y - position.y;
    }
    return mirrored;
}

void BendQuadOntoCircle(std::array<engine::Vector3, 4>& quad, float radius, float spaceCoff)
{
    // Corners 0 and 2 must be diagonal opposites for their mean to be the quad's centre.
    const engine::Vector3 centre = (quad[0] + quad[2]) * 0.5f;
    // The radius must not be zero. A glyph at x = 0 stays upright at the top; with radius 100 and
    // spaceCoff 1, x = 50 turns it by -0.5 radians, which is clockwise.
    const float angle = engine::Mathf::PI / 2.0f - spaceCoff * centre.x / radius;
    const float turn = angle - engine::Mathf::PI / 2.0f;
    const float cosTurn = std::cos(turn);
    const float sinTurn = std::sin(turn);
    const engine::Vector3 onCircle{radius * std::cos(angle), radius * std::sin(angle), 0.0f};
    for (engine::Vector3& vertex : quad) {
        const engine::Vector3 v = vertex - centre;
        engine::Vector3 moved{v.x * cosTurn - v.y * sinTurn, v.x * sinTurn + v.y * cosTurn, v.z};
        moved = moved + onCircle;
        // Taking off the radius puts the circle's top at height zero, and centre.y restores the
        // glyph's own height. In the example above, a centre at (50, 0) ends near (47.9, -12.2).
        moved.y = centre.y + (moved.y - radius);
        vertex = moved;
    }
}

} // namespace MeshEffectMath
