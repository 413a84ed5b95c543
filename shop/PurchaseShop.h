#pragma once
// The in-level shop dialog. This header holds only what the reward presentation reads while it is
// open: the dialog itself and its counters, which other screens fly rewards to. Until the shop is
// built nothing opens it, so Instance() is null.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

/// The in-level shop dialog.
class PurchaseShop : public engine::Component {
public:
    /// The open shop dialog, or null.
    static PurchaseShop* Instance() { return mInstance.Get(); }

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
    static inline engine::Ref<PurchaseShop> mInstance;
};
