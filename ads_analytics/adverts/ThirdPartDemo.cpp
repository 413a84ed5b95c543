/*
 * Starts the outside services and binds one button that writes the user id to the log; the other
 * methods only write log lines.
 */
#include "ads_analytics/adverts/ThirdPartDemo.h"

#include "ads_analytics/adverts/AdvertTestScenes.h"
#include "ads_analytics/startup/ThridManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

void ThirdPartDemo::Start()
{
    tallowplay::ThridManager::Instance().OnInit();
    // The id is read at each click, not at start, so an id that arrives later is still shown.
    BindTestButton(
        GetGameObject(), "purshase",
        [] { engine::Log::Info(" userid : " + tallowplay::ThridManager::Instance().GameUserId()); }, m_Clicks);
}

void ThirdPartDemo::ResultLogger(AdResult result, const std::string&, const std::string&, const std::string&)
{
    // Other results, such as a click or a dismiss, are ignored.
    if (result == AdResult::AD_SUCCESS || result == AdResult::AD_Interstitial_SUCCESS) {
        engine::Log::Info("rewardManager success");
    }
}

void ThirdPartDemo::GdprManagerOnOnCancel() { engine::Log::Info("GdprManagerOnOnCancel"); }

void ThirdPartDemo::GdprManagerOnOnConfirm() { engine::Log::Info("GdprManagerOnOnConfirm"); }

void ThirdPartDemo::GdprManagerOnOnShow() { engine::Log::Info("GdprManagerOnOnShow"); }
