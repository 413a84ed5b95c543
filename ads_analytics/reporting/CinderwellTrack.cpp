/*
 * Turns launches, adverts and purchases into income records and posts them, keeping each one
 * stored until a reply settles it. A tracking method fills the event's own fields,
 * BuildRecordByModel adds identity and times, and Track stores the pending list before anything is
 * sent. Submission, set off by the list's size, a timer or regained focus, moves records from the
 * front of the pending list to the in-flight store and posts each on its own; a failed post puts
 * its record back. Awake sets the addresses and starts the timer, and Config must supply the
 * identity before a record can be built.
 */
#include "ads_analytics/reporting/CinderwellTrack.h"

#include "ads_analytics/analytics/EventLogger.h"
#include "ads_analytics/reporting/AdReportUtil.h"
#include "ads_analytics/reporting/CinderwellAPIBaseHelper.h"
#include "ads_analytics/reporting/CinderwellRequest.h"
#include "ads_analytics/reporting/JsonHelper.h"
#include "ads_analytics/reporting/ReportingCheckpoint.h"
#include "services/GameService.h"

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace CinderwellNetwork {

using engine::PlayerPrefs;

namespace {

constexpr const char* kLogTag = "[CinderwellTrack] ";

// Reads exactly count decimal digits starting at the given position: "2024" builds 2, 20, 202,
// 2024. On false, out may hold a partial number and must not be used.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out)
{
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        // The cast matters because std::isdigit is undefined for negative char values, which bytes
        // outside ASCII can be.
        if (i >= text.size() || std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            return false;
        }
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

// Accepts one fixed layout of 24 characters and gives none for anything else. The length is tested
// first, so the fixed positions read after it are in range.
std::optional<std::int64_t> CinderwellTrack::ParseRecordTime(std::string_view text)
{
    // yyyy-MM-ddTHH:mm:ss.fffZ
    if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != '.' || text[23] != 'Z') {
        return std::nullopt;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second) ||
        !ReadDigits(text, 20, 3, ms)) {
        return std::nullopt;
    }
    // The month is checked before DaysInMonth is called with it. An hour of 24 or a leap second of
    // 60 is rejected.
    if (month < 1 || month > 12 || day < 1 || day > engine::DateTime::DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    return engine::DateTime(year, month, day, hour, minute, second, ms, engine::DateTimeKind::Utc).ToUnixMilliseconds();
}

// Works in UTC, as ParseRecordTime does, so the device's time zone does not shift a stored moment.
std::string CinderwellTrack::FormatRecordTime(std::int64_t unixMilliseconds)
{
    return engine::DateTime::FromUnixMilliseconds(unixMilliseconds, engine::DateTimeKind::Utc)
        .ToString(date_time_format_string);
}

void CinderwellTrack::Awake()
{
    // A second run would start a second timed routine beside the first. The flag is set before the
    // asset is loaded, so a failed load is not tried again by this object.
    if (m_Created) {
        return;
    }
    m_Created = true;
    const std::optional<CinderwellConfig> config = CinderwellConfig::Load();
    if (!config) {
        engine::Log::Error("CinderwellConfig 设置不存在");
        return;
    }
    const std::string clientName = GameService::Instance().GetGameName();
    CinderwellAPIBaseInfo& info = CinderwellAPIBaseHelper::Info();
    // Config later copies the identity's flag over this one, so it has to run after Awake for its
    // value to last.
    info.in_debug_mode = false;
    // Both addresses get the one that the asset's isDebug selects. The debug flag set by Config
    // therefore changes whether the transport logs, not where it posts.
    info.cinder_well_domain_development = config->Domain();
    info.cinder_well_domain_production = config->Domain();
    info.cinder_well_ad_event_route = "/" + clientName;
    info.cinder_wel_custom_event_route = "/" + clientName;
    info.client_name = clientName;
    StartRoutine(TimedSubmission());
}

// Waits before submitting, so the first timed submission comes one full interval after the start.
// The loop has no exit of its own.
engine::Routine CinderwellTrack::TimedSubmission()
{
    for (;;) {
        co_await engine::WaitForSeconds(static_cast<float>(income_event_request_interval));
        SubmitAllIncomeEvents();
    }
}

void CinderwellTrack::OnApplicationFocus(bool hasFocus)
{
    // Losing focus needs no work here, since Track has already stored the pending list.
    if (hasFocus) {
        SubmitAllIncomeEvents();
    }
}

// The new identity applies to records built from now on; pending ones keep the identity copied
// into them. Reloading replaces the list in memory, which works because changes to that list are
// stored as they are made.
void CinderwellTrack::Config(const CinderwellConfigModel& configModel)
{
    m_ConfigModel = configModel;
    CinderwellAPIBaseHelper::set_in_debug_mode(configModel.in_debug_mode);
    LoadPendingRecords();
}

void CinderwellTrack::LoadPendingRecords()
{
    const engine::Json stored = LoadStoredArray(ad_event_local_key, "CinderwellTrack");
    std::vector<CinderwellIncomeRecordModel> pending;
    std::string error;
    if (!engine::FromJson(stored, pending, &error)) {
        engine::Log::Warning(std::string(kLogTag) + "the pending records are unreadable (" + error +
                             "); they are kept under \"" + ad_event_local_key + "_bad\"");
        // The next store overwrites the original key, so the unreadable text is copied aside
        // first.
        PlayerPrefs::SetString(std::string(ad_event_local_key) + "_bad", engine::DumpJson(stored));
        // A failed parse may have filled part of the list.
        pending.clear();
    }
    // Done on the first load only. On a later Config call the in-flight entries belong to this
    // run's own posts, and recovering them would send those records twice.
    if (!m_InflightRecovered) {
        // What a killed run left in flight goes ahead: stored in the pending list first, then let go.
        m_InflightRecovered = true;
        m_Inflight.Load();
        std::vector<CinderwellIncomeRecordModel> recovered;
        for (const engine::Json& entry : m_Inflight.Entries()) {
            std::vector<CinderwellIncomeRecordModel> records;
            if (engine::FromJson(entry, records)) {
                recovered.insert(recovered.end(), records.begin(), records.end());
            }
        }
        if (m_Inflight.Count() > 0) {
            // Recovered records had left the front of the list earlier, so they go back ahead of
            // the others.
            pending.insert(pending.begin(), recovered.begin(), recovered.end());
            m_IncomeRecords = std::move(pending);
            // Must come before the in-flight store is cleared: a kill between the two steps then
            // repeats records instead of losing them.
            UpdateIncomeEventLocalRecords();
            m_Inflight.Clear();
            return;
        }
    }
    m_IncomeRecords = std::move(pending);
}

// True until the install moment is stored. Building any record stores it, so the first-launch
// event has to be tracked before all others.
bool CinderwellTrack::IsFirstLaunch() const { return !PlayerPrefs::HasKey(kInitTimeKey); }

std::string CinderwellTrack::GetInitTimeString()
{
    if (PlayerPrefs::HasKey(kInitTimeKey)) {
        return PlayerPrefs::GetString(kInitTimeKey, "");
    }
    // Only the first call takes the clock's time. It is saved at once, so later calls and later
    // runs return the same text.
    const std::string now = FormatRecordTime(engine::Clock::UnixMilliseconds());
    PlayerPrefs::SetString(kInitTimeKey, now);
    PlayerPrefs::Save();
    return now;
}

// Goes through GetInitTimeString, so it too creates the moment when none is stored. Unreadable
// text is left in place and gives none.
std::optional<std::int64_t> CinderwellTrack::GetInitTime()
{
    const std::string text = GetInitTimeString();
    const std::optional<std::int64_t> parsed = ParseRecordTime(text);
    if (!parsed) {
        engine::Log::Warning(std::string(kLogTag) + "the stored install moment \"" + text +
                             "\" does not parse; stay_time is 0");
    }
    return parsed;
}

// Tests and marks in one step: the first call returns false and stores the mark, and later calls
// return true. Call it only when the record will really be made.
bool CinderwellTrack::HaveConfirmedChannel()
{
    if (PlayerPrefs::HasKey(kConfirmChannelKey)) {
        return true;
    }
    PlayerPrefs::SetString(kConfirmChannelKey, "confirmed");
    PlayerPrefs::Save();
    return false;
}

// Only logs and never stops tracking. One of android_id and gaid is enough, and nothing is checked
// before an identity is set.
void CinderwellTrack::CheckConfigValidity() const
{
    if (m_ConfigModel && m_ConfigModel->android_id.empty() && m_ConfigModel->gaid.empty()) {
        engine::Log::Error("android idfa & idfv can not both null");
    }
}

CinderwellIncomeRecordModel CinderwellTrack::NewRecord(std::string eventName)
{
    CinderwellIncomeRecordModel record;
    record.event_name = std::move(eventName);
    return record;
}

// Writes the identity and time fields and leaves the event's own, such as price or ecpm, alone, so
// callers may fill those beforehand. A time or stay_time set before this call is lost.
void CinderwellTrack::BuildRecordByModel(CinderwellIncomeRecordModel& record, const CinderwellConfigModel& config)
{
    record.app_name = config.app_name;
    record.app_version = config.app_version;
    record.country_code = config.country_code;
    record.user_id = config.user_id;
    record.bundle_id = config.bundle_id;
    record.idfv = config.idfv;
    record.idfa = config.idfa;
    record.android_id = config.android_id;
    record.gaid = config.gaid;
    record.appsflyer = config.appsflyer;
    record.media_source = config.media_source;
    record.country = config.country_code;
    record.pkgname = config.bundle_id;
    record.init_time = GetInitTimeString();
    const std::optional<std::int64_t> installed = GetInitTime();
    // Read after the install moment, so a first launch does not come out with a negative stay. An
    // install at 1,000,000 ms and a clock at 1,090,500 ms give 90 seconds, the remainder being cut
    // off.
    const std::int64_t now = engine::Clock::UnixMilliseconds();
    if (installed) {
        const std::int64_t seconds = (now - *installed) / 1000;
        // A clock set back gives a negative stay, which is kept; the clamp only prevents overflow
        // of the 32-bit field.
        record.stay_time = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            seconds, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    } else {
        record.stay_time = 0;
    }
    record.time = FormatRecordTime(now);
}

// Warns and lets the caller drop the event, whereas EnsureConfigured first tries to set the
// tracker up.
bool CinderwellTrack::IsConfigured(std::string_view eventName) const
{
    if (!m_ConfigModel) {
        engine::Log::Warning(std::string(kLogTag) + std::string(eventName) +
                             " dropped: the tracker has no configuration");
    }
    return m_ConfigModel.has_value();
}

bool CinderwellTrack::EnsureConfigured()
{
    if (!m_ConfigModel) {
        AdReportUtil::InitCinderTrack();
    }
    // Tested again because the set-up may have left no identity; the caller then drops its event.
    return m_ConfigModel.has_value();
}

// The order matters: the list is stored before any submission, so a kill during sending still
// finds the record.
void CinderwellTrack::Track(CinderwellIncomeRecordModel record)
{
    AddIncomeRecords(std::move(record));
    UpdateIncomeEventLocalRecords();
    ReportingCheckpoint::Reach(ReportingCheckpoint::kIncomePendingStored);
    TryToSubmitIncomeEventsIfCountEnough();
}

// A record is a duplicate when a pending one has the same time and event name; records already in
// flight are not compared. Launch records carry the install moment as their time, so a second
// "launch" is dropped and logged as "report_double" while an earlier one is still pending.
void CinderwellTrack::AddIncomeRecords(CinderwellIncomeRecordModel record)
{
    const bool twin = std::any_of(m_IncomeRecords.begin(), m_IncomeRecords.end(), [&](const auto& pending) {
        return pending.time == record.time && pending.event_name == record.event_name;
    });
    if (twin) {
        EventLogger::Instance().LogEventTotal("report_double", record.event_name, "");
        return;
    }
    m_IncomeRecords.push_back(std::move(record));
}

void CinderwellTrack::UpdateIncomeEventLocalRecords() const
{
    PlayerPrefs::SetString(ad_event_local_key, JsonHelper::listToJson(m_IncomeRecords));
    PlayerPrefs::Save();
}

void CinderwellTrack::TryToSubmitIncomeEventsIfCountEnough()
{
    if (static_cast<int>(m_IncomeRecords.size()) >= income_event_request_trigger_count) {
        SubmitAllIncomeEvents();
    }
}

void CinderwellTrack::SubmitAllIncomeEvents()
{
    const int n = static_cast<int>(m_IncomeRecords.size());
    if (n < 1) {
        return;
    }
    // Sets the number of rounds, each posting one record. If the batch count were 10, then 7
    // pending would give 1 round, and 25 would give 25 / 10 = 2 rounds, leaving 23 for a later
    // trigger. Fixing the number beforehand keeps records that are put back from prolonging the
    // loop.
    const int k = n <= income_event_request_batch_count ? 1 : n / income_event_request_batch_count;
    for (int i = 0; i < k && !m_IncomeRecords.empty(); ++i) {
        // A copy, because the erase below destroys the element.
        const CinderwellIncomeRecordModel record = m_IncomeRecords.front();
        // Stored in flight before it leaves the pending list, so a kill finds it in one or both.
        const std::string entry = m_Inflight.Add(engine::ToJson(std::vector<CinderwellIncomeRecordModel>{record}));
        ReportingCheckpoint::Reach(ReportingCheckpoint::kIncomeInflightStored);
        // Removed before the post, so that a failure can append the record again without leaving
        // two copies in the list.
        m_IncomeRecords.erase(m_IncomeRecords.begin());
        BatchSubmitIncomeEvents(record, entry);
    }
    UpdateIncomeEventLocalRecords();
}

// Posts one record and settles its in-flight entry. The request runs its done callback after the
// failure or unreadable one, so a record put back is stored as pending before its entry is
// removed. A reply that is valid JSON but does not fit the output counts as taken.
void CinderwellTrack::BatchSubmitIncomeEvents(const CinderwellIncomeRecordModel& record, const std::string& entry)
{
    // May go out of scope before the reply arrives, as the callbacks hold copies of what they
    // need.
    CinderwellRequest<CinderwellAdRecordOperation, CinderwellAdRecordInput, CinderwellAdRecordOutput> request;
    request.API.input.Record = JsonHelper::listToJson(std::vector<CinderwellIncomeRecordModel>{record});
    // The tracker may be gone when the reply comes. Get then gives null, nothing is changed, and
    // the entry stays in flight for a later load to recover.
    const engine::Ref<CinderwellTrack> self = this;
    const auto putBack = [self, record] {
        if (CinderwellTrack* tracker = self.Get()) {
            // Back without the duplicate test: this record is no new one.
            tracker->m_IncomeRecords.push_back(record);
            tracker->UpdateIncomeEventLocalRecords();
        }
    };
    request.Request([](const CinderwellAdRecordOutput&) {},
                    [putBack](const NetworkError& error) {
                        CinderwellLogger::log(error.ToString());
                        putBack();
                    },
                    [self, entry] {
                        ReportingCheckpoint::Reach(ReportingCheckpoint::kIncomeReplyHandled);
                        if (CinderwellTrack* tracker = self.Get()) {
                            tracker->m_Inflight.Remove(entry);
                        }
                    },
                    [putBack](const std::string& text) {
                        // A success status whose body is not JSON at all came from something between
                        // (a captive portal, a proxy), not from the service: the record was not taken.
                        if (!engine::TryParseJson(text)) {
                            engine::Log::Warning(std::string(kLogTag) +
                                                 "a success reply that is not JSON; the record is sent again");
                            putBack();
                        }
                    });
}

void CinderwellTrack::TrackFirstLaunchEvent()
{
    // Without a configuration the event is dropped before the install moment is stored, so a later
    // call can still report it.
    if (IsFirstLaunch()) {
        TrackLaunchRecord("first_launch");
    }
}

void CinderwellTrack::TrackLaunchEvent() { TrackLaunchRecord("launch"); }

void CinderwellTrack::TrackLaunchRecord(const char* eventName)
{
    if (!IsConfigured(eventName)) {
        return;
    }
    CinderwellIncomeRecordModel record = NewRecord(eventName);
    // Must precede the assignments below: it creates init_time on a first launch and overwrites
    // time and stay_time.
    BuildRecordByModel(record, *m_ConfigModel);
    // Both launch records are dated at the install moment.
    record.time = record.init_time;
    record.stay_time = 0;
    Track(std::move(record));
}

void CinderwellTrack::TrackChannelConfirmEvent()
{
    // Checked before HaveConfirmedChannel, which would otherwise use up the single confirmation on
    // an event that is then dropped.
    if (!IsConfigured("channel_confirm")) {
        return;
    }
    if (HaveConfirmedChannel()) {
        return;
    }
    CinderwellIncomeRecordModel record = NewRecord("channel_confirm");
    BuildRecordByModel(record, *m_ConfigModel);
    Track(std::move(record));
}

void CinderwellTrack::TrackAdEvent(CinderAdEventNameEnum event_name, const std::string& ad_platform,
                                   const std::string& /*placement_key*/, double ecpm)
{
    if (!EnsureConfigured()) {
        return;
    }
    CinderwellIncomeRecordModel record = NewRecord(std::string(EnumName(event_name)));
    // The platform field takes a fixed text, and the caller's ad_platform is recorded as the
    // placement key.
    record.ad_platform = "BIDER_MAX";
    record.placement_key = ad_platform;
    record.ecpm = ecpm;
    BuildRecordByModel(record, *m_ConfigModel);
    Track(std::move(record));
}

void CinderwellTrack::TrackAdNetworkManagerEvent(const std::string& advalue, const std::string& BeforeReportNumber,
                                                 const std::string& ReportNumber, std::int32_t watchTimes)
{
    if (!EnsureConfigured()) {
        return;
    }
    CinderwellIncomeRecordModel record = NewRecord("ad_network");
    // The arguments travel in the income record's existing fields, so watchTimes goes out as ecpm:
    // 5 becomes 5.0.
    record.ad_platform = advalue;
    record.placement_key = ReportNumber;
    record.ecpm = watchTimes;
    record.product_id = BeforeReportNumber;
    BuildRecordByModel(record, *m_ConfigModel);
    Track(std::move(record));
}

// Takes any text as the event name and writes ad_platform to two fields. Without a configuration
// it warns and drops the event, with no attempt at set-up.
void CinderwellTrack::TrackCustomEvent(const std::string& event_name, const std::string& ad_platform)
{
    if (!IsConfigured(event_name)) {
        return;
    }
    CinderwellIncomeRecordModel record = NewRecord(event_name);
    record.ad_platform = ad_platform;
    record.placement_key = ad_platform;
    BuildRecordByModel(record, *m_ConfigModel);
    Track(std::move(record));
}

void CinderwellTrack::TrackIAPEvent(double price, const std::string& currency_code, const std::string& product_name,
                                    const std::string& product_id, const std::string& order_id,
                                    const std::string& isValid)
{
    TrackIAPRelatedEvent("iap", price, currency_code, product_name, product_id, order_id, isValid);
}

void CinderwellTrack::TrackIAPSubscriptionEvent(double price, const std::string& currency_code,
                                                const std::string& product_name, const std::string& product_id,
                                                const std::string& order_id, const std::string& isValid)
{
    TrackIAPRelatedEvent("IAP/subscription", price, currency_code, product_name, product_id, order_id, isValid);
}

// Shared by both purchase events, which differ only in their name. The isValid text is carried in
// placement_key.
void CinderwellTrack::TrackIAPRelatedEvent(const std::string& event_name, double price,
                                           const std::string& currency_code, const std::string& product_name,
                                           const std::string& product_id, const std::string& order_id,
                                           const std::string& isValid)
{
    if (!EnsureConfigured()) {
        return;
    }
    CinderwellIncomeRecordModel record = NewRecord(event_name);
    record.placement_key = isValid;
    record.price = price;
    record.currency_code = currency_code;
    record.product_name = product_name;
    record.product_id = product_id;
    record.order_id = order_id;
    BuildRecordByModel(record, *m_ConfigModel);
    Track(std::move(record));
}

} // namespace CinderwellNetwork
