/*
 * Turns pointer events on an item into either a click or a drop. A press that no UI element covers
 * records the start position and the pointer's offset, Update then carries the item along each
 * frame, and the release compares the distance covered with clickThreshold to choose between
 * OnClicked and OnDropped, which the derived class supplies. _isDragging links the three steps, so
 * a release without an accepted press does nothing.
 */
#include "car_editor/EditorDragItem.h"

#include "car_playtest/pieces/BoxColliderOutline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

// Takes over the threshold alone; references and drag state start at their defaults, so a copy
// never points at its source's collider or outline.
EditorDragItem::EditorDragItem(const EditorDragItem& other)
    : engine::Component(other), clickThreshold(other.clickThreshold)
{}

void EditorDragItem::Awake() { _mainCamera = engine::Ref<engine::Camera>(engine::Camera::Main()); }

void EditorDragItem::BuildCollider(engine::GameObject& piece)
{
    if (auto* pieceCollider = piece.GetComponent<engine::BoxCollider2D>()) {
        pieceCollider->SetEnabled(false);
        engine::BoxCollider2D& own = GetGameObject().GetOrAddComponent<engine::BoxCollider2D>();
        own.SetSize(pieceCollider->Size());
        own.SetOffset(pieceCollider->Offset());
        boxCollider = engine::Ref<engine::BoxCollider2D>(&own);
    }
    BoxColliderOutline& outline = GetGameObject().GetOrAddComponent<BoxColliderOutline>();
    outline.SetLineWidth(0.1f);
    outline.ToggleVisibility(false);
    _outline = engine::Ref<BoxColliderOutline>(&outline);
}

void EditorDragItem::AddOutline()
{
    if (_outline) {
        _outline->ToggleVisibility(true);
    }
}

void EditorDragItem::RemoveOutline()
{
    if (_outline) {
        _outline->ToggleVisibility(false);
    }
}

engine::Vector3 EditorDragItem::PointerWorldPosition() const
{
    const engine::Vector3 mouse = engine::Input::MousePosition();
    // Without a camera the item's own position stands in for the pointer, which makes the offset
    // zero and keeps the item still.
    if (!_mainCamera) {
        return GetTransform().Position();
    }
    // Unprojecting at the item's own depth puts the pointer in the item's plane, so the two
    // positions can be subtracted.
    const float depth = _mainCamera->WorldToScreenPoint(GetTransform().Position()).z;
    return _mainCamera->ScreenToWorldPoint(engine::Vector3(mouse.x, mouse.y, depth));
}

void EditorDragItem::OnPointerPressOnCollider(engine::Collider2D& /*collider*/)
{
    if (const engine::EventSystem* events = engine::EventSystem::Current()) {
        const engine::Vector3 mouse = engine::Input::MousePosition();
        if (!events->RaycastAll(engine::Vector2(mouse.x, mouse.y)).empty()) {
            return;
        }
    }
    // Awake may have run before a main camera existed, hence the second lookup.
    if (!_mainCamera) {
        _mainCamera = engine::Ref<engine::Camera>(engine::Camera::Main());
    }
    _isDragging = true;
    _dragStartPosition = GetTransform().Position();
    // Keeps the grabbed spot under the pointer: an item at x 2 pressed at x 2.2 stores -0.2, so it
    // doesn't jump to centre itself.
    _offset = _dragStartPosition - PointerWorldPosition();
}

void EditorDragItem::Update()
{
    if (!_isDragging) {
        return;
    }
    GetTransform().SetPosition(PointerWorldPosition() + _offset);
    // Has to follow SetPosition, which overwrites z as well.
    SetLocalDepth(-1.0f);
}

void EditorDragItem::OnPointerPressReleased()
{
    if (!_isDragging) {
        return;
    }
    _isDragging = false;
    SetLocalDepth(-0.1f);
    const engine::Vector3 position = GetTransform().Position();
    const float dx = position.x - _dragStartPosition.x;
    const float dy = position.y - _dragStartPosition.y;
    // Depth is left out because dragging changes it. With the default 0.1, a move of (0.06, 0.06)
    // measures about 0.085 and clicks, while (0.08, 0.08) measures about 0.113 and drops.
    if (std::sqrt(dx * dx + dy * dy) < clickThreshold) {
        OnClicked();
        return;
    }
    if (!OnDropped()) {
        GetTransform().SetPosition(_dragStartPosition);
    }
}

engine::Collider2D* EditorDragItem::PointTest(std::string_view layerName)
{
    const engine::Vector3 position = GetTransform().Position();
    // Remembered so that a collider which was already off stays off after the test.
    const bool wasEnabled = boxCollider && boxCollider->Enabled();
    if (boxCollider) {
        boxCollider->SetEnabled(false);
    }
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(engine::Vector2(position.x, position.y),
                                                              engine::LayerMask::GetMask({layerName}));
    if (boxCollider && wasEnabled) {
        boxCollider->SetEnabled(true);
    }
    return hit;
}

void EditorDragItem::SetLocalDepth(float z)
{
    engine::Vector3 local = GetTransform().LocalPosition();
    local.z = z;
    GetTransform().SetLocalPosition(local);
}
