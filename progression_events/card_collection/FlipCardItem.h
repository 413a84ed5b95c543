#pragma once
// FlipCardItem: one card of a bag being opened: its back as a gold or silver flip skeleton, the face it
// turns to on the skeleton's "E_front" event, and the glow and burst of a new card.

#include "foundation/ui_base/ItemBase.h"

#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class GameObject;
class SkeletonGraphic;
class Transform;
} // namespace engine
class CardCollectItem;

class FlipCardItem : public ItemBase {
public:
    FlipCardItem() = default;
    FlipCardItem(const FlipCardItem& other) : ItemBase(other) {}

    /// Shows the card of code (theme × 100 + index × 10 + new) face down; an unknown theme shows only
    /// the back.
    void SetData(std::int32_t code);
    /// Flips the card: "2" for a new card (with its burst, then its glow), "1" for a duplicate.
    void PlayerFlipCardAni();
    /// Back at rest, effects and face hidden.
    void Reset();
    bool IsNewCard() const { return _isNew; }
    /// The face's star count; 0 without a face.
    std::int32_t GetStarCount() const;
    bool IsGold() const { return _isJcard; }

    engine::Ref<engine::Transform> front_j;
    engine::Ref<engine::Transform> front_y;
    engine::Ref<engine::SkeletonGraphic> skeleton_jcard;
    engine::Ref<engine::SkeletonGraphic> skeleton_ycard;
    engine::Ref<engine::GameObject> CardItem;
    engine::Ref<engine::GameObject> eff_backGlow;
    engine::Ref<engine::GameObject> eff_boom;

protected:
    void OnItemAwake() override;

private:
    /// Finds the parts and hooks the face to both flips, once; SetData may come before the first show.
    void Bind();
    void ShowFace(engine::Transform* front);

    bool m_Bound = false;
    bool m_HasFace = false;
    bool _isJcard = false;
    bool _isNew = false;
};
