#pragma once
// Camera: a view of the world. Looks along its forward (+z); orthographic or perspective; converts
// between world points, viewport points (0..1 across its view) and screen points (pixels, origin
// bottom left; a camera with a target texture counts the target's pixels), and casts rays through
// screen points. The renderer draws every enabled camera each frame by depth; a disabled camera is
// drawn only by Render(). Components on its object that implement ImageEffect post-process its picture.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class RenderTexture;
class TemplateReader;

/// What a camera clears before it draws.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

/// A component on a camera's object that rewrites the camera's picture after it is drawn.
class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    /// source holds what the camera drew; write the result into destination.
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

/// A view of the scene.
class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other) = default;

    /// The first enabled camera marked main, in the order they were enabled; null when none.
    static Camera* Main();
    /// Every enabled camera on an active object, in enable order.
    static std::vector<Camera*> AllCameras();

    bool Orthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    /// Half the view's height in world units (orthographic).
    float OrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    /// Vertical field of view in degrees (perspective).
    float FieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float NearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float distance) { m_NearClipPlane = distance; }
    float FarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float distance) { m_FarClipPlane = distance; }
    /// Drawing order among cameras (higher is drawn later, on top).
    float Depth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    /// Layers it sees, one bit per layer.
    int CullingMask() const { return m_CullingMask; }
    void SetCullingMask(int mask) { m_CullingMask = mask; }
    /// What it clears before drawing (colour and depth, depth only, or nothing).
    CameraClearFlags ClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_ClearFlags = flags; }
    const Color& BackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const Color& color) { m_BackgroundColor = color; }
    /// The render texture it draws into instead of the screen (null: the screen).
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return m_TargetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { m_TargetTexture = std::move(texture); }
    /// Draws the camera now into its target texture (or the screen picture without one), enabled or not;
    /// the screen is left untouched when there is a target.
    void Render();

    /// Whether Main() answers this camera.
    bool IsMainCamera() const { return m_IsMain; }
    void SetMainCamera(bool value) { m_IsMain = value; }

    /// The part of the screen (or target) it covers, in viewport units.
    const Rect& GetRect() const { return m_ViewportRect; }
    void SetRect(const Rect& viewportRect) { m_ViewportRect = viewportRect; }
    /// That part in pixels.
    Rect PixelRect() const;
    float PixelWidth() const { return PixelRect().width; }
    float PixelHeight() const { return PixelRect().height; }
    /// Width over height: the pixel rectangle's unless set.
    float Aspect() const;
    void SetAspect(float aspect) { m_Aspect = aspect; }
    /// Goes back to following the pixel rectangle.
    void ResetAspect() { m_Aspect.reset(); }

    /// Screen point (pixels) of a world point; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// World point of a screen point whose z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// Viewport point of a world point; z is the distance in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// World point of a viewport point whose z is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// Viewport point of a screen point (z kept).
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    /// Screen point of a viewport point (z kept).
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// Ray from the near plane through a screen point (along forward for an orthographic camera).
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

    /// Template fields: orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, depth,
    /// cullingMask, rect [x, y, w, h], aspect, main, clearFlags (SolidColor, Depth, Nothing),
    /// backgroundColor.
    static void ReadTemplate(TemplateReader& reader, Camera& camera);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Camera-space point (x right, y up, z forward, no scale) of a world point, and back.
    Vector3 ToCameraSpace(const Vector3& world) const;
    Vector3 FromCameraSpace(const Vector3& local) const;
    /// Half the view's size at distance z in front (orthographic: independent of z).
    Vector2 HalfExtentAt(float z) const;

    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_NearClipPlane = 0.3f;
    float m_FarClipPlane = 1000.0f;
    float m_Depth = 0.0f;
    int m_CullingMask = -1;
    bool m_IsMain = false;
    CameraClearFlags m_ClearFlags = CameraClearFlags::SolidColor;
    Color m_BackgroundColor = Color::Black();
    std::shared_ptr<RenderTexture> m_TargetTexture;
    Rect m_ViewportRect{0.0f, 0.0f, 1.0f, 1.0f};
    std::optional<float> m_Aspect;
};

} // namespace engine
