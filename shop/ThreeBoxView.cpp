/*
 * Shows the event's chests, lamp bar and countdown, and turns taps into claims or a reward
 * preview. OnItemAwake binds the parts and collects the slots, OnItemStart wires the buttons, and
 * RefreshUI then fills everything from ThreeBoxManager and hands each slot its chest through
 * InitBox. Each slot works on its own copy of the chest data and status, which OnClaim brings up
 * to date after a claim. Callbacks hold a Ref and test it, because the view may be gone when they
 * run.
 */
#include "shop/ThreeBoxView.h"

#include "events/ActivityViewManager.h"
#include "shop/ThreeBoxManager.h"

#include "ads_analytics/analytics/EventLogger.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/components/CountDown.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"
#include "rewards/AwardTip.h"
#include "rewards/OpenBoxParam.h"
#include "rewards/OpenBoxView.h"
#include "shell/level/GameRuntimeManager.h"

#include <string>

// ----- a chest slot -----

void ThreeBoxItem::Awake()
{
    if (engine::GameObject* ske = GetGameObject().Find("Ske")) {
        m_Ske = ske->GetComponent<engine::SkeletonGraphic>();
    }
    if (engine::GameObject* tip = GetGameObject().Find("AwardTip")) {
        m_AwardTip = tip->GetComponent<AwardTip>();
    }
    engine::Ref<ThreeBoxItem> self(this);
    UIEventListener::Get(GetGameObject()).onClick = [self](engine::GameObject&) {
        if (self) {
            self->OnBoxClick();
        }
    };
}

BoxType ThreeBoxItem::BoxTypeOf(const std::string& style)
{
    if (style == "bx02") {
        return BoxType::ThreeBox_2;
    }
    if (style == "bx03") {
        return BoxType::ThreeBox_3;
    }
    return BoxType::ThreeBox_1;
}

// Data and status are stored before the skeleton test, so a slot without a skeleton still answers
// taps.
void ThreeBoxItem::InitBox(const ThreeBoxData& data)
{
    m_Data = data;
    m_Status = ThreeBoxManager::Instance().GetBoxStatus(data.id);
    engine::SkeletonGraphic* ske = m_Ske.Get();
    if (ske == nullptr) {
        return;
    }
    if (!data.style.empty()) {
        // The skin has to be chosen before Initialize, which builds the skeleton with its initial
        // skin.
        ske->SetInitialSkinName(data.style);
    }
    ske->Initialize(true);
    // Undoes the zero time scale that an earlier pass may have set for an unreached chest;
    // otherwise its animation would stay frozen once it can be opened.
    ske->SetTimeScale(1.0f);
    engine::AnimationState* state = ske->GetAnimationState();
    switch (m_Status) {
    case ThreeBoxStatus::CanOpen:
        if (state != nullptr) {
            state->SetAnimation(0, "idle", true);
        }
        break;
    case ThreeBoxStatus::Opened:
        if (state != nullptr) {
            state->SetAnimation(0, "opened_w", false);
        }
        break;
    // An unreached chest plays nothing: the zero time scale holds it still.
    case ThreeBoxStatus::Default: ske->SetTimeScale(0.0f); break;
    }
}

// Does nothing before InitBox has supplied a chest. A reached chest whose rewards parse to an
// empty map does not open the chest view but falls through to the tip below.
void ThreeBoxItem::OnBoxClick()
{
    if (!m_Data) {
        return;
    }
    if (m_Status == ThreeBoxStatus::CanOpen) {
        const ItemCountMap rewards = ThreeBoxManager::Instance().GetBoxAwards(*m_Data);
        if (!rewards.empty()) {
            OpenBoxParam param;
            // The chest view's jump starts from the place and size of the skeleton in this slot.
            // Without a skeleton, the defaults of OpenBoxParam stay.
            if (m_Ske) {
                param.StartPos = m_Ske->GetGameObject().GetTransform().Position();
                param.JumpStartScale = m_Ske->GetGameObject().GetTransform().LocalScale().x;
            }
            param.JumpEndScale = 1.0f;
            engine::Ref<ThreeBoxItem> self(this);
            // Id and style are copied into the callback because the slot, and m_Data with it, may
            // no longer exist when the claim comes.
            const std::int32_t id = m_Data->id;
            const std::string style = m_Data->style;
            param.ClaimCallback = [self, id, style] {
                // The chest is opened and granted even when the view has gone meanwhile.
                if (ThreeBoxManager::Instance().OpenBox(id)) {
                    EventLogger::Instance().LogEvent("ThreeBox", style);
                }
                if (self) {
                    self->OnClaim();
                }
                // Sent after OpenBox, so that receivers asking the manager see its result.
                NotificationController::Instance().SendNotification(NotifyConst::ThreeBoxChange);
            };
            OpenBoxView::ShowView(BoxTypeOf(m_Data->style), rewards, param);
            return;
        }
    }
    if (m_AwardTip) {
        m_AwardTip->ShowAwards(m_Data->rewards, m_Data->id, AwardTip::FixType::ThreeOneRow);
    }
}

// Updates the slot's copy without a full RefreshUI. Opening a chest does not change the lamps, so
// the bar and the lamp text stay right, while a stale CanOpen would send the next tap to the chest
// view again.
void ThreeBoxItem::OnClaim()
{
    m_Status = ThreeBoxStatus::Opened;
    if (m_Data) {
        m_Data->isGet = true;
    }
    if (m_Ske && m_Ske->GetAnimationState() != nullptr) {
        // Queued behind the running idle animation instead of replacing it at once, unlike the
        // SetAnimation in InitBox.
        m_Ske->GetAnimationState()->AddAnimation(0, "opened_w", false, 0.0f);
    }
}

// ----- the view -----

void ThreeBoxView::ShowView()
{
    if (ThreeBoxView* view = ActivityViewManager::GetView<ThreeBoxView>(kPath)) {
        view->ShowEx();
    }
}

void ThreeBoxView::OnItemAwake()
{
    engine::GameObject& root = GetGameObject();
    m_BtnPlay = root.Find("Frame/BtnPlay");
    if (engine::GameObject* bar = root.Find("Frame/Progress/Fill")) {
        m_ImgProgress = bar->GetComponent<engine::Image>();
    }
    if (engine::GameObject* timer = root.Find("Frame/CountDown")) {
        m_Timer = timer->GetComponent<CountDown>();
    }
    // Slots are numbered from 1 and the first missing number ends the search: with Box1, Box2 and
    // Box4 only two are found. Slot Box1 becomes index 0 and shows the first chest.
    for (int k = 1;; ++k) {
        engine::GameObject* slot = root.Find("Frame/Boxes/Box" + std::to_string(k));
        if (slot == nullptr) {
            break;
        }
        ThreeBoxItem* item = slot->GetComponent<ThreeBoxItem>();
        // A template may leave the component off a slot; it is then added here.
        if (item == nullptr) {
            item = &slot->AddComponent<ThreeBoxItem>();
        }
        m_Boxes.emplace_back(item);
    }
}

void ThreeBoxView::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    if (m_BtnPlay) {
        engine::Ref<ThreeBoxView> self(this);
        UIEventListener::Get(*m_BtnPlay).onClick = [self](engine::GameObject&) {
            if (self) {
                self->OnPlayClick();
            }
        };
    }
    RefreshUI();
}

void ThreeBoxView::RefreshUI()
{
    const ThreeBoxManager& manager = ThreeBoxManager::Instance();
    const ThreeBoxConfig& config = manager.Config();
    if (m_Timer) {
        m_Timer->UpdateSecond(config.endTime);
    }
    if (engine::Transform* describe = EngineExtension::FindChildByChild(GetGameObject().GetTransform(), "describe")) {
        if (auto* text = describe->GetGameObject().GetComponent<engine::TextGraphic>()) {
            // The {0} in the text receives the lamps still missing, so a translation must keep
            // that placeholder. It shows 0 once the last threshold is reached.
            text->SetText(engine::Format(I18n::GetValueOr("ThreeBox_Describe", kDescribe), manager.GetNeedScore()));
        }
    }
    if (m_ImgProgress) {
        m_ImgProgress->SetFillAmount(config.BarFill(m_ProgressStartValues, m_ProgressEndValues));
    }
    for (std::size_t k = 0; k < m_Boxes.size(); ++k) {
        ThreeBoxItem* item = m_Boxes[k].Get();
        if (item == nullptr) {
            continue;
        }
        // Slots beyond the chest list are hidden: with five slots and three chests, the last two
        // disappear. Chests beyond the slots are not shown, and without a chest list every slot is
        // hidden.
        const bool shown = config.boxes && k < config.boxes->size();
        item->GetGameObject().SetActive(shown);
        if (shown) {
            item->InitBox((*config.boxes)[k]);
        }
    }
}

// Asks the manager afresh on each call, so the button changes even when the event ends while the
// view is open.
void ThreeBoxView::OneSecondExecute()
{
    if (!m_BtnPlay) {
        return;
    }
    if (ThreeBoxManager::Instance().Config().IsOpen(0)) {
        UITools::ResetUI(*m_BtnPlay);
    } else {
        UITools::SetUIGray(*m_BtnPlay);
    }
}

void ThreeBoxView::OnPlayClick()
{
    // Tests the event again because the grey look only follows at the next OneSecondExecute, and a
    // tap can come before that.
    if (!ThreeBoxManager::Instance().Config().IsOpen(0) || !Interactable()) {
        return;
    }
    // The callback captures nothing from the view, so entering the game does not depend on the
    // view still existing.
    DoHide([] { GameRuntimeManager::Instance().EnterGamePlay(true); }, false);
}

void ThreeBoxView::OnItemDestroy() { ActivityViewManager::CloseView<ThreeBoxView>(); }

void ThreeBoxView::ReadTemplate(engine::TemplateReader& reader, ThreeBoxView& view)
{
    // BarFill pairs both lists with the chests by index, so their values must stand in chest
    // order.
    reader("progressStart", view.m_ProgressStartValues)("progressEnd", view.m_ProgressEndValues);
}
