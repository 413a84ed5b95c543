#pragma once
// The outcome codes of an advert show, and the callbacks that carry them from the loaders to the
// advert front and from the front to its caller.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

/// What happened to a shown advert.
enum class AdResult : std::int32_t {
    AD_SUCCESS = 1,                     // rewarded: the reward was earned
    AD_CLICK = 2,                       // rewarded: clicked
    AD_Video_Display = 3,               // rewarded: displayed
    AD_Video_Display_Failed = 4,        // (not sent)
    AD_Video_Dismiss = 5,               // rewarded: closed
    AD_Interstitial_SUCCESS = 6,        // interstitial: displayed
    AD_Interstitial_Display_Failed = 7, // interstitial: failed to display
    AD_Interstitial_Dismiss = 8,        // interstitial: closed
};

/// "AD_SUCCESS", ...
std::string_view EnumName(AdResult result);

/// The front's result callback: (result, network name, placement id, places).
using AdResultHandle = std::function<void(AdResult result, const std::string& networkName,
                                          const std::string& placementId, const std::string& places)>;

/// Runs when the banner has loaded.
using OnBannerLoad = std::function<void()>;

namespace corvane::Mediation {

/// A loader's result callback: (result, network name, placement id, places, revenue).
using SendResult = std::function<void(AdResult result, const std::string& networkName, const std::string& placementId,
                                      const std::string& places, double revenue)>;

} // namespace corvane::Mediation
