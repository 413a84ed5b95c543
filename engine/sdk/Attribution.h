#pragma once
// The attribution SDK: start-up with a conversion listener, the customer id, in-app events and the
// SDK's own install id. The stand-in hands its configured conversion text to the listener a set
// number of frames after Start (inside Start for 0, never when none is set), and records every call.

#include "engine/json/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::sdk {

class SdkRecorder;

/// Event values, in the order given.
using AttributionValues = std::vector<std::pair<std::string, std::string>>;

/// Receives the attribution SDK's conversion data.
struct ConversionListener {
    std::function<void(const std::string&)> onConversionDataSuccess;
    std::function<void(const std::string&)> onConversionDataFail;
};

/// Attribution SDK (recording stand-in by default).
class Attribution {
public:
    Attribution(SdkRecorder* recorder, std::string installId, std::string conversionData,
                std::optional<int> conversionFrames);
    virtual ~Attribution() = default;

    virtual void Init(const std::string& devKey, const std::string& appId, ConversionListener listener);
    virtual void SetCustomerUserId(const std::string& id);
    virtual void Start();
    virtual void SendEvent(const std::string& name, const AttributionValues& values);
    /// The SDK's own id of this install.
    virtual std::string GetInstallId() const { return m_InstallId; }

protected:
    void Record(const char* call, Json args) const;

private:
    void Deliver() const;

    SdkRecorder* m_Recorder;
    std::string m_InstallId;
    std::string m_ConversionData;
    std::optional<int> m_ConversionFrames;
    std::shared_ptr<ConversionListener> m_Listener = std::make_shared<ConversionListener>();
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace engine::sdk
