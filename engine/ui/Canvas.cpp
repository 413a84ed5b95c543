/*
 * Fits root screen-space canvases to the screen or to their camera's view, and answers sorting and
 * camera questions by walking up the chain of enabled canvases. OnEnable and OnDisable keep a
 * shared registry, which the static methods go through. In LateUpdate a root runs Fit, which lets
 * the scaler act before the scale is used, and then rebuilds its layouts. The first Fit saves the
 * rectangle it is about to overwrite; once the canvas is nested, LateUpdate, OnEnable or
 * RestoreNestedRectangles puts it back.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/TemplateFields.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Filled in enable order: a canvas disabled and enabled again moves to the end. An entry can
// outlive its canvas, so test the Ref before using it.
std::vector<Ref<Canvas>>& Registry()
{
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// A camera kept under its own canvas would ride along when the canvas moves to the camera's plane, and
// the next fit would chase it again: the canvas would creep a plane's distance away every frame. Such a
// camera keeps its place in the world while the canvas moves.
class KeepCameraInPlace {
public:
    KeepCameraInPlace(Camera* camera, Transform& canvas)
    {
        if (camera == nullptr) {
            return;
        }
        for (const Transform* up = camera->GetTransform().Parent(); up != nullptr; up = up->Parent()) {
            if (up == &canvas) {
                m_Camera = &camera->GetTransform();
                m_Position = m_Camera->Position();
                m_Rotation = m_Camera->Rotation();
                return;
            }
        }
    }
    ~KeepCameraInPlace()
    {
        if (m_Camera != nullptr) {
            m_Camera->SetPositionAndRotation(m_Position, m_Rotation);
        }
    }
    KeepCameraInPlace(const KeepCameraInPlace&) = delete;
    KeepCameraInPlace& operator=(const KeepCameraInPlace&) = delete;

private:
    Transform* m_Camera = nullptr;
    Vector3 m_Position;
    Quaternion m_Rotation;
};

// Fit runs every frame for a root, so the setter is skipped while the wanted value already stands.
void SetIfChanged(const Vector2& current, const Vector2& wanted, RectTransform& rect,
                  void (RectTransform::*set)(const Vector2&))
{
    if (!(current == wanted)) {
        (rect.*set)(wanted);
    }
}

} // namespace

// Switching to WorldSpace leaves the rectangle as it was last fitted, because Fit then returns
// before writing it.
void Canvas::SetRenderMode(RenderMode mode)
{
    m_Fields.renderMode = mode;
    Fit();
}

Camera* Canvas::WorldCamera() const { return m_Fields.worldCamera.ref.Get(); }

void Canvas::SetWorldCamera(Camera* camera)
{
    m_Fields.worldCamera.ref = Ref<Camera>(camera);
    // A template path left here would make a later Awake replace this camera.
    m_Fields.worldCamera.path.clear();
    Fit();
}

// Fit divides by the factor, so zero, a negative number or NaN becomes 1.
void Canvas::SetScaleFactor(float factor) { m_ScaleFactor = factor > 0.0f ? factor : 1.0f; }

// Finds the nearest one. Only Enabled() is asked, not whether the object is active, and the search
// begins at the parent object, so a second canvas on the same object does not count.
Canvas* Canvas::ParentCanvas() const
{
    for (GameObject* object = GetGameObject().Parent(); object != nullptr; object = object->Parent()) {
        for (Canvas* canvas : object->GetComponents<Canvas>()) {
            if (canvas->Enabled()) {
                return canvas;
            }
        }
    }
    return nullptr;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas* Canvas::RootCanvas()
{
    Canvas* root = this;
    while (Canvas* parent = root->ParentCanvas()) {
        root = parent;
    }
    return root;
}

// Climbs until a canvas overrides sorting or is the root. Under a root of order 5, a nested canvas
// of order 9 gives 5, or 9 once it overrides.
int Canvas::EffectiveSortingOrder() const
{
    const Canvas* parent = ParentCanvas();
    return parent == nullptr || m_Fields.overrideSorting ? m_Fields.sortingOrder : parent->EffectiveSortingOrder();
}

int Canvas::EffectiveSortingLayer() const
{
    const Canvas* parent = ParentCanvas();
    return parent == nullptr || m_Fields.overrideSorting ? SortingLayer::OrderOf(m_Fields.sortingLayerName)
                                                         : parent->EffectiveSortingLayer();
}

// Goes by the root's mode and camera; those of a nested canvas play no part.
Camera* Canvas::EventCamera() const
{
    const Canvas* root = this;
    while (const Canvas* parent = root->ParentCanvas()) {
        root = parent;
    }
    switch (root->m_Fields.renderMode) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return root->WorldCamera();
    case RenderMode::WorldSpace: return root->WorldCamera() != nullptr ? root->WorldCamera() : Camera::Main();
    }
    return nullptr;
}

RectTransform* Canvas::GetRectTransform() const { return RectTransform::Of(GetGameObject()); }

void Canvas::Fit()
{
    if (!IsActiveAndEnabled() || !IsRootCanvas()) {
        return;
    }
    // The scaler may change m_ScaleFactor, so it has to run before the factor is read below.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->IsActiveAndEnabled()) {
        scaler->Handle();
    }
    RectTransform* rect = GetRectTransform();
    if (m_Fields.renderMode == RenderMode::WorldSpace || rect == nullptr) {
        return;
    }
    // Saved just once, before the first write; saving again on a later frame would store the
    // fitted values instead of the canvas's own.
    if (!m_Runtime.ownRectangle) {
        m_Runtime.ownRectangle =
            OwnRectangle{rect->AnchorMin(),          rect->AnchorMax(),     rect->Pivot(),     rect->SizeDelta(),
                         rect->AnchoredPosition3D(), rect->LocalRotation(), rect->LocalScale()};
    }
    // Camera mode without a camera falls back to the overlay placement.
    Camera* camera = m_Fields.renderMode == RenderMode::ScreenSpaceCamera ? WorldCamera() : nullptr;
    const float scale = m_ScaleFactor;
    float width = static_cast<float>(Screen::Width());
    float height = static_cast<float>(Screen::Height());
    Vector3 position{width * 0.5f, height * 0.5f, 0.0f};
    Quaternion rotation = Quaternion::Identity();
    float unitsPerCanvasUnit = scale;
    if (camera != nullptr) {
        width = camera->PixelWidth();
        height = camera->PixelHeight();
        const Transform& view = camera->GetTransform();
        position = view.Position() + view.Forward() * m_Fields.planeDistance;
        rotation = view.Rotation();
        const float viewHeight = camera->Orthographic() ? 2.0f * camera->OrthographicSize()
                                                        : 2.0f * m_Fields.planeDistance *
                                                              std::tan(camera->FieldOfView() * 0.5f * Mathf::Deg2Rad);
        // Makes the canvas height fill the view. At orthographic size 5, 1080 pixels and scale 2,
        // the view is 10 units high and a canvas unit is 10 * 2 / 1080, about 0.0185; the canvas's
        // 540 units then span those 10.
        unitsPerCanvasUnit = height > 0.0f ? viewHeight * scale / height : 1.0f;
    }
    // Has to stand before the first write: it notes the camera's pose now, and its destructor puts
    // the camera back when Fit returns.
    const KeepCameraInPlace keep(camera, *rect);
    SetIfChanged(rect->AnchorMin(), Vector2::Zero(), *rect, &RectTransform::SetAnchorMin);
    SetIfChanged(rect->AnchorMax(), Vector2::Zero(), *rect, &RectTransform::SetAnchorMax);
    SetIfChanged(rect->Pivot(), Vector2(0.5f, 0.5f), *rect, &RectTransform::SetPivot);
    SetIfChanged(rect->SizeDelta(), Vector2(width / scale, height / scale), *rect, &RectTransform::SetSizeDelta);
    rect->SetRotation(rotation);
    const Transform* parent = rect->Parent();
    const Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
    // Cancels the parent's scale: 1 wanted under a parent of 2 gives a local 0.5. A parent axis
    // near zero leaves the value undivided.
    auto divide = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    rect->SetLocalScale({divide(unitsPerCanvasUnit, parentScale.x), divide(unitsPerCanvasUnit, parentScale.y),
                         divide(unitsPerCanvasUnit, parentScale.z)});
    // Comes last so that the world position holds, whatever the anchor, pivot and size writes did
    // to it.
    rect->SetPosition(position);
}

void Canvas::RestoreOwnRectangle()
{
    RectTransform* rect = GetRectTransform();
    if (!m_Runtime.ownRectangle || rect == nullptr) {
        return;
    }
    // Copied out because reset() destroys the saved value. Clearing it lets a later Fit as root
    // save afresh.
    const OwnRectangle own = *m_Runtime.ownRectangle;
    m_Runtime.ownRectangle.reset();
    const KeepCameraInPlace keep(WorldCamera(), *rect);
    rect->SetAnchorMin(own.anchorMin);
    rect->SetAnchorMax(own.anchorMax);
    rect->SetPivot(own.pivot);
    rect->SetSizeDelta(own.sizeDelta);
    rect->SetLocalRotation(own.localRotation);
    rect->SetLocalScale(own.localScale);
    // The anchored position is measured from the anchors and pivot, so those go back first.
    rect->SetAnchoredPosition3D(own.anchoredPosition);
}

void Canvas::RestoreNestedRectangles()
{
    // The loop runs over the live registry, so nothing it calls may enable or disable a canvas.
    // Disabled canvases are not listed; OnEnable restores those.
    for (const Ref<Canvas>& canvas : Registry()) {
        if (canvas && canvas->m_Runtime.ownRectangle && !canvas->IsRootCanvas()) {
            canvas->RestoreOwnRectangle();
        }
    }
}

std::vector<Canvas*> Canvas::AllCanvases()
{
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(), [](const Ref<Canvas>& c) { return !c; }),
                   registry.end());
    std::vector<Canvas*> result;
    for (const Ref<Canvas>& canvas : registry) {
        if (canvas->IsActiveAndEnabled()) {
            result.push_back(canvas.Get());
        }
    }
    return result;
}

void Canvas::ForceUpdateCanvases()
{
    // AllCanvases returns its own vector, so registry changes made while layouts rebuild do not
    // upset this loop.
    for (Canvas* canvas : AllCanvases()) {
        if (canvas->IsRootCanvas()) {
            canvas->Fit();
            if (RectTransform* rect = canvas->GetRectTransform()) {
                LayoutRebuilder::RebuildLayoutsUnder(*rect);
            }
        }
    }
}

void Canvas::Awake()
{
    if (!m_Fields.worldCamera.path.empty()) {
        m_Fields.worldCamera.ref = ResolveComponentPath<Camera>(*this, m_Fields.worldCamera.path, "camera");
    }
    if (GetRectTransform() == nullptr) {
        Log::Warning("Canvas \"" + GetGameObject().Path() + "\" has no rectangle; give its object a \"rect\"");
    }
}

void Canvas::OnEnable()
{
    auto& registry = Registry();
    if (std::none_of(registry.begin(), registry.end(), [this](const Ref<Canvas>& c) { return c.Get() == this; })) {
        registry.emplace_back(this);
    }
    if (m_Runtime.ownRectangle && !IsRootCanvas()) {
        RestoreOwnRectangle();
    }
    Fit();
}

void Canvas::OnDisable()
{
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [this](const Ref<Canvas>& c) { return !c || c.Get() == this; }),
                   registry.end());
}

void Canvas::LateUpdate()
{
    if (!IsRootCanvas()) {
        RestoreOwnRectangle();
        return;
    }
    Fit();
    // Follows Fit because the layouts work from the size it has just set.
    if (RectTransform* rect = GetRectTransform()) {
        LayoutRebuilder::RebuildLayoutsUnder(*rect);
    }
}

void Canvas::ReadTemplate(TemplateReader& reader, Canvas& canvas)
{
    ReadEnumField<RenderMode>(reader, "renderMode", canvas.m_Fields.renderMode,
                              {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                               {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                               {"WorldSpace", RenderMode::WorldSpace}});
    // Only the camera's path is read here; Awake turns it into a reference.
    reader("worldCamera", canvas.m_Fields.worldCamera.path)("planeDistance", canvas.m_Fields.planeDistance)(
        "sortingOrder", canvas.m_Fields.sortingOrder);
    reader("overrideSorting", canvas.m_Fields.overrideSorting)("sortingLayerName", canvas.m_Fields.sortingLayerName);
    reader("referencePixelsPerUnit", canvas.m_Fields.referencePixelsPerUnit);
}

} // namespace engine
