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

    bool Orthographic() const { return m_Fields.orthographic; }
    void SetOrthographic(bool value) { m_Fields.orthographic = value; }
    /// Half the view's height in world units (orthographic).
    float OrthographicSize() const { return m_Fields.orthographicSize; }
    void SetOrthographicSize(float size) { m_Fields.orthographicSize = size; }
    /// Vertical field of view in degrees (perspective).
    float FieldOfView() const { return m_Fields.fieldOfView; }
    void SetFieldOfView(float degrees) { m_Fields.fieldOfView = degrees; }
    float NearClipPlane() const { return m_Fields.nearClipPlane; }
    void SetNearClipPlane(float distance) { m_Fields.nearClipPlane = distance; }
    float FarClipPlane() const { return m_Fields.farClipPlane; }
    void SetFarClipPlane(float distance) { m_Fields.farClipPlane = distance; }
    /// Drawing order among cameras (higher is drawn later, on top).
    float Depth() const { return m_Fields.depth; }
    void SetDepth(float depth) { m_Fields.depth = depth; }
    /// Layers it sees, one bit per layer.
    int CullingMask() const { return m_Fields.cullingMask; }
    void SetCullingMask(int mask) { m_Fields.cullingMask = mask; }
    /// What it clears before drawing (colour and depth, depth only, or nothing).
    CameraClearFlags ClearFlags() const { return m_Fields.clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_Fields.clearFlags = flags; }
    const Color& BackgroundColor() const { return m_Fields.backgroundColor; }
    void SetBackgroundColor(const Color& color) { m_Fields.backgroundColor = color; }
    /// The render texture it draws into instead of the screen (null: the screen).
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return m_TargetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { m_TargetTexture = std::move(texture); }
    /// Draws the camera now into its target texture (or the screen picture without one), enabled or not;
    /// the screen is left untouched when there is a target.
    void Render();

    /// Whether Main() answers this camera.
    bool IsMainCamera() const { return m_Fields.isMain; }
    void SetMainCamera(bool value) { m_Fields.isMain = value; }

    /// The part of the screen (or target) it covers, in viewport units.
    const Rect& GetRect() const { return m_Fields.viewportRect; }
    void SetRect(const Rect& viewportRect) { m_Fields.viewportRect = viewportRect; }
    /// That part in pixels.
    Rect PixelRect() const;
    float PixelWidth() const { return PixelRect().width; }
    float PixelHeight() const { return PixelRect().height; }
    /// Width over height: the pixel rectangle's unless set.
    float Aspect() const;
    void SetAspect(float aspect) { m_Fields.aspect = aspect; }
    /// Goes back to following the pixel rectangle.
    void ResetAspect() { m_Fields.aspect.reset(); }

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

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        bool orthographic = false;
        float orthographicSize = 5.0f;
        float fieldOfView = 60.0f;
        float nearClipPlane = 0.3f;
        float farClipPlane = 1000.0f;
        float depth = 0.0f;
        int cullingMask = -1;
        bool isMain = false;
        CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
        Color backgroundColor = Color::Black();
        Rect viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
        std::optional<float> aspect;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    std::shared_ptr<RenderTexture> m_TargetTexture;
};

} // namespace engine
