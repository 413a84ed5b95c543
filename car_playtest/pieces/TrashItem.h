#pragma once
// TrashItem: one queued passenger, drawn as 24 small parts in its colour (or in a neutral look with a
// question mark while it is hidden). Boarding takes it a share at a time: the share's parts vanish one
// after another while the rope's start runs along them, and the passenger slides down its column.

#include "car_playtest/pieces/BlockItemBase.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <vector>

namespace engine {
class SpriteRenderer;
} // namespace engine

class RopeTexture;

/// One part of a passenger's figure.
class TrashElement {
public:
    explicit TrashElement(engine::GameObject& part);

    engine::Ref<engine::GameObject> transform;
    /// Every sprite renderer below the part, in hierarchy order.
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;

    /// Sprite k (from 1) of the part: "Sprites/Trash/none_{k}" while hidden, else "Sprites/Trash/{colour}_{k}";
    /// a sprite that does not exist leaves the renderer's picture.
    void SetColor(BlockColor color, bool isHidden);
    void SetActive(bool active);
    engine::Vector3 Position() const;
};

/// A passenger in a column.
class TrashItem : public BlockItemBase {
public:
    TrashItem() = default;
    TrashItem(const TrashItem& other);

    engine::Ref<engine::GameObject> questionSprite;
    engine::Ref<RopeTexture> ropeTexture;
    std::vector<TrashElement> elems;
    TrashConfig trashConfig;
    /// How much of the passenger still waits: 1 when created, 0 or less when all of it has boarded.
    float Value = 1.0f;
    /// Its place in its column.
    int SortIndex = 0;
    bool isHidden = false;
    /// Set through SetTrashState (the quick fill sets it); never cleared, and nothing reads it.
    bool isDone = false;
    /// Parts already taken.
    int elemIndex = 0;

    void RefreshItem() override;
    void SetTrashState(int state, bool done);
    /// One boarding step taking addValue of the passenger: it slides to its new place over duration
    /// (after delayTime; sortIndex < 0 slides one pitch down), callback at the end, while the share's
    /// parts vanish one by one and the rope's start follows them.
    void PlayCollectAnm(int sortIndex, float addValue, float startPositionY, float duration, float delayTime,
                        std::function<void()> callback);
    /// Ends a boarding step that was cut short (its tweens stopped): the parts it took are hidden, as its
    /// own timers would have hidden them.
    void EndCollectAnm();
    /// Attaches a rope, its start at the next part to board.
    void SetRopeTexture(RopeTexture& rope);
    /// Reveals a hidden passenger (once): six rounds of four parts, 0.03 s apart.
    void ClearHidden();
    void ReleaseRope();
    void SetDepartureRenderQueue(int /*departureOrder*/) {}
    void InitializeElements();
    engine::Routine AnimateTrash();

protected:
    void Awake() override;
};
