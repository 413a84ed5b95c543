/*
 * Turns the task manager's state and messages into what the home task bar displays. The
 * constructor binds the controls and then registers the listeners, after which messages drive the
 * redraws through TaskViewTools. The dialog queue's offer arrives in CheckTaskOpenDialog, which
 * hands gathered items to TaskRewardAniDialog or opens the task's tip, and passes the turn on with
 * NextDialog. The animation methods share the fill image and the reward transform, so those that
 * restart one kill its running tweens first. Each takes a callback that runs even when the control
 * it animates is missing.
 */
#include "home/MainUI_Task.h"

#include "engine/arch/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/tools/StringTools.h"
#include "home/TaskConfig.h"
#include "home/TaskDetailPanel.h"
#include "home/TaskManager.h"
#include "home/TaskRewardAniDialog.h"
#include "home/TaskViewTools.h"
#include "rewards/DialogInfo.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigType.h"
#include "shell/AudioUtil.h"

#include <cmath>

namespace {

void Broadcast(MessageDefines id) { AppMessenger::Instance().Broadcast<>(static_cast<int>(id)); }

} // namespace

// A null transform leaves every reference empty and nothing registered, so ShowTaskUI and the
// destructor then find nothing to do.
MainUI_Task::MainUI_Task(engine::Transform* trans)
{
    if (trans == nullptr) {
        return;
    }
    m_Trans = trans;
    m_ImgProgress = TaskViewTools::At<engine::Image>(trans, "ImgProgress/ImgFill");
    m_TxtProgress = TaskViewTools::At<engine::TextGraphic>(trans, "ImgProgress/Text");
    m_TxtTimeShort = TaskViewTools::At<engine::TextGraphic>(trans, "ImgTime/TxtTimeShort");
    m_TxtTimeLong = TaskViewTools::At<engine::TextGraphic>(trans, "ImgTime/TxtTimeLong");
    m_TransReward = trans->Find("Reward");
    if (m_TransReward) {
        // The group lets taps pass through the reward picture to whatever lies beneath it, and
        // gives DoCanvanAlpha one alpha for the whole reward.
        engine::FadeGroup& group = m_TransReward->GetGameObject().GetOrAddComponent<engine::FadeGroup>();
        group.SetBlocksRaycasts(false);
        group.SetInteractable(false);
        m_CanvasGroup = &group;
        m_RewardParent = m_TransReward->Parent();
        m_ImgReward = m_TransReward->Find("ImgReward");
    }
    m_TransRewardPos = trans->Find("RewardPos");
    m_ImgBallon = TaskViewTools::At<engine::Image>(trans, "ImgBallon");
    // The position is read once, here; a later move of RewardPos does not change m_VecReward.
    if (m_TransRewardPos) {
        m_VecReward = m_TransRewardPos->Position();
    }
    // A missing control is only logged and the bar is still built, so later code has to test each
    // reference before using it.
    if (!m_ImgProgress || !m_TxtProgress || !m_TransReward || !m_ImgReward || !m_ImgBallon) {
        engine::Log::Warning("[MainUI_Task] the task bar lacks ImgProgress/ImgFill, ImgProgress/Text, Reward, "
                             "Reward/ImgReward or ImgBallon");
    }
    if (auto* bottom = TaskViewTools::At<engine::Button>(trans, "ImgBottom")) {
        m_BottomClick = bottom->OnClick().Subscribe([] {
            AudioUtil::SoundButtonClick();
            TaskDetailPanel::ShowTaskDetail();
        });
    }
    // Registration comes last so that a message finds the controls already bound.
    RegisterMessenger(true);
}

MainUI_Task::~MainUI_Task()
{
    // The listeners hold this object's address, so they must go before it does. Calling CloseUI a
    // second time is harmless because RegisterMessenger ignores a request that changes nothing.
    CloseUI();
    // The bar may outlive this object; its running tweens call back into it.
    if (m_ImgProgress) {
        engine::Tweens::Kill(*m_ImgProgress);
    }
    if (m_TransReward) {
        engine::Tweens::Kill(*m_TransReward);
    }
    if (m_CanvasGroup) {
        engine::Tweens::Kill(*m_CanvasGroup);
    }
    // GiveFightReward passes this object to the dialog, which must not keep the pointer past this
    // point.
    TaskRewardAniDialog::ForgetTaskUI(this);
}

void MainUI_Task::RegisterMessenger(bool bAdd)
{
    // Keeps adds and removes strictly paired, so a repeated add cannot register the same listener
    // twice.
    if (bAdd == m_Listening) {
        return;
    }
    m_Listening = bAdd;
    TaskViewTools::ListenTaskMessages(this, bAdd);
    AppMessenger::Instance().AddOrRemoveListener<DialogInfo*>(
        static_cast<int>(MessageDefines::CheckDialog),
        engine::Delegate<void(DialogInfo*)>::Of(this, &MainUI_Task::CheckTaskOpenDialog), bAdd);
}

void MainUI_Task::CloseUI() { RegisterMessenger(false); }

std::string MainUI_Task::TimeToDayAndHour(std::int32_t nSec) { return StringTools::GetTimeStampFromSecond(nSec); }

void MainUI_Task::ShowTaskUI()
{
    if (!m_Trans) {
        return;
    }
    TaskManager& task = TaskManager::Instance();
    const auto [levelOk, tipShown] = task.bShowTaskAreaOk();
    // All three conditions must hold: a going task whose level is reached stays hidden until its
    // opening tip has been shown.
    const bool shown = task.IsGoingWithStep() && levelOk && tipShown;
    m_Trans->GetGameObject().SetActive(shown);
    if (!shown) {
        return;
    }
    TimeCountDown(task.m_nCDTime);
    // Dereferencing the task data and its going step relies on IsGoingWithStep having returned
    // true above; keep this below the early return.
    TaskData& data = *task.m_TaskData;
    // The step is owned by the loaded configuration; the display only caches its box icon name.
    auto& step = const_cast<TaskModel&>(*data.m_GoingTask);
    TaskViewTools::ShowProgress(m_ImgProgress.Get(), m_TxtProgress.Get(), m_ImgBallon.Get(), data.m_nCollectNum,
                                TaskManager::StepTarget(step));
    TaskViewTools::ShowStepReward(m_ImgReward.Get(), step);
}

void MainUI_Task::TimeCountDown(int nSec)
{
    if (!m_TxtTimeShort && !m_TxtTimeLong) {
        return;
    }
    TaskViewTools::ShowTime(m_TxtTimeShort.Get(), m_TxtTimeLong.Get(), nSec);
}

// Redraws only the count and fill; visibility, time and reward stay as ShowTaskUI last left them.
void MainUI_Task::TaskProgressUpdate(TaskData* data)
{
    if (data == nullptr || data->m_GoingTask == nullptr) {
        return;
    }
    TaskViewTools::ShowProgress(m_ImgProgress.Get(), m_TxtProgress.Get(), m_ImgBallon.Get(), data->m_nCollectNum,
                                TaskManager::StepTarget(*data->m_GoingTask));
}

void MainUI_Task::CheckTaskOpenDialog(DialogInfo* info)
{
    if (info == nullptr) {
        return;
    }
    if (info->Type == DialogType::TaskProgress) {
        info->MarkChecked();
        // The configuration is read inside the callback, so the task is reloaded only after the
        // gain has been handled, not while it is still being played. An empty text keeps the
        // current task. NextDialog follows in both cases, so the queue goes on.
        GiveFightReward([] {
            const std::string text = RemoteConfig::GetConfig(RemoteConfigType::TopCollectTask);
            if (!text.empty()) {
                TaskManager::Instance().InitTaskFromServer(text, true);
            }
            Broadcast(MessageDefines::NextDialog);
        });
        return;
    }
    if (info->Type != DialogType::TaskOpen) {
        return;
    }
    TaskManager& task = TaskManager::Instance();
    const auto [levelOk, tipShown] = task.bShowTaskAreaOk();
    info->MarkChecked();
    // The tip is due only when the level is reached and the tip has not been shown yet. If it
    // opens, the method returns without NextDialog, and the tip's callback records it and reveals
    // the bar. If it does not open, control falls through and the queue moves on.
    if (levelOk && !tipShown) {
        info->WaitShow();
        const bool opened = task.ShowTaskOpenTip(
            [this] {
                TaskManager::Instance().AddTaskOpenTip();
                ShowTaskUI();
            },
            true);
        if (opened) {
            return;
        }
    }
    Broadcast(MessageDefines::NextDialog);
}

void MainUI_Task::GiveFightReward(std::function<void()> onCallBack)
{
    const std::int32_t pool = TaskManager::Instance().GetFightCollect();
    if (pool > 0) {
        TaskRewardAniDialog::Instance().AddFightCollect(pool, this, std::move(onCallBack));
    } else if (onCallBack) {
        onCallBack();
    }
}

// With a target of 5, a fill of 0.5 gives 2.5 and reads 2/5; with a target of 7 it gives 3.5 and
// reads 4/7.
std::string MainUI_Task::ProgressTextAt(float fill, std::int32_t nTarget)
{
    // Half to even (the default rounding mode), so that a fill halfway between two counts shows the even one.
    const auto shown = static_cast<std::int32_t>(std::nearbyint(fill * static_cast<float>(nTarget)));
    return TaskViewTools::ProgressText(shown, nTarget);
}

// Both animations write through here, so the text is always derived from the same fill the image
// gets.
void MainUI_Task::SetProgressValue(float fill, std::int32_t nTarget)
{
    if (m_ImgProgress) {
        m_ImgProgress->SetFillAmount(fill);
    }
    if (m_TxtProgress) {
        m_TxtProgress->SetText(ProgressTextAt(fill, nTarget));
    }
}

void MainUI_Task::ShowProgressAnima(std::int32_t nTo, std::int32_t nTarget, std::function<void()> onCallBack)
{
    const float from = m_ImgProgress ? m_ImgProgress->FillAmount() : 0.0f;
    // The clamp stops an overfull count at a full bar: 7 of 5 ends at 1.0 and reads 5/5.
    const float to = std::clamp(TaskViewTools::FillOf(nTo, nTarget), 0.0f, 1.0f);
    // The time follows the distance, so the speed is constant: from 0.25 to 0.75 at 2 units a
    // second takes 0.25 seconds. The absolute value keeps it positive when the bar moves down.
    const float duration = std::abs(to - from) / TaskConfig::ProgressMoveSpeed;
    engine::Tween& tween =
        engine::Tweens::Float(from, to, duration, [this, nTarget](float v) { SetProgressValue(v, nTarget); });
    // Kill finds tweens by target, so the old ones must be killed before the new tween gets the
    // same target, or it would be killed with them.
    if (m_ImgProgress) {
        engine::Tweens::Kill(*m_ImgProgress);
        tween.SetTarget(engine::Tweens::TargetOf(*m_ImgProgress));
    }
    tween.SetEase(engine::Ease::Linear).OnComplete([onCallBack = std::move(onCallBack)] {
        if (onCallBack) {
            onCallBack();
        }
    });
}

void MainUI_Task::ShowSizeAnima(TaskModel& taskModel, std::function<void()> onCallBack)
{
    const std::int32_t target = TaskManager::StepTarget(taskModel);
    // A fill tween still running would overwrite the zero set next.
    if (m_ImgProgress) {
        engine::Tweens::Kill(*m_ImgProgress);
    }
    SetProgressValue(0.0f, target);
    // Without the reward transform there is nothing to pop, so the new reward is set and the
    // callback runs at once.
    if (!m_TransReward) {
        TaskViewTools::ShowStepReward(m_ImgReward.Get(), taskModel);
        if (onCallBack) {
            onCallBack();
        }
        return;
    }
    engine::Transform& reward = *m_TransReward;
    engine::Tweens::Kill(reward);
    // The pop grows to 1.2, shrinks to 0, swaps the picture while it is invisible and grows back
    // to 1, about 0.46 seconds in all. The swap must stay between the two scalings, or the change
    // would be seen.
    engine::Sequence& seq = engine::Tweens::NewSequence();
    seq.SetTarget(engine::Tweens::TargetOf(reward));
    seq.Append(engine::Tweens::Scale(reward, 1.2f, 0.06f).SetEase(engine::Ease::Linear));
    seq.Append(engine::Tweens::Scale(reward, 0.0f, 0.2f).SetEase(engine::Ease::Linear));
    // A copy: the task may be reloaded while the pop runs.
    seq.AppendCallback([this, step = taskModel]() mutable { TaskViewTools::ShowStepReward(m_ImgReward.Get(), step); });
    seq.Append(engine::Tweens::Scale(reward, 1.0f, 0.2f).SetEase(engine::Ease::Linear));
    seq.OnComplete([onCallBack = std::move(onCallBack)] {
        if (onCallBack) {
            onCallBack();
        }
    });
}

void MainUI_Task::DoCanvanAlpha(float toA, float fTime, std::function<void()> onCallBack)
{
    // Without a group the callback still runs, so a chain of animations waiting on it does not
    // stall.
    if (!m_CanvasGroup) {
        if (onCallBack) {
            onCallBack();
        }
        return;
    }
    engine::Tweens::Fade(*m_CanvasGroup, toA, fTime).OnComplete([onCallBack = std::move(onCallBack)] {
        if (onCallBack) {
            onCallBack();
        }
    });
}

void MainUI_Task::ChangeCanvauGroupAlpha(float a)
{
    if (m_CanvasGroup) {
        m_CanvasGroup->SetAlpha(a);
    }
}
