#pragma once
// Starts the attribution SDK: its receiver object "AppsFlyerObject" (kept across scene loads), the
// customer id (the device id), then initialise and start.

#include <functional>
#include <string>

class AppsFlyerObjectScrip;

/// The attribution SDK's starter (no state).
class AppsFlyerPlugin {
public:
    /// The receiver's object name.
    static constexpr const char* kObjectName = "AppsFlyerObject";

    /// Starts the SDK; callback takes every conversion data text after the attribution data holder.
    /// Returns the receiver.
    AppsFlyerObjectScrip& Init(const std::string& key, const std::string& appId,
                               std::function<void(const std::string&)> callback);
};
