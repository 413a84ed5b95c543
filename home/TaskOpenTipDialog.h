#pragma once
// TaskOpenTipDialog ("UIManager/TaskUI/TaskOpenTipDialog"): the collect task's opening dialog. Opened
// by the home dialog queue the first time the task can show (page 1: no close button, the play button
// only closes), and as the task's explanation page from the detail dialog (page 2: closing goes back to
// the detail dialog, play enters the current level). One at a time; destroyed when it closes.

#include "engine/core/Ref.h"
#include "foundation/ui_base/DialogBase.h"

#include <cstdint>
#include <functional>

namespace engine {
class Button;
class Image;
class TextGraphic;
class Transform;
} // namespace engine

class TaskData;

/// The task's opening dialog.
class TaskOpenTipDialog : public DialogBase {
public:
    static constexpr const char* kPath = "UIManager/TaskUI/TaskOpenTipDialog";
    /// Opened by the home dialog queue.
    static constexpr std::int32_t kPageQueue = 1;
    /// Opened from the detail dialog.
    static constexpr std::int32_t kPageDetail = 2;

    TaskOpenTipDialog() = default;
    TaskOpenTipDialog(const TaskOpenTipDialog& other) : DialogBase(other) {}

    /// Opens the dialog (made once while it lives) as page nFromType; checkNext hands back to the home
    /// dialog queue when it closes. False when the template could not be built.
    static bool ShowTaskOpenTipDialog(std::function<void()> onCloseAction, bool checkNext, std::int32_t nFromType);
    /// The open dialog, or null.
    static TaskOpenTipDialog* Instance() { return mInstance.Get(); }

    void ShowPage(std::function<void()> onClose);
    /// The close button and the mask: page 1 closes (then the close action), page 2 goes back to the
    /// detail dialog.
    void CloseClick();
    void OnMaskClick() override { CloseClick(); }
    void PlayClick();
    /// Closes when the task is no longer going.
    void TaskFresh();
    void TimeCountDown(int nSec);
    void TaskProgressUpdate(TaskData* data);

    std::int32_t m_nPageType = 0;
    engine::Ref<engine::Button> m_BtnClose;
    engine::Ref<engine::TextGraphic> m_TxtTitle;
    engine::Ref<engine::Image> m_ImgFill;
    engine::Ref<engine::TextGraphic> m_TxtProgress;
    engine::Ref<engine::Image> m_ImgBallon;
    engine::Ref<engine::Transform> m_ImgReward;
    engine::Ref<engine::Image> m_TaskIcon;
    engine::Ref<engine::TextGraphic> m_TxtTimeShort;
    engine::Ref<engine::TextGraphic> m_TxtTimeLong;
    engine::Ref<engine::TextGraphic> m_TxtDesc;
    engine::Ref<engine::Button> m_BtnPlay;
    engine::Ref<engine::TextGraphic> m_TxtPlay;

protected:
    void OnItemAwake() override;
    void OnItemDestroy() override;

private:
    void Register(bool bAdd);
    void ShowProgress();
    /// Hides, then destroys and runs then.
    void HideThen(std::function<void()> then);

    std::function<void()> m_onCloseCallBack;
    bool m_Listening = false;

    static inline engine::Ref<TaskOpenTipDialog> mInstance;
};
