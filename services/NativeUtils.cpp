#include "services/NativeUtils.h"

#include "ads_analytics/AdMediationManager.h"

bool NativeUtils::IsRealShowBanner()
{
    return AdMediationManager::Instance().IsRealShowBanner();
}

void NativeUtils::HideBanner()
{
    AdMediationManager::Instance().HideBanner("BattleUI");
}
