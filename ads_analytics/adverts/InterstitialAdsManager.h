#pragma once
// The interstitial loader: keeps one interstitial of the configured unit loaded, reloads after every
// use, retries a failed load after a growing wait, reports every displayed advert and gives the
// sender of a show request exactly one result (displayed or failed to display); the sender is
// cleared with it, so the close that follows a display finds none.

#include "ads_analytics/adverts/AdResult.h"

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/sdk/AdInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::Mediation {

/// Scene component on the advert front's object.
class InterstitialAdsManager : public engine::Component {
public:
    /// Takes the unit, subscribes to the SDK's interstitial callbacks and starts the first load.
    void Init();
    /// Asks the SDK for an advert of the unit.
    void LoadInterstitial();
    /// The SDK has an advert of the unit ready.
    bool IsCanShow() const;
    /// Stores the sender (replacing the last one) and shows the ready advert; without one nothing is
    /// shown and the sender stays stored. places is not used.
    void ShowAd(SendResult sender, const std::string& places);
    /// Platform messages have no effect here.
    void SendMsg(const std::string&) {}

    bool IsInit() const { return mInit; }
    std::int32_t RetryAttempt() const { return retryAttempt; }
    const std::string& AdUnitId() const { return adUnitId; }
    bool HasSender() const { return static_cast<bool>(mSender); }

private:
    /// The result to the stored sender, which is cleared first.
    void Send(AdResult result, const engine::sdk::AdInfo& info);
    void OnLoadFailed();

    SendResult mSender;
    std::string adUnitId;
    std::int32_t retryAttempt = 0;
    bool mInit = false;
    std::vector<engine::ScopedSubscription> m_Subscriptions;
};

} // namespace corvane::Mediation
