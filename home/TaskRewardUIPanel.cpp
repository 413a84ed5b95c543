/*
 * Runs a reward panel from opening to payout. ShowView loads the template and passes the reward
 * text to Show, which parses it into Rewards and schedules LayOut. LayOut only builds the visible
 * row and reveals the claim area, while the payout waits in Hide, which reads the same Rewards
 * list. Rewards must therefore stay unchanged between Show and Hide, or the player receives
 * something other than what was displayed.
 */
#include "home/TaskRewardUIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "foundation/ui_root/UIManager.h"
#include "home/EnergyController.h"
#include "home/TaskStepRewards.h"
#include "home/TaskViewTools.h"
#include "rewards/ChestItem.h"
#include "services/UserData.h"
#include "shell/AudioUtil.h"

namespace {

// Hide grants this id as time through EnergyController; other ids go to UserData as item counts.
constexpr std::int32_t kUnlimitedLivesId = 99993;

} // namespace

TaskRewardUIPanel* TaskRewardUIPanel::ShowView(const std::string& rewards)
{
    engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
    auto* panel = screen != nullptr ? screen->GetComponent<TaskRewardUIPanel>() : nullptr;
    if (panel == nullptr) {
        engine::Log::Error(std::string("[TaskRewardUIPanel] ") + kPath + " has no TaskRewardUIPanel");
        return nullptr;
    }
    panel->Show(rewards);
    return panel;
}

void TaskRewardUIPanel::OnItemAwake()
{
    isMaskClose = false;
    const engine::Transform& root = GetGameObject().GetTransform();
    ClaimTran = root.Find("Frame/Claim");
    StartTran = root.Find("Frame/Start");
    EndTran = root.Find("Frame/End");
    LeftTran = root.Find("Frame/Left");
    RightTran = root.Find("Frame/Right");
    if (!ClaimTran || !StartTran || !EndTran || !LeftTran || !RightTran) {
        engine::Log::Error("[TaskRewardUIPanel] the template lacks Frame/Claim, Start, End, Left or Right");
    }
    if (auto* claim = TaskViewTools::At<engine::Button>(ClaimTran.Get(), "ButContinue")) {
        // The claim area is hidden when the dialog base hands out the click sounds: this one plays its own.
        claim->OnClick().Subscribe([this] {
            AudioUtil::SoundButtonClick();
            Hide();
        });
    }
}

void TaskRewardUIPanel::Show(const std::string& rewards)
{
    GetGameObject().SetActive(true);
    ShowEx();
    Rewards.clear();
    // Read has already summed repeated ids and dropped broken entries, so each id gets one cell
    // and is granted once.
    for (const auto& [id, count] : TaskStepRewards::Read(rewards)) {
        Rewards.push_back(ChestItemInfo{id, count});
    }
    m_nMult = 1;
    // The claim area stays hidden until the row has landed; LayOut turns it on again on each of
    // its paths.
    if (ClaimTran) {
        ClaimTran->GetGameObject().SetActive(false);
    }
    Delay([this] { LayOut(); }, 0.8f);
}

void TaskRewardUIPanel::LayOut()
{
    // Without the markers no row can be placed, but the claim area still appears so that the panel
    // can be closed and Rewards granted.
    if (!StartTran || !EndTran || !LeftTran || !RightTran) {
        if (ClaimTran) {
            ClaimTran->GetGameObject().SetActive(true);
        }
        return;
    }
    AudioUtil::PlaySound("Reward", false);
    engine::Transform* parent = EndTran->Parent();
    const float width = RightTran->LocalPosition().x - LeftTran->LocalPosition().x;
    const auto n = static_cast<float>(Rewards.size());
    bool first = true;
    for (std::size_t i = 0; i < Rewards.size(); ++i) {
        engine::GameObject* item =
            engine::Instantiate(ChestItem::kPath, parent != nullptr ? &parent->GetGameObject() : &GetGameObject());
        // A cell that cannot be made leaves its slot empty; its reward stays in Rewards and is
        // still granted by Hide.
        if (item == nullptr) {
            continue;
        }
        if (auto* cell = item->GetComponent<ChestItem>()) {
            cell->Init(Rewards[i].Id, Rewards[i].Num);
        }
        engine::Transform& t = item->GetTransform();
        t.SetLocalPosition(StartTran->LocalPosition());
        t.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        // Divides the width into n + 1 equal gaps and centres the row on x = 0. With width 600 and
        // two rewards the cells land at 200 - 300 = -100 and 400 - 300 = 100; a single reward
        // lands at 0.
        const float x = width / (n + 1.0f) * static_cast<float>(i + 1) - width / 2.0f;
        const engine::Vector3 place(x, EndTran->LocalPosition().y, EndTran->LocalPosition().z);
        engine::Tweens::Scale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
        engine::Tween& move = engine::Tweens::LocalMove(t, place, 0.5f).SetEase(engine::Ease::OutBack);
        // Only the first cell made carries the completion callback, since all the moves last 0.5
        // s. The callback captures its own Ref to the claim area and tests it, so it does not
        // reach through the panel.
        if (first) {
            first = false;
            engine::Ref<engine::Transform> claim = ClaimTran;
            move.OnComplete([claim] {
                if (claim) {
                    claim->GetGameObject().SetActive(true);
                }
            });
        }
    }
    // With no cell made, for instance from an empty reward text, no tween will reveal the claim
    // area, so it is shown here.
    if (first && ClaimTran) {
        ClaimTran->GetGameObject().SetActive(true);
    }
}

void TaskRewardUIPanel::Hide()
{
    // A second call, such as a quick double tap on the button, must not grant the rewards again.
    if (m_Granted) {
        return;
    }
    m_Granted = true;
    engine::PrefsTransaction grant;
    for (const ChestItemInfo& reward : Rewards) {
        if (reward.Id == kUnlimitedLivesId) {
            // The count is passed on as the length of time, and m_nMult is not applied to it.
            EnergyController::Instance().AddEnergyVipTime(reward.Num, true);
        } else {
            UserData::bAddItem(reward.Id, reward.Num * m_nMult, false);
        }
    }
    // The callbacks are cleared after they run, so each subscription fires for one closing.
    Close([this] {
        CloseCallback.Invoke();
        CloseCallback.Clear();
    });
}
