/*
 * Records header-bidding calls and answers each LoadAd from m_Settings after the set number of
 * frames. Request ids only link the entries of CreateBannerRequest, LoadAd and Release; the answer
 * does not depend on them.
 */
#include "engine/sdk/HeaderBidding.h"

#include "engine/sdk/FrameDelay.h"
#include "engine/sdk/SdkRecorder.h"

namespace engine::sdk {

void HeaderBidding::Record(const char* call, Json args) const
{
    if (m_Recorder != nullptr) {
        m_Recorder->Record("headerBidding", call, std::move(args));
    }
}

void HeaderBidding::Initialize(const std::string& appId) { Record("Initialize", {{"appId", appId}}); }

void HeaderBidding::EnableLogging(bool enabled) { Record("EnableLogging", {{"enabled", enabled}}); }

void HeaderBidding::UseGeoLocation(bool enabled) { Record("UseGeoLocation", {{"enabled", enabled}}); }

void HeaderBidding::SetMRAIDPolicy(const std::string& policy) { Record("SetMRAIDPolicy", {{"policy", policy}}); }

void HeaderBidding::SetAdNetworkInfo(const std::string& network) { Record("SetAdNetworkInfo", {{"network", network}}); }

void HeaderBidding::SetMRAIDSupportedVersions(const std::vector<std::string>& versions)
{
    Record("SetMRAIDSupportedVersions", {{"versions", versions}});
}

std::int64_t HeaderBidding::CreateBannerRequest(int width, int height, const std::string& slot)
{
    // Ids run 1, 2, 3 and so on for each object and are not reused after Release.
    const std::int64_t id = m_NextRequest++;
    Record("CreateBannerRequest", {{"request", id}, {"width", width}, {"height", height}, {"slot", slot}});
    return id;
}

void HeaderBidding::LoadAd(std::int64_t request, BidHandler onSuccess, BidHandler onFailure)
{
    Record("LoadAd", {{"request", request}});
    // The copy fixes the outcome at the call, so later edits through Settings affect only later
    // loads.
    const HeaderBiddingSettings settings = m_Settings;
    // With frames at 0 the handler runs before LoadAd returns, so the caller must have its own
    // state ready first.
    AfterFrames(m_Alive, settings.frames,
                [settings, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
                    if (settings.succeed) {
                        // Text that does not parse as JSON still counts as success and is passed
                        // on as a plain JSON string.
                        const std::optional<Json> response = TryParseJson(settings.response);
                        if (onSuccess) {
                            onSuccess(response.value_or(Json(settings.response)));
                        }
                    } else if (onFailure) {
                        // The failure reaches the handler as an object with a fixed code and the
                        // configured error text; an empty handler is skipped.
                        onFailure(Json{{"code", "NETWORK_ERROR"}, {"message", settings.error}});
                    }
                });
}

void HeaderBidding::Release(std::int64_t request) { Record("Release", {{"request", request}}); }

} // namespace engine::sdk
