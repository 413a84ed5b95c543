#pragma once
// DialogBase: the base of every modal dialog. It dims the screen with its direct child "Mask", slides
// and fades its direct child "Frame" in and out over 0.3 s, closes on the mask, on "Frame/Close" or by
// call, runs a close callback, and hands back to the home dialog queue when that queue opened it.
// Requests that arrive while the mask animates are dropped, not queued. Closing runs, in order:
// OnBeginHide, the 0.3 s fade, deactivation, CloseCallback, the NextDialog hand-back, the caller's
// callback, destruction of the object. A dialog destroyed during its closing fade (a CloseAll, a scene
// load) still runs CloseCallback and the hand-back, from its destruction, so that the dialog queue
// goes on; the caller's callback of that close is dropped with the dialog.

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "foundation/ui_base/BaseUI.h"

#include <functional>

namespace engine {
class Image;
class Transform;
} // namespace engine

/// What a DialogBase binds and tracks while it shows; a copy starts without it.
struct DialogBaseRuntime {
    bool m_IsRunning = false;
    bool m_Interactable = false;
    /// The closing fade runs: its end (deactivation, OnDialogClose, the callback) is still to come.
    bool m_Closing = false;
    engine::Ref<engine::Image> m_MaskImage;
    engine::Ref<engine::Transform> m_FrameTrans;
    engine::Vector3 m_FramePos;
    engine::Color m_MaskColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    /// Set through SetCloseCallback.
    std::function<void()> m_CloseCallback;
};

/// A modal dialog.
class DialogBase : public BaseUI, protected engine::RuntimeOnly<DialogBaseRuntime> {
public:
    /// Set by the opener when the home dialog queue opened the dialog: its close hands back once. A copy
    /// starts without it; the settings below are kept.
    engine::RuntimeOnly<bool> CheckNext;
    /// A click on the mask closes the dialog.
    bool isMaskClose = false;
    /// Whether the end of hiding runs OnDialogClose.
    bool isCloseCheckNextDialog = true;

    /// Run once when the dialog has closed; set by openers.
    const std::function<void()>& CloseCallback() const { return m_CloseCallback; }
    void SetCloseCallback(std::function<void()> callback) { m_CloseCallback = std::move(callback); }

    /// Shows the dialog (animated when the start animation is on).
    virtual void Show();
    /// Hides it; it stays, inactive.
    virtual void Hide();
    /// Shows it, also for dialogs whose Show does nothing.
    virtual void ShowEx();
    /// With withAni a forced animated hide; without, deactivates at once with no hooks or callbacks.
    virtual void HideForce(bool withAni);
    /// Shows: dropped while the mask animates unless forced; cb runs when the mask is in.
    virtual void DoShow(std::function<void()> cb, bool force);
    /// Hides: dropped while the mask animates (unless forced) or once hiding began; cb runs at the end.
    virtual void DoHide(std::function<void()> cb, bool force);
    /// A click on the mask when isMaskClose is off; empty in the base.
    virtual void OnMaskClick() {}
    /// Hiding begins; empty in the base.
    virtual void OnBeginHide() {}
    /// The end of hiding: CloseCallback (then cleared), then the hand-back to the dialog queue.
    virtual void OnDialogClose();
    /// Hides, then destroys the dialog's object.
    virtual void Close();
    /// Hides, then runs onClose and destroys the dialog's object.
    virtual void Close(std::function<void()> onClose);
    /// Hides, then destroys go; nothing for null.
    void Close(engine::GameObject* go);
    /// The mask's alpha when shown.
    virtual float GetMaskAlpha() const { return 0.95f; }

    /// Makes "Frame/Close" under go close go, then run action and send RefreshMainActivity, at the click.
    void RegisterCloseButton(engine::GameObject& go, std::function<void()> action = {});
    /// True while shown and no mask animation runs.
    bool Interactable() const { return m_Interactable && !m_IsRunning; }
    /// Whether showing animates.
    void ShowStartAnim(bool display) { m_StartAnim = display; }
    /// No effect.
    void SetTopLayer() {}

    /// The frame's local height at which it enters and leaves: the screen height in pixels / 3.
    static float FrameOffscreenY();

protected:
    DialogBase() = default;
    DialogBase(const DialogBase& other) = default;

    /// Binds mask and frame, sets the mask colour and click, then the base creation, then button sounds.
    void CreationHook() final;
    /// Show, then OnItemStart and OneSecondExecute.
    void FirstFrameHook() final;
    /// The end of a close cut short by the destruction, then the base destruction.
    void DestructionHook() final;

    bool m_StartAnim = true;
};
