#pragma once
// SceneCompleteReward ("UIManager/DecorationUI/SceneCompleteReward"): the completion dialog of an area.
// 0.8 s after it opens the area's reward items fly into a row and the collect area shows; "ButContinue"
// (or Hide, after the close animation) credits the items, starts their fly-in to the counters, runs
// CloseCallback once and destroys the dialog. Nothing is credited before the close.

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"
#include "rewards/ChestItemInfo.h"
#include "rewards/HomeRewardInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class TemplateReader;
class Transform;
} // namespace engine
class ChestItem;

/// The area completion dialog.
class SceneCompleteReward : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/DecorationUI/SceneCompleteReward";

    SceneCompleteReward() = default;
    SceneCompleteReward(const SceneCompleteReward& other);

    /// Opens a new dialog on the reward text ("id|count#id|count"); null when the template did not load.
    static SceneCompleteReward* ShowView(const std::string& rewards);
    /// The reward text as items: entries joined by "#", id and count joined by "|"; an entry without
    /// both parts is skipped with a warning, a number that does not read is 0.
    static std::vector<ChestItemInfo> ParseRewards(std::string_view reward);

    using DialogBase::Show;
    /// Opens the dialog on the reward text; the items come 0.8 s later.
    void Show(const std::string& reward);
    /// The items fly from StartTran into the row; the collect area shows.
    void ShowChestItems();
    /// Credits the items, flies them in, runs CloseCallback and destroys the dialog; once.
    void OnClose();
    /// The close animation, then OnClose.
    void Hide() override;

    static void ReadTemplate(engine::TemplateReader& reader, SceneCompleteReward& dialog);

    engine::Ref<engine::Transform> ClaimTran;
    engine::Ref<engine::Transform> StartTran;
    engine::Ref<engine::Transform> EndTran;
    engine::Ref<engine::Transform> LeftTran;
    engine::Ref<engine::Transform> RightTran;
    /// Runs once when the dialog has closed.
    engine::Event<> CloseCallback;
    std::vector<ChestItemInfo> Rewards;
    /// One per item once it has landed in the row.
    std::vector<HomeRewardInfo> homeRewardInfos;
    std::int32_t m_nMult = 1;

    /// The laid-out items, in reward order.
    const std::vector<engine::Ref<ChestItem>>& Items() const { return m_Items; }

protected:
    void OnItemAwake() override;

private:
    void Bind();

    enum Field { kClaimTran, kStartTran, kEndTran, kLeftTran, kRightTran, kFieldCount };
    std::string m_Paths[kFieldCount];
    std::vector<engine::Ref<ChestItem>> m_Items;
    bool m_Bound = false;
    bool m_ContinueWired = false;
    bool m_Closed = false;
};
