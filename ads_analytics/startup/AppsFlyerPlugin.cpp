/*
 * Creates the receiver object, connects the caller's callback to it and starts the attribution SDK
 * with that object's listener. The plugin itself keeps nothing; the returned receiver belongs to
 * its host object.
 */
#include "ads_analytics/startup/AppsFlyerPlugin.h"

#include "ads_analytics/device/DeviceFunction.h"
#include "ads_analytics/startup/AppsFlyerObjectScrip.h"

#include "engine/core/GameObject.h"
#include "engine/sdk/Sdks.h"

AppsFlyerObjectScrip& AppsFlyerPlugin::Init(const std::string& key, const std::string& appId,
                                            std::function<void(const std::string&)> callback)
{
    engine::GameObject& host = engine::GameObject::Create(kObjectName);
    AppsFlyerObjectScrip& receiver = host.AddComponent<AppsFlyerObjectScrip>();
    host.DontDestroyOnLoad();
    // Set before the SDK starts, so the first conversion data finds the callback in place.
    receiver.ReceiveConversion = std::move(callback);

    engine::sdk::Attribution& sdk = engine::sdk::Sdks::Current().GetAttribution();
    // The customer id precedes Init and Start so that the first launch report already carries it.
    sdk.SetCustomerUserId(DeviceFunction::DeviceId());
    sdk.Init(key, appId, receiver.Listener());
    sdk.Start();
    return receiver;
}
