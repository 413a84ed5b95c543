#include "rewards/CommomRewardPopTip.h"

void CommomRewardPopTip::ShowRewardPopUIPanel(const RewardMap& rewardDict, const std::string& goodsName,
                                              std::function<void()> /*finishCb*/,
                                              std::function<void()> /*flyEndAction*/, engine::Transform* /*endTrans*/,
                                              bool /*isShowGetAni*/)
{
    // The ordered map cannot be copy-assigned (its entries have const keys).
    s_LastRewards.clear();
    for (const auto& [id, count] : rewardDict) {
        s_LastRewards[id] = count;
    }
    s_LastTitle = goodsName;
    ++s_ShowCount;
}

void CommomRewardPopTip::Clear()
{
    s_LastRewards.clear();
    s_LastTitle.clear();
    s_ShowCount = 0;
}
