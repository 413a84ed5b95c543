/*
 * Shows the steps of the running collect task as a list, with the current step's progress, reward
 * and remaining time above it. ShowTaskDetail reuses the live instance or loads the screen; waking
 * binds the controls and starts the listening, and the start hook fills the page. A progress
 * update goes through TaskFresh, which refills the page while a step is going and closes the
 * dialog otherwise. The entries share one reward tooltip, whose state is held in
 * m_TaskModelRewardTip (the step it shows) and m_bCanClick (no tween running).
 */
#include "home/TaskDetailPanel.h"

#include "engine/arch/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "home/TaskManager.h"
#include "home/TaskOpenTipDialog.h"
#include "home/TaskStepRewards.h"
#include "home/TaskViewTools.h"

namespace {

constexpr const char* kTaskAtlas = "TaskAtlas";
/// The tooltip sits this far below the tapped entry.
constexpr float kTipOffsetY = 510.0f;

} // namespace

void TaskDetailPanel::ShowTaskDetail()
{
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        auto* dialog = screen != nullptr ? screen->GetComponent<TaskDetailPanel>() : nullptr;
        if (dialog == nullptr) {
            engine::Log::Error(std::string("[TaskDetailPanel] ") + kPath + " has no TaskDetailPanel");
            return;
        }
        mInstance = dialog;
    }
    mInstance->GetGameObject().SetActive(true);
    mInstance->ShowEx();
}

void TaskDetailPanel::OnItemAwake()
{
    mInstance = this;
    isMaskClose = false;
    const engine::Transform& root = GetGameObject().GetTransform();
    m_ScrollView = TaskViewTools::At<engine::LoopListView>(&root, "Frame/ScrollView");
    m_Content = TaskViewTools::At<engine::RectTransform>(&root, "Frame/ScrollView/Viewport/Content");
    // Two template layouts are accepted: Content inside a Viewport, or directly under the scroll
    // view.
    if (!m_Content) {
        m_Content = TaskViewTools::At<engine::RectTransform>(&root, "Frame/ScrollView/Content");
    }
    if (engine::Transform* bubble = root.Find("Frame/BtnTip/Image")) {
        m_TipBubble = &bubble->GetGameObject();
    }
    m_TxtTip = TaskViewTools::At<engine::TextGraphic>(&root, "Frame/BtnTip/Image/Text");
    m_TxtTitle = TaskViewTools::At<engine::TextGraphic>(&root, "Frame/TopArea/ImgTitle/Text");
    m_ImgFill = TaskViewTools::At<engine::Image>(&root, "Frame/TopArea/TaskArea/ImgProgress/ImgFill");
    m_TxtProgress = TaskViewTools::At<engine::TextGraphic>(&root, "Frame/TopArea/TaskArea/ImgProgress/Text");
    m_TxtTimeShort = TaskViewTools::At<engine::TextGraphic>(&root, "Frame/TopArea/TaskArea/ImgTime/TxtTimeShort");
    m_TxtTimeLong = TaskViewTools::At<engine::TextGraphic>(&root, "Frame/TopArea/TaskArea/ImgTime/TxtTimeLong");
    m_ImgReward = root.Find("Frame/TopArea/TaskArea/Reward/ImgReward");
    m_ImgBallon = TaskViewTools::At<engine::Image>(&root, "Frame/TopArea/TaskArea/ImgBallon");
    m_RewardTip = root.Find("Frame/RewardTip");
    if (!m_ScrollView || !m_Content || !m_RewardTip || !m_TipBubble) {
        engine::Log::Error("[TaskDetailPanel] the template lacks Frame/ScrollView with its list and Content, "
                           "Frame/RewardTip or Frame/BtnTip/Image");
    }
    if (m_TxtTip) {
        TaskViewTools::ShowKey(m_TxtTip.Get(), "TaskHint", "TaskHint");
    }
    if (auto* close = TaskViewTools::At<engine::Button>(&root, "Frame/BtnClose")) {
        // The dialog base gives its buttons the click sound.
        close->OnClick().Subscribe([this] { HideView({}); });
    }
    if (auto* tip = TaskViewTools::At<engine::Button>(&root, "Frame/BtnTip")) {
        tip->OnClick().Subscribe([this] { OnTipClick(); });
    }
    // Listening starts after the controls are bound, because a task message may refill the page
    // through them.
    Register(true);
}

void TaskDetailPanel::OnItemStart()
{
    // The list's scroll view finds its content in its own creation hook, after this dialog's.
    InitPage();
}

void TaskDetailPanel::OnItemDestroy()
{
    Register(false);
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

void TaskDetailPanel::Register(bool bAdd)
{
    // Makes repeated calls no-ops: HideView stops the listening, and OnItemDestroy asks for it
    // again later.
    if (bAdd == m_Listening) {
        return;
    }
    m_Listening = bAdd;
    TaskViewTools::ListenTaskMessages(this, bAdd);
}

void TaskDetailPanel::HideView(std::function<void()> action)
{
    // Listening stops before the hide begins, so a task message that comes in meanwhile can
    // neither refill the page nor start a second close.
    Register(false);
    Close([this, action = std::move(action)] {
        // The reference is cleared before action runs, so an action that leads back to
        // ShowTaskDetail loads a new screen instead of reactivating this one.
        if (mInstance.Get() == this) {
            mInstance = nullptr;
        }
        if (action) {
            action();
        }
    });
}

void TaskDetailPanel::OnTipClick()
{
    // The tip dialog opens from the close callback, not beside this dialog, and receives
    // ShowTaskDetail as its own callback.
    HideView([] {
        TaskOpenTipDialog::ShowTaskOpenTipDialog(&TaskDetailPanel::ShowTaskDetail, false,
                                                 TaskOpenTipDialog::kPageDetail);
    });
}

void TaskDetailPanel::ShowTip(bool show) { TaskViewTools::SetShown(m_TipBubble.Get(), show); }

void TaskDetailPanel::TaskFresh()
{
    if (TaskManager::Instance().IsGoingWithStep()) {
        InitPage();
    } else {
        HideView({});
    }
}

void TaskDetailPanel::TimeCountDown(int nSec)
{
    TaskViewTools::ShowTime(m_TxtTimeShort.Get(), m_TxtTimeLong.Get(), nSec);
}

void TaskDetailPanel::TaskProgressUpdate(TaskData* /*data*/) { TaskFresh(); }

void TaskDetailPanel::InitPage()
{
    if (m_RewardTip) {
        // A refill may come while the tooltip is still scaling, so its tween is killed before the
        // tip is hidden.
        engine::Tweens::Kill(*m_RewardTip);
        m_RewardTip->GetGameObject().SetActive(false);
    }
    m_TaskModelRewardTip = nullptr;
    // The killed tween may never reach its OnComplete, which is what normally sets this flag back;
    // without the reset here the entries could stop answering taps.
    m_bCanClick = true;
    ShowTip(false);
    TaskManager& task = TaskManager::Instance();
    // With no task model the tooltip has been reset, but the list and the top area keep what they
    // showed.
    if (!task.m_TaskModel) {
        return;
    }
    const auto count = static_cast<int>(task.m_TaskModel->listTaskModel.size());
    if (m_ScrollView) {
        // An unchanged count refreshes the shown entries in place; a different or zero count sets
        // the list up anew.
        if (m_ScrollView->ItemTotalCount() == count && count > 0) {
            m_ScrollView->RefreshAllShownItem();
        } else {
            m_ScrollView->InitListView(
                count, [this](engine::LoopListView& view, int index) { return ProvideItem(view, index); });
        }
    }
    TimeCountDown(task.m_nCDTime);
    if (TaskManager::Instance().IsGoingWithStep()) {
        // This block relies on IsGoingWithStep implying that m_TaskData and m_GoingTask are set,
        // since both are dereferenced here without a test.
        auto& step = const_cast<TaskModel&>(*task.m_TaskData->m_GoingTask);
        TaskViewTools::ShowProgress(m_ImgFill.Get(), m_TxtProgress.Get(), m_ImgBallon.Get(),
                                    task.m_TaskData->m_nCollectNum, TaskManager::StepTarget(step));
        TaskViewTools::ShowStepReward(m_ImgReward.Get(), step);
    }
    TaskViewTools::ShowKey(m_TxtTitle.Get(), task.m_TaskModel->Title, task.m_TaskModel->Title);
}

engine::LoopListViewItem* TaskDetailPanel::ProvideItem(engine::LoopListView& view, int index)
{
    engine::LoopListViewItem* item = view.NewListViewItem(kItemTemplate);
    if (item != nullptr) {
        // List indexes start at 0 and step numbers at 1, so list entry 0 is filled as step 1.
        InitTaskTrans(item->GetGameObject(), index + 1);
    }
    return item;
}

void TaskDetailPanel::InitTaskTrans(engine::GameObject& g, std::int32_t nIndex)
{
    TaskManager& task = TaskManager::Instance();
    if (!task.m_TaskModel || nIndex < 1 || nIndex > static_cast<std::int32_t>(task.m_TaskModel->listTaskModel.size())) {
        return;
    }
    auto& steps = task.m_TaskModel->listTaskModel;
    TaskModel& step = steps[static_cast<std::size_t>(nIndex - 1)];
    // The task index counts from 0 and step IDs are compared as counting from 1. At index 2 the
    // current step is 3: IDs 1 and 2 are done, 3 is current, and 4 onwards are locked. This holds
    // only while the IDs run 1, 2, 3 and so on in list order.
    const std::int32_t current = task.GetTaskIndex() + 1;
    const std::int32_t id = step.ID;
    engine::GameObject* reward = Lookup<engine::GameObject>(g, "ImgReward", kAtPath);
    TaskViewTools::ShowStepReward(reward != nullptr ? &reward->GetTransform() : nullptr, step);
    if (engine::GameObject* progress = Lookup<engine::GameObject>(g, "ImgProgress", kAtPath)) {
        progress->SetActive(true);
        if (auto* text = progress->Find("Text")) {
            if (auto* label = text->GetComponent<engine::TextGraphic>()) {
                label->SetText(std::to_string(id));
            }
        }
        if (auto* circle = progress->Find("ImgCircle")) {
            if (auto* image = circle->GetComponent<engine::Image>()) {
                // When the sprite is not found, the circle keeps the image it has.
                if (auto sprite =
                        SpritesTool::GetSpriteByName(id < current ? "Task_105" : "Task_106", kTaskAtlas, false)) {
                    image->SetSprite(std::move(sprite));
                }
            }
        }
        if (auto* image = progress->GetComponent<engine::Image>()) {
            // Only the image on ImgProgress itself is switched; the object stays active because it
            // also carries the number and the circle.
            image->SetEnabled(id == current);
        }
    }
    // The bar is hidden on the entry whose ID equals the number of steps: with 10 steps, that is
    // ID 10.
    TaskViewTools::SetShown(Lookup<engine::GameObject>(g, "ImgBar", kAtPath),
                            id != static_cast<std::int32_t>(steps.size()));
    const bool done = id < current;
    const bool later = id > current;
    TaskViewTools::SetShown(Lookup<engine::GameObject>(g, "ImgGot", kAtPath), done);
    TaskViewTools::SetShown(reward, !done);
    TaskViewTools::SetShown(Lookup<engine::GameObject>(g, "ImgLock", kAtPath), later);
    engine::Button& button = g.GetOrAddComponent<engine::Button>();
    button.SetTransition(engine::Selectable::Transition::None);
    // An entry object can be filled many times, so the earlier handler is removed first; otherwise
    // one tap would also run the handlers of previous fillings.
    button.OnClick().Clear();
    const TaskModel* stepPtr = &step;
    engine::Ref<engine::GameObject> entry(&g);
    button.OnClick().Subscribe([this, entry, stepPtr] {
        ShowTip(false);
        const TaskManager& t = TaskManager::Instance();
        if (!entry || !t.m_TaskModel) {
            return;
        }
        // The step may have been reloaded since the entry was filled: look it up again.
        for (const TaskModel& s : t.m_TaskModel->listTaskModel) {
            // The captured pointer is only compared, never read; the data comes from the matching
            // element of the current list. A step needs more than one reward to open the tooltip.
            if (&s == stepPtr && s.RewardLength() > 1) {
                InitItemReward(&entry->GetTransform(), &s);
            }
        }
    });
}

// Opens the tooltip for tm, or closes it when tm is null or is the step already shown. Taps are
// dropped while m_bCanClick is false, that is, during a scale tween.
void TaskDetailPanel::InitItemReward(engine::Transform* item, const TaskModel* tm)
{
    if (!m_bCanClick || !m_RewardTip) {
        return;
    }
    engine::Transform& tip = *m_RewardTip;
    if (tm == nullptr || tm == m_TaskModelRewardTip) {
        if (tip.GetGameObject().ActiveSelf()) {
            m_bCanClick = false;
            engine::Tweens::Scale(tip, 0.0f, 0.2f).OnComplete([this] {
                if (m_RewardTip) {
                    m_RewardTip->GetGameObject().SetActive(false);
                }
                m_bCanClick = true;
            });
        }
        // The step is forgotten as soon as closing starts, so a later tap on the same entry opens
        // the tooltip again.
        m_TaskModelRewardTip = nullptr;
        return;
    }
    m_bCanClick = false;
    m_TaskModelRewardTip = tm;
    tip.GetGameObject().SetActive(true);
    // Starting from zero makes the tip grow again even when it was already open for another step.
    // Any older tween is killed so that two do not drive the scale at once.
    tip.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    engine::Tweens::Kill(tip);
    engine::Tweens::Scale(tip, 1.0f, 0.2f).OnComplete([this] { m_bCanClick = true; });
    float entryY = 0.0f;
    if (auto* rect = item != nullptr ? dynamic_cast<engine::RectTransform*>(item) : nullptr) {
        entryY = rect->AnchoredPosition().y;
    }
    const float scrollY = m_Content ? m_Content->AnchoredPosition().y : 0.0f;
    if (auto* tipRect = dynamic_cast<engine::RectTransform*>(&tip)) {
        // The entry's position is relative to Content, so the scroll offset is added to place the
        // tip in the view. With entryY = -300 and scrollY = 200, the tip's y is -300 + 200 - 510 =
        // -610.
        tipRect->SetAnchoredPosition(engine::Vector2(0.0f, entryY + scrollY - kTipOffsetY));
    }
    if (auto* des = TaskViewTools::At<engine::TextGraphic>(&tip, "TxtDes")) {
        des->SetText("");
    }
    engine::Transform* rewards = tip.Find("Rewards");
    if (rewards == nullptr) {
        return;
    }
    const ItemCountMap list = TaskStepRewards::Read(tm->Reward);
    std::size_t i = 0;
    for (const auto& [id, count] : list) {
        // Rewards beyond the number of cells in the template are not shown.
        if (i >= rewards->ChildCount()) {
            break;
        }
        engine::GameObject& cell = rewards->GetChild(i)->GetGameObject();
        cell.SetActive(true);
        if (auto* image = cell.GetComponent<engine::Image>()) {
            if (auto sprite = UserData::GetItemSprite(id, true)) {
                image->SetSprite(std::move(sprite));
                image->SetNativeSize();
            }
        }
        TaskViewTools::ShowRewardBadge(cell.Find("Image"), id, count);
        ++i;
    }
    // The remaining cells may still be on from another step, so they are switched off: with 2
    // rewards and 4 cells, i arrives as 2 and cells 2 and 3 are hidden.
    for (; i < rewards->ChildCount(); ++i) {
        rewards->GetChild(i)->GetGameObject().SetActive(false);
    }
}
