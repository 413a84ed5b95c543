#pragma once
// SceneCompleteReward ("UIManager/DecorationUI/SceneCompleteReward"): the completion dialog of an area.
// 0.8 s after it opens the area's reward items fly into a row and the collect area shows; "ButContinue"
// (or Hide, after the close animation) credits the items, starts their fly-in to the counters, runs
// CloseCallback once and destroys the dialog. Nothing is credited before the close.

#include "engine/arch/Event.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"
#include "rewards/ChestItemInfo.h"
#include "rewards/HomeRewardInfo.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class TemplateReader;
class Transform;
} // namespace engine
class ChestItem;

/// What a template sets on a SceneCompleteReward (see ReadTemplate): the paths of its parts.
struct SceneCompleteRewardFields {
    enum Field { kClaimTran, kStartTran, kEndTran, kLeftTran, kRightTran, kFieldCount };
    std::array<std::string, kFieldCount> m_Paths;

    bool operator==(const SceneCompleteRewardFields&) const = default;
};

/// What a SceneCompleteReward binds and shows; a copy starts without it.
struct SceneCompleteRewardShown {
    engine::Ref<engine::Transform> ClaimTran;
    engine::Ref<engine::Transform> StartTran;
    engine::Ref<engine::Transform> EndTran;
    engine::Ref<engine::Transform> LeftTran;
    engine::Ref<engine::Transform> RightTran;
    std::vector<ChestItemInfo> Rewards;
    /// One per item once it has landed in the row.
    std::vector<HomeRewardInfo> homeRewardInfos;
    std::int32_t m_nMult = 1;
};

/// What a SceneCompleteReward tracks for itself; a copy starts without it.
struct SceneCompleteRewardRuntime {
    std::vector<engine::Ref<ChestItem>> m_Items;
    bool m_Bound = false;
    bool m_ContinueWired = false;
    bool m_Closed = false;
};

/// The area completion dialog.
class SceneCompleteReward : public DialogBase,
                            private SceneCompleteRewardFields,
                            public engine::RuntimeOnly<SceneCompleteRewardShown>,
                            private engine::RuntimeOnly<SceneCompleteRewardRuntime> {
public:
    static constexpr const char* kPath = "UIManager/DecorationUI/SceneCompleteReward";

    SceneCompleteReward() = default;
    using Fields = SceneCompleteRewardFields;
    SceneCompleteReward(const SceneCompleteReward& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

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

    /// Runs once when the dialog has closed.
    engine::RuntimeOnly<engine::Event<>> CloseCallback;

    /// The laid-out items, in reward order.
    const std::vector<engine::Ref<ChestItem>>& Items() const { return m_Items; }

protected:
    void OnItemAwake() override;

private:
    void Bind();
};
