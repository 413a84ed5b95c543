/*
 * Paints a canvas as a walker visits it: mask calls push and pop clips, and graphic calls turn a
 * mesh into view vertices and rasterise them under the clips then open. Two pieces of state carry
 * the clipping, a scissor rectangle for upright rectangles and a stencil level for other shapes,
 * and a stack remembers how to undo each. Begin and end calls must nest, because a stencil clip is
 * undone by drawing the same shape again under the state it was pushed with. When an owner buffer
 * is given, raycast rectangles are cut geometrically and written to it as ids, apart from the
 * stencil.
 */
#include "engine/render/CanvasPainter.h"

#include "engine/core/GameObject.h"
#include "engine/render/Font/FontLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/RenderCounters.h"
#include "engine/render/ShaderKinds.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/SceneTextLabel.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// The first enabled Mask in component order wins, and the null test in the callback keeps later
// ones from replacing it. Null means the object masks nothing, so callers use the result both as a
// test and for its settings.
const Mask* EnabledMask(const GameObject& object)
{
    const Mask* found = nullptr;
    object.ForEachComponent<Mask>([&found](const Mask& mask) {
        if (found == nullptr && mask.Enabled()) {
            found = &mask;
        }
    });
    return found;
}

bool HasEnabledRectMask(const GameObject& object)
{
    bool found = false;
    object.ForEachComponent<RectMask2D>([&found](const RectMask2D& mask) { found = found || mask.Enabled(); });
    return found;
}

// Rounds to 8-bit channels first and premultiplies after, so the result is in the packed form that
// the face and outline colours of a DrawState take.
std::uint32_t PremultipliedOf(const Color& c)
{
    const Color32 b(c);
    return raster::Premultiply(raster::PackRgba(b.r, b.g, b.b, b.a));
}

using Polygon = std::vector<Vector2>;

// Keeps the order of GetWorldCorners, which AxisAligned depends on. ToTarget expects points in
// front of the camera, so that holds for the rectangle's corners too.
std::array<Vector2, 4> ScreenCorners(const CameraView& view, const RectTransform& rect)
{
    const std::array<Vector3, 4> world = rect.GetWorldCorners();
    std::array<Vector2, 4> screen;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector3 p = view.ToTarget(world[i]);
        screen[i] = {p.x, p.y};
    }
    return screen;
}

// Tests particular sides, not just right angles: corners 0 and 1 must share x, and corners 1 and 2
// must share y. A rectangle turned by 90 degrees therefore fails and is clipped by stencil,
// although its sides are upright.
bool AxisAligned(const std::array<Vector2, 4>& q)
{
    // Lower left, upper left, upper right, lower right.
    constexpr float kSlack = 1e-3f;
    return std::fabs(q[0].x - q[1].x) < kSlack && std::fabs(q[2].x - q[3].x) < kSlack &&
           std::fabs(q[1].y - q[2].y) < kSlack && std::fabs(q[0].y - q[3].y) < kSlack;
}

// The pixels whose centres a rectangle covers, by the rasteriser's edge rule.
raster::PixelRect PixelsInside(const std::array<Vector2, 4>& q)
{
    // Pixel i has its centre at i + 0.5. In x a centre on the left edge is inside and one on the
    // right edge is not: 2.5 to 5.5 gives pixels 2 to 4. In y it is the other way round: 2.5 to
    // 5.5 gives pixels 3 to 5. The upper bounds are exclusive.
    const float minX = std::min({q[0].x, q[1].x, q[2].x, q[3].x});
    const float maxX = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
    const float minY = std::min({q[0].y, q[1].y, q[2].y, q[3].y});
    const float maxY = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    // Converting a float outside the int range is undefined, so huge coordinates are clamped
    // first; the limit also leaves room for the + 1 below.
    auto at = [](float v) { return static_cast<int>(std::clamp(v, -1.0e8f, 1.0e8f)); };
    return {at(std::ceil(minX - 0.5f)), at(std::floor(minY - 0.5f)) + 1, at(std::ceil(maxX - 0.5f)),
            at(std::floor(maxY - 0.5f)) + 1};
}

// Cuts a convex polygon by a convex quad (either winding).
Polygon ClipToQuad(Polygon poly, const std::array<Vector2, 4>& quad)
{
    // Twice the signed area of the quad (shoelace sum). Its sign tells the winding, and
    // multiplying the edge test by it makes the inside positive for both windings.
    float area = 0.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector2& a = quad[i];
        const Vector2& b = quad[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    const float sign = area >= 0.0f ? 1.0f : -1.0f;
    // Each pass keeps the part of the polygon on the inner side of one edge and hands it to the
    // next pass. It stops early once nothing is left, and the caller then gets an empty polygon.
    for (std::size_t e = 0; e < 4 && !poly.empty(); ++e) {
        const Vector2 a = quad[e];
        const Vector2 b = quad[(e + 1) % 4];
        auto side = [&](const Vector2& p) { return sign * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)); };
        Polygon out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vector2& p = poly[i];
            const Vector2& q = poly[(i + 1) % poly.size()];
            const float sp = side(p);
            const float sq = side(q);
            // Points exactly on the edge count as inside, so a polygon equal to the quad comes
            // through whole.
            if (sp >= 0.0f) {
                out.push_back(p);
            }
            if ((sp >= 0.0f) != (sq >= 0.0f)) {
                // The two distances have different signs here, so the divisor can't be zero. With
                // sp = 3 and sq = -1 the cut lies at 3 / 4 of the way from p to q.
                out.push_back(Vector2::LerpUnclamped(p, q, sp / (sp - sq)));
            }
        }
        poly = std::move(out);
    }
    return poly;
}

} // namespace

// Ids are indices into objects, so both are emptied together. Negative sizes give an empty id
// array, and At then rejects every pixel by its range test.
void OwnerBuffer::Reset(int w, int h)
{
    width = w;
    height = h;
    ids.assign(static_cast<std::size_t>(std::max(0, w)) * static_cast<std::size_t>(std::max(0, h)), 0);
    objects.clear();
}

GameObject* OwnerBuffer::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return nullptr;
    }
    const std::int32_t id =
        ids[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    // Ids start at 1, so id 1 is objects[0] and 0 is left to mean that no target covers the pixel.
    return id > 0 ? objects[static_cast<std::size_t>(id - 1)].Get() : nullptr;
}

// The target, the view and the owner buffer are kept by reference or pointer and must outlive the
// painter. Null owners turns the id pass off. The scissor starts as the whole viewport and is only
// ever narrowed by clips.
CanvasPainter::CanvasPainter(raster::PixelBuffer& target, const CameraView& view, bool depthTest, OwnerBuffer* owners)
    : m_Target(target),
      m_Raster(target),
      m_View(view),
      m_DepthTest(depthTest),
      m_Owners(owners),
      m_Scissor(view.Viewport())
{}

// Content must match the current level exactly. Inside two stencil clips only pixels marked 2
// pass; a pixel still at 1 lies in the outer clip but outside the inner one.
raster::StencilState CanvasPainter::ContentStencil() const
{
    raster::StencilState s;
    if (m_StencilLevel > 0) {
        s.compare = raster::StencilCompare::Equal;
        s.reference = m_StencilLevel;
    }
    return s;
}

// Inherited clips are pushed with a null object, which no EndMask call matches, so they stay in
// force for as long as the painter lives. A second root would need its own painter.
void CanvasPainter::BeginRoot(const CanvasWalkState& inherited)
{
    for (const RectTransform* clip : inherited.clips) {
        PushRect(nullptr, *clip);
    }
}

void CanvasPainter::BeginMask(const GameObject& object, const CanvasWalkState& /*state*/)
{
    // The rectangle goes first, so that the mask's graphics are already cut by it when they write
    // the stencil.
    if (HasEnabledRectMask(object)) {
        PushRect(&object, *RectTransform::Of(object));
    }
    if (EnabledMask(object) != nullptr) {
        PushMask(object);
    }
}

void CanvasPainter::EndMask(const GameObject& object, const CanvasWalkState& /*state*/)
{
    // One object may have pushed two clips, a rectangle and a mask, so the loop takes both off in
    // reverse order. An object that pushed none matches nothing at the top and leaves the stack
    // alone.
    while (!m_Clips.empty() && m_Clips.back().object == &object) {
        Pop();
    }
}

void CanvasPainter::PushRect(const GameObject* object, const RectTransform& rect)
{
    Clip clip;
    clip.object = object;
    clip.rect = &rect;
    // Saved before narrowing: an intersection can't be undone by calculation, so Pop puts this
    // copy back.
    clip.previousScissor = m_Scissor;
    const std::array<Vector2, 4> corners = ScreenCorners(m_View, rect);
    if (AxisAligned(corners)) {
        clip.scissor = true;
        m_Scissor = m_Scissor.Intersect(PixelsInside(corners));
        // Clips that don't overlap are stored as one fixed empty rectangle, whatever corners the
        // intersection gave. Drawing goes on but reaches no pixel.
        if (m_Scissor.Empty()) {
            m_Scissor = {0, 0, 0, 0};
        }
    } else {
        // The shape is drawn before the level rises: it tests for the level of the enclosing clips
        // and writes one more, so a nested shape marks only pixels inside its parents.
        DrawStencilShape(clip, m_StencilLevel, static_cast<std::uint8_t>(m_StencilLevel + 1));
        ++m_StencilLevel;
    }
    m_Clips.push_back(clip);
}

void CanvasPainter::PushMask(const GameObject& object)
{
    Clip clip;
    clip.object = &object;
    clip.rect = RectTransform::Of(object);
    clip.previousScissor = m_Scissor;
    // The enabled graphics are remembered in the clip, because Pop must draw the same ones again
    // even if it is reached much later in the walk.
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->Enabled()) {
            clip.maskGraphics.push_back(graphic);
        }
    }
    const Mask* mask = EnabledMask(object);
    // A mask's graphics are drawn once for both purposes: they always mark the stencil, and they
    // leave colour only when the mask asks to be shown.
    const bool show = mask != nullptr && mask->ShowMaskGraphic();
    raster::StencilState write;
    // With no stencil clip open there is no parent to respect, so each covered pixel may be
    // marked. Deeper masks mark only pixels that carry the parent's level: at level 1, a 1 becomes
    // a 2.
    write.compare = m_StencilLevel > 0 ? raster::StencilCompare::Equal : raster::StencilCompare::Always;
    write.reference = m_StencilLevel;
    write.write = true;
    write.writeValue = static_cast<std::uint8_t>(m_StencilLevel + 1);
    // A mask without an enabled graphic clips to its object's plain rectangle.
    if (clip.maskGraphics.empty()) {
        DrawStencilShape(clip, m_StencilLevel, write.writeValue);
    } else {
        for (const Graphic* graphic : clip.maskGraphics) {
            DrawGraphic(*graphic, write, show);
        }
    }
    // Raised only after all the graphics are drawn, since each of them has to test against the
    // parent's level.
    ++m_StencilLevel;
    m_Clips.push_back(clip);
}

// Expects a clip on the stack, and clips opened later to be gone already, so that m_Scissor and
// m_StencilLevel are what they were just after this clip was pushed.
void CanvasPainter::Pop()
{
    const Clip clip = m_Clips.back();
    m_Clips.pop_back();
    if (clip.scissor) {
        // A scissor clip wrote nothing to the target, so restoring the rectangle is the whole undo
        // and the stencil level stays as it is.
        m_Scissor = clip.previousScissor;
        return;
    }
    // Undo the mask's stencil where it wrote it.
    const auto level = m_StencilLevel;
    // Drawing the shape again turns its marks back, for example 2 into 1. Siblings drawn later
    // would otherwise find the old marks and show through a mask that has ended. The shapes must
    // cover the same pixels as at the push.
    const auto below = static_cast<std::uint8_t>(level - 1);
    if (clip.maskGraphics.empty()) {
        DrawStencilShape(clip, level, below);
    } else {
        raster::StencilState undo;
        undo.compare = raster::StencilCompare::Equal;
        undo.reference = level;
        undo.write = true;
        undo.writeValue = below;
        for (const Graphic* graphic : clip.maskGraphics) {
            // Colour is off even for a mask that shows its graphic, which would otherwise be
            // painted a second time over its children.
            DrawGraphic(*graphic, undo, false);
        }
    }
    m_StencilLevel = below;
}

// Serves both directions: a push passes (level, level + 1) and a pop passes (level, level - 1). A
// compare value of 0 means no parent clip, and the shape then marks without testing.
void CanvasPainter::DrawStencilShape(const Clip& clip, std::uint8_t compare, std::uint8_t write)
{
    if (clip.rect == nullptr) {
        return;
    }
    raster::DrawState state;
    state.colorWrite = false;
    state.scissor = m_Scissor;
    state.stencil.compare = compare > 0 ? raster::StencilCompare::Equal : raster::StencilCompare::Always;
    state.stencil.reference = compare;
    state.stencil.write = true;
    state.stencil.writeValue = write;
    const std::array<Vector3, 4> corners = clip.rect->GetWorldCorners();
    std::vector<ViewVertex> vertices(4);
    for (std::size_t i = 0; i < 4; ++i) {
        vertices[i].world = corners[i];
    }
    // The corners go round the rectangle, so these two triangles share the diagonal from corner 0
    // to corner 2 and cover it once.
    m_View.Draw(m_Raster, state, vertices, {0, 1, 2, 2, 3, 0});
}

void CanvasPainter::VisitGraphic(const Graphic& graphic, const CanvasWalkState& state)
{
    if (!graphic.Enabled()) {
        return;
    }
    // A mask's own graphic was drawn when the mask began.
    if (EnabledMask(graphic.GetGameObject()) == nullptr) {
        // Drawing it here again would double its colour, or show it although ShowMaskGraphic is
        // off.
        DrawGraphic(graphic, ContentStencil(), true);
    }
    // Also done for a mask's own graphic, which takes raycasts like others even when it isn't
    // shown.
    if (m_Owners != nullptr) {
        DrawOwner(graphic, state);
    }
}

// PushMask and Pop call this too, with a stencil state that writes, so whatever makes it return
// early leaves a mask's marks unchanged at both ends.
void CanvasPainter::DrawGraphic(const Graphic& graphic, const raster::StencilState& stencil, bool colorWrite)
{
    const RectTransform* rect = graphic.GetRectTransform();
    if (rect == nullptr) {
        return;
    }
    if (RenderCounters::LabelsHidden() && ComponentCast<TextGraphic>(&graphic) != nullptr) {
        return;
    }
    VertexHelper& mesh = m_Mesh;
    const_cast<Graphic&>(graphic).GenerateMesh(mesh);
    if (mesh.CurrentIndexCount() == 0) {
        return;
    }
    const Matrix4x4 toWorld = rect->LocalToWorldMatrix();
    // Fades act on alpha alone: a group alpha of 0.5 and a renderer alpha of 0.8 multiply each
    // vertex's alpha by 0.4.
    const float alpha = FadeGroup::CombinedAlpha(graphic.GetGameObject()) * graphic.CanvasRendererAlpha();
    const Material* material = graphic.GetMaterial().get();
    const auto* text = ComponentCast<TextGraphic>(&graphic);
    // Labels take the text shader whatever their material says; other graphics take the kind their
    // material gives.
    const ShaderKind kind = text != nullptr ? ShaderKind::Text : ShaderKinds::Of(material, ShaderKind::Default);
    const Color tint = ShaderKinds::TintOf(material);
    raster::DrawState state;
    state.blend = raster::BlendMode::Alpha;
    state.depthTest = m_DepthTest;
    state.scissor = m_Scissor;
    state.stencil = stencil;
    state.colorWrite = colorWrite;
    // Runs after the general settings, so a shader kind can replace them. Texture and label
    // colours are filled in later.
    ShaderKinds::Apply(kind, material, state);
    std::vector<ViewVertex>& vertices = m_Vertices;
    vertices.clear();
    vertices.reserve(mesh.Vertices().size());
    for (const UIVertex& v : mesh.Vertices()) {
        ViewVertex out;
        out.world = toWorld.MultiplyPoint3x4(v.position);
        out.color = Color(v.color) * tint;
        out.color.a *= alpha;
        out.uv = {v.uv0.x, v.uv0.y};
        // The position before the transform, so effects measured on the element itself don't
        // change when it is moved or turned.
        out.local = {v.position.x, v.position.y};
        vertices.push_back(out);
    }
    if (text == nullptr) {
        state.texture = TextureOf(graphic, material);
        // Counts a named sprite whose texture could not be had. An Image without a sprite isn't
        // counted, as it has no picture to miss. The mesh is drawn in both cases.
        if (const auto* image = ComponentCast<Image>(&graphic); image != nullptr && state.texture.Empty() &&
                                                                image->GetSprite() != nullptr &&
                                                                !image->GetSprite()->name.empty()) {
            RenderCounters::CountMissingPicture(image->GetSprite()->name, graphic.GetGameObject());
        }
        m_View.Draw(m_Raster, state, vertices, mesh.Indices());
        return;
    }
    // Labels: each quad shows its own glyph.
    const auto* rich = ComponentCast<RichLabel>(text);
    Color face = rich != nullptr ? rich->FaceColor() : Color::White();
    Color outline = rich != nullptr ? rich->OutlineColor() : Color::Black();
    if (const auto* sceneLabel = ComponentCast<SceneTextLabel>(text)) {
        // A 3D label's look is its font material: the face colour, and the outline's colour when the
        // material has one (the outline width and dilation are in its glyphs' layout already).
        face = sceneLabel->FaceColor();
        const std::shared_ptr<Material> font = sceneLabel->FontSharedMaterial();
        if (font != nullptr && font->HasProperty("_OutlineColor")) {
            outline = font->GetColor("_OutlineColor");
        }
    }
    state.faceColor = PremultipliedOf(face);
    state.outlineColor = PremultipliedOf(outline);
    std::vector<std::uint32_t>& glyphs = m_Glyphs;
    glyphs.clear();
    glyphs.reserve(mesh.Vertices().size());
    for (const UIVertex& v : mesh.Vertices()) {
        // Text meshes carry the glyph handle in uv1.x as a float, which is exact for whole numbers
        // up to 2^24. The array runs parallel to vertices.
        glyphs.push_back(static_cast<std::uint32_t>(v.uv1.x));
    }
    DrawGlyphs(m_View, m_Raster, state, vertices, mesh.Indices(), glyphs);
}

// The state is taken by value because its texture is replaced for each triangle while the other
// settings stay.
void CanvasPainter::DrawGlyphs(const CameraView& view, raster::Rasterizer& rasterizer, raster::DrawState state,
                               const std::vector<ViewVertex>& vertices, const std::vector<int>& indices,
                               const std::vector<std::uint32_t>& glyphOfVertex)
{
    const FontLibrary& fonts = FontLibrary::Get();
    std::vector<ViewVertex> triangle(3);
    static const std::vector<int> kTriangle{0, 1, 2};
    // Written as i + 2 so that short lists don't wrap below zero; one or two indices left over at
    // the end are ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        bool valid = true;
        for (std::size_t k = 0; k < 3; ++k) {
            // A negative index becomes a huge unsigned number here, so the single upper bound test
            // rejects it as well.
            const auto index = static_cast<std::size_t>(indices[i + k]);
            valid = valid && index < vertices.size() && index < glyphOfVertex.size();
            if (valid) {
                triangle[k] = vertices[index];
            }
        }
        if (!valid) {
            continue;
        }
        const Glyph* glyph = fonts.GlyphOf(glyphOfVertex[static_cast<std::size_t>(indices[i])]);
        // Null for a handle dropped by a trim or reset, and no pixels for characters such as a
        // space. Both draw nothing.
        if (glyph == nullptr || glyph->pixels.empty()) {
            continue;
        }
        state.texture = {glyph->pixels.data(), glyph->width, glyph->height, true, false};
        view.Draw(rasterizer, state, triangle, kTriangle);
    }
}

void CanvasPainter::DrawOwner(const Graphic& graphic, const CanvasWalkState& state)
{
    const RectTransform* rect = graphic.GetRectTransform();
    if (!state.raycastable || !state.blocksRaycasts || !graphic.RaycastTarget() || rect == nullptr) {
        return;
    }
    const std::array<Vector2, 4> corners = ScreenCorners(m_View, *rect);
    Polygon poly(corners.begin(), corners.end());
    // Clips cut by rectangle here, so a hole in a mask graphic's alpha still counts as covered.
    // Each cut keeps the polygon convex, which the fan below needs.
    for (const RectTransform* clip : state.clips) {
        poly = ClipToQuad(std::move(poly), ScreenCorners(m_View, *clip));
    }
    if (poly.size() < 3) {
        return;
    }
    // Added only once something is left to draw. The size after adding is the index + 1 that At
    // expects.
    m_Owners->objects.emplace_back(const_cast<GameObject*>(&graphic.GetGameObject()));
    const auto id = static_cast<std::int32_t>(m_Owners->objects.size());
    // Keeps spans inside both the view and the buffer, as the row arithmetic below has no bounds
    // test of its own.
    const raster::PixelRect clip = m_View.Viewport().Intersect({0, 0, m_Owners->width, m_Owners->height});
    auto vertex = [](const Vector2& p) {
        raster::RasterVertex v;
        v.x = p.x;
        v.y = p.y;
        return v;
    };
    // A fan from corner 0: four corners give (0, 1, 2) and (0, 2, 3). Later graphics overwrite the
    // ids of earlier ones, so the topmost target remains.
    for (std::size_t i = 2; i < poly.size(); ++i) {
        raster::Rasterizer::ForEachSpan(
            clip, vertex(poly[0]), vertex(poly[i - 1]), vertex(poly[i]), [&](int y, int x0, int x1) {
                std::int32_t* row =
                    m_Owners->ids.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Owners->width);
                std::fill(row + x0, row + x1, id);
            });
    }
}

raster::TextureView CanvasPainter::TextureOf(const Graphic& graphic, const Material* material)
{
    if (const auto* image = ComponentCast<Image>(&graphic)) {
        // An Image without a sprite gets an empty view and doesn't fall back to its material's
        // texture; the same holds for a sheet without a sprite.
        return image->GetSprite() != nullptr ? TextureCache::Get().View(*image->GetSprite()) : raster::TextureView{};
    }
    if (const auto* raw = ComponentCast<RawImage>(&graphic)) {
        return TextureCache::Get().View(raw->GetTexture().get());
    }
    if (const auto* sheet = ComponentCast<SpriteSheetSource>(&graphic)) {
        const Sprite* sprite = sheet->SheetSprite();
        return sprite != nullptr ? TextureCache::Get().View(*sprite) : raster::TextureView{};
    }
    return material != nullptr ? TextureCache::Get().View(material->MainTexture().get()) : raster::TextureView{};
}

} // namespace engine
