/*
 * Drives three pearl rush views from the state held by PearlRushManager. The entry icon refreshes
 * its clock and reminder on a one-second tick and animates its bar and multiplier when
 * notifications arrive; the launcher dialog leads into a level; the badge sets an icon on a ladder
 * of multipliers and makes it jump to a new one. The icon's delayed steps read the multiplier from
 * the manager when they run, while the badge carries its start and end values along from the call.
 * Delayed callbacks hold a Ref and test it first, because the view may be gone by then.
 */
#include "events/pearl_rush/PearlRushButton.h"

#include "events/ActivityViewManager.h"
#include "events/pearl_rush/PearlRushManager.h"
#include "events/pearl_rush/PearlRushPanel.h"

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "foundation/components/CountDown.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/UITools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "services/DateTools.h"
#include "shell/level/GameRuntimeManager.h"

#include <any>
#include <string>

namespace {

std::string Times(std::int32_t value) { return "x" + std::to_string(value); }

} // namespace

// ----- the button -----

void PearlRushButton::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    // Held as a RectTransform because PlayExpAni slides the bar by its anchored x.
    if (engine::GameObject* bar = self.Find("barRt")) {
        barRt = engine::RectTransform::Of(*bar);
    }
    Bind<engine::Label>(barText, self, "barRt/barText", kAtPath);
    _addEffect = self.Find("AddEffect");
    Bind<engine::Label>(Text_Multiple, self, "Text_Multiple", kAtPath);
}

void PearlRushButton::OnItemStart()
{
    // GetReminder hands back two raw pointers. They start as null, and the methods that use the
    // stored references test them, so a view without these children still works.
    engine::Image* reminder = nullptr;
    engine::Label* time = nullptr;
    GetReminder(reminder, time);
    ReminderImage = reminder;
    TimeText = time;
    engine::Ref<PearlRushButton> self(this);
    UIEventListener::Get(GetGameObject()).onClick = [self](engine::GameObject&) {
        if (self) {
            self->OnClick();
        }
    };
    // Writes the clock at once instead of leaving it blank until the first tick.
    UpdateTimerText();
    if (GetGameObject().ActiveInHierarchy() && Enabled()) {
        UpdateMultipleText();
    }
}

void PearlRushButton::OnClick()
{
    if (PearlRushManager::Instance().IsJoin()) {
        PearlRushPanel::ShowView();
    } else {
        PearlRushLauncherPanel::ShowView();
    }
}

void PearlRushButton::OneSecondExecute()
{
    ReminderImageState();
    UpdateTimerText();
}

void PearlRushButton::UpdateTimerText()
{
    // Both values are in seconds: an end 90 s ahead gives 90. The result is not clamped, so after
    // the end a negative number goes to the formatter.
    TimeRemaining = PearlRushManager::Instance().PearlRushConfig().endTime - DateTools::GetTimestampOrServerTime_10();
    if (TimeText) {
        TimeText->SetText(DateTools::ButtonSecondFormat(TimeRemaining));
    }
}

void PearlRushButton::ReminderImageState()
{
    if (!ReminderImage) {
        return;
    }
    const PearlRushManager& manager = PearlRushManager::Instance();
    // An open edition keeps the mark off even while isGet is false. Once its time is no longer
    // open, the mark stays on until isGet turns true.
    const bool waiting = !manager.PlayerDataPearlRush().isGet && !manager.PearlRushConfig().IsTimeOpen();
    ReminderImage->GetGameObject().SetActive(waiting);
}

void PearlRushButton::UpdateMultipleText() { ShowMultipleText(PearlRushManager::Instance().GetMultiple()); }

void PearlRushButton::ShowMultipleText(std::int32_t mult)
{
    if (Text_Multiple) {
        Text_Multiple->SetText(Times(mult));
    }
}

std::vector<std::uint32_t>& PearlRushButton::AddNotify()
{
    // A name added here also needs a branch in HandleNoti, which ignores names it does not know.
    notifyList.push_back(NotifyConst::PearlRushExpChange);
    notifyList.push_back(NotifyConst::PearlRushMultipleChange);
    return notifyList;
}

// A multiplier change plays whatever its parameters are. A points change plays only on a visible
// button and only if its first parameter is the number to show.
void PearlRushButton::HandleNoti(const Notification& notification)
{
    if (notification.name == NotifyConst::PearlRushMultipleChange) {
        PlayMultipleAnimation();
    } else if (notification.name == NotifyConst::PearlRushExpChange && GetGameObject().ActiveInHierarchy() &&
               !notification.param.empty()) {
        // The pointer form of any_cast returns null on a type mismatch instead of throwing, so a
        // sender has to pass exactly a std::int32_t for the bar to appear.
        if (const auto* points = std::any_cast<std::int32_t>(&notification.param.front())) {
            PlayExpAni(*points);
        }
    }
}

void PearlRushButton::PlayExpAni() { PlayExpAni(PearlRushManager::Instance().GetEnterGameMultiple()); }

// Shows the gain on the sliding bar. After 0.5 s hidden, the bar takes 0.3 s to slide out and
// rests 0.2 s; at 1.0 s the effect and the text pop start, and after another second the bar slides
// back, to be hidden at about 2.3 s.
void PearlRushButton::PlayExpAni(std::int32_t exp)
{
    constexpr float kUnit = 0.3f;
    if (!barRt) {
        return;
    }
    engine::GameObject& bar = barRt->GetGameObject();
    // Hidden first, so the new text is not seen during the opening wait.
    bar.SetActive(false);
    if (barText) {
        barText->SetText(Times(exp));
    }
    engine::Ref<PearlRushButton> self(this);
    engine::Sequence& slide = engine::Tweens::NewSequence();
    slide.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
    slide.AppendInterval(0.5f);
    slide.AppendCallback([self] {
        if (self && self->barRt) {
            self->barRt->GetGameObject().SetActive(true);
        }
    });
    slide.Append(engine::Tweens::AnchorPosX(*barRt, -76.0f, kUnit).SetEase(engine::Ease::OutBack));
    slide.AppendInterval(0.2f);
    slide.OnComplete([self] {
        if (!self || !self->barRt) {
            return;
        }
        self->PlayAddEffect();
        if (self->barText) {
            engine::Transform& text = self->barText->GetTransform();
            text.SetLocalScale({1.5f, 1.5f, 1.5f});
            engine::Tweens::Scale(text, 1.0f, 0.33f);
        }
        engine::Ref<engine::GameObject> shown(self->barRt->GetGameObject());
        // A tween of its own, started when the sequence completes; its one-second delay therefore
        // runs alongside the text pop.
        engine::Tweens::AnchorPosX(*self->barRt, -185.0f, kUnit).SetDelay(1.0f).OnComplete([shown] {
            if (shown) {
                shown->SetActive(false);
            }
        });
        // The text switches while the bar is still out: a level entered at 4 can show "x4" on the
        // way out and then "x6" if the manager now holds 6.
        if (self->barText) {
            self->barText->SetText(Times(PearlRushManager::Instance().GetMultiple()));
        }
    });
}

// Waits 0.6 s, changes the text and then pulses it, 1.4 s in all. The callback is appended ahead
// of the scaling so that the new number is the one that pulses, and the last step returns the
// label to scale 1.
void PearlRushButton::PlayMultipleAnimation()
{
    engine::Ref<PearlRushButton> self(this);
    engine::Sequence& pulse = engine::Tweens::NewSequence();
    pulse.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
    pulse.AppendInterval(0.6f);
    pulse.AppendCallback([self] {
        if (self) {
            self->UpdateMultipleText();
        }
    });
    if (Text_Multiple) {
        engine::Transform& text = Text_Multiple->GetTransform();
        pulse.Append(engine::Tweens::Scale(text, 1.5f, 0.2f));
        pulse.AppendInterval(0.1f);
        pulse.Append(engine::Tweens::Scale(text, 0.8f, 0.1f));
        pulse.Append(engine::Tweens::Scale(text, 1.2f, 0.2f));
        pulse.Append(engine::Tweens::Scale(text, 1.0f, 0.2f));
    }
}

// Needs the bar text as well as the template, since the text's "centre" child gives the place.
// Without that child the copy stays where it was cloned.
void PearlRushButton::PlayAddEffect()
{
    if (!_addEffect || !barText) {
        return;
    }
    engine::GameObject* effect = engine::Templates::Clone(*_addEffect, &GetGameObject());
    if (effect == nullptr) {
        return;
    }
    effect->SetActive(true);
    if (engine::GameObject* centre = barText->GetGameObject().Find("centre")) {
        effect->GetTransform().SetPosition(centre->GetTransform().Position());
    }
    engine::Ref<engine::GameObject> made(*effect);
    // The tween doubles as a lifetime: the copy is destroyed when its two seconds are over, so
    // repeated gains do not pile up copies.
    engine::Tweens::Scale(effect->GetTransform(), 1.0f, 2.0f).OnComplete([made] {
        if (made) {
            engine::Destroy(*made);
        }
    });
}

// ----- the launcher -----

void PearlRushLauncherPanel::ShowView()
{
    if (PearlRushLauncherPanel* panel = ActivityViewManager::GetView<PearlRushLauncherPanel>(kPath)) {
        panel->ShowEx();
    }
}

void PearlRushLauncherPanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    Bind<CountDown>(countDown, self, "Frame/CountDown", kAtPath);
    Btn_Play = self.Find("Frame/Btn_Play");
}

void PearlRushLauncherPanel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    RefreshUI();
    if (engine::GameObject* mask = GetGameObject().Find("Mask")) {
        // A mask without a button gets one, so a tap outside the frame can close the dialog in
        // either case.
        engine::Button* button = mask->GetComponent<engine::Button>();
        if (button == nullptr) {
            button = &mask->AddComponent<engine::Button>();
        }
        engine::Ref<PearlRushLauncherPanel> self(this);
        button->OnClick().Subscribe([self] {
            if (self) {
                self->Close();
            }
        });
    }
}

void PearlRushLauncherPanel::RefreshUI()
{
    PearlRushManager& manager = PearlRushManager::Instance();
    // Points into the manager's own record; the panel does not own it and must not delete it.
    pearlRushData = &manager.PearlRushData();
    if (countDown) {
        // Takes the end time itself, not the seconds left that PearlRushButton::UpdateTimerText
        // works out.
        countDown->UpdateSecond(manager.PearlRushConfig().endTime);
    }
    if (Btn_Play) {
        engine::Ref<PearlRushLauncherPanel> self(this);
        // Assigned rather than added, so calling RefreshUI again leaves a single handler.
        UIEventListener::Get(*Btn_Play).onClick = [self](engine::GameObject&) {
            if (self) {
                self->OnBtnPlay();
            }
        };
    }
}

void PearlRushLauncherPanel::OnBtnPlay()
{
    // Nothing after this line touches the panel, which DoHide destroys.
    Close();
    GameRuntimeManager::Instance().EnterGamePlay(true);
}

void PearlRushLauncherPanel::OneSecondExecute()
{
    if (!Btn_Play) {
        return;
    }
    if (PearlRushManager::Instance().PearlRushConfig().IsForbiddenTime()) {
        UITools::ResetUI(*Btn_Play);
    } else {
        UITools::SetUIGray(*Btn_Play);
    }
}

// Replaces the base class's hiding with immediate destruction, whatever force says. Input is
// switched off first, and the caller's callback comes last, after OnDialogClose. It is tested
// because calling an empty std::function throws.
void PearlRushLauncherPanel::DoHide(std::function<void()> cb, bool /*force*/)
{
    m_Interactable = false;
    engine::Destroy(GetGameObject());
    OnDialogClose();
    if (cb) {
        cb();
    }
}

void PearlRushLauncherPanel::OnItemDestroy() { ActivityViewManager::CloseView<PearlRushLauncherPanel>(); }

// ----- the badge -----

void BottomPearlRush::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    multiple_1 = self.Find("Img_multiple_Bg/multiple_1");
    multiple_2 = self.Find("Img_multiple_Bg/multiple_2");
    multiple_4 = self.Find("Img_multiple_Bg/multiple_4");
    multiple_6 = self.Find("Img_multiple_Bg/multiple_6");
    multiple_10 = self.Find("Img_multiple_Bg/multiple_10");
    Img_Icon = self.Find("Img_multiple_Bg/Img_Icon");
    engine::Ref<BottomPearlRush> badge(this);
    UIEventListener::Get(self).onClick = [badge](engine::GameObject&) {
        if (badge) {
            badge->OnClick();
        }
    };
}

// Runs on every enable rather than once at start, so a badge that is shown again replays its move
// from the multiplier taken into the level.
void BottomPearlRush::OnEnable() { ProcessMultAni(); }

// Gives null for a value off the ladder, such as 3, and for a marker that was not found, so
// callers must test the result. The cases have to match kPearlRushLadder: a step added only there
// would never light up.
engine::GameObject* BottomPearlRush::Marker(std::int32_t multiple) const
{
    switch (multiple) {
    case 1: return multiple_1.Get();
    case 2: return multiple_2.Get();
    case 4: return multiple_4.Get();
    case 6: return multiple_6.Get();
    case 10: return multiple_10.Get();
    default: return nullptr;
    }
}

// Leaves just the matching marker on; a value off the ladder turns them all off.
void BottomPearlRush::SetMultipleUI(std::int32_t multiple)
{
    for (const std::int32_t step : kPearlRushLadder) {
        if (engine::GameObject* marker = Marker(step)) {
            marker->SetActive(step == multiple);
        }
    }
    if (Img_Icon) {
        // The last sibling is drawn over the others, which keeps the icon in front of the markers.
        Img_Icon->GetTransform().SetAsLastSibling();
    }
}

// For 4 this looks up "Img_multiple_4" inside multiple_4 and takes its x and z, keeping the icon's
// own y. When no point is found, the icon's present position comes back and a move leads nowhere.
engine::Vector3 BottomPearlRush::GetIconTargetLocalPosition(std::int32_t endIndex) const
{
    engine::Vector3 target = Img_Icon ? Img_Icon->GetTransform().LocalPosition() : engine::Vector3();
    const std::int32_t step = Marker(endIndex) != nullptr ? endIndex : 1;
    engine::GameObject* marker = Marker(step);
    engine::GameObject* point = marker != nullptr ? marker->Find("Img_multiple_" + std::to_string(step)) : nullptr;
    if (point != nullptr) {
        const engine::Vector3 at = point->GetTransform().LocalPosition();
        target.x = at.x;
        target.z = at.z;
    }
    return target;
}

// Shows the starting marker at once, sets the icon on it at the end of the frame and calls
// PlayMultAni 0.2 s later. With 2 taken in and 4 now held, the icon rests at 2 and jumps towards 4
// about 1.2 s after the start.
void BottomPearlRush::ProcessMultAni()
{
    const PearlRushManager& manager = PearlRushManager::Instance();
    const std::int32_t start = manager.GetEnterGameMultiple();
    const std::int32_t end = manager.GetMultiple();
    SetMultipleUI(start);
    engine::Ref<BottomPearlRush> self(this);
    // A coroutine lambda's captures live in the closure, not in the coroutine frame, so the
    // closure must outlive the routine. The view is tested again after each wait, as it can
    // disappear during either.
    StartRoutine(engine::RoutineFrom([self, start, end]() -> engine::Routine {
        co_await engine::EndOfFrame();
        if (!self || !self->Img_Icon) {
            co_return;
        }
        self->Img_Icon->GetTransform().SetLocalPosition(self->GetIconTargetLocalPosition(start));
        co_await engine::WaitForSeconds(0.2f);
        if (self) {
            self->PlayMultAni(start, end, true);
        }
    }));
}

void BottomPearlRush::PlayMultAni(std::int32_t startIndex, std::int32_t endIndex, bool isSave)
{
    SetMultipleUI(startIndex);
    engine::Ref<BottomPearlRush> self(this);
    // Both delays count from this call and are not chained, so the icon stands at the start for
    // about 0.8 s before the jump.
    Delay(
        [self, startIndex] {
            if (self && self->Img_Icon) {
                self->Img_Icon->GetTransform().SetLocalPosition(self->GetIconTargetLocalPosition(startIndex));
            }
        },
        0.2f);
    // With an end of 1, or when isSave is false, the icon stays at the starting step. Equal start
    // and end values above 1 still jump, on the spot.
    if (endIndex != 1 && isSave) {
        Delay(
            [self, endIndex] {
                if (self) {
                    self->PlayMoveAnimation(endIndex);
                }
            },
            1.0f);
    }
}

void BottomPearlRush::PlayMoveAnimation(std::int32_t endIndex)
{
    SetMultipleUI(endIndex);
    engine::Ref<BottomPearlRush> self(this);
    // The markers are switched first and the target is read a frame later, when the jump begins:
    // one hop of height 50 lasting 0.5 s.
    NextFrame([self, endIndex] {
        if (self && self->Img_Icon) {
            engine::Tweens::LocalJump(self->Img_Icon->GetTransform(), self->GetIconTargetLocalPosition(endIndex), 50.0f,
                                      1, 0.5f);
        }
    });
}

std::vector<std::uint32_t>& BottomPearlRush::AddNotify()
{
    notifyList.push_back(NotifyConst::PearlRushMultipleChange);
    return notifyList;
}

// Expects at least three parameters: a bool at 0 and the new multiplier as std::int32_t at 2; the
// one at 1 is not read. A shorter list or another type is ignored.
void BottomPearlRush::HandleNoti(const Notification& notification)
{
    if (notification.name != NotifyConst::PearlRushMultipleChange || notification.param.size() < 3) {
        return;
    }
    const auto* isSave = std::any_cast<bool>(&notification.param[0]);
    const auto* target = std::any_cast<std::int32_t>(&notification.param[2]);
    if (isSave != nullptr && target != nullptr) {
        // The start comes from the manager, not the message: entered at 4 and told true and 6, the
        // badge shows 4 and then jumps to 6.
        PlayMultAni(PearlRushManager::Instance().GetEnterGameMultiple(), *target, *isSave);
    }
}

void BottomPearlRush::OnClick() { PearlRushPanel::ShowView(); }
