#pragma once
// The advert front. This header holds only the banner state the client foundation reads; the advert
// subsystem fills in the rewarded and interstitial adverts and the SDK behind the banner.

#include "foundation/tools/Singleton.h"

#include <string>

/// Front of the advert mediation SDK (banner part).
class AdMediationManager : public Kestrel::Tools::Singleton<AdMediationManager> {
public:
    /// True when a banner has loaded and can be shown; no side effects.
    bool IsCanShowBanner() const { return m_BannerLoaded; }
    /// Whether the banner is meant to be on screen: follows the last ShowBanner or HideBanner.
    bool IsRealShowBanner() const { return m_IsRealShowBanner; }
    /// Shows the banner when it has loaded; otherwise nothing.
    void ShowBanner();
    /// Hides the banner; `from` names the caller and is not used.
    void HideBanner(const std::string& from);
    /// The banner SDK's load report (a loaded banner can be shown; a failed load cannot).
    void OnBannerLoad(bool loaded) { m_BannerLoaded = loaded; }

private:
    friend class Kestrel::Tools::Singleton<AdMediationManager>;
    AdMediationManager() = default;

    bool m_BannerLoaded = false;
    bool m_IsRealShowBanner = false;
};
