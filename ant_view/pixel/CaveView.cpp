/*
 * Builds a cave from its prefab's children and animates it. Init binds the body mesh, the number
 * and the outlet, sizes them from the cell rectangle, and ends by handing the colour to SetSkin,
 * which needs the renderers bound by then. RebuildMesh makes the body from the kept source mesh
 * and stores the rest scale that PlayPushPulse later starts from. Tweens run on three transforms,
 * the root, the model and the outlet, and OnDestroy kills them on all three.
 */
#include "ant_view/pixel/CaveView.h"

#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/infrastructure/AntColors.h"
#include "ant_view/pixel/BigBlockMeshRemapper.h"
#include "ant_view/pixel/MechanicNumberScale.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SceneTextLabel.h"

#include <algorithm>

void CaveView::ReadTemplate(engine::TemplateReader& reader, CaveView& view)
{
    reader("debugBorderX", view._debugBorderX);
    reader("debugBorderY", view._debugBorderY);
}

// Half the shorter side: a 4 by 6 cave gives min(4, 6) * 0.5 = 2, and a shorter side of 2 gives 1.
float CaveView::OutScaleFactor(std::int32_t wCells, std::int32_t hCells)
{
    return static_cast<float>(std::min(wCells, hCells)) * 0.5f;
}

void CaveView::Init(std::int32_t caveId, std::int32_t colorId, std::int32_t count, const engine::Vector3& centre,
                    std::int32_t wCells, std::int32_t hCells)
{
    _caveId = caveId;
    GetTransform().SetPosition(centre);

    engine::GameObject& root = GetGameObject();
    engine::GameObject* modelChild = root.FindChild("Model");
    engine::MeshFilter* filter = modelChild != nullptr ? modelChild->GetComponent<engine::MeshFilter>() : nullptr;
    if (filter == nullptr) {
        // Without a mesh filter on a "Model" child, one found by searching from the root serves as
        // the body.
        filter = root.GetComponentInChildren<engine::MeshFilter>(true);
    }
    if (filter != nullptr) {
        _meshFilter = engine::Ref<engine::MeshFilter>(filter);
        // Taken before RebuildMesh swaps the filter's mesh, so that later rebuilds start from the
        // unstretched source and not from an earlier result.
        _sourceMesh = filter->GetSharedMesh();
        _model = engine::Ref<engine::Transform>(&filter->GetTransform());
        _model->SetLocalPosition(engine::Vector3(0, 0, 0));
        // Both counts have to be set before RebuildMesh, which reads them from the fields.
        _wCells = wCells;
        _hCells = hCells;
        RebuildMesh();
        _bodyRenderer = engine::Ref<engine::MeshRenderer>(filter->GetGameObject().GetComponent<engine::MeshRenderer>());
    } else {
        engine::Log::Warning(engine::Format("[Ant] 洞穴 prefab 缺 Model(MeshFilter)——caveId={0} 无洞体视觉", caveId));
    }

    if (engine::GameObject* number = root.FindChild("Number")) {
        if (auto* label = number->GetComponent<engine::SceneTextLabel>()) {
            _countText = engine::Ref<engine::SceneTextLabel>(label);
            label->SetText(std::to_string(count));
            label->SetRaycastTarget(false);
            const float scale = MechanicNumberScale::FaceScale(wCells, hCells);
            number->GetTransform().SetLocalScale(engine::Vector3(scale, scale, scale));
            // 0.13 per cell is the 0.52 * 0.25 of HalfRegionCenterY, so the number sits as far
            // below the centre as the outlet sits above it: 4 cells give -0.52 here and 0.52
            // there.
            number->GetTransform().SetLocalPosition(
                engine::Vector3(0, -static_cast<float>(hCells) * 0.13f, NumberOffsetZ));
        }
    }

    engine::GameObject* out = root.FindChild("PixelCaveOut");
    // A missing outlet leaves this reference empty, and PunchPart skips a null part.
    _pixelOut = engine::Ref<engine::Transform>(out != nullptr ? &out->GetTransform() : nullptr);
    engine::GameObject* anchor = out != nullptr ? out->FindChild("OutPos") : nullptr;
    _outPos = engine::Ref<engine::Transform>(anchor != nullptr ? &anchor->GetTransform() : nullptr);
    if (anchor == nullptr) {
        engine::Log::Warning(engine::Format(
            "[Ant] 洞穴 prefab 缺 PixelCaveOut/OutPos 出口锚点——caveId={0} 吐像素起点降级回洞中心", caveId));
    }
    if (out != nullptr) {
        engine::Transform& transform = out->GetTransform();
        // Multiplies the scale the prefab came with, so this belongs to a fresh instance. A 4 by 4
        // cave gets 0.52 * 2 = 1.04 times the authored scale, and the result is kept as the
        // outlet's rest scale.
        _pixelOutBaseScale = transform.LocalScale() * (ModelUnitScale * OutScaleFactor(wCells, hCells));
        transform.SetLocalScale(_pixelOutBaseScale);
        transform.SetLocalPosition(engine::Vector3(0, static_cast<float>(hCells) * 0.13f, transform.LocalPosition().z));
        _pixelOutRenderer = engine::Ref<engine::MeshRenderer>(out->GetComponent<engine::MeshRenderer>());
    }
    SetSkin(colorId);
}

// Remaps the source mesh to the cell counts, then turns and scales the model by the axes the
// remapper reports back. Does nothing until Init has bound a filter that has a mesh.
void CaveView::RebuildMesh()
{
    if (!_meshFilter || _sourceMesh == nullptr) {
        return;
    }
    MeshRemapMath::DetectedAxes axes;
    _meshFilter->SetSharedMesh(
        BigBlockMeshRemapper::GetRemapped(_sourceMesh, _wCells, _hCells, axes, _debugBorderX, _debugBorderY));
    if (!_model) {
        return;
    }
    _model->SetLocalRotation(BigBlockMeshRemapper::FaceCameraRotation(axes));
    // Equal width and height axes mean that no usable pair was found, and z is then taken as the
    // thickness. With z the scale becomes (0.52, 0.52, 1.04).
    const bool detected = axes.WidthAxis != axes.HeightAxis;
    const int thickness = detected ? axes.ThicknessAxis() : 2;
    engine::Vector3 scale(ModelUnitScale, ModelUnitScale, ModelUnitScale);
    (thickness == 0 ? scale.x : thickness == 1 ? scale.y : scale.z) *= ThicknessFactor;
    _model->SetLocalScale(scale);
    // PunchPart resets the model to this value, so it has to follow any change of the model's
    // scale.
    _modelBaseScale = scale;
}

// The cache is emptied first so that GetRemapped cannot hand back a mesh kept from an earlier
// call.
void CaveView::ContextRebuildMesh()
{
    BigBlockMeshRemapper::ClearCache();
    RebuildMesh();
}

engine::Vector3 CaveView::OutPos() const { return _outPos ? _outPos->Position() : GetTransform().Position(); }

void CaveView::PlayPushPulse()
{
    PunchPart(_model.Get(), _modelBaseScale);
    PunchPart(_pixelOut.Get(), _pixelOutBaseScale);
}

void CaveView::PunchPart(engine::Transform* part, const engine::Vector3& baseScale)
{
    if (part == nullptr) {
        return;
    }
    // From the rest scale every time, so that quick pushes never let the scale drift.
    engine::Tweens::Kill(*part);
    part->SetLocalScale(baseScale);
    // The punch is 6% of the rest scale's x, so 0.52 gives 0.0312. Z gets 0, which keeps the pulse
    // in the plane of the face.
    const float amount = baseScale.x * 0.06f;
    engine::Tweens::PunchScale(*part, engine::Vector3(amount, amount, 0), 0.22f, 6, 0.5f);
}

void CaveView::SetCount(std::int32_t count)
{
    if (_countText) {
        _countText->SetText(std::to_string(count));
    }
}

// Zero and negative ids leave the current skin as it is. If the material does not load, the
// renderers keep the one they had, while ColorId() already reports the new id.
void CaveView::SetSkin(std::int32_t colorId)
{
    if (colorId <= 0) {
        return;
    }
    _colorId = colorId;
    const std::string path = AntColors::PixelMaterialPath(colorId);
    const std::shared_ptr<engine::Material> material = AntAssets::LoadMaterial(path);
    if (material == nullptr) {
        engine::Log::Error(engine::Format("[Ant] 洞穴换肤材质加载失败:Resources/{0}(caveId={1})", path, _caveId));
        return;
    }
    if (_bodyRenderer) {
        _bodyRenderer->SetSharedMaterial(material);
    }
    if (_pixelOutRenderer) {
        _pixelOutRenderer->SetSharedMaterial(material);
    }
}

void CaveView::PlayDisappear()
{
    engine::Transform& root = GetTransform();
    engine::Tweens::Kill(root);
    // The callback holds a Ref and not this, so it can test whether the object still exists when
    // the 0.35 second shrink ends.
    const engine::Ref<engine::GameObject> object(&GetGameObject());
    // InBack first swells the cave a little past its size and then shrinks it to nothing.
    engine::Tweens::Scale(root, engine::Vector3(0, 0, 0), 0.35f).SetEase(engine::Ease::InBack).OnComplete([object] {
        if (object) {
            engine::Destroy(*object);
        }
    });
}

void CaveView::OnDestroy()
{
    engine::Tweens::Kill(GetTransform());
    // The model and the outlet are tested because Init may not have found them; the root needs no
    // test.
    if (_model) {
        engine::Tweens::Kill(*_model);
    }
    if (_pixelOut) {
        engine::Tweens::Kill(*_pixelOut);
    }
}
