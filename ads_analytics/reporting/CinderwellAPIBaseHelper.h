#pragma once
// The reporting service's base information (addresses, routes, client name, debug flag) and the
// transport's log, which writes only in debug mode.

#include "ads_analytics/reporting/CinderwellSingleton.h"

#include <string>
#include <string_view>

namespace CinderwellNetwork {

/// Where and as whom the transport posts.
struct CinderwellAPIBaseInfo {
    /// Chooses the development address and turns the transport's log on.
    bool in_debug_mode = false;
    std::string cinder_well_domain_development;
    std::string cinder_well_domain_production;
    std::string cinder_well_ad_event_route;
    std::string cinder_wel_custom_event_route;
    /// The "Client-Name" header.
    std::string client_name;
};

/// Holds one base-information value; Tag keeps the reporting transport's apart from its twin's.
template <class Tag>
class APIBaseHelper : public CinderwellSingleton<APIBaseHelper<Tag>> {
public:
    static CinderwellAPIBaseInfo& Info() { return APIBaseHelper::Instance().m_Info; }
    static bool in_debug_mode() { return Info().in_debug_mode; }
    static void set_in_debug_mode(bool value) { Info().in_debug_mode = value; }
    static const std::string& cinder_well_domain_development() { return Info().cinder_well_domain_development; }
    static const std::string& cinder_well_domain_production() { return Info().cinder_well_domain_production; }
    static const std::string& cinder_well_ad_event_route() { return Info().cinder_well_ad_event_route; }
    static const std::string& cinder_wel_custom_event_route() { return Info().cinder_wel_custom_event_route; }
    static const std::string& client_name() { return Info().client_name; }
    /// Replaces the whole value.
    static void ConfigAPIBaseInfo(const CinderwellAPIBaseInfo& info) { Info() = info; }

private:
    friend class CinderwellSingleton<APIBaseHelper<Tag>>;
    APIBaseHelper() = default;
    CinderwellAPIBaseInfo m_Info;
};

struct CinderwellTag {};
using CinderwellAPIBaseHelper = APIBaseHelper<CinderwellTag>;

/// The transport's log lines, written only while the helper's debug flag is on.
template <class Helper>
struct TransportLogger {
    static void log(std::string_view message);
};

using CinderwellLogger = TransportLogger<CinderwellAPIBaseHelper>;

/// Writes one line of the transport's log.
void WriteTransportLog(std::string_view message);

template <class Helper>
void TransportLogger<Helper>::log(std::string_view message)
{
    if (Helper::in_debug_mode()) {
        WriteTransportLog(message);
    }
}

/// The placeholders of "App/CinderwellNetworkConfig": the signing text and the business host of the
/// custom-event operation (neither is reached by the game).
struct CinderwellNetworkSettings {
    static constexpr const char* kPath = "App/CinderwellNetworkConfig";
    std::string SignSalt;
    std::string CustomEventHost;

    /// Read from the running application's resources.
    static CinderwellNetworkSettings Get();
};

} // namespace CinderwellNetwork
