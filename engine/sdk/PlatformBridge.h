#pragma once
// The platform (Android) side of the SDK layer: its messages to scene objects by name, and the
// platform work that answers with such a message (the advertising-id fetch, the consent flow). A
// message may be sent from any thread; it reaches the object on the main thread through the
// main-thread queue, in the next frame, and is recorded there.

#include "engine/json/Json.h"
#include "engine/sdk/SdkSettings.h"

#include <memory>
#include <string>

namespace engine::sdk {

class SdkRecorder;

/// A component that takes platform messages addressed to its object.
class PlatformMessageReceiver {
public:
    virtual ~PlatformMessageReceiver() = default;
    /// Handles a message; false when the method is not one of its own.
    virtual bool OnPlatformMessage(const std::string& method, const std::string& text) = 0;
};

/// The platform side (stand-in by default).
class PlatformBridge {
public:
    PlatformBridge(SdkRecorder* recorder, PlatformSettings settings)
        : m_Recorder(recorder), m_Settings(std::move(settings))
    {}
    virtual ~PlatformBridge() = default;

    /// Sends a message to the active scene object of that name; any thread.
    static void SendMessage(const std::string& objectName, const std::string& method, const std::string& text);
    /// Hands a message to the object's receivers now (main thread); false when nothing took it.
    bool Deliver(const std::string& objectName, const std::string& method, const std::string& text);

    /// Starts the advertising-id fetch; "handleGaid" with the configured answer follows.
    virtual void StartAdvertisingIdFetch();
    /// Runs the consent flow; "InitAds" follows when the settings say so.
    virtual void StartConsentFlow(bool debug);

    PlatformSettings& Settings() { return m_Settings; }

protected:
    void Record(const char* call, Json args) const;

private:
    SdkRecorder* m_Recorder;
    PlatformSettings m_Settings;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace engine::sdk
