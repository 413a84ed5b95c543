#pragma once
// PurchaseShop: the in-level shop dialog "UIManager/BattleUI/PurchaseShop". This header holds what the
// reward presentation and the level-run screens use: the open dialog with its counters, which other
// screens fly rewards to, and opening it with a close callback. Until the shop is built, ShowView makes
// a bare dialog object under the UI root that stays open until CloseView, which runs the callback once.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Transform;
}

/// The in-level shop dialog.
class PurchaseShop : public engine::Component {
public:
    /// The open shop dialog, or null.
    static PurchaseShop* Instance() { return mInstance.Get(); }
    /// Opens the shop (one instance); closeCallback runs when it closes, replacing an earlier one.
    static void ShowView(std::function<void()> closeCallback);
    /// Closes the open shop and runs its close callback; nothing when it is closed.
    static void CloseView();
    /// Times the shop was opened.
    static int OpenCount() { return s_OpenCount; }
    static void Reset();

    engine::Ref<engine::Transform> m_CoinTrans;
    engine::Ref<engine::Transform> m_FlowerTrans;
    engine::Ref<engine::Transform> m_EnergyTrans;
    /// The reference button: the target of rewards without a counter of their own.
    engine::Ref<engine::Transform> m_ButTrans;

protected:
    void Awake() override { mInstance = this; }
    void OnDestroy() override
    {
        if (mInstance.Get() == this) {
            mInstance = nullptr;
        }
    }

private:
    std::function<void()> m_CloseCallback;
    static inline engine::Ref<PurchaseShop> mInstance;
    static inline int s_OpenCount = 0;
};
