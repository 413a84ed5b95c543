#pragma once
// EditorDragItem: what the editor's two drag items share. It owns the collider the pointer hits, tells
// a short press from a drag, follows the pointer while dragged (drawn in front at depth -1) and, when a
// drag ends, asks the item for the drop target under it with its own collider switched off. A press
// over UI starts nothing. It never changes the board: clicks and drops go to the panel's callbacks.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderPointerEvents.h"

#include <string_view>

namespace engine {
class BoxCollider2D;
class Camera;
class Collider2D;
class GameObject;
class SceneTextLabel;
} // namespace engine

class BoxColliderOutline;

class EditorDragItem : public engine::Component, public engine::IPointerPressOnColliderHandler {
public:
    EditorDragItem() = default;
    EditorDragItem(const EditorDragItem& other);

    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::SceneTextLabel> _textMesh;
    bool _isDragging = false;
    engine::Vector3 _offset;
    engine::Vector3 _dragStartPosition;
    /// A release closer than this to the press (in the board plane) is a click.
    float clickThreshold = 0.1f;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    engine::Ref<BoxColliderOutline> _outline;

    void AddOutline();
    void RemoveOutline();

    void OnPointerPressOnCollider(engine::Collider2D& collider) override;
    void OnPointerPressReleased() override;

protected:
    void Awake() override;
    void Update() override;

    /// The item's collider sized like the piece's box collider (which is switched off), and its outline.
    void BuildCollider(engine::GameObject& piece);
    /// The collider on layer layerName at the item's position, tested with the item's own collider off.
    engine::Collider2D* PointTest(std::string_view layerName);
    void SetLocalDepth(float z);

    virtual void OnClicked() = 0;
    /// Looks for the drop target under the item and reports it; false when there is none.
    virtual bool OnDropped() = 0;

private:
    engine::Vector3 PointerWorldPosition() const;
};
