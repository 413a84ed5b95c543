/*
 * Runs one cell of the board: its label, its enabled tint, its pointer action and its blinking.
 * Awake binds the parts the other methods work on, so it has to run first. The mesh's material is
 * what they share: Awake records its colour, SetGridEnable switches between that colour and grey,
 * and the blink tween drives a separate float property, so tint and blink do not overwrite each
 * other.
 */
#include "car_playtest/pieces/GridItem.h"

#include "car_playtest/pieces/PieceResources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SceneTextLabel.h"

namespace {

constexpr std::string_view kBlinkProperty = "_AddColorShow";
const engine::Color kDisabledColor{0.23f, 0.23f, 0.23f, 1.0f};

} // namespace

void GridItem::ReadTemplate(engine::TemplateReader& reader, GridItem& item)
{
    BlockItemBase::ReadTemplate(reader, item);
    reader("txt", item.m_TextPath);
}

void GridItem::Awake()
{
    engine::GameObject& root = GetGameObject();
    // The label is optional: with no path from the template none is looked up here, and
    // UpdateGValue copes with a missing one by just storing the number.
    if (!m_TextPath.empty()) {
        txt = PieceResources::ChildComponent<engine::SceneTextLabel>(root, m_TextPath);
    }
    gridBoard = PieceResources::Child(root, "Grid_Car");
    meshRenderer = PieceResources::ChildComponent<engine::MeshRenderer>(root, "Grid_Car/MeshSlot");
    _collider2D = root.GetComponent<engine::Collider2D>();
    if (meshRenderer) {
        // This has to be read before the cell is first disabled, or the grey would be recorded as
        // the colour to return to.
        if (const std::shared_ptr<engine::Material> material = meshRenderer->GetMaterial()) {
            originColor = material->GetColor();
        }
    }
}

void GridItem::InitBlockItem(int row, int col)
{
    Row = row;
    Col = col;
}

void GridItem::UpdateGValue(int gValue)
{
    GValue = gValue;
    if (txt) {
        txt->SetText("G: " + std::to_string(gValue));
    }
}

// A cracked cell is switched off as a whole object, its collider and label included.
void GridItem::SetGridCrack(bool isCrack) { GetGameObject().SetActive(!isCrack); }

void GridItem::SetGridEnable(bool enable)
{
    GridEnable = enable;
    if (meshRenderer) {
        if (const std::shared_ptr<engine::Material> material = meshRenderer->GetMaterial()) {
            material->SetColor(enable ? originColor : kDisabledColor);
        }
    }
}

void GridItem::SetClickEnable(bool enable)
{
    if (_collider2D) {
        _collider2D->SetEnabled(enable);
    }
    _clickAble = enable;
}

void GridItem::SetClickEvent(ClickEvent clickEvent) { _clickEvent = std::move(clickEvent); }

void GridItem::OnPointerReleaseOverCollider(engine::Collider2D& /*collider*/)
{
    if (_clickEvent) {
        // A copy: the action may replace itself.
        const ClickEvent action = _clickEvent;
        action(*this);
    }
}

void GridItem::SetGridBlink(bool blink)
{
    // Ending the running tween first keeps repeated calls from leaving two of them writing the
    // same property.
    tween.Kill();
    const std::shared_ptr<engine::Material> material = meshRenderer ? meshRenderer->GetMaterial() : nullptr;
    if (!blink) {
        // A killed tween leaves the property wherever it stood, for instance at 0.6, so it is put
        // back to 0 by hand.
        if (material != nullptr) {
            material->SetFloat(kBlinkProperty, 0.0f);
        }
        return;
    }
    // Swings between 0 and 1 without end until the tween is killed. The setter captures the shared
    // pointer, which keeps the material alive for as long as the tween holds it.
    tween = engine::Tweens::Float(0.0f, 1.0f, 1.0f,
                                  [material](float value) {
                                      if (material != nullptr) {
                                          material->SetFloat(kBlinkProperty, value);
                                      }
                                  })
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetTarget(engine::Tweens::TargetOf(GetGameObject()));
}

void GridItem::SetEditMode()
{
    if (gridBoard) {
        // The scale is read and written back whole so that x and z keep their values.
        engine::Vector3 scale = gridBoard->GetTransform().LocalScale();
        scale.y = 1.0f;
        gridBoard->GetTransform().SetLocalScale(scale);
    }
}
