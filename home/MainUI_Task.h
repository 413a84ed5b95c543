#pragma once
// MainUI_Task: the collect-task bar of the home page, a plain object the home page builds over the bar's
// transform (its "TaskArea", template "UIManager/TaskUI/TaskArea"). It shows the task's time left and
// the current step's progress and reward only while the task is going, its level is reached and its
// opening tip was shown; a tap on it opens the task detail dialog. It also answers two entries of the
// home dialog queue: the task's opening tip (TaskOpen) and the gain of the items gathered in levels
// (TaskProgress).

#include "engine/arch/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>

namespace engine {
class FadeGroup;
class Image;
class TextGraphic;
class Transform;
} // namespace engine

class DialogInfo;
class TaskData;
struct TaskModel;

/// The home page's task bar.
class MainUI_Task {
public:
    /// The bar's template, nested by the home page as its "TaskArea".
    static constexpr const char* kTemplatePath = "UIManager/TaskUI/TaskArea";

    /// Binds the bar's controls and listens to the task messages; nothing for a null transform.
    explicit MainUI_Task(engine::Transform* trans);
    ~MainUI_Task();
    MainUI_Task(const MainUI_Task&) = delete;
    MainUI_Task& operator=(const MainUI_Task&) = delete;

    /// Adds or removes the listeners of TaskRefresh, TaskTimeCountDown, TaskProgressUpdate and CheckDialog.
    void RegisterMessenger(bool bAdd);
    /// Stops listening (the home page calls it when it closes).
    void CloseUI();

    /// Visible only while the task is going, its level reached and its tip shown; then the time left,
    /// the current step's progress and its reward.
    void ShowTaskUI();
    void TaskFresh() { ShowTaskUI(); }
    void TimeCountDown(int nSec);
    void TaskProgressUpdate(TaskData* data);
    /// The home dialog queue's offer: answers TaskOpen and TaskProgress, ignores the rest.
    void CheckTaskOpenDialog(DialogInfo* info);

    /// Plays the gain of the task's pool, or runs onCallBack at once when the pool is empty.
    void GiveFightReward(std::function<void()> onCallBack);
    /// Tweens the fill to nTo / nTarget at 2 fill units a second, the text following it rounded half to
    /// even, then runs onCallBack.
    void ShowProgressAnima(std::int32_t nTo, std::int32_t nTarget, std::function<void()> onCallBack);
    /// Empties the bar for the step and swaps its reward in with a pop of "Reward", then onCallBack.
    void ShowSizeAnima(TaskModel& taskModel, std::function<void()> onCallBack);
    /// Fades the reward group to toA in fTime seconds, then onCallBack.
    void DoCanvanAlpha(float toA, float fTime, std::function<void()> onCallBack);
    void ChangeCanvauGroupAlpha(float a);
    /// The task's time text.
    static std::string TimeToDayAndHour(std::int32_t nSec);
    /// The progress text at a fill: round(fill x nTarget), half to even, "/" and nTarget.
    static std::string ProgressTextAt(float fill, std::int32_t nTarget);

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Image> m_ImgProgress;
    engine::Ref<engine::TextGraphic> m_TxtProgress;
    engine::Ref<engine::TextGraphic> m_TxtTimeShort;
    engine::Ref<engine::TextGraphic> m_TxtTimeLong;
    engine::Ref<engine::Transform> m_TransReward;
    engine::Ref<engine::FadeGroup> m_CanvasGroup;
    engine::Ref<engine::Transform> m_RewardParent;
    engine::Ref<engine::Transform> m_TransRewardPos;
    engine::Ref<engine::Transform> m_ImgReward;
    engine::Ref<engine::Image> m_ImgBallon;
    engine::Vector3 m_VecReward;

private:
    void SetProgressValue(float fill, std::int32_t nTarget);

    bool m_Listening = false;
    engine::ScopedSubscription m_BottomClick;
};
