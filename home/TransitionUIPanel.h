#pragma once
// TransitionUIPanel: the full-screen transition cover ("UIManager/TransitionUIPanel"), loaded hidden
// ahead of use; ShowTransition on the messenger shows it and HideTransition hides it. One at a time: a
// new cover destroys the one before.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The transition cover.
class TransitionUIPanel : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIManager/TransitionUIPanel";

    TransitionUIPanel() = default;
    TransitionUIPanel(const TransitionUIPanel& other) : Component(other) {}

    /// Loads the cover hidden when there is none.
    static void Preload();
    /// Destroys the cover at once and forgets it.
    static void Destroy();
    /// The cover, or null.
    static TransitionUIPanel* Instance() { return mInstance.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Listen(bool on);
    void OnShow();
    void OnHide();

    bool m_Listening = false;
    static inline engine::Ref<TransitionUIPanel> mInstance;
};
