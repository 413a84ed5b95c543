/*
 * Makes the win screen's overlay on first access, closes it only when one exists, and starts a
 * fly-in by turning auto-close off before the sorted rewards, callback and end transform go on to
 * PlaySortedList.
 */
#include "rewards/CommonHomeGetRewardTip2.h"

#include "rewards/RewardFlyOverlayLoader.h"

CommonHomeGetRewardTip2& CommonHomeGetRewardTip2::Instance()
{
    if (!s_Instance) {
        s_Instance = &LoadRewardFlyOverlay<CommonHomeGetRewardTip2>(kPath);
    }
    return *s_Instance;
}

void CommonHomeGetRewardTip2::TryClose()
{
    if (CommonHomeGetRewardTip2* overlay = Existing()) {
        overlay->CloseUI();
    }
}

void CommonHomeGetRewardTip2::PlayAllAni(std::vector<HomeRewardInfo> homeRewardInfos, Callback action,
                                         engine::Transform* endTrans)
{
    m_IsAutoCloseUI = false;
    PlaySortedList(Sort(homeRewardInfos, false), std::move(action), endTrans);
}
