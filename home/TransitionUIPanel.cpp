/*
 * Keeps at most one current transition cover and lets messenger events show or hide it. Awake
 * registers the newest cover and retires the one before, while Listen keeps the two subscriptions
 * in step with that life.
 */
#include "home/TransitionUIPanel.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/ui_root/UIManager.h"

void TransitionUIPanel::Preload()
{
    if (mInstance) {
        return;
    }
    engine::GameObject* cover = UIManager::Instance().LoadUi(kTemplatePath);
    if (cover == nullptr) {
        return;
    }
    cover->SetActive(false);
    if (TransitionUIPanel* panel = cover->GetComponent<TransitionUIPanel>()) {
        mInstance = panel;
    }
}

void TransitionUIPanel::Destroy()
{
    if (TransitionUIPanel* panel = mInstance.Get()) {
        // Forgotten before the object is freed, so a Preload in the same frame loads a new cover
        // instead of finding this one.
        mInstance = nullptr;
        panel->Listen(false);
        // Gone from sight now; freed at the end of the frame.
        panel->GetGameObject().SetActive(false);
        engine::Destroy(panel->GetGameObject());
    }
}

void TransitionUIPanel::Awake()
{
    if (TransitionUIPanel* previous = mInstance.Get(); previous != nullptr && previous != this) {
        previous->Listen(false);
        engine::Destroy(previous->GetGameObject());
    }
    mInstance = this;
    Listen(true);
}

void TransitionUIPanel::OnDestroy()
{
    Listen(false);
    // A replaced cover is freed after its successor has registered, so it must not clear the
    // successor's reference.
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

void TransitionUIPanel::Listen(bool on)
{
    // Repeated calls are harmless: Destroy and Awake unsubscribe a cover whose OnDestroy does so
    // again.
    if (on == m_Listening) {
        return;
    }
    m_Listening = on;
    engine::Messenger& messenger = AppMessenger::Instance();
    messenger.AddOrRemoveListener<>(static_cast<int>(MessageDefines::ShowTransition),
                                    engine::Delegate<void()>::Of(this, &TransitionUIPanel::OnShow), on);
    messenger.AddOrRemoveListener<>(static_cast<int>(MessageDefines::HideTransition),
                                    engine::Delegate<void()>::Of(this, &TransitionUIPanel::OnHide), on);
}

void TransitionUIPanel::OnShow() { GetGameObject().SetActive(true); }

void TransitionUIPanel::OnHide() { GetGameObject().SetActive(false); }
