#pragma once
// CommonHomeGetRewardTip2: the win screen's reward fly-in overlay. This header holds what the win panel
// calls; until the overlay's animations exist, its rewards "arrive" on the next frame: each coin or
// flower line broadcasts ItemChange for its id, then the overlay closes and the finish callback runs.

#include "engine/core/Ref.h"
#include "foundation/tools/MonoSingleton.h"
#include "rewards/HomeRewardInfo.h"

#include <functional>
#include <vector>

namespace engine {
class Transform;
} // namespace engine

/// The win screen's fly-in overlay, separate from the home overlay.
class CommonHomeGetRewardTip2 : public Kestrel::Tools::MonoSingleton<CommonHomeGetRewardTip2> {
public:
    /// Plays the fly-in of the rewards; finish runs once when they have all arrived. The items are not
    /// granted by it. endTrans may be null.
    void PlayAllAni(std::vector<HomeRewardInfo> rewards, std::function<void()> finish,
                    engine::Transform* endTrans = nullptr);

    /// True from PlayAllAni until the rewards have arrived.
    static bool IsShow();

    /// The coin counter the coins fly to (the win panel's own).
    engine::Ref<engine::Transform> m_TargetCoinTrans;

protected:
    void OnDestroy() override;

private:
    engine::Routine Arrive(std::vector<HomeRewardInfo> rewards, std::function<void()> finish);
};
