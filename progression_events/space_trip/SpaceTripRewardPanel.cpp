/*
 * Builds the stage reward list and its rows from the event's configuration and the player's
 * current level. ShowView gets the panel, OnItemAwake finds the template row and the scroll area,
 * and OnItemStart copies the template once per stage, lets each SpaceTripRewardItem fill itself,
 * and then scrolls to the current stage. A row shows a single reward directly and several as a
 * box, whose click leads to Preview. One tip object serves all the boxes and is created at the
 * first click.
 */
#include "progression_events/space_trip/SpaceTripRewardPanel.h"

#include "progression_events/space_trip/SpaceTripAssets.h"
#include "progression_events/space_trip/SpaceTripManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "events/ActivityViewManager.h"
#include "foundation/tools/FlatTextError.h"
#include "foundation/tools/RewardTools.h"
#include "foundation/ui_base/UIEventListener.h"
#include "rewards/AwardItem.h"
#include "rewards/AwardTip.h"

#include <algorithm>
#include <string>

void SpaceTripRewardItem::Awake()
{
    engine::GameObject& self = GetGameObject();
    img_lock = self.Find("img_lock");
    img_finish = self.Find("img_finish");
    img_line = self.Find("img_line");
    box = self.Find("box");
    if (engine::GameObject* item = self.Find("awardItem")) {
        awardItem = item->GetComponent<AwardItem>();
    }
    if (engine::GameObject* number = self.Find("Stage/txt_num")) {
        txt_num = number->GetComponent<engine::Label>();
    }
}

void SpaceTripRewardItem::SetData(const SpaceTrip::StageConfig& stage, std::int32_t c, bool isLast)
{
    if (txt_num) {
        txt_num->SetText(std::to_string(stage.id));
    }
    // With c = 4, stages 1 to 3 are finished and stage 4 is still locked. The last stage has no
    // later one to move on to, so isGetReward can mark it finished as well.
    const bool finished = stage.id < c || (isLast && SpaceTripManager::Instance().PlayerData().isGetReward);
    if (img_lock) {
        img_lock->SetActive(!finished);
    }
    if (img_finish) {
        img_finish->SetActive(finished);
    }
    isBox = false;
    if (img_line) {
        img_line->SetActive(stage.id != 1);
    }
    // Both reward displays start hidden, so a stage whose rewards are empty or do not parse keeps
    // its number and lock state but shows neither.
    if (awardItem) {
        awardItem->GetGameObject().SetActive(false);
    }
    if (box) {
        box->SetActive(false);
    }
    std::vector<PropData> rewards;
    try {
        // Rewards that give no value count as an empty list. A FlatTextError is logged and ends
        // here, so one bad stage does not stop the remaining rows from being built.
        rewards = RewardTools::ParseRewards(stage.rewards).value_or(std::vector<PropData>{});
    } catch (const FlatTextError& e) {
        engine::Log::Warning(std::string("[SpaceTrip] the rewards of a stage do not read: ") + e.what());
    }
    if (rewards.size() == 1 && awardItem) {
        awardItem->GetGameObject().SetActive(true);
        awardItem->Init(static_cast<std::int32_t>(rewards[0].propsId), static_cast<std::int32_t>(rewards[0].count),
                        false);
    } else if (rewards.size() >= 2 && box) {
        box->SetActive(true);
        isBox = true;
    }
}

void SpaceTripRewardPanel::ShowView()
{
    SpaceTripRewardPanel* panel = ActivityViewManager::GetABView<SpaceTripRewardPanel>(
        SpaceTripManager::Instance().PackageName, SpaceTripAssets::kRewardPanelPath);
    if (panel != nullptr) {
        panel->ShowEx();
    }
}

float SpaceTripRewardPanel::ScrollPosition(std::int32_t n, std::int32_t c, float h)
{
    // The distance the content can scroll: n rows, the margin and n - 1 gaps, less the view. For n
    // = 10 and h = 800 that is 1650 + 20 + 45 - 800 = 915.
    const float range = static_cast<float>(n) * 165.0f + 20.0f + (5.0f * static_cast<float>(n) - 5.0f) - h;
    if (range <= 0.0f) {
        return 1.0f;
    }
    // Puts the middle of the row for stage c at the middle of the view. There are n - c rows above
    // it, each taking 170 with its gap, and 82.5 is half a row. With n = 10, c = 6 and h = 800 the
    // target is 680 + 82.5 - 400 = 362.5, and the result is 1 - 362.5 / 915, about 0.60. The
    // limits 0 and range keep stages near either end from scrolling past it.
    const float target = std::max(static_cast<float>(n - c) * 170.0f + 82.5f - h / 2.0f, 0.0f);
    return 1.0f - std::min(target, range) / range;
}

void SpaceTripRewardPanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    rewardItem = self.Find("Frame/rewardItem");
    if (engine::GameObject* scroll = self.Find("Frame/Scroll")) {
        scrollRect = scroll->GetComponent<engine::ScrollRect>();
        content = scroll->Find("Viewport/Content");
    }
}

void SpaceTripRewardPanel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    SpaceTripManager& manager = SpaceTripManager::Instance();
    const SpaceTrip::SpaceTripConfig& config = manager.Config();
    // A level below 1 is treated as stage 1, which keeps the scroll target within the list.
    const std::int32_t c = std::max(manager.PlayerData().curlevel, 1);
    const std::int32_t n = config.StageCount();
    engine::Ref<SpaceTripRewardPanel> self(this);
    if (content && rewardItem) {
        // Runs backwards so that the last stage is added first; that row is also the one passed as
        // isLast.
        for (std::int32_t i = n - 1; i >= 0; --i) {
            const SpaceTrip::StageConfig& stage = config.stageConfigs[static_cast<std::size_t>(i)];
            engine::GameObject* row = engine::Instantiate(*rewardItem, content.Get());
            if (row == nullptr) {
                continue;
            }
            row->SetActive(true);
            auto* item = row->GetComponent<SpaceTripRewardItem>();
            if (item == nullptr) {
                continue;
            }
            item->SetData(stage, c, i == n - 1);
            if (item->isBox && item->box) {
                engine::Ref<engine::GameObject> target = item->box;
                const std::string rewards = stage.rewards;
                // The handler can run long after this loop, so it holds its own copy of the reward
                // text and checks both Refs before using them.
                UIEventListener::Get(*item->box).onClick = [self, target, rewards](engine::GameObject&) {
                    if (self && target) {
                        self->Preview(*target, rewards);
                    }
                };
            }
        }
    }
    if (scrollRect) {
        const auto* rect = scrollRect->GetGameObject().GetComponent<engine::RectTransform>();
        const float h = rect != nullptr ? rect->GetRect().height : 0.0f;
        scrollRect->SetVerticalNormalizedPosition(ScrollPosition(n, c, h));
    }
}

void SpaceTripRewardPanel::Preview(engine::GameObject& target, const std::string& rewards)
{
    const auto* rect = target.GetComponent<engine::RectTransform>();
    // Half the box's height as scaled, negated: a height of 100 at scale 0.8 gives -40. Without a
    // RectTransform the offset is 0.
    const float offsetY =
        -((rect != nullptr ? rect->SizeDelta().y : 0.0f) * target.GetTransform().LocalScale().y * 0.5f);
    // The raw pointer alone cannot tell whether the tip still exists, so the Ref to its object is
    // tested too, and a tip that is gone is created again.
    if (_awardTip == nullptr || !m_AwardTipObject) {
        _awardTip = CreatePreviewRewards(GetGameObject(), target, rewards, offsetY, 0.0f);
        m_AwardTipObject = _awardTip != nullptr ? &_awardTip->GetGameObject() : nullptr;
    } else {
        ShowPreviewRewards(_awardTip, GetGameObject(), target, rewards, offsetY, 0.0f);
    }
}

// Closes at once whatever force says. cb may be empty; when set, it runs before OnDialogClose.
void SpaceTripRewardPanel::DoHide(std::function<void()> cb, bool /*force*/)
{
    OnBeginHide();
    m_Interactable = false;
    engine::Destroy(GetGameObject());
    if (cb) {
        cb();
    }
    OnDialogClose();
}

void SpaceTripRewardPanel::OnItemDestroy() { ActivityViewManager::CloseView<SpaceTripRewardPanel>(); }
