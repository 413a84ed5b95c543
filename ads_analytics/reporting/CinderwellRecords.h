#pragma once
// The income tracker's records: the service's configuration asset, the identity the start-up fills,
// and the income record every event becomes (texts never set are written as "").

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CinderwellNetwork {

/// The asset "Configs/CinderwellConfig".
struct CinderwellConfig {
    static constexpr const char* kPath = "Configs/CinderwellConfig";
    static constexpr const char* kDefaultDomain = "http://127.0.0.1:8890/bussiness";

    bool isDebug = false;
    std::string domain_development = kDefaultDomain;
    std::string domain_production = kDefaultDomain;

    /// The development address when isDebug, else the production one.
    const std::string& Domain() const { return isDebug ? domain_development : domain_production; }
    /// The asset, or none (with a warning naming the fault) when it is missing or unreadable.
    static std::optional<CinderwellConfig> Load();
};

template <class A>
void JsonFields(A& a, CinderwellConfig& r)
{
    a("isDebug", r.isDebug)("domain_development", r.domain_development)("domain_production", r.domain_production);
}

/// Who reports: app, device and user.
struct CinderwellConfigModel {
    std::string app_name;
    std::string app_version;
    std::string user_id;
    std::string bundle_id;
    std::string idfv;
    std::string idfa;
    std::string android_id;
    std::string gaid;
    std::string country_code;
    std::string appsflyer;
    std::string media_source;
    bool in_debug_mode = false;
};

/// The identity every record carries.
struct BaseModel {
    std::string app_name;
    std::string app_version;
    std::string country_code;
    std::string user_id;
    std::string bundle_id;
    std::string idfv;
    std::string idfa;
    std::string android_id;
    std::string gaid;
    std::string appsflyer;
    std::string media_source;
    std::string country;
    std::string pkgname;
};

/// One income record.
struct CinderwellIncomeRecordModel : BaseModel {
    std::string event_name;
    std::string init_time;
    std::int32_t stay_time = 0;
    std::string time;
    std::string currency_code;
    std::string product_id;
    std::string product_name;
    double price = 0.0;
    std::string ad_platform;
    std::string placement_key;
    std::string order_id;
    double ecpm = 0.0;
};

template <class A>
void JsonFields(A& a, CinderwellIncomeRecordModel& r)
{
    a("event_name", r.event_name)("app_name", r.app_name)("app_version", r.app_version)("country_code", r.country_code);
    a("user_id", r.user_id)("bundle_id", r.bundle_id)("idfv", r.idfv)("idfa", r.idfa)("android_id", r.android_id);
    a("gaid", r.gaid)("appsflyer", r.appsflyer)("media_source", r.media_source)("country", r.country);
    a("pkgname", r.pkgname)("init_time", r.init_time)("stay_time", r.stay_time)("time", r.time);
    a("currency_code", r.currency_code)("product_id", r.product_id)("product_name", r.product_name)("price", r.price);
    a("ad_platform", r.ad_platform)("placement_key", r.placement_key)("order_id", r.order_id)("ecpm", r.ecpm);
}

/// A custom record of the service's other route (nothing builds it).
struct CinderwellCustomModel : BaseModel {
    std::string init_time;
    std::int32_t stay_time = 0;
    std::string time;
    std::string action;
    std::string values;
    std::string groups;
};

/// The tracker's advert and purchase event kinds; a record's event_name is the member's name.
enum class CinderAdEventNameEnum { ad_click = 0, video_imp = 1, interstitial_imp = 2, iap = 3 };

std::string_view EnumName(CinderAdEventNameEnum kind);

} // namespace CinderwellNetwork
