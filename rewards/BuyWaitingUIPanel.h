#pragma once
// BuyWaitingUIPanel ("UIManager/BuyWaitingUIPanel"): the waiting spinner shown over the home screen
// while a ranking request runs. It turns its circle and closes itself after 30 s at the latest, so a
// lost answer never leaves it on screen.

#include "engine/core/Ref.h"
#include "foundation/ui_base/ItemBase.h"
#include "foundation/ui_root/UIManager.h"

namespace engine {
class Transform;
}

/// The waiting spinner.
class BuyWaitingUIPanel : public ItemBase {
public:
    static constexpr const char* kPath = "UIManager/BuyWaitingUIPanel";
    /// Seconds the spinner lives at most.
    static constexpr float kLifeTime = 30.0f;
    /// Degrees a second the circle turns (clockwise).
    static constexpr float kDegreesPerSecond = -100.0f;

    BuyWaitingUIPanel() = default;
    BuyWaitingUIPanel(const BuyWaitingUIPanel& other) : ItemBase(other) {}

    /// The spinner, made from the template when none exists.
    static BuyWaitingUIPanel& Instance();
    /// The spinner, or null; never makes one.
    static BuyWaitingUIPanel* Existing() { return _Instance.Get(); }

    /// Shows the spinner for 30 s (restarted by a second call).
    void ShowBuyWaittingUIPanel();
    /// One frame: turns the circle and counts the life down.
    void OnUpdate();
    /// Removes the per-frame action, clears the instance and destroys the spinner.
    void CloseUI() override;

    /// True while it is open.
    bool IsShowing() const;
    float LifeTime() const { return m_fLifeTime; }
    engine::Transform* Circle() const { return m_ImgCircle.Get(); }

protected:
    /// A spinner destroyed from outside (every screen closes at a scene load) stops its per-frame action.
    void OnItemDestroy() override;

private:
    void Bind(engine::Transform& root);

    engine::Ref<engine::Transform> m_ImgCircle;
    float m_fLifeTime = 0.0f;
    PageAction m_Update;
    bool m_Registered = false;
    bool m_Closed = false;

    static inline engine::Ref<BuyWaitingUIPanel> _Instance;
};
