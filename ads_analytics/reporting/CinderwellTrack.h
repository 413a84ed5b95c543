#pragma once
// The income tracker: turns income happenings (first launch, launch, channel confirmation, advert
// impressions, purchases, the install day's ad-value bucket, custom level events) into income records,
// keeps them pending under "ad_event_local_key_v2" (the bare JSON array text, written and flushed at
// every change) and posts them one record per request to the reporting service. Every track call, a
// 60 s routine and each focus gain run the submit policy (n <= 4: the oldest one; else n / 4 of them).
//
// Delivery is at least once: a post's record stays stored under "ad_event_local_key_v2_inflight" until
// that post's result has been handled (a failure first puts it back in the pending list), and the
// next run puts what a killed run left there ahead of its pending list. A record may arrive twice.

#include "ads_analytics/reporting/CinderwellRecords.h"
#include "ads_analytics/reporting/InflightStore.h"

#include "engine/core/Routine.h"
#include "foundation/tools/MonoSingleton.h"

#include <optional>
#include <string>
#include <vector>

namespace CinderwellNetwork {

/// The tracker's base: the record time format and the submit hook.
template <class T>
class CinderTrackBase : public Kestrel::Tools::MonoSingleton<T> {
public:
    /// "2024-05-01T08:09:10.123Z", applied to UTC.
    static constexpr const char* date_time_format_string = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff'Z'";
    virtual void SubmitAllIncomeEvents() {}
};

class CinderwellTrack : public CinderTrackBase<CinderwellTrack> {
public:
    static constexpr int income_event_request_trigger_count = 1;
    static constexpr int income_event_request_batch_count = 4;
    static constexpr int income_event_request_interval = 60;
    static constexpr const char* ad_event_local_key = "ad_event_local_key_v2";
    static constexpr const char* kInflightKey = "ad_event_local_key_v2_inflight";
    static constexpr const char* kInitTimeKey = "init_time";
    static constexpr const char* kConfirmChannelKey = "confirm_channel";

    /// Loads the service's asset, points the transport at it and starts the timed submission.
    void Awake() override;
    /// Regaining focus submits what is pending.
    void OnApplicationFocus(bool hasFocus) override;

    /// Keeps the identity, sets the transport's debug flag and loads the pending list (putting what an
    /// earlier run left in flight ahead of it, once per run).
    void Config(const CinderwellConfigModel& configModel);

    void TrackFirstLaunchEvent();
    void TrackLaunchEvent();
    void TrackChannelConfirmEvent();
    void TrackAdEvent(CinderAdEventNameEnum event_name, const std::string& ad_platform,
                      const std::string& placement_key, double ecpm);
    void TrackAdNetworkManagerEvent(const std::string& advalue, const std::string& BeforeReportNumber,
                                    const std::string& ReportNumber, std::int32_t watchTimes);
    void TrackCustomEvent(const std::string& event_name, const std::string& ad_platform);
    void TrackIAPEvent(double price, const std::string& currency_code, const std::string& product_name,
                       const std::string& product_id, const std::string& order_id, const std::string& isValid);
    void TrackIAPSubscriptionEvent(double price, const std::string& currency_code, const std::string& product_name,
                                   const std::string& product_id, const std::string& order_id,
                                   const std::string& isValid);

    /// The submit policy.
    void SubmitAllIncomeEvents() override;

    /// True while "init_time" is not stored.
    bool IsFirstLaunch() const;
    /// The stored install moment; stored (and flushed) as now when absent.
    std::string GetInitTimeString();
    /// The install moment as unix milliseconds; none (with a warning) when its text does not parse.
    std::optional<std::int64_t> GetInitTime();
    /// Whether the channel confirmation was recorded; records it (stored and flushed) when not.
    bool HaveConfirmedChannel();
    /// Logs an error when both the device id and the advertising id are empty.
    void CheckConfigValidity() const;

    const std::optional<CinderwellConfigModel>& configModel() const { return m_ConfigModel; }
    const std::vector<CinderwellIncomeRecordModel>& incomeRecords() const { return m_IncomeRecords; }
    /// Posts whose result is still to be handled.
    std::size_t InflightCount() const { return m_Inflight.Count(); }

    /// Parses the record time format back to unix milliseconds.
    static std::optional<std::int64_t> ParseRecordTime(std::string_view text);
    static std::string FormatRecordTime(std::int64_t unixMilliseconds);

private:
    void TrackIAPRelatedEvent(const std::string& event_name, double price, const std::string& currency_code,
                              const std::string& product_name, const std::string& product_id,
                              const std::string& order_id, const std::string& isValid);
    void TrackLaunchRecord(const char* eventName);
    /// Whether the tracker has its configuration (a warning that the event is dropped when not).
    bool IsConfigured(std::string_view eventName) const;
    /// Configures through the start-up bridge when needed; false when no configuration came of it.
    bool EnsureConfigured();
    CinderwellIncomeRecordModel NewRecord(std::string eventName);
    void BuildRecordByModel(CinderwellIncomeRecordModel& record, const CinderwellConfigModel& config);
    void Track(CinderwellIncomeRecordModel record);
    /// Appends a new record unless a pending one has the same event and time ("report_double").
    void AddIncomeRecords(CinderwellIncomeRecordModel record);
    void UpdateIncomeEventLocalRecords() const;
    void TryToSubmitIncomeEventsIfCountEnough();
    void BatchSubmitIncomeEvents(const CinderwellIncomeRecordModel& record, const std::string& entry);
    void LoadPendingRecords();
    engine::Routine TimedSubmission();

    std::optional<CinderwellConfigModel> m_ConfigModel;
    std::vector<CinderwellIncomeRecordModel> m_IncomeRecords;
    InflightStore m_Inflight{kInflightKey};
    bool m_InflightRecovered = false;
    bool m_Created = false;
};

} // namespace CinderwellNetwork
