/*
 * Turns a sprite and its display settings into quads and triangles for a UI rectangle, reports
 * layout sizes from the same sprite, and decides whether a tap lands on a sufficiently opaque
 * pixel. OnPopulateMesh is the entry for drawing: it picks a generator by image type, and the
 * sliced and tiled generators rely on its check that a sprite is set. PixelsPerUnit converts
 * sprite pixels to canvas units for both layout and drawing, so the two agree. Borders pass
 * through GetAdjustedBorders both when drawing and when testing taps, and MapToSpritePixels then
 * turns the tapped point into a sprite pixel. Borders and padding are ordered left, bottom, right,
 * top throughout.
 */
#include "engine/ui/Image.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMesh.h"
#include "engine/render/TemplateFields.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureResources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Clamped on entry because the generators multiply widths and angles by this share; 1.3 is stored
// as 1.
void Image::SetFillAmount(float amount) { m_Fields.fillAmount = Mathf::Clamp01(amount); }

// Layout and mesh code divide by this value. A sprite at 200 pixels per unit on a canvas with
// reference 100 and multiplier 1 gives 2, so a 64-pixel width covers 32 units.
float Image::PixelsPerUnit() const
{
    // A missing sprite or a non-positive density falls back to 100, which keeps the ratio above
    // zero before the multiplier is applied. The canvas reference below follows the same rule.
    const float spritePixelsPerUnit =
        m_Fields.sprite != nullptr && m_Fields.sprite->pixelsPerUnit > 0.0f ? m_Fields.sprite->pixelsPerUnit : 100.0f;
    const Canvas* canvas = GetCanvas();
    const float reference =
        canvas != nullptr && canvas->ReferencePixelsPerUnit() > 0.0f ? canvas->ReferencePixelsPerUnit() : 100.0f;
    return spritePixelsPerUnit / reference * m_Fields.pixelsPerUnitMultiplier;
}

void Image::SetNativeSize()
{
    RectTransform* rect = GetRectTransform();
    if (rect == nullptr || m_Fields.sprite == nullptr || m_Fields.sprite->rect.width <= 0.0f ||
        m_Fields.sprite->rect.height <= 0.0f) {
        return;
    }
    const float ppu = PixelsPerUnit();
    // The anchors are brought together first, so that the size delta set next is the whole size
    // and not a difference from a stretched anchor span.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta(m_Fields.sprite->rect.Size() / ppu);
}

// Sums the two opposite borders on one axis, left and right for 0, bottom and top for 1, and
// converts them to canvas units. Borders of 12 and 8 pixels at 2 pixels per unit give 10.
float Image::BorderSize(int axis) const
{
    if (m_Fields.sprite == nullptr) {
        return 0.0f;
    }
    const float border = axis == 0 ? m_Fields.sprite->border.x + m_Fields.sprite->border.z
                                   : m_Fields.sprite->border.y + m_Fields.sprite->border.w;
    return border / PixelsPerUnit();
}

float Image::MinWidth() const
{
    // Only sliced and tiled images have borders to keep whole, so the other types can shrink to
    // nothing.
    return m_Fields.type == Type::Sliced || m_Fields.type == Type::Tiled ? BorderSize(0) : 0.0f;
}

float Image::MinHeight() const
{
    return m_Fields.type == Type::Sliced || m_Fields.type == Type::Tiled ? BorderSize(1) : 0.0f;
}

float Image::PreferredWidth() const
{
    if (m_Fields.sprite == nullptr) {
        return 0.0f;
    }
    // A sliced or tiled centre adapts to the space given, so only the borders ask for room. Simple
    // and filled images ask for the sprite's full size.
    return m_Fields.type == Type::Sliced || m_Fields.type == Type::Tiled
               ? BorderSize(0)
               : m_Fields.sprite->rect.width / PixelsPerUnit();
}

float Image::PreferredHeight() const
{
    if (m_Fields.sprite == nullptr) {
        return 0.0f;
    }
    return m_Fields.type == Type::Sliced || m_Fields.type == Type::Tiled
               ? BorderSize(1)
               : m_Fields.sprite->rect.height / PixelsPerUnit();
}

namespace {

// Appends four corners clockwise from the lower left and two triangles that share the diagonal
// from lower left to upper right.
void AddQuad(VertexHelper& vertices, const Vector2& min, const Vector2& max, const Color32& colour,
             const Vector2& uvMin, const Vector2& uvMax)
{
    // Indices are relative to what the mesh already holds, so quads can be added one after another
    // without overwriting or joining earlier ones.
    const int start = vertices.CurrentVertCount();
    vertices.AddVert({min.x, min.y, 0.0f}, colour, {uvMin.x, uvMin.y, 0, 0});
    vertices.AddVert({min.x, max.y, 0.0f}, colour, {uvMin.x, uvMax.y, 0, 0});
    vertices.AddVert({max.x, max.y, 0.0f}, colour, {uvMax.x, uvMax.y, 0, 0});
    vertices.AddVert({max.x, min.y, 0.0f}, colour, {uvMax.x, uvMin.y, 0, 0});
    vertices.AddTriangle(start, start + 1, start + 2);
    vertices.AddTriangle(start + 2, start + 3, start);
}

} // namespace

Vector4 Image::GetDrawingDimensions(bool preserveAspect) const
{
    Rect r = GetPixelAdjustedRect();
    // Without a sized sprite there is no padding or aspect to apply, and the divisions below would
    // have a zero divisor, so the whole rectangle is used.
    if (m_Fields.sprite == nullptr || m_Fields.sprite->rect.width <= 0.0f || m_Fields.sprite->rect.height <= 0.0f) {
        return {r.XMin(), r.YMin(), r.XMax(), r.YMax()};
    }
    const Vector2 size = m_Fields.sprite->rect.Size();
    const Vector4& padding = m_Fields.sprite->padding;
    const float w = std::round(size.x);
    const float h = std::round(size.y);
    // Padding as shares of the sprite's size. A 100-pixel sprite with 10 pixels of padding on the
    // left and 20 on the right gives 0.1 and 0.8, so a 200-unit rectangle is drawn from 20 to 160.
    const Vector4 share{padding.x / w, padding.y / h, (w - padding.z) / w, (h - padding.w) / h};
    // The aspect fit comes before the shares are applied, so the padding scales with the fitted
    // rectangle. The pivot decides where the fitted rectangle sits within the old one.
    if (preserveAspect && r.height != 0.0f) {
        const Vector2 pivot = GetRectTransform() != nullptr ? GetRectTransform()->Pivot() : Vector2(0.5f, 0.5f);
        r = r.FittedToAspect(size.x / size.y, pivot);
    }
    return {r.x + r.width * share.x, r.y + r.height * share.y, r.x + r.width * share.z, r.y + r.height * share.w};
}

// Works on its own copy of the border, one axis at a time, so a narrow but tall rectangle squeezes
// only its left and right borders.
Vector4 Image::GetAdjustedBorders(Vector4 border, const Rect& adjustedRect) const
{
    const Rect original = GetRectTransform() != nullptr ? GetRectTransform()->GetRect() : adjustedRect;
    for (int axis = 0; axis < 2; ++axis) {
        float& low = axis == 0 ? border.x : border.y;
        float& high = axis == 0 ? border.z : border.w;
        const float originalSize = original.Size()[axis];
        const float adjustedSize = adjustedRect.Size()[axis];
        // Pixel adjustment may have changed the rectangle's size slightly, and the borders follow
        // by the same ratio. A zero original size skips this to avoid dividing by zero.
        if (originalSize != 0.0f) {
            const float ratio = adjustedSize / originalSize;
            low *= ratio;
            high *= ratio;
        }
        // Borders that together exceed the rectangle would cross over, so both shrink in
        // proportion. Borders of 30 and 10 in a width of 20 become 15 and 5, leaving no centre.
        const float combined = low + high;
        if (combined != 0.0f && adjustedSize < combined) {
            const float ratio = adjustedSize / combined;
            low *= ratio;
            high *= ratio;
        }
    }
    return border;
}

void Image::GenerateSimple(VertexHelper& vertices, bool preserveAspect) const
{
    const Vector4 d = GetDrawingDimensions(preserveAspect);
    const Vector4 uv = m_Fields.sprite != nullptr ? m_Fields.sprite->OuterUV() : Vector4(0, 0, 1, 1);
    AddQuad(vertices, {d.x, d.y}, {d.z, d.w}, Color32(GetColor()), {uv.x, uv.y}, {uv.z, uv.w});
}

// Needs a sprite. Four cut lines per axis make a three by three grid, and each cell pairs a span
// of the rectangle with the matching span of the texture.
void Image::GenerateSliced(VertexHelper& vertices) const
{
    const Vector4 outer = m_Fields.sprite->OuterUV();
    const Vector4 inner = m_Fields.sprite->InnerUV();
    const float ppu = PixelsPerUnit();
    const Vector4 padding = m_Fields.sprite->padding / ppu;
    const Rect r = GetPixelAdjustedRect();
    const Vector4 border = GetAdjustedBorders(m_Fields.sprite->border / ppu, r);
    // Cut positions are measured from the rectangle's own left edge; r.x is added when the quad is
    // emitted. A width of 100 with borders of 10 and no padding cuts at 0, 10, 90 and 100, so only
    // the middle span stretches.
    const float xs[4] = {padding.x, border.x, r.width - border.z, r.width - padding.z};
    const float ys[4] = {padding.y, border.y, r.height - border.w, r.height - padding.w};
    // Texture cuts must stay in the same order as the position cuts, since both are indexed by the
    // same cell number.
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    const Color32 colour(GetColor());
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!m_Fields.fillCenter && x == 1 && y == 1) {
                continue;
            }
            AddQuad(vertices, {xs[x] + r.x, ys[y] + r.y}, {xs[x + 1] + r.x, ys[y + 1] + r.y}, colour, {us[x], vs[y]},
                    {us[x + 1], vs[y + 1]});
        }
    }
}

void Image::GenerateFilled(VertexHelper& vertices) const
{
    // A nearly empty fill adds no vertices at all, which avoids degenerate slivers.
    if (m_Fields.fillAmount < 0.001f) {
        return;
    }
    Vector4 d = GetDrawingDimensions(m_Fields.preserveAspect);
    Vector4 uv = m_Fields.sprite != nullptr ? m_Fields.sprite->OuterUV() : Vector4(0, 0, 1, 1);
    // Straight fills move one edge of the rectangle and the same edge of the texture coordinates
    // by the same share, so the picture is cut off and not squeezed. Filling 0.25 of a span from 0
    // to 200 keeps 0 to 50, or 150 to 200 when the origin is 1.
    if (m_Fields.fillMethod == FillMethod::Horizontal) {
        if (m_Fields.fillOrigin == 1) { // from the right
            d.x = d.z - (d.z - d.x) * m_Fields.fillAmount;
            uv.x = uv.z - (uv.z - uv.x) * m_Fields.fillAmount;
        } else {
            d.z = d.x + (d.z - d.x) * m_Fields.fillAmount;
            uv.z = uv.x + (uv.z - uv.x) * m_Fields.fillAmount;
        }
    } else if (m_Fields.fillMethod == FillMethod::Vertical) {
        if (m_Fields.fillOrigin == 1) { // from the top
            d.y = d.w - (d.w - d.y) * m_Fields.fillAmount;
            uv.y = uv.w - (uv.w - uv.y) * m_Fields.fillAmount;
        } else {
            d.w = d.y + (d.w - d.y) * m_Fields.fillAmount;
            uv.w = uv.y + (uv.w - uv.y) * m_Fields.fillAmount;
        }
    }
    // A radial fill that is practically complete covers the full rectangle, so it falls through to
    // the plain quad and needs no fan.
    if (m_Fields.fillMethod != FillMethod::Horizontal && m_Fields.fillMethod != FillMethod::Vertical &&
        m_Fields.fillAmount < 0.999f) {
        GenerateRadial(vertices, d, uv);
        return;
    }
    AddQuad(vertices, {d.x, d.y}, {d.z, d.w}, Color32(GetColor()), {uv.x, uv.y}, {uv.z, uv.w});
}

void Image::GenerateRadial(VertexHelper& vertices, const Vector4& d, const Vector4& uv) const
{
    // A fan from the fill's centre over the part of the rectangle's outline inside the swept angle.
    const Vector2 lo{d.x, d.y};
    const Vector2 hi{d.z, d.w};
    const Vector2 mid = (lo + hi) * 0.5f;
    // Wraps any origin into 0 to 3, negative ones included, because it indexes the tables below: 5
    // becomes 1 and -1 becomes 3.
    const int origin = ((m_Fields.fillOrigin % 4) + 4) % 4;
    Vector2 centre = mid;
    float start = 0.0f; // degrees, counter-clockwise from +x
    float total = 360.0f;
    if (m_Fields.fillMethod == FillMethod::Radial360) {
        static constexpr float kStarts[4] = {-90.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
        start = kStarts[origin];
    } else if (m_Fields.fillMethod == FillMethod::Radial180) {
        static constexpr float kInward[4] = {90.0f, 0.0f, -90.0f, 180.0f}; // from bottom, left, top, right
        const Vector2 centres[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
        centre = centres[origin];
        // The inward angle points from the edge into the rectangle; the sweep begins a quarter
        // turn to one side of it. From the bottom, a clockwise fill starts at 180 degrees and runs
        // over the top to 0.
        start = kInward[origin] + (m_Fields.fillClockwise ? 90.0f : -90.0f);
        total = 180.0f;
    } else {
        static constexpr float kInward[4] = {45.0f, -45.0f, -135.0f, 135.0f}; // from the corners
        const Vector2 centres[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
        centre = centres[origin];
        // The inward angle is the corner's diagonal, and half the quarter turn lies on either
        // side. From the lower left, a clockwise fill starts at 90 degrees and ends at 0.
        start = kInward[origin] + (m_Fields.fillClockwise ? 45.0f : -45.0f);
        total = 90.0f;
    }
    const float sweep = total * m_Fields.fillAmount;
    // Angles grow counter-clockwise, so a clockwise sweep counts downwards.
    const float direction = m_Fields.fillClockwise ? -1.0f : 1.0f;
    // Finds where a ray from the centre leaves the rectangle: the nearer of the crossings with the
    // vertical and horizontal side it heads towards.
    auto boundary = [&](float degrees) {
        const float a = degrees * Mathf::Deg2Rad;
        const Vector2 dir{std::cos(a), std::sin(a)};
        float t = 1e30f;
        // Components near zero are ignored. When the centre lies on an edge and the ray runs along
        // it, rounding can leave a tiny component towards that edge, whose distance is zero, and
        // the point would collapse onto the centre.
        if (dir.x > 1e-6f) {
            t = std::min(t, (hi.x - centre.x) / dir.x);
        } else if (dir.x < -1e-6f) {
            t = std::min(t, (lo.x - centre.x) / dir.x);
        }
        if (dir.y > 1e-6f) {
            t = std::min(t, (hi.y - centre.y) / dir.y);
        } else if (dir.y < -1e-6f) {
            t = std::min(t, (lo.y - centre.y) / dir.y);
        }
        return centre + dir * std::max(0.0f, t);
    };
    // Each outline point is stored with its angular distance from the start, so that the points
    // can be sorted in sweep order.
    std::vector<std::pair<float, Vector2>> outline{{0.0f, boundary(start)}};
    for (const Vector2& corner : {lo, Vector2(lo.x, hi.y), hi, Vector2(hi.x, lo.y)}) {
        const Vector2 offset = corner - centre;
        // In a quarter fill the centre is itself a corner; it has no direction from itself and is
        // already the fan's hub.
        if (offset.SqrMagnitude() < 1e-10f) {
            continue;
        }
        const float angle = std::atan2(offset.y, offset.x) * Mathf::Rad2Deg;
        // Distance along the sweep, wrapped to 0 to 360. On a square filling clockwise from the
        // bottom, the lower-left corner at -135 degrees with start -90 gives 45, and the
        // upper-right at 45 gives 225.
        const float along = Mathf::Repeat((angle - start) * direction, 360.0f);
        // Corners strictly inside the sweep bend the outline. The small margin drops those that
        // coincide with the first or last point, which would add empty triangles.
        if (along > 1e-4f && along < sweep - 1e-4f) {
            outline.emplace_back(along, corner);
        }
    }
    std::sort(outline.begin(), outline.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The end point is added after sorting, as it has the largest distance. Half a clockwise fill
    // of a square from the bottom then has distances 0, 45, 135 and 180.
    outline.emplace_back(sweep, boundary(start + direction * sweep));
    const Color32 colour(GetColor());
    // Texture coordinates follow from a point's position in the full rectangle, so the picture
    // stays put while the fill grows. A flat rectangle uses 0 instead of dividing by zero.
    auto uvAt = [&](const Vector2& p) {
        const float u = hi.x > lo.x ? (p.x - lo.x) / (hi.x - lo.x) : 0.0f;
        const float v = hi.y > lo.y ? (p.y - lo.y) / (hi.y - lo.y) : 0.0f;
        return Vector4(uv.x + (uv.z - uv.x) * u, uv.y + (uv.w - uv.y) * v, 0, 0);
    };
    const int first = vertices.CurrentVertCount();
    vertices.AddVert({centre.x, centre.y, 0.0f}, colour, uvAt(centre));
    for (const auto& [along, point] : outline) {
        vertices.AddVert({point.x, point.y, 0.0f}, colour, uvAt(point));
    }
    // Outline point k is vertex first + 1 + k, since the centre comes first. Four outline points
    // therefore give three triangles.
    for (int i = 1; i < static_cast<int>(outline.size()); ++i) {
        vertices.AddTriangle(first, first + i, first + i + 1);
    }
}

void Image::GenerateTiled(VertexHelper& vertices) const
{
    const float ppu = PixelsPerUnit();
    const Rect r = GetPixelAdjustedRect();
    SpriteSlices slices;
    slices.box = {r.XMin(), r.YMin(), r.XMax(), r.YMax()};
    slices.border = GetAdjustedBorders(m_Fields.sprite->border / ppu, r);
    slices.outerUv = m_Fields.sprite->OuterUV();
    // A sprite without a border is all centre, so its whole texture area is what repeats.
    slices.innerUv = m_Fields.sprite->border.SqrMagnitude() > 0.0f ? m_Fields.sprite->InnerUV() : slices.outerUv;
    slices.fillCenter = m_Fields.fillCenter;
    // One repeat is the sprite's centre at its natural size in canvas units. A 64-pixel sprite
    // with borders of 8 at 2 pixels per unit repeats every 24 units.
    const Vector2 tile{(m_Fields.sprite->rect.width - m_Fields.sprite->border.x - m_Fields.sprite->border.z) / ppu,
                       (m_Fields.sprite->rect.height - m_Fields.sprite->border.y - m_Fields.sprite->border.w) / ppu};
    const Color32 colour(GetColor());
    for (const SpriteQuad& q : SpriteMesh::Tiled(slices, tile)) {
        AddQuad(vertices, q.min, q.max, colour, q.uvMin, q.uvMax);
    }
}

void Image::OnPopulateMesh(VertexHelper& vertices)
{
    // Cleared first because the generators only append.
    vertices.Clear();
    if (m_Fields.sprite == nullptr) {
        Graphic::OnPopulateMesh(vertices);
        return;
    }
    const bool hasBorder = m_Fields.sprite->border.SqrMagnitude() > 0.0f;
    switch (m_Fields.type) {
    case Type::Simple: GenerateSimple(vertices, m_Fields.preserveAspect); break;
    case Type::Sliced:
        // Without a border there is nothing to hold fixed, so one stretched quad gives the same
        // picture. Preserve aspect is not applied to this fallback.
        if (hasBorder) {
            GenerateSliced(vertices);
        } else {
            GenerateSimple(vertices, false);
        }
        break;
    case Type::Tiled:
        // A sprite without a size has no tile to repeat and is stretched once instead.
        if (m_Fields.sprite->rect.width > 0.0f && m_Fields.sprite->rect.height > 0.0f) {
            GenerateTiled(vertices);
        } else {
            GenerateSimple(vertices, false);
        }
        break;
    case Type::Filled: GenerateFilled(vertices); break;
    }
}

void Image::ReadTemplate(TemplateReader& reader, Image& image)
{
    Graphic::ReadTemplate(reader, image);
    // Looked up only when the template has the key, so a template without it keeps the sprite
    // already set.
    if (reader.Has("sprite")) {
        std::string name;
        reader("sprite", name);
        image.m_Fields.sprite = Sprites::Named(name);
    }
    ReadEnumField<Type>(
        reader, "imageType", image.m_Fields.type,
        {{"Simple", Type::Simple}, {"Sliced", Type::Sliced}, {"Tiled", Type::Tiled}, {"Filled", Type::Filled}});
    ReadEnumField<FillMethod>(reader, "fillMethod", image.m_Fields.fillMethod,
                              {{"Horizontal", FillMethod::Horizontal},
                               {"Vertical", FillMethod::Vertical},
                               {"Radial90", FillMethod::Radial90},
                               {"Radial180", FillMethod::Radial180},
                               {"Radial360", FillMethod::Radial360}});
    reader("fillAmount", image.m_Fields.fillAmount)("fillClockwise", image.m_Fields.fillClockwise)(
        "fillOrigin", image.m_Fields.fillOrigin);
    reader("fillCenter", image.m_Fields.fillCenter)("preserveAspect", image.m_Fields.preserveAspect);
    reader("alphaHitTestMinimumThreshold", image.m_Fields.alphaHitThreshold)("pixelsPerUnitMultiplier",
                                                                             image.m_Fields.pixelsPerUnitMultiplier);
    // The reader writes straight into the field and bypasses SetFillAmount, so the range is
    // enforced here.
    image.m_Fields.fillAmount = Mathf::Clamp01(image.m_Fields.fillAmount);
}

} // namespace engine

namespace engine {

Vector2 MapToSpritePixels(Vector2 local, const Vector2& rectSize, const Vector2& spriteSize, SpriteSpread spread,
                          const Vector4& spriteBorder, const Vector4& adjustedBorder)
{
    // A stretched sprite scales evenly: in a rectangle 200 wide, x = 50 on a 64-pixel sprite is
    // pixel 16.
    if (spread == SpriteSpread::Stretched) {
        return {local.x * spriteSize.x / rectSize.x, local.y * spriteSize.y / rectSize.y};
    }
    // Each axis is resolved separately, so a point may be in a border on one axis and in the
    // centre on the other. Index axis + 2 is the opposite border.
    for (int axis = 0; axis <= 1; ++axis) {
        if (local[axis] <= adjustedBorder[axis]) {
            continue;
        }
        // In the far border the distance to the far edge is kept. With a rectangle of 200, a
        // sprite of 64 and borders of 8, 196 becomes 60, four short of either end.
        if (rectSize[axis] - local[axis] <= adjustedBorder[axis + 2]) {
            local[axis] -= rectSize[axis] - spriteSize[axis];
            continue;
        }
        if (spread == SpriteSpread::Sliced) {
            // The stretched centre maps linearly between the borders. With the same numbers, 100
            // is halfway from 8 to 192 and so lands on pixel 32, halfway from 8 to 56.
            const float share =
                Mathf::InverseLerp(adjustedBorder[axis], rectSize[axis] - adjustedBorder[axis + 2], local[axis]);
            local[axis] = Mathf::Lerp(spriteBorder[axis], spriteSize[axis] - spriteBorder[axis + 2], share);
        } else {
            const float centre = spriteSize[axis] - spriteBorder[axis] - spriteBorder[axis + 2];
            // A sprite without a centre has nothing to repeat.
            const float wrapped = centre > 0.0f ? Mathf::Repeat(local[axis] - adjustedBorder[axis], centre) : 0.0f;
            // The repeat starts after the near border. With the same numbers the centre is 48
            // pixels, so 110 lies 102 past the border, wraps to 6 and becomes pixel 14.
            local[axis] = wrapped + spriteBorder[axis];
        }
    }
    return local;
}

// Settles the cases that need no pixels first, so a texture is loaded only when a threshold
// between 0 and 1 really has to be compared.
bool Image::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const
{
    const float threshold = m_Fields.alphaHitThreshold;
    if (threshold <= 0.0f) {
        return true;
    }
    if (threshold > 1.0f) {
        return false;
    }
    if (m_Fields.sprite == nullptr) {
        return true;
    }
    const RectTransform* rect = GetRectTransform();
    Vector2 local;
    if (rect == nullptr ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, eventCamera, local)) {
        return false;
    }

    // The pixels the renderer would draw the sprite with.
    std::shared_ptr<Texture2D> picture;
    // Only a Texture2D offers pixels to read. For other textures, or none, the picture is loaded
    // by name, and the shared pointer above keeps it alive while the raw pointer is in use.
    const Texture2D* texture = dynamic_cast<const Texture2D*>(m_Fields.sprite->texture.get());
    if (texture == nullptr) {
        const std::string& path =
            m_Fields.sprite->texture != nullptr ? m_Fields.sprite->texture->Name() : m_Fields.sprite->name;
        picture = path.empty() ? nullptr : Textures::Load(path);
        texture = picture.get();
    }
    // Also keeps zero sizes out of the divisions below.
    if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) {
        return true;
    }
    // A sprite without a size of its own stands for the whole texture.
    const Rect spriteRect =
        m_Fields.sprite->rect.width > 0.0f && m_Fields.sprite->rect.height > 0.0f
            ? m_Fields.sprite->rect
            : Rect(0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));

    Rect r = GetPixelAdjustedRect();
    const Vector2 pivot = rect->Pivot();
    if (m_Fields.preserveAspect && texture->Height() > 0) {
        r = r.FittedToAspect(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()), pivot);
    }
    // The local point is measured from the pivot, while the mapping expects it from the lower-left
    // corner. With a centred pivot and a width of 100, -50 becomes 0.
    local.x += pivot.x * r.width;
    local.y += pivot.y * r.height;

    // Filled images are mapped like simple ones; the fill amount plays no part in the test.
    SpriteSpread spread = SpriteSpread::Stretched;
    if (m_Fields.type == Type::Sliced) {
        spread = SpriteSpread::Sliced;
    } else if (m_Fields.type == Type::Tiled) {
        spread = SpriteSpread::Tiled;
    }
    const Vector4 adjusted = GetAdjustedBorders(m_Fields.sprite->border / PixelsPerUnit(), r);
    const Vector2 pixel =
        MapToSpritePixels(local, r.Size(), spriteRect.Size(), spread, m_Fields.sprite->border, adjusted);
    // The sprite may be a region of a larger texture, so its offset is added before normalising.
    // Pixel 32 of a sprite starting at 128 in a texture 256 wide samples at 0.625.
    const float u = (spriteRect.x + pixel.x) / static_cast<float>(texture->Width());
    const float v = (spriteRect.y + pixel.y) / static_cast<float>(texture->Height());
    const std::optional<Color> colour = texture->GetPixelBilinear(u, v);
    // No colour means the pixels could not be read; the tap is accepted so that the control still
    // responds, and the log names the sprite and texture.
    if (!colour) {
        Log::Error("[Image] the alpha tap test of \"" + m_Fields.sprite->name + "\" cannot read its texture \"" +
                   texture->Name() + "\": it is not readable");
        return true;
    }
    return colour->a >= threshold;
}

} // namespace engine
