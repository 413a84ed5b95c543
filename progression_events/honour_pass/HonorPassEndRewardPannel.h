#pragma once
// HonorPassEndRewardPannel ("UIManager/HonorPass/HonorPassEndRewardPannel"): what a season that ended
// still owes: one entry per premium total, then per free total, of the levels reached (free awards that
// take an advert are left out). Its button grants them all and marks every award claimed in one step,
// then asks the event hub to apply the stored season again, so that a newer season can come in.

#include "engine/core/Ref.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include <cstdint>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class HonorPassConfig;

/// The end-of-season panel.
class HonorPassEndRewardPannel : public DialogBaseEx {
public:
    static constexpr const char* kPath = "UIManager/HonorPass/HonorPassEndRewardPannel";
    static constexpr const char* kPreviewPropsEnd = "UIManager/HonorPass/PreviewPropsEnd";

    HonorPassEndRewardPannel() = default;
    HonorPassEndRewardPannel(const HonorPassEndRewardPannel& other) : DialogBaseEx(other) {}

    static void ShowView();
    /// The claim button.
    void OnReward();

    HonorPassConfig* honorPassConfig = nullptr;
    engine::Ref<engine::GameObject> PassEndReward;
    engine::Ref<engine::Transform> RewardParent;
    engine::Ref<engine::GameObject> RewardButton;
    FlatTextMap<std::int32_t, std::int32_t> freeTotalReward;
    FlatTextMap<std::int32_t, std::int32_t> payTotalReward;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    void AddEntry(std::int32_t id, std::int32_t count, bool pay);
};
