/*
 * Drives the advert test screen: Start brings up the outside services, then finds the status
 * labels and binds three buttons. The interstitial and rewarded buttons first ask the mediation
 * front whether an advert is ready, write the answer to their label, and request a show only when
 * it is. Results come back later through ResultLogger and go to the log, so a label keeps its text
 * until the next press.
 */
#include "ads_analytics/adverts/Demo.h"

#include "ads_analytics/AdMediationManager.h"
#include "ads_analytics/adverts/AdvertTestScenes.h"
#include "ads_analytics/startup/ThridManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/sdk/Sdks.h"
#include "engine/text/Format.h"
#include "engine/ui/Label.h"

namespace {

// Gives null for a missing child as well as for a child without a label; SetStatus accepts that,
// so the scene works without its status texts.
engine::Label* LabelOf(engine::GameObject& root, const char* child)
{
    engine::GameObject* object = root.Find(child);
    return object != nullptr ? object->GetComponent<engine::Label>() : nullptr;
}

void SetStatus(engine::Label* label, const char* text)
{
    if (label != nullptr) {
        label->SetText(text);
    }
}

} // namespace

void Demo::Start()
{
    tallowplay::ThridManager::Instance().OnInit();
    engine::GameObject& root = GetGameObject();
    m_InterstitialStatus = LabelOf(root, "TextInterstitialStatus");
    m_RewardedStatus = LabelOf(root, "TextRewardedStatus");
    BindTestButton(root, "BtnShowInterstitial", [this] { ShowInterstitial(); }, m_Clicks);
    BindTestButton(root, "BtnShowRewarded", [this] { ShowRewarded(); }, m_Clicks);
    BindTestButton(root, "BtnShowMediation", [this] { ShowMediation(); }, m_Clicks);
}

void Demo::ShowInterstitial()
{
    AdMediationManager& ads = AdMediationManager::Instance();
    if (ads.CanShowInterstital()) {
        SetStatus(m_InterstitialStatus, kShowing);
        ads.ShowInterstitial(&Demo::ResultLogger, "default");
    } else {
        SetStatus(m_InterstitialStatus, kNoAds);
    }
}

void Demo::ShowRewarded()
{
    AdMediationManager& ads = AdMediationManager::Instance();
    if (ads.IsCanShow()) {
        SetStatus(m_RewardedStatus, kShowing);
        ads.ShowVideo(&Demo::ResultLogger, "default");
    } else {
        SetStatus(m_RewardedStatus, kNoAds);
    }
    // Logged on both paths, whether or not an advert was ready.
    engine::Log::Info(engine::Format("adsconfig : {0}    ", tallowplay::ThridManager::Instance().getGameData()));
}

void Demo::ShowMediation() { engine::sdk::Sdks::Current().GetAdMediation().ShowMediationDebugger(); }

void Demo::ResultLogger(AdResult result, const std::string& networkName, const std::string& placementId,
                        const std::string& places)
{
    engine::Log::Info(engine::Format("{0} {1} {2} {3}", EnumName(result), networkName, placementId, places));
}
