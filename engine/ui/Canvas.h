#pragma once
// Canvas: the root of a UI tree. A root canvas in a screen-space mode places and sizes its own
// rectangle to cover the screen (overlay) or its camera's view at the plane distance (camera mode),
// scaled by its scale factor (which a CanvasScaler on it sets). World-space canvases are placed like
// any object. Nested canvases may override the sorting order their subtree draws and takes taps with.
// After every frame's LateUpdate the root canvases fit the screen again and rebuild their layouts.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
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
    Canvas(const Canvas& other) = default;

    RenderMode GetRenderMode() const { return m_Fields.renderMode; }
    void SetRenderMode(RenderMode mode);
    /// The camera of a camera-mode or world-space canvas (null when none is set).
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    /// Distance in front of the camera in camera mode.
    float PlaneDistance() const { return m_Fields.planeDistance; }
    void SetPlaneDistance(float distance) { m_Fields.planeDistance = distance; }
    int SortingOrder() const { return m_Fields.sortingOrder; }
    void SetSortingOrder(int order) { m_Fields.sortingOrder = order; }
    /// A nested canvas sorts with its own order and layer instead of its parent's.
    bool OverrideSorting() const { return m_Fields.overrideSorting; }
    void SetOverrideSorting(bool value) { m_Fields.overrideSorting = value; }
    const std::string& SortingLayerName() const { return m_Fields.sortingLayerName; }
    void SetSortingLayerName(std::string name) { m_Fields.sortingLayerName = std::move(name); }
    /// Screen pixels per canvas unit (root canvases).
    float ScaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float factor);
    float ReferencePixelsPerUnit() const { return m_Fields.referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { m_Fields.referencePixelsPerUnit = value; }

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

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
        BoundRef<Camera> worldCamera;
        float planeDistance = 100.0f;
        int sortingOrder = 0;
        bool overrideSorting = false;
        std::string sortingLayerName = "Default";
        float referencePixelsPerUnit = 100.0f;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        std::optional<OwnRectangle> ownRectangle;
    };
    RuntimeOnly<Runtime> m_Runtime;
    float m_ScaleFactor = 1.0f;
};

} // namespace engine
