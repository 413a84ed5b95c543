/*
 * Opens and closes the pinball screen and draws the player's progress on it. ShowView fetches the
 * panel and activates it; the Refresh methods then copy the manager's configuration and progress
 * into labels, bar and pictures, keeping no second copy of the balls or tokens. Taps change the
 * progress through the manager and refresh what they affect. The two-step guide shares its flags
 * with the tap handlers, which hold back or end a step, and its position is saved in the manager's
 * record.
 */
#include "progression_events/space_trip/SpaceTripPanel.h"

#include "progression_events/space_trip/SpaceTripAssets.h"
#include "progression_events/space_trip/SpaceTripElasticBarrier.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "progression_events/space_trip/SpaceTripPanelControls.h"
#include "progression_events/space_trip/SpaceTripRewardPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "events/ActivityViewManager.h"
#include "events/RequestActivityManager.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/FlatTextError.h"
#include "foundation/tools/RewardTools.h"
#include "home/I18n.h"
#include "rewards/AwardItem.h"
#include "rewards/AwardTip.h"

#include <algorithm>
#include <string>

namespace {

using SpaceTripControls::SetOutline;
using SpaceTripControls::SetShown;

// Shown when the translation table has no entry for the guide's keys.
constexpr const char* kGuide0 = "Use Space Balls to collect Space Tokens!";
constexpr const char* kGuide1 = "Multiply your Space Balls to collect more Space Tokens!";

engine::Color Hex(const char* text)
{
    engine::Color colour;
    engine::ColorUtility::TryParseHtmlString(text, colour);
    return colour;
}

// The default covers x1. A multiplier added to NextMultiple needs a colour here and a matching
// "spaceTrip_mult" picture.
engine::Color OutlineOf(std::int32_t multiple)
{
    switch (multiple) {
    case 5: return Hex("#6c0067");
    case 10: return Hex("#8f1f00");
    case 20: return Hex("#750032");
    case 50: return Hex("#6c0021");
    default: return Hex("#153b00");
    }
}

} // namespace

// ----- opening and closing -----

void SpaceTripPanel::ShowView(std::function<void()> closeCallback)
{
    SpaceTripManager& manager = SpaceTripManager::Instance();
    SpaceTripPanel* panel =
        ActivityViewManager::GetABView<SpaceTripPanel>(manager.PackageName, SpaceTripAssets::kPanelPath);
    if (panel == nullptr) {
        // Without a panel there is no closing to wait for, so the callback runs at once and the
        // caller's flow goes on.
        if (closeCallback) {
            closeCallback();
        }
        return;
    }
    panel->ShowEx();
    panel->SetCloseCallback(std::move(closeCallback));
}

float SpaceTripPanel::MachineScale(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return 1.0f;
    }
    // Compares the screen's height to width ratio with 16:9 and keeps the result within 1.0 to
    // 1.2. A 1080 x 1920 screen gives 1.0, 1080 x 2160 gives 1.125, and 1080 x 2400 would give
    // 1.25 but is cut to 1.2. Wider screens stay at 1.0.
    double scale = (static_cast<double>(height) / static_cast<double>(width)) / 1.7777778;
    scale = std::min(scale, 1.2);
    scale = std::max(scale, 1.0);
    return static_cast<float>(scale);
}

std::int32_t SpaceTripPanel::NextMultiple(std::int32_t multiple)
{
    // A stored 0 stands for x1, so the first tap on fresh progress gives 5; after 50 the cycle
    // returns to 1.
    switch (multiple == 0 ? 1 : multiple) {
    case 1: return 5;
    case 5: return 10;
    case 10: return 20;
    case 20: return 50;
    default: return 1;
    }
}

// Returns the slot's score factor and its index. The dividers must rise from left to right,
// because the first one to the right of x decides. An x between the third and fourth gives {10,
// 3}. Beyond the last divider the result is {1, 0}, the same as left of the first, so both outer
// areas count as one slot.
std::pair<std::int32_t, std::int32_t> SpaceTripPanel::SlotOf(float x, const std::vector<float>& dividers)
{
    static constexpr std::int32_t kSlots[] = {1, 2, 3, 10, 3, 2};
    for (std::size_t i = 0; i < dividers.size() && i < std::size(kSlots); ++i) {
        if (x < dividers[i]) {
            return {kSlots[i], kSlots[i] == 1 ? 0 : static_cast<std::int32_t>(i)};
        }
    }
    return {1, 0};
}

void SpaceTripPanel::ShowEx()
{
    GetGameObject().SetActive(true);
    m_IsRunning = false;
    m_Interactable = true;
}

// The force argument has no effect here. The callback runs after the destroy request and before
// OnDialogClose.
void SpaceTripPanel::DoHide(std::function<void()> cb, bool /*force*/)
{
    OnBeginHide();
    m_Interactable = false;
    engine::Destroy(GetGameObject());
    if (cb) {
        cb();
    }
    OnDialogClose();
}

void SpaceTripPanel::OnItemDestroy() { ActivityViewManager::CloseView<SpaceTripPanel>(); }

SpaceTrip::SpaceTripConfig& SpaceTripPanel::Config() const { return SpaceTripManager::Instance().Config(); }
SpaceTrip::PlayerDataSpaceTrip& SpaceTripPanel::Player() const { return SpaceTripManager::Instance().PlayerData(); }

std::vector<std::uint32_t>& SpaceTripPanel::AddNotify()
{
    notifyList = {NotifyConst::SpaceTripBallCountChange};
    return notifyList;
}

void SpaceTripPanel::HandleNoti(const Notification& notification)
{
    if (notification.name == NotifyConst::SpaceTripBallCountChange) {
        RefreshBallCount();
        RefreshMultButton();
    }
}

void SpaceTripPanel::OnClose()
{
    // A shot in progress keeps the panel open; the close request is dropped, not queued.
    if (isPlaying) {
        return;
    }
    if (activityIsOver) {
        // The season is finished before the others are told, so that IsShowIcon already answers
        // false when they ask and a refreshed configuration with a higher period can take over.
        SpaceTripManager::Instance().SetCurrentPeriodsIsGet();
        NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
        RequestActivityManager::Instance().RefreshAllActivity();
    }
    Close();
}

// ----- the screen's parts -----

void SpaceTripPanel::RefreshStageBar()
{
    const SpaceTrip::SpaceTripConfig& config = Config();
    // After the last stage curlevel is one past the end, so it is clamped: with 3 stages, 4 shows
    // stage 3. The inner max keeps the range valid when there are no stages; then need is 0 and
    // the bar shows full with "0/0".
    const std::int32_t stage = engine::Mathf::Clamp(Player().curlevel, 1, std::max(config.StageCount(), 1));
    const SpaceTrip::StageConfig* current = config.Stage(stage);
    const std::int32_t need = current != nullptr ? current->needExp : 0;
    // A finished ladder shows its last stage full.
    const std::int32_t have = Player().curlevel > config.StageCount() ? need : Player().curExp;
    if (img_expProgress) {
        img_expProgress->SetFillAmount(need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 1.0f);
    }
    if (txt_exp) {
        txt_exp->SetText(engine::Format("{0}/{1}", have, need));
    }
}

// Takes the stage as an argument instead of reading the progress, so the caller can show a
// different stage from the saved one.
void SpaceTripPanel::RefreshStageLabel(std::int32_t stage)
{
    const std::int32_t count = Config().StageCount();
    if (txt_stage) {
        txt_stage->SetText(engine::Format("{0} {1}/{2}", I18n::GetValueOr("SpaceTrip_Stage", "Stage"),
                                          engine::Mathf::Clamp(stage, 1, std::max(count, 1)), count));
    }
}

void SpaceTripPanel::RefreshStageReward()
{
    const SpaceTrip::SpaceTripConfig& config = Config();
    // AwardTokens moves the saved stage on in a single step, so during the upgrade animation the
    // panel's own _curLvel says which reward to show. It must be at least 1, because the result of
    // Stage is used unchecked below.
    const std::int32_t stage = BeginUpgradeAni ? _curLvel : std::max(Player().curlevel, 1);
    // Past the last stage the reward already on screen stays.
    if (stage > config.StageCount()) {
        return;
    }
    isBox = false;
    std::vector<PropData> rewards;
    try {
        rewards = RewardTools::ParseRewards(config.Stage(stage)->rewards).value_or(std::vector<PropData>{});
    } catch (const FlatTextError& e) {
        engine::Log::Warning(std::string("[SpaceTrip] the stage rewards do not read: ") + e.what());
    }
    // "1,50" shows the item itself, and "1,50;2,3" shows the box and enables its preview. With no
    // readable reward, neither object is touched and isBox stays false.
    if (rewards.size() == 1) {
        if (awardItem) {
            awardItem->GetGameObject().SetActive(true);
            awardItem->Init(static_cast<std::int32_t>(rewards[0].propsId), static_cast<std::int32_t>(rewards[0].count),
                            false);
        }
        SetShown(box.Get(), false);
    } else if (rewards.size() >= 2) {
        if (awardItem) {
            awardItem->GetGameObject().SetActive(false);
        }
        SetShown(box.Get(), true);
        isBox = true;
    }
}

void SpaceTripPanel::RefreshBallCount()
{
    if (txt_ballcount) {
        txt_ballcount->SetText(std::to_string(Player().ballCount));
    }
}

void SpaceTripPanel::RefreshMultButton()
{
    const std::int32_t m = Player().ShotMultiple();
    if (txt_mult) {
        txt_mult->SetText(engine::Format("x{0}", m));
    }
    // Grey means too few balls for the chosen multiplier: 7 balls at x10 are grey, 10 are not. The
    // label keeps showing the multiplier either way.
    if (Player().ballCount < m) {
        SpaceTripAssets::SetSprite(img_mult.Get(), "spaceTrip_multGray");
        SetOutline(txt_mult.Get(), engine::Color(0, 0, 0, 1));
    } else {
        SpaceTripAssets::SetSprite(img_mult.Get(), "spaceTrip_mult" + std::to_string(m));
        SetOutline(txt_mult.Get(), OutlineOf(m));
    }
}

// During the first guide step the tap is ignored. During the second it is the expected action, so
// it ends the guide before the isPlaying test and counts even while a shot runs.
void SpaceTripPanel::OnMultiplierTap()
{
    if (isGuiding0) {
        return;
    }
    HideGudie();
    if (isPlaying) {
        return;
    }
    SpaceTrip::PlayerDataSpaceTrip& player = Player();
    // The result is never 0, so the barriers below get a real multiplier to show.
    player.curMult = NextMultiple(player.curMult);
    SpaceTripManager::Instance().Save();
    RefreshMultButton();
    for (const auto& barrier : elasticBarriers) {
        if (barrier) {
            barrier->ShowMult(player.curMult);
        }
    }
}

void SpaceTripPanel::ShowHelp()
{
    // Help stays shut during either guide step, so it cannot cover the guide.
    if (isGuiding0 || isGuiding1 || !Go_Tips) {
        return;
    }
    Go_Tips->SetActive(true);
    PlayTipAnimation(Go_Tips->GetTransform(), {});
}

void SpaceTripPanel::OpenRewardList()
{
    if (isGuiding0 || isGuiding1) {
        return;
    }
    engine::Log::Info("TODO  打开SpaceTripRewardPanel界面");
    SpaceTripRewardPanel::ShowView();
}

void SpaceTripPanel::ShowBoxPreview()
{
    // isBox comes from RefreshStageReward, so a single reward has no preview.
    if (!isBox || !box) {
        return;
    }
    const SpaceTrip::SpaceTripConfig& config = Config();
    const std::int32_t stage = engine::Mathf::Clamp(Player().curlevel, 1, std::max(config.StageCount(), 1));
    const SpaceTrip::StageConfig* current = config.Stage(stage);
    if (current == nullptr) {
        return;
    }
    const auto* rect = box->GetComponent<engine::RectTransform>();
    // Half the box's drawn height, negated: a height of 100 at scale 0.8 gives -40. Without a
    // RectTransform the offset is 0.
    const float offsetY = -((rect != nullptr ? rect->SizeDelta().y : 0.0f) * box->GetTransform().LocalScale().y * 0.5f);
    // The tip is created at the first use and then reused with the current stage's rewards; if
    // either reference is empty, it is created anew.
    if (_awardTip == nullptr || !m_AwardTipObject) {
        _awardTip = CreatePreviewRewards(GetGameObject(), *box, current->rewards, offsetY, -100.0f);
        m_AwardTipObject = _awardTip != nullptr ? &_awardTip->GetGameObject() : nullptr;
    } else {
        ShowPreviewRewards(_awardTip, GetGameObject(), *box, current->rewards, offsetY, -100.0f);
    }
}

// ----- the guide -----

void SpaceTripPanel::CheckGuide()
{
    SpaceTripManager& manager = SpaceTripManager::Instance();
    const std::int32_t step = manager.SpaceTripData().guideStep;
    engine::Ref<SpaceTripPanel> self(this);
    if (step == 0) {
        // Gives the balls for the first shot. No notification is sent, so the entry icon plays no
        // "+6".
        manager.UpdateBallCount(6, false);
        isGuiding0 = true;
        if (guide_tip) {
            guide_tip->SetText(I18n::GetValueOr("SpaceTrip_Guide1", kGuide0));
        }
        Delay(
            [self] {
                // The panel may have closed or the step ended during the delay, so both are tested
                // before anything is shown.
                if (self && self->isGuiding0) {
                    SetShown(self->Guide.Get(), true);
                    if (self->Obj_finger) {
                        self->Obj_finger->SetActive(true);
                        self->Obj_finger->GetTransform().SetLocalPosition({245.0f, -128.0f, 0.0f});
                    }
                }
            },
            0.5f);
    } else if (step == 1) {
        isGuiding1 = true;
        if (guide_tips) {
            if (auto* rect = guide_tips->GetGameObject().GetComponent<engine::RectTransform>()) {
                rect->SetSizeDelta({500.0f, 100.0f});
            }
        }
        if (guide_tip) {
            guide_tip->SetText(I18n::GetValueOr("SpaceTrip_Guide2", kGuide1));
            guide_tip->SetFontSize(22.0f);
        }
        Delay(
            [self] {
                // The same test as in the first step: a quick tap on the multiplier may already
                // have ended this one.
                if (self && self->isGuiding1) {
                    SetShown(self->Guide.Get(), true);
                    if (self->Obj_finger) {
                        self->Obj_finger->SetActive(true);
                        self->Obj_finger->GetTransform().SetLocalPosition({220.0f, 345.0f, 0.0f});
                    }
                    if (self->ani_finger) {
                        self->ani_finger->Play("guideFinger1");
                    }
                }
            },
            0.5f);
    }
}

void SpaceTripPanel::HideGudie()
{
    // Lets callers use this without asking whether a guide runs, and keeps guideStep from rising
    // more than once for a step.
    if (!isGuiding0 && !isGuiding1) {
        return;
    }
    // Clearing the flags also stops a delayed start that has not fired yet from showing the guide.
    isGuiding0 = false;
    isGuiding1 = false;
    SetShown(Obj_finger.Get(), false);
    SetShown(Guide.Get(), false);
    SpaceTripManager& manager = SpaceTripManager::Instance();
    // Moves 0 to 1 or 1 to 2 and saves, so the next CheckGuide shows the following step or none.
    ++manager.SpaceTripData().guideStep;
    manager.Save();
}
