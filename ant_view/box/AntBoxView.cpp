/*
 * Dresses a box with its colour, place and ant count, and hides its model while something covers
 * it. Setup binds the number text and the child objects; the later calls work through those
 * references and skip one that is empty. Covers are counted instead of flagged, so several can
 * overlap and leave in any order.
 */
#include "ant_view/box/AntBoxView.h"

#include "ant_view/box/ElementQuestionBoxView.h"

#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/infrastructure/AntColors.h"
#include "ant_view/infrastructure/ViewMeshResolver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Format.h"
#include "engine/ui/TextGraphic.h"

// A material that fails to load is logged and leaves the renderer as it was; position, text and
// children are still set up.
void AntBoxView::Setup(std::int32_t col, std::int32_t colorId, const engine::Vector3& worldPos, std::int32_t antCount)
{
    Col = col;
    _colorId = colorId;
    engine::GameObject& self = GetGameObject();
    _renderer = engine::Ref<engine::MeshRenderer>(ViewMeshResolver::FindMeshRenderer(&self));
    if (_renderer) {
        const std::string path = AntColors::BoxMaterialPath(colorId);
        if (auto material = AntAssets::LoadMaterial(path)) {
            SetBaseMaterial(*_renderer, std::move(material));
        } else {
            engine::Log::Error(engine::Format("[Ant] 盒子材质加载失败:Resources/{0}(colorId={1})。请检查 "
                                              "Resources/Ant/BoxMat/AntBoxColor_{2} 资源是否存在。",
                                              path, colorId, colorId));
        }
    }
    GetTransform().SetPosition(worldPos);
    _numberText = engine::Ref<engine::TextGraphic>(self.GetComponentInChildren<engine::TextGraphic>(false));
    UpdateAntCount(antCount);
    _modelChild = engine::Ref<engine::GameObject>(self.Find("Model"));
    _numberChild = engine::Ref<engine::GameObject>(self.Find("Model/AntNumber"));
}

// Replaces the first slot only: of two materials the second stays. An empty list gets its first
// slot.
void AntBoxView::SetBaseMaterial(engine::MeshRenderer& renderer, std::shared_ptr<engine::Material> baseMat)
{
    std::vector<std::shared_ptr<engine::Material>> materials = renderer.GetSharedMaterials();
    if (materials.empty()) {
        materials.push_back(std::move(baseMat));
    } else {
        materials.front() = std::move(baseMat);
    }
    renderer.SetSharedMaterials(std::move(materials));
}

void AntBoxView::UpdateAntCount(std::int32_t n)
{
    if (!_numberText) {
        return;
    }
    _numberText->SetText(std::to_string(n));
    // At zero or below the number is hidden, though its text has been updated.
    _numberText->GetGameObject().SetActive(n > 0);
}

void AntBoxView::SetNumberAlpha(float a)
{
    if (!_numberText) {
        return;
    }
    engine::Color color = _numberText->GetColor();
    color.a = a;
    _numberText->SetColor(color);
}

void AntBoxView::AddCover()
{
    ++_coverOverlayCount;
    ApplyHostVisual();
}

// The guard keeps the count from going below zero, where the next AddCover would bring it to 0 and
// show the box.
void AntBoxView::RemoveCover()
{
    if (_coverOverlayCount > 0) {
        --_coverOverlayCount;
    }
    ApplyHostVisual();
}

void AntBoxView::ApplyHostVisual()
{
    // Two covers and one removal leave a count of 1, so the box stays hidden until the second
    // goes.
    const bool shown = _coverOverlayCount == 0;
    if (_modelChild) {
        _modelChild->SetActive(shown);
    }
    if (_numberChild) {
        _numberChild->SetActive(shown);
    }
}

// A box without a question view counts as not obscured.
bool AntBoxView::IsQuestionMarkObscured() const
{
    const auto* question = GetGameObject().GetComponentInChildren<ElementQuestionBoxView>(true);
    return question != nullptr && !question->IsRevealed();
}
