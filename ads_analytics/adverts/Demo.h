#pragma once
// The advert test scene "Demo": show an interstitial, a rewarded advert or the mediation SDK's
// debugger, with a status text for each advert kind. It starts the outside services when it starts.

#include "ads_analytics/adverts/AdResult.h"

#include "engine/arch/Event.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Label;
} // namespace engine

/// The advert test scene's controller (on the scene's canvas).
class Demo : public engine::Component {
public:
    static constexpr const char* kShowing = "Showing...";
    static constexpr const char* kNoAds = "No Ads...";

    void ShowInterstitial();
    void ShowRewarded();
    void ShowMediation();
    /// Writes the four result values in one line.
    static void ResultLogger(AdResult result, const std::string& networkName, const std::string& placementId,
                             const std::string& places);

protected:
    /// Starts the outside services and binds the buttons.
    void Start() override;

private:
    engine::Label* m_InterstitialStatus = nullptr;
    engine::Label* m_RewardedStatus = nullptr;
    std::vector<engine::ScopedSubscription> m_Clicks;
};
