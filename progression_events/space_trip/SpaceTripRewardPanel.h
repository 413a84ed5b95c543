#pragma once
// SpaceTripRewardPanel (the package's ".../SpaceTrip/Prefabs/SpaceTripRewardPanel"): the stage reward
// list, the last stage on top, finished stages marked, scrolled to the stage in progress. Its rows are
// SpaceTripRewardItem copies of the template row "Frame/rewardItem".

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBaseEx.h"

#include <cstdint>

namespace engine {
class GameObject;
class Label;
class ScrollRect;
} // namespace engine
namespace SpaceTrip {
struct StageConfig;
}
class AwardItem;
class AwardTip;

/// One row of the reward list.
class SpaceTripRewardItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> img_lock, img_finish, img_line;
    engine::Ref<AwardItem> awardItem;
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::Label> txt_num;
    bool isBox = false;

    /// Fills the row for stage, the player at stage c; isLast: the top row.
    void SetData(const SpaceTrip::StageConfig& stage, std::int32_t c, bool isLast);

protected:
    void Awake() override;
};

/// The stage reward list.
class SpaceTripRewardPanel : public DialogBaseEx {
public:
    SpaceTripRewardPanel() = default;
    SpaceTripRewardPanel(const SpaceTripRewardPanel& other) : DialogBaseEx(other) {}

    /// Opens the list from the package; nothing when it is open or cannot be loaded.
    static void ShowView();
    /// The vertical normalised position that shows stage c of n in a view h high (rows 165 high, 5
    /// apart, 20 of margin); the top (1) when the list does not fill the view.
    static float ScrollPosition(std::int32_t n, std::int32_t c, float h);

    engine::Ref<engine::GameObject> content, rewardItem;
    engine::Ref<engine::ScrollRect> scrollRect;

    void DoHide(std::function<void()> cb, bool force) override;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    void Preview(engine::GameObject& box, const std::string& rewards);

    AwardTip* _awardTip = nullptr;
    engine::Ref<engine::GameObject> m_AwardTipObject;
};
