#include "ads_analytics/AdMediationManager.h"

void AdMediationManager::ShowBanner()
{
    if (m_BannerLoaded) {
        m_IsRealShowBanner = true;
    }
}

void AdMediationManager::HideBanner(const std::string& /*from*/)
{
    m_IsRealShowBanner = false;
}
