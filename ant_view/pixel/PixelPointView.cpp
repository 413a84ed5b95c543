/*
 * Drives one cube of the picture: its colour, its highlight and whether it shows. Init has to run
 * first, because it finds the renderer, remembers the normal material and computes the full scale
 * that the other methods rely on. There are two separate ways of hiding: the question mark methods
 * switch the renderer's object, while the covered methods switch and rescale the cube itself.
 */
#include "ant_view/pixel/PixelPointView.h"

#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/infrastructure/AntColors.h"
#include "ant_view/infrastructure/ViewMeshResolver.h"
#include "ant_view/pixel/QuestionMarkView.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Format.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

std::shared_ptr<engine::Material> PixelPointView::ColorMaterial(std::int32_t colorId)
{
    return AntAssets::LoadMaterial(AntColors::PixelMaterialPath(colorId));
}

void PixelPointView::Init(std::int32_t colorId, const engine::Vector3& worldPos, float cellSize,
                          std::shared_ptr<engine::Material> material)
{
    _colorId = colorId;
    _highlighted = false;
    // Dropped so that a cube set up again with another colour loads that colour's selected
    // material and does not reuse the old one.
    _selectedMat = nullptr;
    _renderer = engine::Ref<engine::MeshRenderer>(ViewMeshResolver::FindMeshRenderer(&GetGameObject()));
    _originalMat = nullptr;
    if (_renderer) {
        // A material handed in by the caller wins; otherwise the one for the colour is loaded.
        _originalMat = material != nullptr ? std::move(material) : ColorMaterial(colorId);
        if (_originalMat) {
            _renderer->SetSharedMaterial(_originalMat);
        } else {
            const std::string path = AntColors::PixelMaterialPath(colorId);
            engine::Log::Error(engine::Format("[Ant] 像素材质加载失败:Resources/{0}(colorId={1})。请检查 "
                                              "Resources/Ant/PixelMat/PixelPoint_{2} 资源是否存在。",
                                              path, colorId, colorId));
        }
        // Values left in a property block would override those of the material just set.
        _renderer->ClearPropertyBlock();
    }
    engine::Transform& transform = GetTransform();
    transform.SetPosition(worldPos);
    // A cellSize of 0.26 gives a scale of 0.52.
    _normalScale = 2.0f * cellSize;
    transform.SetLocalScale(engine::Vector3(_normalScale, _normalScale, _normalScale));
}

void PixelPointView::SetHighlighted(bool on)
{
    if (!_renderer) {
        return;
    }
    if (!on) {
        // Only a cube that was highlighted is changed back, so switching off one that was not
        // leaves its material alone.
        if (_highlighted && _originalMat && _renderer->GetSharedMaterial() != _originalMat) {
            _renderer->SetSharedMaterial(_originalMat);
        }
        _highlighted = false;
        return;
    }
    // Loaded on the first highlight and kept for later ones. After a failed load it stays null, so
    // the next call tries again and the cube does not count as highlighted.
    if (_selectedMat == nullptr) {
        const std::string path = AntColors::PixelMaterialPath(_colorId) + "_Selected";
        _selectedMat = AntAssets::LoadMaterial(path);
        if (_selectedMat == nullptr) {
            engine::Log::Error(engine::Format("[Ant] 像素选中材质加载失败:Resources/{0}(colorId={1})。请检查 "
                                              "PixelPoint_{2}_Selected 是否存在。",
                                              path, _colorId, _colorId));
            return;
        }
    }
    if (_renderer->GetSharedMaterial() != _selectedMat) {
        _renderer->SetSharedMaterial(_selectedMat);
    }
    _highlighted = true;
}

// The scale stays as it was, unlike in HideCovered.
void PixelPointView::Hide() { GetGameObject().SetActive(false); }

void PixelPointView::SetupQuestionMark()
{
    // Only the renderer's object is switched off; when that is a child, the cube itself and its
    // other children stay active.
    if (_renderer) {
        _renderer->GetGameObject().SetActive(false);
    }
}

void PixelPointView::RevealColor()
{
    if (_renderer) {
        _renderer->GetGameObject().SetActive(true);
    }
}

void PixelPointView::ClearQuestionMark()
{
    for (ElementQuestionPixelView* mark : GetGameObject().GetComponentsInChildren<ElementQuestionPixelView>(true)) {
        engine::GameObject& object = mark->GetGameObject();
        // Off the cube at once: a destroyed object stays among its parent's children until the frame ends.
        object.SetParent(nullptr);
        engine::Destroy(object);
    }
    RevealColor();
}

void PixelPointView::HideCovered()
{
    // Flattened in depth while x and y stay full, so that RevealCovered grows the cube from a thin
    // plate: z goes from 0.01 back to _normalScale.
    GetTransform().SetLocalScale(engine::Vector3(_normalScale, _normalScale, 0.01f));
    GetGameObject().SetActive(false);
}

void PixelPointView::RevealCovered()
{
    GetGameObject().SetActive(true);
    engine::Transform& transform = GetTransform();
    // An earlier scale tween still running would compete with the new one for the same scale.
    engine::Tweens::Kill(transform);
    engine::Tweens::Scale(transform, engine::Vector3(_normalScale, _normalScale, _normalScale), 0.25f)
        .SetEase(engine::Ease::OutCubic);
}
