/*
 * Makes the home reward overlay from its template on first access, and closes it only when one
 * already exists.
 */
#include "rewards/CommonHomeGetRewardTip.h"

#include "rewards/RewardFlyOverlayLoader.h"

CommonHomeGetRewardTip& CommonHomeGetRewardTip::Instance()
{
    if (!s_Instance) {
        s_Instance = &LoadRewardFlyOverlay<CommonHomeGetRewardTip>(kPath);
    }
    return *s_Instance;
}

void CommonHomeGetRewardTip::TryClose()
{
    if (CommonHomeGetRewardTip* overlay = Existing()) {
        overlay->CloseUI();
    }
}
