/*
 * Plays the show for items won in a level, then counts them into the task and grants the rewards
 * of the completed steps. AddFightCollect plans the run, an icon flies to the task bar, and
 * GiveMultipleReward fills the bar step by step until ShowReward counts the pool and GrantAndList
 * pays out. The planned list only chooses the path; what is paid comes from CountPool. m_Phase
 * keeps late tween callbacks from going on after the rewards have begun. Each finished gain ends
 * in Hide, which runs the caller's callback.
 */
#include "home/TaskRewardAniDialog.h"

#include "ads_analytics/analytics/EventLogger.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/components/ItemFlyAniHelper.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/ui_root/UIManager.h"
#include "home/MainUI_Task.h"
#include "home/ReportUIEventName.h"
#include "home/TaskConfig.h"
#include "home/TaskManager.h"
#include "home/TaskStepRewards.h"
#include "home/TaskViewTools.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/UIParticalHelper.h"
#include "services/UserData.h"

#include <algorithm>

namespace {

void Broadcast(MessageDefines id) { AppMessenger::Instance().Broadcast<>(static_cast<int>(id)); }

} // namespace

// Builds the dialog on first use and again after each finished gain, since finishing clears the
// shared reference.
TaskRewardAniDialog& TaskRewardAniDialog::Instance()
{
    if (!instance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        if (screen == nullptr) {
            // Without its template the gain still has to happen: a bare object carries the logic.
            engine::Log::Error(std::string("[TaskRewardAniDialog] ") + kPath + " is missing");
            screen = &engine::GameObject::Create(
                "TaskRewardAniDialog",
                UIManager::Instance().Root() != nullptr ? &UIManager::Instance().Root()->GetGameObject() : nullptr);
        }
        instance = &screen->GetOrAddComponent<TaskRewardAniDialog>();
    }
    return *instance;
}

void TaskRewardAniDialog::ForgetTaskUI(const MainUI_Task* taskUI)
{
    // Reads the reference directly, because Instance() would build a dialog just to forget a bar.
    TaskRewardAniDialog* dialog = instance.Get();
    if (dialog == nullptr || dialog->m_TaskUI != taskUI || taskUI == nullptr) {
        return;
    }
    // Cleared before the gain is finished, so that BarAlive answers false from here on.
    dialog->m_TaskUI = nullptr;
    // The bar's tweens died with it, so the chain would never go on: finish the gain without it.
    if (dialog->m_Phase == Phase::Animating) {
        dialog->EndWithoutBar();
    }
}

void TaskRewardAniDialog::OnItemAwake()
{
    instance = this;
    m_Trans = &GetGameObject().GetTransform();
    m_ImgMask = TaskViewTools::At<engine::Image>(m_Trans.Get(), "ImgMask");
    m_UIParticle = m_Trans->Find("UIParticle");
    m_ButClaim = m_Trans->Find("ButContinue");
}

void TaskRewardAniDialog::OnItemDestroy()
{
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

// A bar whose m_Trans is gone counts as dead too, as the animation copies and places things by it.
bool TaskRewardAniDialog::BarAlive() const { return m_TaskUI != nullptr && m_TaskUI->m_Trans; }

void TaskRewardAniDialog::AddFightCollect(std::int32_t n, MainUI_Task* taskUI, std::function<void()> onCallBack)
{
    if (m_Phase == Phase::Animating || m_Phase == Phase::Rewarding) {
        // One gain at a time: the running one keeps its caller, and the new caller goes on at once
        // (its items are counted into the task when the running gain counts the pool).
        engine::Log::Warning("[TaskRewardAniDialog] a gain is already playing");
        if (onCallBack) {
            onCallBack();
        }
        return;
    }
    m_onCallBack = std::move(onCallBack);
    if (m_ImgMask) {
        m_ImgMask->SetColor(m_ColorWhite);
    }
    if (m_ButClaim) {
        m_ButClaim->GetGameObject().SetActive(false);
    }
    // Nothing was won, so the dialog ends without a show. The shared reference is cleared before
    // Hide runs the callback, so a gain started from there gets a new dialog.
    if (n <= 0) {
        m_Phase = Phase::Ended;
        instance = nullptr;
        Hide(true);
        return;
    }
    m_nTotalCollect = n;
    m_TaskUI = taskUI;
    m_listRewardList.clear();
    if (!TaskManager::Instance().IsGoingWithStep()) {
        // Only a going task has a pool; anything else is counted (a no-op) and ended.
        CloseUI();
        return;
    }
    const TaskManager& task = TaskManager::Instance();
    const auto& steps = task.m_TaskModel->listTaskModel;
    // Plans with the arithmetic of GiveAllFightCollect but changes no progress. With targets 5, 10
    // and 20, 3 collected and 14 won: 17 reaches 5 and leaves 12, 12 reaches 10 and leaves 2, and
    // 2 misses 20, so two steps are listed.
    std::int64_t left = n;
    std::int64_t collected = task.m_TaskData->m_nCollectNum;
    for (auto i = static_cast<std::size_t>(std::max(task.GetTaskIndex(), 0)); i < steps.size(); ++i) {
        const std::int32_t target = TaskManager::StepTarget(steps[i]);
        if (left + collected < target) {
            break;
        }
        m_listRewardList.push_back(steps[i]);
        left = left + collected - target;
        collected = 0;
    }
    Show();
    // Has to be set before the animation starts, since the bar callbacks go on only in this phase.
    m_Phase = Phase::Animating;
    if (!BarAlive()) {
        // No bar to draw on: the gain happens without the show.
        EndWithoutBar();
        return;
    }
    ShowAnimation();
}

void TaskRewardAniDialog::ShowAnimation()
{
    // The tweens may outlast the dialog, so their callbacks hold this reference and test it before
    // they touch a member.
    engine::Ref<TaskRewardAniDialog> self(this);
    if (m_ImgMask) {
        engine::Image& mask = *m_ImgMask;
        mask.SetColor(m_ColorWhite);
        // The mask waits 0.2 s, changes for 0.3 s, holds for 0.4 s and changes back in 0.2 s, 1.1
        // s in all. The gain does not wait for it.
        engine::Tweens::ColorTo(mask, m_ColorBlack, 0.3f).SetDelay(0.2f).OnComplete([self] {
            if (self && self->m_ImgMask) {
                engine::Tweens::ColorTo(*self->m_ImgMask, self->m_ColorWhite, 0.2f).SetDelay(0.4f);
            }
        });
    }
    MainUI_Task& bar = *m_TaskUI;
    engine::GameObject& root = GetGameObject();
    // A copy of the bar stands at the bar's own position under this dialog while the icon flies;
    // OnIconArrived destroys it.
    if (engine::GameObject* copy = engine::Instantiate(bar.m_Trans->GetGameObject(), &root)) {
        copy->SetActive(true);
        copy->GetTransform().SetPosition(bar.m_Trans->Position());
        copy->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        m_CopyTaskArea = &copy->GetTransform();
    }
    const engine::Vector3 centre = m_Trans->Position();
    const engine::Vector3 target =
        bar.m_ImgBallon ? bar.m_ImgBallon->GetGameObject().GetTransform().Position() : centre;
    engine::GameObject* icon = engine::Instantiate(TaskConfig::TaskFlyPrafabPath, &root);
    // Without the icon there is no flight to wait for, so the arrival step runs at once and the
    // gain still goes through.
    if (icon == nullptr) {
        engine::Log::Warning(std::string("[TaskRewardAniDialog] ") + TaskConfig::TaskFlyPrafabPath + " is missing");
        OnIconArrived();
        return;
    }
    m_FlyTaskTrans = &icon->GetTransform();
    TaskViewTools::ShowTaskIcon(icon->GetComponent<engine::Image>());
    if (auto* text = TaskViewTools::At<engine::TextGraphic>(&icon->GetTransform(), "Text")) {
        text->SetText("x" + std::to_string(m_nTotalCollect));
    }
    icon->GetTransform().SetPosition(centre);
    icon->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    RestartParticles(centre);
    // The end of the flight carries the gain on: OnIconArrived takes over from here.
    ItemFlyAniHelper::ItemFlyAni(icon->GetTransform(), centre, target, [self] {
        if (self) {
            self->OnIconArrived();
        }
    });
}

void TaskRewardAniDialog::RestartParticles(const engine::Vector3& position)
{
    if (!m_UIParticle) {
        return;
    }
    m_UIParticle->SetPosition(position);
    for (engine::ParticleSystem* system :
         m_UIParticle->GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // Each system is stopped and cleared before it plays, so a second call starts the effect
        // afresh at the new position.
        system->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
        system->Play(false);
    }
}

void TaskRewardAniDialog::OnIconArrived()
{
    if (m_CopyTaskArea) {
        engine::Destroy(m_CopyTaskArea->GetGameObject());
    }
    if (m_FlyTaskTrans) {
        engine::Destroy(m_FlyTaskTrans->GetGameObject());
    }
    // The task may have ended or the bar gone during the flight. The code below reads m_GoingTask
    // and the bar, so both are checked again here.
    if (!BarAlive() || !TaskManager::Instance().IsGoingWithStep()) {
        EndWithoutBar();
        return;
    }
    MainUI_Task& bar = *m_TaskUI;
    if (bar.m_ImgBallon) {
        engine::Transform& ballon = bar.m_ImgBallon->GetGameObject().GetTransform();
        UIParticalHelper::ShowParticleEffect("Ef_Gold", ballon.Position(), "", nullptr, true);
        // Ends a punch still running on the image, so that two do not add up; the callback below
        // puts the scale back to 1.
        engine::Tweens::Kill(ballon);
        engine::Ref<engine::Transform> ballonRef(&ballon);
        engine::Tweens::PunchScale(ballon, engine::Vector3(0.15f, 0.15f, 0.15f), 0.15f, 1, 0.1f)
            .OnComplete([ballonRef] {
                if (ballonRef) {
                    ballonRef->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
                }
            });
    }
    const TaskManager& task = TaskManager::Instance();
    const std::int32_t collected = task.m_TaskData->m_nCollectNum;
    const std::int32_t index = task.GetTaskIndex();
    const std::int32_t target = TaskManager::StepTarget(*task.m_TaskData->m_GoingTask);
    // The pool is not counted yet, so the index and the collected number are still those from
    // before the gain. With 3 collected, 14 won and a target of 5, the total is 17 and the bar
    // shows 5 of 5.
    const std::int64_t total = static_cast<std::int64_t>(m_nTotalCollect) + collected;
    const auto shownTotal = static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
    engine::Ref<TaskRewardAniDialog> self(this);
    bar.ShowProgressAnima(std::min(shownTotal, target), target, [self, index, shownTotal] {
        if (!self || self->m_Phase != Phase::Animating) {
            return;
        }
        // With no step planned, the bar's first move was the whole show; otherwise the walk
        // through the steps starts with the full total.
        if (self->m_listRewardList.empty()) {
            self->CloseUI();
        } else {
            self->GiveMultipleReward(index, shownTotal);
        }
    });
}

// Shows one step and calls itself for the next with what is left. With targets 5, 10 and 20, a
// start of step 0 and 17 goes on to step 1 with 12 and step 2 with 2, where the bar shows 2 of 20
// and the rewards follow. Only the display moves here; the saved progress is untouched until
// ShowReward.
void TaskRewardAniDialog::GiveMultipleReward(std::int32_t nIndex, std::int32_t nCollect)
{
    const TaskManager& task = TaskManager::Instance();
    // Without a bar, a model or a valid step there is nothing to draw, so the rewards come at
    // once.
    if (!BarAlive() || !task.m_TaskModel || nIndex < 0 ||
        nIndex >= static_cast<std::int32_t>(task.m_TaskModel->listTaskModel.size())) {
        ShowReward();
        return;
    }
    const auto& steps = task.m_TaskModel->listTaskModel;
    const std::int32_t target = TaskManager::StepTarget(steps[static_cast<std::size_t>(nIndex)]);
    engine::Log::Info(std::to_string(nIndex) + " , " + std::to_string(nCollect) + " , " + std::to_string(target));
    MainUI_Task& bar = *m_TaskUI;
    if (nCollect < target) {
        bar.ShowProgressAnima(nCollect, target, {});
        // The rewards do not wait for this last move of the bar.
        ShowReward();
        return;
    }
    engine::Ref<TaskRewardAniDialog> self(this);
    bar.ShowProgressAnima(target, target, [self, nIndex, nCollect, target] {
        if (!self || self->m_Phase != Phase::Animating) {
            return;
        }
        // The task is read again because it may have been reloaded while the bar was filling; the
        // callback therefore carries numbers and no reference into the step list.
        const TaskManager& t = TaskManager::Instance();
        const auto count = t.m_TaskModel ? static_cast<std::int32_t>(t.m_TaskModel->listTaskModel.size()) : 0;
        if (nIndex + 1 >= count || !self->BarAlive()) {
            self->ShowReward();
            return;
        }
        MainUI_Task& b = *self->m_TaskUI;
        self->RestartParticles(b.m_TransReward ? b.m_TransReward->Position() : b.m_VecReward);
        // A copy, so the shown step does not depend on the list staying in place.
        TaskModel next = t.m_TaskModel->listTaskModel[static_cast<std::size_t>(nIndex + 1)];
        b.ShowSizeAnima(next, [self, nIndex, nCollect, target] {
            if (self && self->m_Phase == Phase::Animating) {
                self->GiveMultipleReward(nIndex + 1, nCollect - target);
            }
        });
    });
}

void TaskRewardAniDialog::ShowReward()
{
    // The bar's callbacks and ForgetTaskUI can both lead here; the phase lets the first one
    // through and turns the later ones away.
    if (m_Phase == Phase::Rewarding || m_Phase == Phase::Ended) {
        return;
    }
    // Set before anything is granted, so a call that comes back during the granting returns above.
    m_Phase = Phase::Rewarding;
    engine::Log::Info("ShowReward");
    // The steps the count completes, not those the animation was planned for: items added to the pool
    // meanwhile complete steps of their own, whose rewards come with these.
    // The steps counted and their rewards in one commit.
    engine::PrefsTransaction gain;
    GrantAndList(CountPool());
}

// Counts the pool and returns the steps this completed, found by comparing the index before and
// after. An index that goes from 0 to 2 returns steps 0 and 1.
std::vector<TaskModel> TaskRewardAniDialog::CountPool()
{
    TaskManager& task = TaskManager::Instance();
    std::vector<TaskModel> completed;
    // GiveAllFightCollect changes nothing in this state, so the list comes back empty.
    if (!task.IsGoingWithStep()) {
        task.GiveAllFightCollect();
        return completed;
    }
    const auto& steps = task.m_TaskModel->listTaskModel;
    const std::int32_t before = std::max(task.GetTaskIndex(), 0);
    task.GiveAllFightCollect();
    const auto count = static_cast<std::int32_t>(steps.size());
    // When every step is done the range runs to the end of the list, so the last step is included.
    const std::int32_t after = task.bTaskCompleteAll() ? count : std::min(task.GetTaskIndex(), count);
    for (std::int32_t i = before; i < after; ++i) {
        completed.push_back(steps[static_cast<std::size_t>(i)]);
    }
    return completed;
}

// Adds the rewards of all completed steps into one map, so they are given and shown together. The
// items are given before the popup opens; closing it only ends the dialog.
void TaskRewardAniDialog::GrantAndList(const std::vector<TaskModel>& completed)
{
    ItemCountMap rewards;
    for (const TaskModel& step : completed) {
        TaskStepRewards::AddTo(rewards, step.Reward);
    }
    TaskManager& task = TaskManager::Instance();
    UserData::AddItemNotBroad(rewards, false);
    std::vector<std::int32_t> ids;
    // The label starts with the index reached by the count. At index 2, with 10 of item 5 and 1 of
    // item 7, it reads "2_5#10;7#1"; without rewards it stays "2_".
    std::string label = std::to_string(task.GetTaskIndex()) + "_";
    for (const auto& [id, count] : rewards) {
        ids.push_back(id);
        label += std::to_string(id) + "#" + std::to_string(count) + ";";
    }
    if (!label.empty() && label.back() == ';') {
        label.pop_back();
    }
    engine::Ref<TaskRewardAniDialog> self(this);
    // There is no popup to wait for, so the ending is called directly.
    if (rewards.empty()) {
        EventLogger::Instance().LogEvent(ReportUIEventName::TopTask, label);
        OnRewardListFinished(ids);
        return;
    }
    CommomRewardPopTip::ShowRewardPopUIPanel(
        rewards, TaskViewTools::TextOr("TaskAward", "TaskAward"),
        [self, ids] {
            if (self) {
                self->OnRewardListFinished(ids);
            }
        },
        {}, nullptr, true);
    EventLogger::Instance().LogEvent(ReportUIEventName::TopTask, label);
}

void TaskRewardAniDialog::OnRewardListFinished(const std::vector<std::int32_t>& itemIds)
{
    // These messages go out here only when the whole task is complete, and before Finish, so the
    // listeners have been told by the time the caller's callback runs.
    if (TaskManager::Instance().bTaskCompleteAll()) {
        for (const std::int32_t id : itemIds) {
            AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), id);
        }
        Broadcast(MessageDefines::TaskRefresh);
    }
    Finish();
}

// Ends a gain for which no completed step was planned, or one without a going task. The pool is
// still counted, as the won items have to reach the progress.
void TaskRewardAniDialog::CloseUI()
{
    if (m_Phase == Phase::Ended) {
        return;
    }
    // The steps counted and their rewards in one commit.
    engine::PrefsTransaction gain;
    const std::vector<TaskModel> completed = CountPool();
    if (!completed.empty() && m_Phase != Phase::Rewarding) {
        // Items added meanwhile completed a step after all: its reward is granted as any other.
        m_Phase = Phase::Rewarding;
        engine::Log::Info("ShowReward");
        GrantAndList(completed);
        // The dialog stays for the reward popup; OnRewardListFinished ends it later.
        return;
    }
    TaskManager& task = TaskManager::Instance();
    if (task.bTaskCompleteAll()) {
        Broadcast(MessageDefines::TaskRefresh);
    }
    Finish();
}

// Phase and shared reference are settled before Hide, because the callback run there may ask
// Instance() for the next gain and must not be given this dialog.
void TaskRewardAniDialog::Finish()
{
    m_Phase = Phase::Ended;
    if (instance.Get() == this) {
        instance = nullptr;
    }
    Hide(true);
}

// Both ways count the pool; the plan only decides whether the ending starts as a plain close or as
// a reward.
void TaskRewardAniDialog::EndWithoutBar()
{
    if (m_listRewardList.empty()) {
        CloseUI();
    } else {
        ShowReward();
    }
}

void TaskRewardAniDialog::Hide(bool destroy)
{
    // The callback is taken out and the member emptied before the call, so hiding again cannot run
    // it twice. It runs before the base class hides and destroys the dialog.
    std::function<void()> callback = std::move(m_onCallBack);
    m_onCallBack = nullptr;
    if (callback) {
        callback();
    }
    ItemBase::Hide(destroy);
}
