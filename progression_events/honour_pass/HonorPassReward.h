#pragma once
// HonorPassReward: one pass-level row of the pass panel: the level number, the free award (left) and
// the premium award (right), their ticks once claimed, the advert mark of an ad-gated free award, the
// premium lock while the track is not owned, and the row's stretch of the level line. Claims go through
// the manager, which grants, marks and saves in one step; the row only shows them.

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Label;
class SkeletonGraphic;
class Transform;
} // namespace engine

class AwardItem;
class AwardTip;
enum class BoxType : std::int32_t;
struct HonorPassLevelConfigItem;

/// One pass-level row.
class HonorPassReward : public ItemBase {
public:
    static constexpr const char* kPreviewProps = "UIManager/HonorPass/PreviewProps";
    static constexpr const char* kBoxAtlas = "HonorPassAtlas";

    HonorPassReward() = default;
    HonorPassReward(const HonorPassReward& other) : ItemBase(other) {}

    /// The row's level (an index of the live record's list) and the panel.
    void SetData(std::int32_t levelIndex, engine::Transform* parent);
    void RefreshUI();
    /// Claims award type (0 free, 1 premium) from the tapped cell go.
    void GetRewards(std::int32_t type, engine::GameObject& go);
    /// The marker leaves this row (status true) or arrives at it.
    void PlayLineSpine(engine::SkeletonGraphic* lineSpine, bool status);
    void ShowIsHideUpEffect(bool show);
    /// The chest opening of a several-item award's treasureImage: "0" HonorPass_4, "1" _3, "2" _2,
    /// "3" _1, anything else HonorPass_4.
    static BoxType ChestOf(const std::optional<std::string>& treasureImage);
    /// The row's level item, or null.
    const HonorPassLevelConfigItem* PassLevelConfigItem() const;

    std::vector<std::uint32_t>& AddNotify() override;
    void HandleNoti(const Notification& notification) override;

    std::int32_t levelIndex = -1;
    engine::Ref<engine::Label> LevelText;
    engine::Ref<engine::GameObject> UnlockBg;
    engine::Ref<engine::GameObject> FreeButtonGo;
    engine::Ref<engine::GameObject> PayButtonGo;
    engine::Ref<engine::SkeletonGraphic> LockImage;
    engine::Ref<engine::GameObject> FreeGou;
    engine::Ref<engine::GameObject> PayGou;
    engine::Ref<engine::GameObject> FreeAdIcon;
    engine::Ref<engine::Transform> FreeRewardBg;
    engine::Ref<engine::Transform> PayRewardBg;
    std::int32_t myLevel = 0;
    engine::Ref<engine::Transform> parentTran;
    engine::Ref<engine::Transform> LineSpine;
    engine::Ref<engine::GameObject> _leftEffect;
    engine::Ref<engine::GameObject> _rightEffect;
    engine::Ref<engine::Image> Img_jdt_Value;
    engine::Ref<engine::GameObject> vipIcon;
    engine::Ref<AwardTip> m_AwardTipFree;
    engine::Ref<AwardTip> m_AwardTipPay;
    std::int32_t skinId = 0;

protected:
    void OnItemAwake() override;

private:
    /// Fills one award's cell: an item icon, the premium badge or a chest picture with its tip.
    void FillCell(std::int32_t type, engine::Transform& cell);
    /// Makes the cell's holder a claim button of the award.
    void MakeClaimable(std::int32_t type, engine::Transform& cell);
    void ShowTip(std::int32_t type, engine::Transform& cell);
};
