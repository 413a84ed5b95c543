#pragma once
// The header-bidding advert SDK: start-up settings and banner bid requests whose answer (or error)
// the mediation SDK's banner then carries. The stand-in answers every bid from its settings
// (SdkSettings::headerBidding: by default a failure at once, as without a network) and records every
// call.

#include "engine/json/Json.h"
#include "engine/sdk/SdkSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdk {

class SdkRecorder;

/// Header-bidding SDK (recording stand-in by default).
class HeaderBidding {
public:
    using BidHandler = std::function<void(const Json&)>;

    HeaderBidding(SdkRecorder* recorder, HeaderBiddingSettings settings)
        : m_Recorder(recorder), m_Settings(std::move(settings))
    {}
    virtual ~HeaderBidding() = default;

    virtual void Initialize(const std::string& appId);
    virtual void EnableLogging(bool enabled);
    virtual void UseGeoLocation(bool enabled);
    /// "CUSTOM" or another policy name of the SDK.
    virtual void SetMRAIDPolicy(const std::string& policy);
    virtual void SetAdNetworkInfo(const std::string& network);
    virtual void SetMRAIDSupportedVersions(const std::vector<std::string>& versions);
    /// A banner bid request of the size for the slot; its id.
    virtual std::int64_t CreateBannerRequest(int width, int height, const std::string& slot);
    /// Asks for the request's bid; exactly one of the handlers runs, with the bid's answer or its error.
    virtual void LoadAd(std::int64_t request, BidHandler onSuccess, BidHandler onFailure);
    /// Lets go of a request.
    virtual void Release(std::int64_t request);

    HeaderBiddingSettings& Settings() { return m_Settings; }

protected:
    void Record(const char* call, Json args) const;

private:
    SdkRecorder* m_Recorder;
    HeaderBiddingSettings m_Settings;
    std::int64_t m_NextRequest = 1;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace engine::sdk
