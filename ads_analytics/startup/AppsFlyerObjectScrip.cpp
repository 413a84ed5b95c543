/*
 * Takes the attribution SDK's answers on a scene object and passes them into the game. Listener
 * wraps this object in two callbacks for the SDK; a successful answer goes through
 * onConversionDataSuccess to AppsFlyerManager and then to ReceiveConversion, while the other
 * handlers only log. ReceiveConversion has to be set before the SDK starts, or an early answer
 * reaches the holder alone.
 */
#include "ads_analytics/startup/AppsFlyerObjectScrip.h"

#include "services/AppsFlyerManager.h"

#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/sdk/Sdks.h"

namespace {

// The attribution SDK's own log.
void SdkLog(const std::string& line) { engine::Log::Info("AppsFlyer: " + line); }

} // namespace

void AppsFlyerObjectScrip::Init(const std::string& key, const std::string& appId, bool debug)
{
    engine::sdk::Attribution& sdk = engine::sdk::Sdks::Current().GetAttribution();
    if (debug) {
        SdkLog("debug mode");
    }
    // The listener is handed over before Start, so an answer to the start already has a receiver.
    sdk.Init(key, appId, Listener());
    sdk.Start();
}

engine::sdk::ConversionListener AppsFlyerObjectScrip::Listener()
{
    // Each callback keeps its own copy of this Ref and tests it when called, because the SDK may
    // answer after the object has been destroyed; a captured raw pointer would dangle then.
    const engine::Ref<AppsFlyerObjectScrip> self(this);
    return engine::sdk::ConversionListener{[self](const std::string& data) {
                                               if (self) {
                                                   self->onConversionDataSuccess(data);
                                               }
                                           },
                                           [self](const std::string& error) {
                                               if (self) {
                                                   self->onConversionDataFail(error);
                                               }
                                           }};
}

void AppsFlyerObjectScrip::onConversionDataSuccess(const std::string& conversionData)
{
    SdkLog("didReceiveConversionData " + conversionData);
    // The holder is filled first, so code run by ReceiveConversion can already rely on it. The
    // test below matters because calling an empty std::function throws.
    AppsFlyerManager::Instance().onConversionDataReceived(conversionData);
    if (ReceiveConversion) {
        ReceiveConversion(conversionData);
    }
}

// ReceiveConversion is not called on a failure, so whoever waits for it, such as ThridManager's
// tracker check, goes on waiting until a success comes.
void AppsFlyerObjectScrip::onConversionDataFail(const std::string& error)
{
    SdkLog("didReceiveConversionDataWithError " + error);
}

void AppsFlyerObjectScrip::onAppOpenAttribution(const std::string& attributionData)
{
    SdkLog("onAppOpenAttribution " + attributionData);
}

void AppsFlyerObjectScrip::onAppOpenAttributionFailure(const std::string& error)
{
    SdkLog("onAppOpenAttributionFailure " + error);
}
