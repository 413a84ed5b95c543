#pragma once
// The tower list's entries and cells: the top floor (its chest), the floors between (number plate,
// chest or tick, avatar anchor) and the ground. Odd and even floors use two looks of one cell class.

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "foundation/scroll_list/BaseCell.h"
#include "foundation/scroll_list/BaseLoopModel.h"

#include <cstdint>
#include <string>
#include <utility>

namespace engine {
class FadeGroup;
class GameObject;
class Label;
class Outline;
class SkeletonGraphic;
class Transform;
} // namespace engine

/// A floor between the ground and the top.
class ClimbingTowerItemModel : public BaseLoopModel {
public:
    ClimbingTowerItemModel(std::string cellName, std::int32_t lv) : mCellName(std::move(cellName)), mLv(lv) {}
    std::string CellName() const override { return mCellName; }

    std::int32_t Lv() const { return mLv; }
    bool IsHasReward() const;
    bool IsCliamedReward() const;
    std::int32_t BoxType() const;
    std::string Reward() const;
    /// The avatar has been shown on or above this floor.
    bool IsPassed() const;

private:
    std::string mCellName;
    std::int32_t mLv = 0;
};

/// The top floor.
class ClimbingTowerItemModelTop : public BaseLoopModel {
public:
    explicit ClimbingTowerItemModelTop(std::int32_t lv) : mLv(lv) {}
    std::string CellName() const override;

    std::int32_t Lv() const { return mLv; }
    bool IsCliamedReward() const;
    std::int32_t BoxType() const;
    std::string Reward() const;

private:
    std::int32_t mLv = 0;
};

/// The ground.
class ClimbingTowerItemModelBase : public BaseLoopModel {
public:
    std::string CellName() const override;
};

/// A floor cell.
class ClimbingTowerItem : public BaseCell {
public:
    ClimbingTowerItem() = default;
    ClimbingTowerItem(const ClimbingTowerItem& other) : BaseCell(other) {}

    void BuildData(BaseLoopModel& model) override;
    /// The plate turns to its passed look over t seconds.
    void PlayUpAni(float t);
    /// The plate turns back to its not-passed look over t seconds.
    void PlayDownAni(float t);
    std::int32_t GetLv() const;
    engine::Transform* GetBox() const;
    engine::Transform* GetAvatarPos() const;
    bool IsPassedLook() const;

    engine::Ref<engine::GameObject> mBoxBase;
    engine::Ref<engine::Transform> mLvTf;
    engine::Ref<engine::Label> mLvText;
    engine::Ref<engine::Outline> mLvTextOutline;
    engine::Color mColor1;
    engine::Color mColor2;
    engine::Ref<engine::Transform> mBoxBgTf;
    engine::Ref<engine::Transform> mHookTf;
    engine::Ref<engine::Transform> mAwardTipTf;
    engine::Ref<engine::FadeGroup> mLvBgCG1;
    engine::Ref<engine::FadeGroup> mLvBgCG2;
    engine::Ref<engine::Transform> mAvatarPos;
    engine::Ref<engine::SkeletonGraphic> mSpineNode;
    bool mIsFirstLoad = true;

protected:
    void Awake() override;

private:
    std::string m_Reward;
    std::int32_t m_Lv = 0;
};

/// The top-floor cell.
class ClimbingTowerItemTop : public BaseCell {
public:
    ClimbingTowerItemTop() = default;
    ClimbingTowerItemTop(const ClimbingTowerItemTop& other) : BaseCell(other) {}

    void BuildData(BaseLoopModel& model) override;
    std::int32_t GetLv() const;
    engine::Transform* GetBox() const { return mBoxBgTf.Get(); }
    engine::Transform* GetAvatarPos() const { return mAvatarPos.Get(); }

    engine::Ref<engine::Transform> mBoxBgTf;
    engine::Ref<engine::Transform> mAwardTipTf;
    engine::Ref<engine::Transform> mAvatarPos;
    engine::Ref<engine::Transform> mHookTf;
    engine::Ref<engine::SkeletonGraphic> mSpineNode;
    bool mIsFirstLoad = true;

protected:
    void Awake() override;
};

/// The ground cell.
class ClimbingTowerItemBottom : public BaseCell {
public:
    ClimbingTowerItemBottom() = default;
    ClimbingTowerItemBottom(const ClimbingTowerItemBottom& other) : BaseCell(other) {}

    void BuildData(BaseLoopModel& /*model*/) override {}
    std::int32_t GetLv() const { return 0; }
    engine::Transform* GetAvatarPos() const { return mAvatarPos.Get(); }

    engine::Ref<engine::Transform> mAvatarPos;

protected:
    void Awake() override;
};

namespace ClimbingTowerCells {
/// Sends the chest-tap notification: the reward text, the floor and the tip anchor's world position.
void SendChestTap(const std::string& reward, std::int32_t lv, const engine::Transform* anchor);
} // namespace ClimbingTowerCells
