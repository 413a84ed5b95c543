#pragma once
// The rewarded-advert loader: keeps one rewarded advert of the configured unit loaded, reloads after
// every use, retries a failed load after a growing wait, turns the SDK's callbacks into result codes
// for the sender of the last show request (kept after use) and reports every displayed advert.

#include "ads_analytics/adverts/AdResult.h"

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/sdk/AdInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::Mediation {

/// Scene component on the advert front's object.
class RewardAdsManager : public engine::Component {
public:
    /// Takes the unit, subscribes to the SDK's rewarded callbacks and starts the first load.
    void Init();
    /// Asks the SDK for an advert of the unit.
    void LoadRewardedAd();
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

private:
    void Send(AdResult result, const engine::sdk::AdInfo& info) const;
    void OnLoadFailed();
    void OnDisplayed(const engine::sdk::AdInfo& info);

    SendResult mSender;
    bool isBGMChanged = false;
    bool mInit = false;
    bool hasShow = true;
    std::int32_t retryAttempt = 0;
    std::string adUnitId;
    std::vector<engine::ScopedSubscription> m_Subscriptions;
};

} // namespace corvane::Mediation
