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

std::vector<Ref<Canvas>>& Registry()
{
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

void SetIfChanged(const Vector2& current, const Vector2& wanted, RectTransform& rect,
                  void (RectTransform::*set)(const Vector2&))
{
    if (!(current == wanted)) {
        (rect.*set)(wanted);
    }
}

} // namespace

Canvas::Canvas(const Canvas& other)
    : Component(other),
      m_RenderMode(other.m_RenderMode),
      m_WorldCameraPath(other.m_WorldCameraPath),
      m_WorldCamera(other.m_WorldCameraPath.empty() ? other.m_WorldCamera : Ref<Camera>()),
      m_PlaneDistance(other.m_PlaneDistance),
      m_SortingOrder(other.m_SortingOrder),
      m_OverrideSorting(other.m_OverrideSorting),
      m_SortingLayerName(other.m_SortingLayerName),
      m_ScaleFactor(other.m_ScaleFactor),
      m_ReferencePixelsPerUnit(other.m_ReferencePixelsPerUnit)
{}

void Canvas::SetRenderMode(RenderMode mode)
{
    m_RenderMode = mode;
    Fit();
}

Camera* Canvas::WorldCamera() const { return m_WorldCamera.Get(); }

void Canvas::SetWorldCamera(Camera* camera)
{
    m_WorldCamera = Ref<Camera>(camera);
    m_WorldCameraPath.clear();
    Fit();
}

void Canvas::SetScaleFactor(float factor) { m_ScaleFactor = factor > 0.0f ? factor : 1.0f; }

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

int Canvas::EffectiveSortingOrder() const
{
    const Canvas* parent = ParentCanvas();
    return parent == nullptr || m_OverrideSorting ? m_SortingOrder : parent->EffectiveSortingOrder();
}

int Canvas::EffectiveSortingLayer() const
{
    const Canvas* parent = ParentCanvas();
    return parent == nullptr || m_OverrideSorting ? SortingLayer::OrderOf(m_SortingLayerName)
                                                  : parent->EffectiveSortingLayer();
}

Camera* Canvas::EventCamera() const
{
    const Canvas* root = this;
    while (const Canvas* parent = root->ParentCanvas()) {
        root = parent;
    }
    switch (root->m_RenderMode) {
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
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->IsActiveAndEnabled()) {
        scaler->Handle();
    }
    RectTransform* rect = GetRectTransform();
    if (m_RenderMode == RenderMode::WorldSpace || rect == nullptr) {
        return;
    }
    if (!m_OwnRectangle) {
        m_OwnRectangle =
            OwnRectangle{rect->AnchorMin(),          rect->AnchorMax(),     rect->Pivot(),     rect->SizeDelta(),
                         rect->AnchoredPosition3D(), rect->LocalRotation(), rect->LocalScale()};
    }
    const Camera* camera = m_RenderMode == RenderMode::ScreenSpaceCamera ? WorldCamera() : nullptr;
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
        position = view.Position() + view.Forward() * m_PlaneDistance;
        rotation = view.Rotation();
        const float viewHeight = camera->Orthographic()
                                     ? 2.0f * camera->OrthographicSize()
                                     : 2.0f * m_PlaneDistance * std::tan(camera->FieldOfView() * 0.5f * Mathf::Deg2Rad);
        unitsPerCanvasUnit = height > 0.0f ? viewHeight * scale / height : 1.0f;
    }
    SetIfChanged(rect->AnchorMin(), Vector2::Zero(), *rect, &RectTransform::SetAnchorMin);
    SetIfChanged(rect->AnchorMax(), Vector2::Zero(), *rect, &RectTransform::SetAnchorMax);
    SetIfChanged(rect->Pivot(), Vector2(0.5f, 0.5f), *rect, &RectTransform::SetPivot);
    SetIfChanged(rect->SizeDelta(), Vector2(width / scale, height / scale), *rect, &RectTransform::SetSizeDelta);
    rect->SetRotation(rotation);
    const Transform* parent = rect->Parent();
    const Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
    auto divide = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    rect->SetLocalScale({divide(unitsPerCanvasUnit, parentScale.x), divide(unitsPerCanvasUnit, parentScale.y),
                         divide(unitsPerCanvasUnit, parentScale.z)});
    rect->SetPosition(position);
}

void Canvas::RestoreOwnRectangle()
{
    RectTransform* rect = GetRectTransform();
    if (!m_OwnRectangle || rect == nullptr) {
        return;
    }
    const OwnRectangle own = *m_OwnRectangle;
    m_OwnRectangle.reset();
    rect->SetAnchorMin(own.anchorMin);
    rect->SetAnchorMax(own.anchorMax);
    rect->SetPivot(own.pivot);
    rect->SetSizeDelta(own.sizeDelta);
    rect->SetLocalRotation(own.localRotation);
    rect->SetLocalScale(own.localScale);
    rect->SetAnchoredPosition3D(own.anchoredPosition);
}

void Canvas::RestoreNestedRectangles()
{
    for (const Ref<Canvas>& canvas : Registry()) {
        if (canvas && canvas->m_OwnRectangle && !canvas->IsRootCanvas()) {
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
    if (!m_WorldCameraPath.empty()) {
        m_WorldCamera = ResolveComponentPath<Camera>(*this, m_WorldCameraPath, "camera");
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
    if (m_OwnRectangle && !IsRootCanvas()) {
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
    if (RectTransform* rect = GetRectTransform()) {
        LayoutRebuilder::RebuildLayoutsUnder(*rect);
    }
}

void Canvas::ReadTemplate(TemplateReader& reader, Canvas& canvas)
{
    ReadEnumField<RenderMode>(reader, "renderMode", canvas.m_RenderMode,
                              {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                               {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                               {"WorldSpace", RenderMode::WorldSpace}});
    reader("worldCamera", canvas.m_WorldCameraPath)("planeDistance", canvas.m_PlaneDistance)("sortingOrder",
                                                                                             canvas.m_SortingOrder);
    reader("overrideSorting", canvas.m_OverrideSorting)("sortingLayerName", canvas.m_SortingLayerName);
    reader("referencePixelsPerUnit", canvas.m_ReferencePixelsPerUnit);
}

} // namespace engine
