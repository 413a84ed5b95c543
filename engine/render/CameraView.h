#pragma once
// How a camera (or the overlay) maps world points to target pixels: one view matrix per camera that
// gives the points Camera::WorldToScreenPoint gives, triangles cut at the near and far planes, and
// depth 0 at the near plane to 1 at the far plane (linear for orthographic views, 1/z for perspective,
// both linear across the screen).

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/raster/Rasterizer.h"

#include <vector>

namespace engine {

class Camera;

/// A vertex on its way to the rasteriser.
struct ViewVertex {
    Vector3 world;
    Color color = Color::White();
    Vector2 uv;
    /// The drawn element's own position (the hole mask reads it).
    Vector2 local;
};

/// World to target pixels for one camera, or the identity of an overlay (world units are pixels).
class CameraView {
public:
    /// The overlay view: world x, y are screen pixels, times scale.
    static CameraView Overlay(float scale, const raster::PixelRect& viewport);
    /// A camera's view into a target of its pixel rectangle, times scale.
    static CameraView Of(const Camera& camera, float scale);

    bool IsOverlay() const { return m_Overlay; }
    /// The target pixels it covers.
    const raster::PixelRect& Viewport() const { return m_Viewport; }
    /// Camera space (x right, y up, z forward) of a world point.
    Vector3 ToCamera(const Vector3& world) const;
    /// Target pixel position and depth of a world point in front of the camera.
    Vector3 ToTarget(const Vector3& world) const;
    /// The camera's forward and right and up in the world.
    const Vector3& Forward() const { return m_Forward; }
    const Vector3& Right() const { return m_Right; }
    const Vector3& Up() const { return m_Up; }
    /// Distance along the forward of a world point (sorting).
    float DistanceOf(const Vector3& world) const { return ToCamera(world).z; }

    /// Draws triangles (indices into vertices) through the view.
    void Draw(raster::Rasterizer& rasterizer, const raster::DrawState& state, const std::vector<ViewVertex>& vertices,
              const std::vector<int>& indices) const;

private:
    struct CameraVertex {
        Vector3 position; // camera space (overlay: target pixels)
        ViewVertex vertex;
    };
    raster::RasterVertex Project(const CameraVertex& v) const;

    bool m_Overlay = true;
    float m_Scale = 1.0f;
    raster::PixelRect m_Viewport;
    Matrix4x4 m_WorldToCamera;
    Vector3 m_Forward{0, 0, 1};
    Vector3 m_Right{1, 0, 0};
    Vector3 m_Up{0, 1, 0};
    bool m_Orthographic = true;
    float m_OrthographicSize = 5.0f;
    float m_TanHalfFov = 0.577f;
    float m_Aspect = 1.0f;
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
    // The pixel rectangle in target pixels (floats: a viewport need not sit on whole pixels).
    float m_PixelX = 0.0f;
    float m_PixelY = 0.0f;
    float m_PixelWidth = 1.0f;
    float m_PixelHeight = 1.0f;
};

} // namespace engine
