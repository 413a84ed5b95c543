#pragma once
// The scene component that receives the attribution SDK's callbacks on the object "AppsFlyerObject":
// conversion data goes to the attribution data holder and then to the start-up's callback.

#include "engine/core/Component.h"
#include "engine/sdk/Attribution.h"

#include <functional>
#include <string>

/// Receiver of the attribution SDK's callbacks.
class AppsFlyerObjectScrip : public engine::Component {
public:
    /// Not read.
    bool getConversionData = false;
    /// Takes the conversion data (JSON text) after the holder has.
    std::function<void(const std::string&)> ReceiveConversion;

    /// Debug mode, initialise and start the SDK with this object as receiver (nothing calls it).
    void Init(const std::string& key, const std::string& appId, bool debug);

    /// The SDK's listener of this object's callbacks (silent once the object is gone).
    engine::sdk::ConversionListener Listener();

    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);
};
