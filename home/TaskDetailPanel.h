#pragma once
// TaskDetailPanel ("UIManager/TaskUI/TaskDetail"): the collect task's detail dialog, listing every step
// with its reward (done steps ticked, later ones locked), the task's progress and time left, a reward
// tooltip for steps with several rewards, and the hint button that opens the task's explanation page.
// One at a time; destroyed when it closes; it closes itself when the task ends.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <cstdint>
#include <functional>

namespace engine {
class Button;
class GameObject;
class Image;
class LoopListView;
class LoopListViewItem;
class RectTransform;
class TextGraphic;
class Transform;
} // namespace engine

class TaskData;
struct TaskModel;

/// The task detail dialog.
class TaskDetailPanel : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/TaskUI/TaskDetail";
    /// The step entry's template child in the list's content.
    static constexpr const char* kItemTemplate = "ItemPrefab";

    TaskDetailPanel() = default;
    TaskDetailPanel(const TaskDetailPanel& other) : DialogBase(other) {}

    /// Opens the dialog (made once while it lives).
    static void ShowTaskDetail();
    /// The open dialog, or null.
    static TaskDetailPanel* Instance() { return mInstance.Get(); }

    /// Stops listening, hides, then destroys the dialog and runs action.
    void HideView(std::function<void()> action);
    /// Rebuilds the page while the task is going, else hides.
    void TaskFresh();
    void TimeCountDown(int nSec);
    void TaskProgressUpdate(TaskData* data);
    /// Shows or hides the hint bubble.
    void ShowTip(bool show);
    /// Fills the entry g for step nIndex (counted from 1).
    void InitTaskTrans(engine::GameObject& g, std::int32_t nIndex);
    /// Opens or closes the reward tooltip of the step whose entry is item.
    void InitItemReward(engine::Transform* item, const TaskModel* tm);
    void OnMaskClick() override { HideView({}); }

    /// The step whose tooltip is open, or null.
    const TaskModel* m_TaskModelRewardTip = nullptr;
    /// False while the tooltip animates.
    bool m_bCanClick = true;

    engine::Ref<engine::LoopListView> m_ScrollView;
    engine::Ref<engine::RectTransform> m_Content;
    engine::Ref<engine::GameObject> m_TipBubble;
    engine::Ref<engine::TextGraphic> m_TxtTip;
    engine::Ref<engine::TextGraphic> m_TxtTitle;
    engine::Ref<engine::Image> m_ImgFill;
    engine::Ref<engine::TextGraphic> m_TxtProgress;
    engine::Ref<engine::TextGraphic> m_TxtTimeShort;
    engine::Ref<engine::TextGraphic> m_TxtTimeLong;
    engine::Ref<engine::Transform> m_ImgReward;
    engine::Ref<engine::Image> m_ImgBallon;
    engine::Ref<engine::Transform> m_RewardTip;

protected:
    void OnItemAwake() override;
    void OnItemStart() override;
    void OnItemDestroy() override;

private:
    void Register(bool bAdd);
    void InitPage();
    void OnTipClick();
    engine::LoopListViewItem* ProvideItem(engine::LoopListView& view, int index);

    bool m_Listening = false;
    static inline engine::Ref<TaskDetailPanel> mInstance;
};
