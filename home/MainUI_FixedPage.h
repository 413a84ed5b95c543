#pragma once
// The home screen's fixed bars (counters and Play button). This header holds only what other screens
// read: the counters and the Play button are fly-in targets. Until the home screen is built the bars
// are never an open page, so these are none.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/ui_base/ItemBase.h"

namespace engine {
class Transform;
}

/// The fixed bars of the home screen.
class MainUI_FixedPage : public ItemBase {
public:
    engine::Ref<engine::Transform> m_CoinTrans;
    engine::Ref<engine::Transform> m_FlowerTrans;
    engine::Ref<engine::Transform> m_LifeTrans;
    engine::Ref<engine::Transform> m_HomeButArea;

    /// The Play button of the open bars, or null.
    static engine::Transform* GetPlayBtn() { return nullptr; }
    /// The Play button's world position; the zero vector without the bars.
    static engine::Vector3 GetPlayBtnPos() { return engine::Vector3(0.0f, 0.0f, 0.0f); }
};
