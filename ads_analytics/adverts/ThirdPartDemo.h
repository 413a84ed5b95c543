#pragma once
// The second advert test scene "ThirdPartDemo": its purchase button logs the server's user id. It
// starts the outside services when it starts.

#include "ads_analytics/adverts/AdResult.h"

#include "engine/arch/Event.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

/// The second test scene's controller: its purchase button logs the server's user id.
class ThirdPartDemo : public engine::Component {
public:
    /// "rewardManager success" for a reward or a displayed interstitial.
    static void ResultLogger(AdResult result, const std::string& networkName, const std::string& placementId,
                             const std::string& places);
    void GdprManagerOnOnCancel();
    void GdprManagerOnOnConfirm();
    void GdprManagerOnOnShow();

protected:
    void Start() override;

private:
    std::vector<engine::ScopedSubscription> m_Clicks;
};
