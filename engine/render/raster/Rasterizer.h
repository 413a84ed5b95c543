#pragma once
// Triangles into a PixelBuffer. Vertex positions are snapped to 24.8 fixed point and covered by edge
// functions sampled at pixel centres with the top-left rule, one analytic span per row, so shared edges
// are never drawn twice and a rectangle on whole pixels covers exactly its area. Every attribute is a
// plane in integer fixed point made once per triangle: floats are used only in that set-up, so the same
// triangles give the same bytes on every build. Attributes interpolate linearly in screen space.

#include "engine/render/raster/PixelBuffer.h"
#include "engine/render/raster/PixelOps.h"

#include <cstdint>
#include <functional>

namespace engine::raster {

/// One corner of a triangle as the rasteriser takes it.
struct RasterVertex {
    /// Target pixels, origin bottom left.
    float x = 0.0f;
    float y = 0.0f;
    /// Depth, 0 at the near plane, 1 at the far plane.
    float z = 0.0f;
    /// Straight-alpha colour, channels 0..1.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    /// Texture coordinates, 0..1 across the texture.
    float u = 0.0f;
    float v = 0.0f;
    /// Position in the drawn element's own units (the hole mask reads it).
    float lx = 0.0f;
    float ly = 0.0f;
};

/// What a pixel's source colour is made of.
enum class SpanShader {
    /// Texture (white when none) times the vertex colour.
    Textured,
    /// Textured, then turned to its luminance.
    Grey,
    /// The colour everywhere except inside a rounded rectangle in local units, with a soft edge.
    HoleMask,
    /// A glyph picture (red: face coverage, green: outline coverage) in the face and outline colours.
    Text,
    /// Five taps of the texture along an offset, weighted 1 4 6 4 1.
    Blur,
};

enum class CullMode { None, Back, Front };
enum class StencilCompare { Always, Equal };

/// The stencil test and write of a draw.
struct StencilState {
    StencilCompare compare = StencilCompare::Always;
    std::uint8_t reference = 0;
    bool write = false;
    std::uint8_t writeValue = 0;

    bool operator==(const StencilState&) const = default;
};

/// The hole mask's rounded rectangle, in the same local units as the vertices' lx, ly.
struct HoleMaskParams {
    float centerX = 0.0f;
    float centerY = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float cornerRadius = 0.0f;
    float softness = 0.0f;

    bool operator==(const HoleMaskParams&) const = default;
};

/// How one draw shades and writes.
struct DrawState {
    SpanShader shader = SpanShader::Textured;
    TextureView texture;
    BlendMode blend = BlendMode::Alpha;
    CullMode cull = CullMode::None;
    bool depthTest = false;
    bool depthWrite = false;
    bool colorWrite = true;
    StencilState stencil;
    /// Pixels that may be written; empty means the whole target.
    PixelRect scissor;
    HoleMaskParams hole;
    /// Text: premultiplied face and outline colours (the face is also tinted by the vertex colour).
    std::uint32_t faceColor = 0xFFFFFFFFu;
    std::uint32_t outlineColor = 0xFF000000u;
    /// Blur: the distance between taps in texture coordinates.
    float blurOffsetU = 0.0f;
    float blurOffsetV = 0.0f;

    bool operator==(const DrawState&) const = default;
};

/// Rows [begin, end) of a target.
struct RowRange {
    int begin = 0;
    int end = 0;
};

/// Draws triangles into one buffer.
class Rasterizer {
public:
    explicit Rasterizer(PixelBuffer& target) : m_Target(target) {}

    /// Draws a triangle now, or records it while a DrawList records.
    void DrawTriangle(const DrawState& state, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);

    /// Draws the rows [rowBegin, rowEnd) of a triangle straight into planes: the same pixels as
    /// DrawTriangle gives those rows, whatever rows the call is limited to (the band workers' entry).
    static void DrawTriangleRows(const PixelPlanes& planes, const DrawState& state, const RasterVertex& a,
                                 const RasterVertex& b, const RasterVertex& c, int rowBegin, int rowEnd);
    /// DrawTriangleRows of several ranges of rows (ascending, apart) with one set-up.
    static void DrawTriangleRowRanges(const PixelPlanes& planes, const DrawState& state, const RasterVertex& a,
                                      const RasterVertex& b, const RasterVertex& c, const RowRange* ranges,
                                      int rangeCount);
    /// Whether DrawTriangle would draw anything at all (finite corners, a clip, an area, not culled),
    /// and the rows it may touch.
    static bool Touches(const PixelRect& bounds, const DrawState& state, const RasterVertex& a, const RasterVertex& b,
                        const RasterVertex& c, int& rowBegin, int& rowEnd);

    /// Calls span(y, x0, x1) for the pixels [x0, x1) of each row the triangle covers inside clip, with
    /// the same coverage rule as DrawTriangle (for id buffers and counts).
    static void ForEachSpan(const PixelRect& clip, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                            const std::function<void(int, int, int)>& span);

private:
    PixelBuffer& m_Target;
};

} // namespace engine::raster
