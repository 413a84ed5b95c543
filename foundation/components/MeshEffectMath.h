#pragma once
// The geometry of the image and text effects, apart from the graphics they rewrite: the corner lines
// of a nine-sliced image and their clipping by a fill amount, borders fitted to a rectangle, mirroring,
// the tap test's mapping from a local point to sprite pixels, and the bending of glyph quads onto a
// circle. Borders and paddings are (left, bottom, right, top).

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Image.h"

#include <array>
#include <vector>

namespace MeshEffectMath {

/// The four corner lines of the nine slices on each axis, in positions and texture coordinates.
struct SliceLines {
    /// position[axis][k]: the k-th line on x (axis 0) or y (axis 1), ascending.
    std::array<std::array<float, 4>, 2> position{};
    std::array<std::array<float, 4>, 2> uv{};
    /// How many slices each axis keeps (1 to 3), from its first.
    std::array<int, 2> kept{3, 3};
};

/// One drawn slice: its corners in position and texture space.
struct SliceQuad {
    engine::Vector2 positionMin;
    engine::Vector2 positionMax;
    engine::Vector2 uvMin;
    engine::Vector2 uvMax;
};

/// Borders scaled to the adjusted rectangle's size (when the element's own size on the axis is not
/// zero), then shrunk to fit it when both borders of an axis together are larger.
engine::Vector4 AdjustBorders(engine::Vector4 border, const engine::Rect& adjustedRect,
                              const engine::Vector2& elementSize);

/// The corner lines of a nine-sliced image. `padding` and `border` are already divided by the pixels
/// per unit; `outerUv` and `innerUv` are (xMin, yMin, xMax, yMax) of the sprite in its texture.
SliceLines ComputeSliceLines(const engine::Vector4& outerUv, const engine::Vector4& innerUv,
                             const engine::Vector4& padding, const engine::Vector4& border,
                             const engine::Rect& adjustedRect, const engine::Vector2& elementSize);

/// Clips the lines along `axis` to a fill amount growing from the axis's start: the last border is cut
/// (with its texture), the centre shrinks (keeping its texture range), the first border is cut.
void ClipByFill(SliceLines& lines, int axis, float fill);

/// One quad per kept slice, column by column and within a column row by row; the centre slice only
/// when `fillCenter`.
std::vector<SliceQuad> SliceQuads(const SliceLines& lines, bool fillCenter);

/// A point mirrored about the rectangle's centre on the flipped axes.
engine::Vector3 Mirror(const engine::Vector3& position, const engine::Rect& rect, bool horizontal, bool vertical);

/// The tap test's mapping from a local point to sprite pixels is the engine image's.
using engine::MapToSpritePixels;
using engine::SpriteSpread;

/// Bends one glyph quad (four corners) onto a circle of `radius` whose top passes through the line:
/// the glyph keeps its height above the line, is carried round by an arc of `spaceCoff` × its x and
/// turned to follow the circle.
void BendQuadOntoCircle(std::array<engine::Vector3, 4>& quad, float radius, float spaceCoff);

} // namespace MeshEffectMath
