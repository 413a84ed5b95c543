#pragma once
// TaskRewardAniDialog ("UIManager/TaskUI/TaskRewardAniDialog"): the collect-task gain on the home
// screen. The items gathered in levels fly in as one task icon marked with their count, the task bar
// fills through every step they complete, and the summed rewards of those steps are granted and listed
// in one reward list titled "TaskAward". Made on first use, destroyed when it ends.

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "foundation/ui_base/ItemBase.h"
#include "services/TaskModels.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Image;
class Transform;
} // namespace engine

class MainUI_Task;

/// The task gain animation.
class TaskRewardAniDialog : public ItemBase {
public:
    static constexpr const char* kPath = "UIManager/TaskUI/TaskRewardAniDialog";

    TaskRewardAniDialog() = default;
    TaskRewardAniDialog(const TaskRewardAniDialog& other) : ItemBase(other) {}

    /// The one dialog, made from its template on first use.
    static TaskRewardAniDialog& Instance();
    /// The open dialog, or null.
    static TaskRewardAniDialog* Existing() { return instance.Get(); }
    /// A task bar going away: the open dialog stops drawing on it.
    static void ForgetTaskUI(const MainUI_Task* taskUI);

    /// Plays the gain of n items on taskUI; onCallBack runs once when the dialog hides (at once for n <= 0).
    void AddFightCollect(std::int32_t n, MainUI_Task* taskUI, std::function<void()> onCallBack);
    /// Runs the stored callback once and hides.
    void Hide(bool destroy) override;
    /// Counts the pool into the task and ends the dialog.
    void CloseUI() override;

    /// The steps the shown pool completes (copies: the task may be reloaded meanwhile), and the pool.
    const std::vector<TaskModel>& RewardList() const { return m_listRewardList; }
    std::int32_t TotalCollect() const { return m_nTotalCollect; }

    engine::Ref<engine::Image> m_ImgMask;
    engine::Color m_ColorWhite{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color m_ColorBlack{0.0f, 0.0f, 0.0f, 0.8f};
    engine::Ref<engine::Transform> m_UIParticle;
    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Transform> m_ButClaim;

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;

private:
    void ShowAnimation();
    void OnIconArrived();
    void GiveMultipleReward(std::int32_t nIndex, std::int32_t nCollect);
    void ShowReward();
    /// Counts the whole pool into the task; the steps that counting completed, in order.
    static std::vector<TaskModel> CountPool();
    /// Grants the summed rewards of the steps and lists them (or ends when they grant nothing).
    void GrantAndList(const std::vector<TaskModel>& completed);
    void OnRewardListFinished(const std::vector<std::int32_t>& itemIds);
    void Finish();
    void EndWithoutBar();
    void RestartParticles(const engine::Vector3& position);
    bool BarAlive() const;

    enum class Phase { Idle, Animating, Rewarding, Ended };

    std::vector<TaskModel> m_listRewardList;
    std::int32_t m_nTotalCollect = 0;
    MainUI_Task* m_TaskUI = nullptr;
    std::function<void()> m_onCallBack;
    engine::Ref<engine::Transform> m_FlyTaskTrans;
    engine::Ref<engine::Transform> m_CopyTaskArea;
    Phase m_Phase = Phase::Idle;

    static inline engine::Ref<TaskRewardAniDialog> instance;
};
