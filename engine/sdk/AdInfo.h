#pragma once
// What the advert mediation SDK tells about one advert (displayed, paid, failed).

#include <string>

namespace engine::sdk {

/// The mediation SDK's advert-information record.
struct AdInfo {
    /// The ad network that served the advert.
    std::string NetworkName;
    /// The network's own placement id.
    std::string NetworkPlacement;
    /// "REWARDED", "INTER", "BANNER".
    std::string AdFormat;
    /// The mediation unit the advert was shown through.
    std::string AdUnitIdentifier;
    /// The impression's revenue in US dollars (negative when the network gives none).
    double Revenue = 0.0;
};

} // namespace engine::sdk
