#pragma once
// Canvas: the root of a UI tree. A root canvas in a screen-space mode places and sizes its own
// rectangle to cover the screen (overlay) or its camera's view at the plane distance (camera mode),
// scaled by its scale factor (which a CanvasScaler on it sets). World-space canvases are placed like
// any object. Nested canvases may override the sorting order their subtree draws and takes taps with.
// After every frame's LateUpdate the root canvases fit the screen again and rebuild their layouts.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Camera;
class RectTransform;
class TemplateReader;

/// How a canvas is shown.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// A UI root (or a nested sorting root).
class Canvas : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas& other);

    RenderMode GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode);
    /// The camera of a camera-mode or world-space canvas (null when none is set).
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    /// Distance in front of the camera in camera mode.
    float PlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float distance) { m_PlaneDistance = distance; }
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    /// A nested canvas sorts with its own order and layer instead of its parent's.
    bool OverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool value) { m_OverrideSorting = value; }
    const std::string& SortingLayerName() const { return m_SortingLayerName; }
    void SetSortingLayerName(std::string name) { m_SortingLayerName = std::move(name); }
    /// Screen pixels per canvas unit (root canvases).
    float ScaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float factor);
    float ReferencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }

    /// No enabled canvas above it.
    bool IsRootCanvas() const;
    /// The enabled canvas above it, or null.
    Canvas* ParentCanvas() const;
    /// The topmost canvas of its tree (itself for a root).
    Canvas* RootCanvas();
    /// The order and layer its subtree sorts with (its own when root or overriding, else inherited).
    int EffectiveSortingOrder() const;
    int EffectiveSortingLayer() const;
    /// The camera taps on it are seen through: null for overlay (and camera mode without a camera),
    /// the world camera or else the main camera for world space.
    Camera* EventCamera() const;
    RectTransform* GetRectTransform() const;

    /// Places and sizes a root screen-space canvas for the current screen (after its scaler ran).
    void Fit();

    /// Enabled canvases on active objects, in enable order.
    static std::vector<Canvas*> AllCanvases();
    /// Fits every root canvas and rebuilds every layout now.
    static void ForceUpdateCanvases();

    /// Gives every canvas that was fitted as a root and is nested now its own rectangle back (called
    /// whenever a UI rectangle changes parent).
    static void RestoreNestedRectangles();

    /// After every other LateUpdate.
    int ExecutionOrder() const override { return 10000; }

    /// Template fields: renderMode (ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace), worldCamera (path
    /// of the camera's object from the canvas, or from a root), planeDistance, sortingOrder,
    /// overrideSorting, sortingLayerName, referencePixelsPerUnit.
    static void ReadTemplate(TemplateReader& reader, Canvas& canvas);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    /// The rectangle a canvas had before it was first fitted as a root.
    struct OwnRectangle {
        Vector2 anchorMin;
        Vector2 anchorMax;
        Vector2 pivot;
        Vector2 sizeDelta;
        Vector3 anchoredPosition;
        Quaternion localRotation;
        Vector3 localScale;
    };

    void RestoreOwnRectangle();

    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    std::string m_WorldCameraPath;
    Ref<Camera> m_WorldCamera;
    float m_PlaneDistance = 100.0f;
    int m_SortingOrder = 0;
    bool m_OverrideSorting = false;
    std::string m_SortingLayerName = "Default";
    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    std::optional<OwnRectangle> m_OwnRectangle;
};

} // namespace engine
