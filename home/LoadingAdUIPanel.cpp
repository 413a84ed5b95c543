#include "home/LoadingAdUIPanel.h"

#include "ads_analytics/AdMediationManager.h"

#include <memory>

LoadingAdUIPanel& LoadingAdUIPanel::Instance()
{
    static LoadingAdUIPanel panel;
    return panel;
}

void LoadingAdUIPanel::Reset()
{
    m_Requests.clear();
    m_NoAdNotices = 0;
}

void LoadingAdUIPanel::ShowLoadingUIPanel(std::function<void()> success, std::function<void()> fail,
                                          const std::string& placement)
{
    m_Requests.push_back(placement);
    AdMediationManager& front = AdMediationManager::Instance();
    if (!front.IsCanShow()) {
        ++m_NoAdNotices;
        return;
    }
    // One reward counts once, whatever the SDK reports afterwards.
    auto answered = std::make_shared<bool>(false);
    front.ShowVideo(
        [success = std::move(success), fail = std::move(fail), answered](AdResult result, const std::string&,
                                                                         const std::string&, const std::string&) {
            if (*answered) {
                return;
            }
            *answered = true;
            if (result == AdResult::AD_SUCCESS) {
                if (success) {
                    success();
                }
            } else if (fail) {
                fail();
            }
        },
        placement);
}
