#pragma once
// The banner: asks the header-bidding SDK for a 320 x 50 bid, hands its answer (or its error) to the
// mediation SDK's banner as a local extra parameter, then creates one adaptive, self-refreshing
// mediation banner at the configured position, and follows its load events. An empty configured unit
// is replaced by the default unit of "App/AdBannerManagerConfig" for every call.

#include "ads_analytics/adverts/AdResult.h"

#include "engine/arch/Event.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The banner advert (a plain object of the advert front).
class AdBannerManager {
public:
    /// The setting that names the default banner unit ({"DefaultBannerUnit": "..."}).
    static constexpr const char* kConfigPath = "App/AdBannerManagerConfig";

    /// Stores loaded (run at every load), takes the unit and slot, requests the banner, makes its background transparent
    /// and subscribes to the banner's events.
    void Init(OnBannerLoad loaded);
    /// The header-bidding request; the mediation banner is created once it answers either way.
    void RequestBanner();
    /// Adaptive, self-refreshing banner of the unit at the configured position.
    void CreateMaxBannerAd();
    /// The SDK's adaptive banner height for the full screen width.
    float GetHeight() const;
    /// Shows the banner once it has loaded; otherwise nothing.
    void ShowBanner();
    /// Hides the banner (also before any load).
    void HideBanner();

    bool IsLoadSucBanner() const { return m_IsLoadSucBanner; }
    const std::string& BannerAdUnitId() const { return bannerAdUnitId; }

    /// The default unit of the setting ("" with a warning when it is missing).
    static std::string DefaultBannerUnit();

private:
    std::string bannerAdUnitId;
    OnBannerLoad Loaded;
    bool m_IsLoadSucBanner = false;
    std::optional<std::int64_t> bannerAdRequest;
    std::string amazonBannerSlotId;
    std::vector<engine::ScopedSubscription> m_Subscriptions;
};
