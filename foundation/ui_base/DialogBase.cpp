/*
 * Runs a modal dialog from the binding of its mask and frame to the end of its closing fade. Apart
 * from the immediate HideForce, showing and hiding pass through DoShow and DoHide, which share
 * three flags: m_IsRunning drops unforced requests while the mask fades, m_Interactable lets a
 * hide begin once per show, and m_Closing marks a close whose end is still owed. The Close
 * overloads hand the destruction to DoHide as its callback. Completion hangs on the mask's fade
 * alone; the frame's tweens run beside it.
 */
#include "foundation/ui_base/DialogBase.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/ui_base/UIEventListener.h"
#include "shell/AudioUtil.h"

namespace {

constexpr float kAnimationSeconds = 0.3f;

} // namespace

// A screen 1000 pixels high gives 333.
float DialogBase::FrameOffscreenY()
{
    // Whole pixels, used as local units (the remainder is dropped).
    return static_cast<float>(engine::Screen::Height() / 3);
}

// ----- lifecycle -----

void DialogBase::CreationHook()
{
    engine::GameObject& self = GetGameObject();
    engine::GameObject* mask = self.FindChild("Mask");
    m_MaskImage = mask != nullptr ? mask->GetComponent<engine::Image>() : nullptr;
    if (engine::GameObject* frame = self.FindChild("Frame")) {
        m_FrameTrans = &frame->GetTransform();
        // The resting position is taken before an animation moves the frame, because DoShow slides
        // back to it.
        m_FramePos = frame->GetTransform().LocalPosition();
    }
    if (m_MaskImage) {
        m_MaskImage->SetColor(engine::Color(m_MaskColor.r, m_MaskColor.g, m_MaskColor.b, GetMaskAlpha()));
        m_MaskColor = m_MaskImage->GetColor();
        engine::Ref<DialogBase> dialog(this);
        UIEventListener::Get(*mask).onClick = [dialog](engine::GameObject&) {
            if (!dialog || !dialog->m_Interactable) {
                return;
            }
            if (dialog->isMaskClose) {
                dialog->Close();
            } else {
                dialog->OnMaskClick();
            }
        };
    }
    // The base hook runs OnItemAwake, so mask and frame are already bound there, and controls a
    // screen creates in that hook exist before the button sounds are bound.
    BaseUI::CreationHook();
    AudioUtil::BindButtonSound(self);
}

void DialogBase::FirstFrameHook()
{
    // The call is virtual: where a subclass empties Show, the two hooks below still run on the
    // first frame. If the opener's show is still animating, this one is dropped.
    Show();
    OnItemStart();
    OneSecondExecute();
}

void DialogBase::DestructionHook()
{
    // The fade's end will never come; what the queue is owed must not go with it.
    if (m_Closing) {
        // Cleared before OnDialogClose, as in DoHide's finish, so the end of one close is not run
        // twice.
        m_Closing = false;
        if (isCloseCheckNextDialog) {
            OnDialogClose();
        }
    }
    BaseUI::DestructionHook();
}

// ----- showing and hiding -----

void DialogBase::Show() { DoShow(nullptr, false); }

void DialogBase::ShowEx() { DoShow(nullptr, false); }

void DialogBase::Hide() { DoHide(nullptr, false); }

void DialogBase::HideForce(bool withAni)
{
    // Force passes only the running check in DoHide; a dialog that is already hiding still ignores
    // the call.
    if (withAni) {
        DoHide(nullptr, true);
        return;
    }
    m_IsRunning = false;
    m_Interactable = false;
    // With this cleared, a later destruction does not run OnDialogClose for this hide.
    m_Closing = false;
    GetGameObject().SetActive(false);
}

void DialogBase::DoShow(std::function<void()> cb, bool force)
{
    if (!force && m_IsRunning) {
        return;
    }
    m_Interactable = true;
    m_Closing = false; // a forced show cancels a closing fade
    GetGameObject().SetActive(true);
    if (m_StartAnim && m_MaskImage) {
        // Set only when there is a mask to fade, because that fade's completion clears it;
        // otherwise the dialog would go on refusing unforced requests.
        m_IsRunning = true;
        m_MaskImage->SetColor(engine::Color(m_MaskColor.r, m_MaskColor.g, m_MaskColor.b, 0.0f));
        engine::Tweens::Kill(*m_MaskImage);
        engine::Ref<DialogBase> dialog(this);
        engine::Tweens::Fade(*m_MaskImage, GetMaskAlpha(), kAnimationSeconds).OnComplete([dialog, cb = std::move(cb)] {
            if (dialog) {
                dialog->m_IsRunning = false;
            }
            if (cb) {
                cb();
            }
        });
    } else if (cb) {
        cb();
    }
    if (m_StartAnim && m_FrameTrans) {
        engine::Transform& frame = *m_FrameTrans;
        // The slide starts at x 0, not at the resting x. With a screen height of 1200 and a
        // resting place of (50, 20), the frame moves from (0, 400) to (50, 20).
        frame.SetLocalPosition(engine::Vector3(0.0f, FrameOffscreenY(), 0.0f));
        engine::Tweens::Kill(frame);
        engine::Tweens::LocalMove(frame, m_FramePos, kAnimationSeconds).SetEase(engine::Ease::OutBack);
        if (auto* group = frame.GetGameObject().GetComponent<engine::FadeGroup>()) {
            group->SetAlpha(0.0f);
            engine::Tweens::Kill(*group);
            engine::Tweens::Fade(*group, 1.0f, kAnimationSeconds).SetEase(engine::Ease::OutCubic);
        }
    }
}

void DialogBase::DoHide(std::function<void()> cb, bool force)
{
    // m_Interactable is false before the first show and once hiding has begun, so a second close
    // is dropped together with its callback, even when forced.
    if ((!force && m_IsRunning) || !m_Interactable) {
        return;
    }
    OnBeginHide();
    m_Interactable = false;
    engine::Ref<DialogBase> dialog(this);
    auto finish = [dialog, cb = std::move(cb)] {
        if (dialog) {
            // Cleared first, so the destruction that Close requests through cb finds no close left
            // to finish.
            dialog->m_Closing = false;
            dialog->GetGameObject().SetActive(false);
            dialog->m_IsRunning = false;
            if (dialog->isCloseCheckNextDialog) {
                dialog->OnDialogClose();
            }
        }
        if (cb) {
            cb();
        }
    };
    if (m_MaskImage) {
        m_IsRunning = true;
        m_Closing = true;
        engine::Tweens::Kill(*m_MaskImage);
        engine::Tweens::Fade(*m_MaskImage, 0.0f, kAnimationSeconds).OnComplete(std::move(finish));
    } else {
        // With no mask there is no fade to wait for: deactivation and the callbacks happen before
        // DoHide returns.
        finish();
    }
    if (m_FrameTrans) {
        engine::Transform& frame = *m_FrameTrans;
        engine::Tweens::Kill(frame);
        engine::Tweens::LocalMove(frame, engine::Vector3(0.0f, FrameOffscreenY(), 0.0f), kAnimationSeconds)
            .SetEase(engine::Ease::InBack);
        if (auto* group = frame.GetGameObject().GetComponent<engine::FadeGroup>()) {
            engine::Tweens::Kill(*group);
            // The frame is fully transparent 0.05 s before the mask's fade ends and the object is
            // deactivated.
            engine::Tweens::Fade(*group, 0.0f, 0.25f).SetEase(engine::Ease::InBack);
        }
    }
}

void DialogBase::OnDialogClose()
{
    if (m_CloseCallback) {
        // A copy runs: the callback may set another one, which the clearing below then drops.
        const std::function<void()> callback = m_CloseCallback;
        callback();
        m_CloseCallback = nullptr;
    }
    if (CheckNext) {
        // Reset before the broadcast, so a listener that leads back here cannot cause a second
        // hand-back.
        CheckNext = false;
        AppMessenger::Instance().Broadcast(static_cast<int>(MessageDefines::NextDialog));
    }
}

// ----- closing -----

void DialogBase::Close()
{
    engine::Ref<engine::GameObject> self(GetGameObject());
    DoHide(
        [self] {
            if (self) {
                engine::Destroy(*self);
            }
        },
        false);
}

void DialogBase::Close(std::function<void()> onClose)
{
    engine::Ref<engine::GameObject> self(GetGameObject());
    DoHide(
        [self, onClose = std::move(onClose)] {
            // Runs before the destruction, so the callback can still reach the dialog's object,
            // which is inactive by then.
            if (onClose) {
                onClose();
            }
            if (self) {
                engine::Destroy(*self);
            }
        },
        false);
}

void DialogBase::Close(engine::GameObject* go)
{
    if (go == nullptr) {
        return;
    }
    // The hide acts on this dialog but the destruction on go; if go is another object, this dialog
    // stays behind, inactive.
    engine::Ref<engine::GameObject> target(go);
    DoHide(
        [target] {
            if (target) {
                engine::Destroy(*target);
            }
        },
        false);
}

void DialogBase::RegisterCloseButton(engine::GameObject& go, std::function<void()> action)
{
    engine::GameObject* button = go.Find("Frame/Close");
    if (button == nullptr) {
        return;
    }
    engine::Ref<DialogBase> dialog(this);
    engine::Ref<engine::GameObject> target(go);
    UIEventListener::Get(*button).onClick = [dialog, target, action = std::move(action)](engine::GameObject&) {
        // The action and the notification below do not wait for the fade, and they run even when
        // DoHide drops the close.
        if (dialog) {
            dialog->Close(target.Get());
        }
        if (action) {
            action();
        }
        NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity, {});
    };
}
