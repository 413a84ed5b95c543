#pragma once
// TaskRewardUIPanel ("UIManager/TaskUI/TaskRewardUIPanel"): a simple reward panel for a reward text
// ("id:count#id:count"): the rewards pop out of a start marker into a row, the claim area appears and
// closing grants them. No screen opens it today.

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"
#include "rewards/ChestItemInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

/// The task reward panel.
class TaskRewardUIPanel : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/TaskUI/TaskRewardUIPanel";

    TaskRewardUIPanel() = default;
    TaskRewardUIPanel(const TaskRewardUIPanel& other) : DialogBase(other) {}

    /// Opens the panel for the rewards; null when the template is missing.
    static TaskRewardUIPanel* ShowView(const std::string& rewards);

    using DialogBase::Show;
    /// Shows the panel and, 0.8 s later, lays the rewards out.
    void Show(const std::string& rewards);
    /// Grants the rewards, runs the close callbacks once and destroys the panel.
    void Hide() override;

    engine::EventHandle AddCloseCallback(std::function<void()> callback)
    {
        return CloseCallback.Subscribe(std::move(callback));
    }
    void RemoveCloseCallback(engine::EventHandle& handle) { handle.Unsubscribe(); }

    engine::Ref<engine::Transform> ClaimTran;
    engine::Ref<engine::Transform> StartTran;
    engine::Ref<engine::Transform> EndTran;
    engine::Ref<engine::Transform> LeftTran;
    engine::Ref<engine::Transform> RightTran;
    engine::Event<> CloseCallback;
    std::vector<ChestItemInfo> Rewards;
    std::int32_t m_nMult = 1;

protected:
    void OnItemAwake() override;

private:
    void LayOut();

    bool m_Granted = false;
};
