/*
 * Shows one dialog in two roles, chosen by m_nPageType, which decides the buttons, the label and
 * what closing leads to. ShowTaskOpenTipDialog finds or builds the dialog, and ShowPage fills it
 * from TaskManager and starts listening. From then on the task messages refresh progress and time
 * or close it. Closing goes through HideThen, which stops listening first and runs the follow-up
 * once the dialog is closed.
 */
#include "home/TaskOpenTipDialog.h"

#include "engine/arch/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/ui_root/UIManager.h"
#include "home/TaskDetailPanel.h"
#include "home/TaskManager.h"
#include "home/TaskViewTools.h"
#include "shell/level/GameRuntimeManager.h"

// A dialog that is still alive is reused with the new page and close action. When the template or
// its component is missing, the answer is false and onCloseAction is not run.
bool TaskOpenTipDialog::ShowTaskOpenTipDialog(std::function<void()> onCloseAction, bool checkNext,
                                              std::int32_t nFromType)
{
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        auto* dialog = screen != nullptr ? screen->GetComponent<TaskOpenTipDialog>() : nullptr;
        if (dialog == nullptr) {
            engine::Log::Error(std::string("[TaskOpenTipDialog] ") + kPath + " has no TaskOpenTipDialog");
            return false;
        }
        mInstance = dialog;
    }
    TaskOpenTipDialog& dialog = *mInstance;
    // The page type has to be set before ShowPage, which picks the close button and the play label
    // by it.
    dialog.m_nPageType = nFromType;
    dialog.ShowPage(std::move(onCloseAction));
    dialog.CheckNext = checkNext;
    return true;
}

void TaskOpenTipDialog::OnItemAwake()
{
    mInstance = this;
    isMaskClose = false;
    const engine::Transform& root = GetGameObject().GetTransform();
    m_BtnClose = TaskViewTools::At<engine::Button>(&root, "Frame/Top/BtnClose");
    m_TxtTitle = TaskViewTools::At<engine::TextGraphic>(&root, "Frame/Top/TextTtile");
    m_ImgFill = TaskViewTools::At<engine::Image>(&root, "Frame/Top/TaskArea/ImgProgress/ImgFill");
    m_TxtProgress = TaskViewTools::At<engine::TextGraphic>(&root, "Frame/Top/TaskArea/ImgProgress/Text");
    m_ImgBallon = TaskViewTools::At<engine::Image>(&root, "Frame/Top/TaskArea/ImgBallon");
    m_ImgReward = root.Find("Frame/Top/TaskArea/Reward/ImgReward");
    m_TaskIcon = TaskViewTools::At<engine::Image>(&root, "Frame/Mid/Task_Icon");
    m_TxtTimeShort = TaskViewTools::At<engine::TextGraphic>(&root, "Frame/Mid/ImgTime/TxtTimeShort");
    m_TxtTimeLong = TaskViewTools::At<engine::TextGraphic>(&root, "Frame/Mid/ImgTime/TxtTimeLong");
    m_TxtDesc = TaskViewTools::At<engine::TextGraphic>(&root, "Frame/Bottom/collectTip");
    m_BtnPlay = TaskViewTools::At<engine::Button>(&root, "Frame/Bottom/BtnPlay");
    m_TxtPlay = TaskViewTools::At<engine::TextGraphic>(&root, "Frame/Bottom/BtnPlay/startBtnTip");
    // A missing part is only logged: the dialog still opens, and the buttons that were found are
    // wired below.
    if (!m_BtnClose || !m_BtnPlay || !m_TxtPlay || !m_TxtTitle || !m_TxtDesc) {
        engine::Log::Error("[TaskOpenTipDialog] the template lacks Frame/Top/BtnClose, Frame/Top/TextTtile, "
                           "Frame/Bottom/collectTip or Frame/Bottom/BtnPlay/startBtnTip");
    }
    if (m_BtnClose) {
        m_BtnClose->OnClick().Subscribe([this] { CloseClick(); });
    }
    if (m_BtnPlay) {
        m_BtnPlay->OnClick().Subscribe([this] { PlayClick(); });
    }
}

void TaskOpenTipDialog::OnItemDestroy()
{
    Register(false);
    // Clears the shared reference only if it still means this dialog, so a newer one is not
    // forgotten.
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

void TaskOpenTipDialog::Register(bool bAdd)
{
    // Lets ShowPage register again on an open dialog, and lets HideThen and OnItemDestroy both
    // unregister, without adding or removing the listeners twice.
    if (bAdd == m_Listening) {
        return;
    }
    m_Listening = bAdd;
    TaskViewTools::ListenTaskMessages(this, bAdd);
}

// Also runs on a dialog that is already open, so what depends on the page is set both ways: the
// close button is shown or hidden, and the label is written for either page.
void TaskOpenTipDialog::ShowPage(std::function<void()> onClose)
{
    GetGameObject().SetActive(true);
    ShowEx();
    const bool fromDetail = m_nPageType == kPageDetail;
    if (m_BtnClose) {
        m_BtnClose->GetGameObject().SetActive(fromDetail);
    }
    if (m_TxtPlay) {
        m_TxtPlay->SetText(fromDetail ? TaskViewTools::TextOr("RoadTipBtn", "Play")
                                      : TaskViewTools::TextOr("GameLoseBnt", "Continue"));
    }
    TaskManager& task = TaskManager::Instance();
    if (task.m_TaskModel) {
        TaskViewTools::ShowKey(m_TxtTitle.Get(), task.m_TaskModel->Title, task.m_TaskModel->Title);
        TaskViewTools::ShowKey(m_TxtDesc.Get(), task.m_TaskModel->Desc, task.m_TaskModel->Desc);
        const std::string big = "Images/Tasks/" + task.m_TaskModel->Icon + "_Big";
        // An Icon of "Task_01" asks for "Images/Tasks/Task_01_Big". When there is no such picture,
        // the image keeps the one it has.
        if (auto sprite = SpritesTool::GetApriteFromResources(big); sprite && m_TaskIcon) {
            m_TaskIcon->SetSprite(std::move(sprite));
            m_TaskIcon->SetNativeSize();
        }
    }
    Register(true);
    m_onCloseCallBack = std::move(onClose);
    ShowProgress();
    // Shows the time at once; the next countdown message may be up to a second away.
    TimeCountDown(task.m_nCDTime);
}

void TaskOpenTipDialog::ShowProgress()
{
    TaskManager& task = TaskManager::Instance();
    // Without a current step there is no m_GoingTask to read, so the last shown values stay.
    if (!TaskManager::Instance().IsGoingWithStep()) {
        return;
    }
    auto& step = const_cast<TaskModel&>(*task.m_TaskData->m_GoingTask);
    TaskViewTools::ShowProgress(m_ImgFill.Get(), m_TxtProgress.Get(), m_ImgBallon.Get(), task.m_TaskData->m_nCollectNum,
                                TaskManager::StepTarget(step));
    TaskViewTools::ShowStepReward(m_ImgReward.Get(), step);
}

void TaskOpenTipDialog::TimeCountDown(int nSec)
{
    TaskViewTools::ShowTime(m_TxtTimeShort.Get(), m_TxtTimeLong.Get(), nSec);
}

// The argument is not needed, as ShowProgress reads the current numbers from TaskManager.
void TaskOpenTipDialog::TaskProgressUpdate(TaskData* /*data*/) { ShowProgress(); }

// Listening stops before the closing starts, so a refresh message that comes meanwhile cannot
// close the dialog a second time. The shared reference is cleared before the follow-up runs, so a
// follow-up that opens this dialog again gets a new one.
void TaskOpenTipDialog::HideThen(std::function<void()> then)
{
    Register(false);
    Close([this, then = std::move(then)] {
        if (mInstance.Get() == this) {
            mInstance = nullptr;
        }
        if (then) {
            then();
        }
    });
}

void TaskOpenTipDialog::CloseClick()
{
    if (m_nPageType == kPageQueue) {
        // The close action runs before the dialog hands back to the queue, so that the tip is stored
        // and the bar shown before the next entry is offered.
        SetCloseCallback(std::move(m_onCloseCallBack));
        // A moved-from std::function may still hold something, so it is emptied by hand.
        m_onCloseCallBack = nullptr;
        HideThen({});
    } else if (m_nPageType == kPageDetail) {
        HideThen([] { TaskDetailPanel::ShowTaskDetail(); });
    }
}

void TaskOpenTipDialog::PlayClick()
{
    if (m_nPageType == kPageDetail) {
        // The level is entered only after the dialog has closed.
        HideThen([] { GameRuntimeManager::Instance().EnterGamePlay(true); });
    } else if (m_nPageType == kPageQueue) {
        CloseClick();
    }
}

// An ended task closes the dialog by the same path as the close button, so on page 1 the close
// action still runs and the queue goes on.
void TaskOpenTipDialog::TaskFresh()
{
    if (!TaskManager::Instance().IsGoingWithStep()) {
        CloseClick();
    }
}
