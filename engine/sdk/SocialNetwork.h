#pragma once
// The social-network SDK: initialisation with a completion, app activation, tracking switches, app
// events and purchases. The stand-in finishes initialising inside Init unless its settings say not to
// (then CompleteInit finishes it), and records every call.

#include "engine/json/Json.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

class SdkRecorder;

/// Social-network SDK (recording stand-in by default).
class SocialNetwork {
public:
    SocialNetwork(SdkRecorder* recorder, bool initialiseAtOnce)
        : m_Recorder(recorder), m_InitialiseAtOnce(initialiseAtOnce)
    {}
    virtual ~SocialNetwork() = default;

    virtual bool IsInitialized() const { return m_Initialized; }
    /// Starts initialising; onInit runs when it is done (inside this call for the stand-in by default).
    virtual void Init(const std::string& appId, const std::string& locale, std::function<void(bool)> onHide,
                      std::function<void()> onInit);
    virtual void ActivateApp();
    virtual void SetDataProcessingOptions(const std::vector<std::string>& options);
    virtual void SetAdvertiserIDCollectionEnabled(bool enabled);
    virtual void SetAdvertiserTrackingEnabled(bool enabled);
    /// An app event, with a value to sum when given, and parameters (a JSON object).
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Json& parameters);
    virtual void LogPurchase(float amount, const std::string& currency, const Json& parameters);

    /// Tests: finishes an initialisation that did not finish at once (runs the stored completion).
    void CompleteInit();

protected:
    void Record(const char* call, Json args) const;

private:
    SdkRecorder* m_Recorder;
    bool m_InitialiseAtOnce;
    bool m_Initialized = false;
    std::function<void()> m_OnInit;
};

} // namespace engine::sdk
