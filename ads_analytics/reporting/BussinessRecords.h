#pragma once
// The business-event records built on ReportBaseModel (texts never set are written as null), the
// identity the queue fills them with, and the action names.

#include "services/ReportUserData.h"
#include "services/ShopModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace BussinessNetwork {

/// Identity of the app and device, built on the first submission.
struct BussinessConfigModel {
    std::string app_name;
    std::string app_version;
    std::string user_id;
    std::string bundle_id;
    std::string android_id;
    std::string gaid;
    std::optional<std::string> country_code;
    std::string timezone;
    std::string ba;
    std::string os;
    bool in_debug_mode = false;
};

/// An advert watched.
struct ADReportModel : ReportBaseModel {
    std::optional<std::string> channel;
};
template <class A>
void JsonFields(A& a, ADReportModel& r)
{
    ReportBaseFields(a, r);
    a("channel", r.channel);
}

/// A custom event with a value.
struct EventReportModel : ReportBaseModel {
    std::optional<std::string> value;
};
template <class A>
void JsonFields(A& a, EventReportModel& r)
{
    ReportBaseFields(a, r);
    a("value", r.value);
}

} // namespace BussinessNetwork

namespace Report::Model {

/// A shop purchase, posted at once on its own.
struct ShopBuyModel : BussinessNetwork::ReportBaseModel {
    std::optional<std::string> iap_id;
    std::optional<std::string> price;
    std::optional<std::string> reward_data;
    std::optional<std::string> coin;
    std::optional<std::string> prop_data;
    std::int32_t prop_count = 0;
    std::int64_t prop_value = 0;
    std::optional<std::string> extra;
    std::optional<std::string> extra_1;
    std::optional<std::string> extra_2;
    std::optional<std::string> channel;
    std::optional<std::string> propName;

    /// "Mart" for the shop entry, bought through channel.
    static ShopBuyModel Build(const ShopModel& shopConfig, const std::string& channel);
};
template <class A>
void JsonFields(A& a, ShopBuyModel& r)
{
    BussinessNetwork::ReportBaseFields(a, r);
    a("iap_id", r.iap_id)("price", r.price)("reward_data", r.reward_data)("coin", r.coin)("prop_data", r.prop_data);
    a("prop_count", r.prop_count)("prop_value", r.prop_value)("extra", r.extra)("extra_1", r.extra_1);
    a("extra_2", r.extra_2)("channel", r.channel)("propName", r.propName);
}

} // namespace Report::Model

/// The level reports' records, on the player snapshot.
struct ReportLevelBase : ReportUserData {
    std::int32_t version = 0;
};
template <class A>
void JsonFields(A& a, ReportLevelBase& r)
{
    ReportUserDataFields(a, r);
    a("version", r.version);
}

struct ReportPlayLevel : ReportLevelBase {
    std::int32_t duration = 0;
    std::int32_t cost_num = 0;
    std::int32_t cost_value = 0;
    std::optional<std::string> cost_data;
};
template <class A>
void ReportPlayLevelFields(A& a, ReportPlayLevel& r)
{
    ReportUserDataFields(a, r);
    a("version", r.version)("duration", r.duration)("cost_num", r.cost_num)("cost_value", r.cost_value);
    a("cost_data", r.cost_data);
}
template <class A>
void JsonFields(A& a, ReportPlayLevel& r)
{
    ReportPlayLevelFields(a, r);
}

struct ReportPlayLevelExtra : ReportPlayLevel {
    std::optional<std::string> extra;
};
template <class A>
void JsonFields(A& a, ReportPlayLevelExtra& r)
{
    ReportPlayLevelFields(a, r);
    a("extra", r.extra);
}

struct ReportLevelCom : ReportLevelBase {};
template <class A>
void JsonFields(A& a, ReportLevelCom& r)
{
    ReportUserDataFields(a, r);
    a("version", r.version);
}

/// A screen shown.
struct ReportUICom : BussinessNetwork::ReportBaseModel {
    std::int32_t level = 0;
};
template <class A>
void JsonFields(A& a, ReportUICom& r)
{
    BussinessNetwork::ReportBaseFields(a, r);
    a("level", r.level);
}

/// Props used in a level (nothing builds it).
struct ReportUseProps {
    std::int32_t cost_num = 0;
    std::int32_t cost_value = 0;
    std::optional<std::string> cost_data;
};
template <class A>
void JsonFields(A& a, ReportUseProps& r)
{
    a("cost_num", r.cost_num)("cost_value", r.cost_value)("cost_data", r.cost_data);
}

namespace Kestrel::Reported::ReportActionConstant {
inline constexpr const char* StartGame = "StartGame";
inline constexpr const char* EnterStage = "EnterStage";
inline constexpr const char* SuccessStage = "SuccessStage";
inline constexpr const char* FailedStage = "FailedStage";
inline constexpr const char* ReviveStage = "ReviveStage";
inline constexpr const char* PropsGet = "PropsGet";
inline constexpr const char* PropsCost = "PropsCost";
inline constexpr const char* Mart = "Mart";
inline constexpr const char* VideoAD = "VideoAD";
inline constexpr const char* InterstitialAds = "InterstitialAds";
inline constexpr const char* SuperEnergy = "SuperEnergy";
} // namespace Kestrel::Reported::ReportActionConstant
