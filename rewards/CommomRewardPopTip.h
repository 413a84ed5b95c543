#pragma once
// The modal list of just-received rewards. This header holds what the data recovery calls: opening the
// list for a map of item id to count under a title. The list only presents; callers grant the items.
// Until the screen exists, the last list asked for is kept and nothing is drawn.

#include "foundation/tools/StringTools.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Transform;
}

/// The reward list.
class CommomRewardPopTip {
public:
    CommomRewardPopTip() = delete;

    using RewardMap = FlatTextMap<std::int32_t, std::int32_t>;

    /// Opens the list of rewardDict under the title goodsName; the callbacks and the end position are
    /// optional.
    static void ShowRewardPopUIPanel(const RewardMap& rewardDict, const std::string& goodsName,
                                     std::function<void()> finishCb = {}, std::function<void()> flyEndAction = {},
                                     engine::Transform* endTrans = nullptr, bool isShowGetAni = true);

    /// What the last opening showed, and how many openings there were.
    static const RewardMap& LastRewards() { return s_LastRewards; }
    static const std::string& LastTitle() { return s_LastTitle; }
    static std::int32_t ShowCount() { return s_ShowCount; }
    /// Forgets the openings (tests: one process runs many starts).
    static void Clear();

private:
    static inline RewardMap s_LastRewards;
    static inline std::string s_LastTitle;
    static inline std::int32_t s_ShowCount = 0;
};
