#pragma once
// The tower list: the top floor first, then the floors downwards, the ground last, over the recycling
// list. The content is pinned to the bottom of the viewport, so a local y of 0 shows the ground and
// lower values show higher floors. Each opening walks the avatar from the floor it last showed to the
// floor reached, saving the floor after every step, and opens the chest of an unclaimed reward floor
// on the way up.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Transform;
} // namespace engine
class BaseCell;
class ClimbingTowerPanel;
class ScrollRectLoop;

/// The tower list and its animations.
class ClimbingTowerScroll : public engine::Component {
public:
    ClimbingTowerScroll() = default;
    ClimbingTowerScroll(const ClimbingTowerScroll& other) : engine::Component(other) {}

    /// List units a second for every climb, drop and scroll.
    static constexpr float kSpeed = 500.0f;

    engine::Ref<engine::RectTransform> TowerBase;
    engine::Ref<engine::RectTransform> SubTitleBg;
    engine::Ref<engine::Transform> ClimbingTowerAvatar;
    engine::Ref<ClimbingTowerPanel> ParentPanel;
    engine::Ref<ScrollRectLoop> mRectLoop;
    engine::Ref<engine::RectTransform> mViewport;
    engine::Ref<engine::RectTransform> mContent;
    bool mIsAction = true;
    engine::Vector3 lastContentPos;
    std::int32_t mMaxLv = 0;
    float mSpeed = kSpeed;

    /// The content's local y that shows floor lv: half the viewport height minus the heights of the
    /// cells of floors 0 to lv.
    float Pos(std::int32_t lv) const;
    /// Places the list at floor lv at once.
    void LocationScrollView(std::int32_t lv);
    /// The avatar on floor lv's anchor; hidden while that cell is not built.
    void SetAvatarPos(std::int32_t lv);

    /// Built cells by floor (none while not built).
    BaseCell* GetItemCellByLv(std::int32_t lv) const;
    engine::Transform* GetItemAvatarPosByLv(std::int32_t lv) const;
    engine::Transform* GetItemBoxByLv(std::int32_t lv) const;
    void SetItemUpOrDownAnimByLv(std::int32_t lv, bool up, float t) const;

    /// Opens the chest view of floor lv.
    void OpenReward(std::int32_t lv);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void RegisterCells();
    void InitScrollView();
    void GetItemModels();
    void InitAvatar();
    float ContentY() const;
    void MoveContent(float y, float seconds);
    void MoveAvatarTo(std::int32_t lv, float seconds);
    engine::Routine GrowAvatar();
    engine::Routine ShowUIFirst();
    engine::Routine ShowUI();
    engine::Routine PlayUpAni();
    engine::Routine PlayDownAni();
    void EndAction();

    engine::Ref<engine::GameObject> m_Templates;
    engine::Ref<engine::Image> m_ViewportImage;
};
