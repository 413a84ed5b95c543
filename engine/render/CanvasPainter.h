#pragma once
// Draws one UI sorting root through a view: each graphic's GenerateMesh in hierarchy order, its
// colour times FadeGroup::CombinedAlpha and CanvasRendererAlpha, through its material's shader.
// RectMask2D clips by scissor (by stencil when it is turned on screen); Mask clips by stencil from its
// graphic's alpha and shows that graphic only with ShowMaskGraphic. When asked, it also draws each
// raycast target's rectangle, cut by the same masks, into an id buffer, in the order taps see them.

#include "engine/core/Ref.h"
#include "engine/render/CameraView.h"
#include "engine/render/raster/Rasterizer.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/VertexHelper.h"

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
class Graphic;
class Material;
class RectTransform;

/// Which object's raycast target is on top at each pixel.
struct OwnerBuffer {
    int width = 0;
    int height = 0;
    /// 0: none; else an index + 1 into objects.
    std::vector<std::int32_t> ids;
    std::vector<Ref<GameObject>> objects;

    void Reset(int w, int h);
    /// The object at a pixel, or null.
    GameObject* At(int x, int y) const;
};

/// Draws the UI of one sorting root.
class CanvasPainter : public CanvasWalker {
public:
    /// depthTest: camera and world canvases test (but never write) depth.
    CanvasPainter(raster::PixelBuffer& target, const CameraView& view, bool depthTest, OwnerBuffer* owners);

    void BeginRoot(const CanvasWalkState& inherited) override;
    void BeginMask(const GameObject& object, const CanvasWalkState& state) override;
    void EndMask(const GameObject& object, const CanvasWalkState& state) override;
    void VisitGraphic(const Graphic& graphic, const CanvasWalkState& state) override;

    /// Draws one graphic's mesh as it would appear (also for 3D labels outside any canvas).
    void DrawGraphic(const Graphic& graphic, const raster::StencilState& stencil, bool colorWrite);
    /// Draws glyph triangles: each triangle shows the glyph (FontLibrary handle) of its first vertex
    /// through the text shader of state.
    static void DrawGlyphs(const CameraView& view, raster::Rasterizer& rasterizer, raster::DrawState state,
                           const std::vector<ViewVertex>& vertices, const std::vector<int>& indices,
                           const std::vector<std::uint32_t>& glyphOfVertex);
    /// The texture a graphic draws with (its sprite's, its raw texture, its sheet's, else its material's).
    static raster::TextureView TextureOf(const Graphic& graphic, const Material* material);

private:
    struct Clip {
        const GameObject* object = nullptr;
        bool scissor = false;
        raster::PixelRect previousScissor;
        std::vector<const Graphic*> maskGraphics; // empty: the rectangle
        const RectTransform* rect = nullptr;
    };

    void PushRect(const GameObject* object, const RectTransform& rect);
    void PushMask(const GameObject& object);
    void Pop();
    void DrawStencilShape(const Clip& clip, std::uint8_t compare, std::uint8_t write);
    raster::StencilState ContentStencil() const;
    void DrawOwner(const Graphic& graphic, const CanvasWalkState& state);

    raster::PixelBuffer& m_Target;
    raster::Rasterizer m_Raster;
    const CameraView& m_View;
    bool m_DepthTest;
    OwnerBuffer* m_Owners;
    raster::PixelRect m_Scissor;
    std::uint8_t m_StencilLevel = 0;
    std::vector<Clip> m_Clips;
    // Reused by every graphic the painter draws.
    VertexHelper m_Mesh;
    std::vector<ViewVertex> m_Vertices;
    std::vector<std::uint32_t> m_Glyphs;
};

} // namespace engine
