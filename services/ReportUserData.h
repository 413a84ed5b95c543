#pragma once
// Business-event records: the base every record carries (identity of app, device and user) and the
// player snapshot the level reports are built on. Texts never set are written as null.

#include "engine/core/Clock.h"
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace BussinessNetwork {

/// Fields of every business record.
struct ReportBaseModel {
    ReportBaseModel() : client_time_stamp(engine::Clock::UnixMilliseconds()) {}
    virtual ~ReportBaseModel() = default;

    std::optional<std::string> action;
    std::optional<std::string> app_name;
    std::optional<std::string> app_version;
    std::optional<std::string> app_version_code;
    std::optional<std::string> country_lang;
    std::optional<std::string> country_code;
    std::optional<std::string> timezone;
    std::optional<std::string> bundle_id;
    std::optional<std::string> device_id;
    std::optional<std::string> gaid;
    std::optional<std::string> os;
    std::optional<std::string> ba;
    std::optional<std::string> md;
    /// Local time at submission, "yyyy-MM-dd HH:mm:ss".
    std::optional<std::string> client_time;
    /// UTC unix milliseconds at the record's construction.
    std::int64_t client_time_stamp;
    std::optional<std::string> user_id;
    std::int32_t iapFlag = 0;
    std::int32_t remove_ads = 0;
    std::int32_t vip_flag = 0;
    std::int32_t group_id = 0;
    std::optional<std::string> install_time;
    /// 1 posts the record at once on its own; any other value queues it.
    std::int32_t reportModel = 0;
};

template <class A>
void ReportBaseFields(A& a, ReportBaseModel& r)
{
    a("action", r.action)("app_name", r.app_name)("app_version", r.app_version)("app_version_code", r.app_version_code);
    a("country_lang", r.country_lang)("country_code", r.country_code)("timezone", r.timezone)("bundle_id", r.bundle_id);
    a("device_id", r.device_id)("gaid", r.gaid)("os", r.os)("ba", r.ba)("md", r.md)("client_time", r.client_time);
    a("client_time_stamp", r.client_time_stamp)("user_id", r.user_id)("iapFlag", r.iapFlag)("remove_ads", r.remove_ads);
    a("vip_flag", r.vip_flag)("group_id", r.group_id)("install_time", r.install_time)("reportModel", r.reportModel);
}

template <class A>
void JsonFields(A& a, ReportBaseModel& r)
{
    ReportBaseFields(a, r);
}

} // namespace BussinessNetwork

/// The player snapshot of the level reports.
struct ReportUserData : BussinessNetwork::ReportBaseModel {
    std::int32_t level = 0;
    std::int32_t coin = 0;
    std::int32_t prop_value = 0;
    std::int32_t prop_count = 0;
    std::optional<std::string> prop_data;
    std::int32_t videoCount = 0;
    std::int32_t interCount = 0;
};

template <class A>
void ReportUserDataFields(A& a, ReportUserData& r)
{
    BussinessNetwork::ReportBaseFields(a, r);
    a("level", r.level)("coin", r.coin)("prop_value", r.prop_value)("prop_count", r.prop_count);
    a("prop_data", r.prop_data)("videoCount", r.videoCount)("interCount", r.interCount);
}

template <class A>
void JsonFields(A& a, ReportUserData& r)
{
    ReportUserDataFields(a, r);
}
