#pragma once
// Puts the advert front's banner in a loaded or failed state the way the mediation SDK does: the
// front is initialised (needs a running application), the stand-in's own load answer is made to agree,
// and the banner's load event is raised now.

#include "ads_analytics/AdMediationManager.h"

#include "engine/sdk/Sdks.h"

namespace ads_test {

inline void SetBannerLoaded(bool loaded)
{
    engine::sdk::AdMediation& sdk = engine::sdk::Sdks::Current().GetAdMediation();
    sdk.Settings().bannerFill = loaded;
    AdMediationManager& ads = AdMediationManager::Instance();
    ads.Init();
    const std::string unit = ads.BannerManager()->BannerAdUnitId();
    if (loaded) {
        sdk.Banner().Loaded.Invoke(unit, sdk.InfoFor(engine::sdk::AdKind::Banner, unit));
    } else {
        sdk.Banner().LoadFailed.Invoke(unit, engine::sdk::AdError{});
    }
}

} // namespace ads_test
