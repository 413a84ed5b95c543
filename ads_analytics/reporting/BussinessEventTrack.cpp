/*
 * Fills business records with identity data and sends them over HTTP, either singly or as a batch,
 * surviving failed posts and killed runs. Report leads to SubmitJson, which chooses between
 * SingleReport and the stored queue. Both kinds of post first copy their records into m_Inflight
 * and remove that entry only in a reply callback, after any failed records are back in the saved
 * queue. Awake has to load both stores before records are submitted, since loading replaces the
 * queue in memory.
 */
#include "ads_analytics/reporting/BussinessEventTrack.h"

#include "ads_analytics/device/DeviceFunction.h"
#include "ads_analytics/reporting/ReportingCheckpoint.h"
#include "foundation/logging/LogTools.h"
#include "services/AppInfo.h"
#include "services/CommonDataManager.h"
#include "services/server/HttpService.h"

#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Format.h"

using engine::PlayerPrefs;

namespace Report::Model {

ShopBuyModel ShopBuyModel::Build(const ShopModel& shopConfig, const std::string& channel)
{
    ShopBuyModel record;
    record.action = "Mart";
    record.iap_id = std::to_string(shopConfig.ID);
    record.price = shopConfig.Price;
    record.reward_data = shopConfig.RewardType;
    record.channel = channel;
    record.propName = shopConfig.GoogleItemId;
    record.prop_data = "";
    // The value 1 makes Report post the purchase on its own instead of queueing it.
    record.reportModel = 1;
    return record;
}

} // namespace Report::Model

void BussinessEventTrack::Awake()
{
    // Loading twice would move entries of posts still awaiting a reply into the queue and send
    // them again, so a repeated Awake does nothing.
    if (!m_Loaded) {
        m_Loaded = true;
        LoadWaitReportList();
    }
}

void BussinessEventTrack::LoadWaitReportList()
{
    m_WaitReportListJson = CinderwellNetwork::LoadStoredArray(SaveKey, "BussinessEventTrack");
    m_Inflight.Load();
    if (m_Inflight.Count() > 0) {
        // What a killed run left in flight goes ahead: stored in the queue first, then let go.
        engine::Json queue = engine::Json::array();
        // Each entry is an array holding one post's records, so two loops flatten them. With
        // entries [A, B] and [C] in flight and D queued, the new queue is A, B, C, D.
        for (const engine::Json& entry : m_Inflight.Entries()) {
            for (const engine::Json& record : entry) {
                queue.push_back(record);
            }
        }
        for (const engine::Json& record : m_WaitReportListJson) {
            queue.push_back(record);
        }
        m_WaitReportListJson = std::move(queue);
        // A stop between this save and the Clear leaves the records in both stores, so they may be
        // sent twice but are not lost.
        SaveWaitReportList();
        m_Inflight.Clear();
    }
    Log(engine::Format(" 游戏启动读取当前本地缓存的数据条数 :{0}", m_WaitReportListJson.size()));
}

void BussinessEventTrack::SaveWaitReportList() const
{
    PlayerPrefs::SetString(SaveKey, engine::DumpJson(m_WaitReportListJson));
    PlayerPrefs::Save();
}

void BussinessEventTrack::Log(const std::string& message) const
{
    if (IsOutLog) {
        LogTools::Log(LogTools::detail::kCyan, "上报数据:", message);
    }
}

BussinessNetwork::BussinessConfigModel BussinessEventTrack::BuildConfig()
{
    BussinessNetwork::BussinessConfigModel config;
    config.app_name = AppInfo::productName();
    config.app_version = AppInfo::versionName();
    config.user_id = CommonDataManager::Instance().UserID();
    config.bundle_id = AppInfo::bundleId();
    config.android_id = DeviceFunction::DeviceId();
    config.gaid = DeviceFunction::AdvertiseId();
    config.country_code = DeviceFunction::CountryCode();
    config.timezone = std::to_string(DeviceFunction::TimeZone());
    config.ba = DeviceFunction::DeviceModel();
    config.os = DeviceFunction::OSTypeVersion();
    return config;
}

void BussinessEventTrack::BuildRecordByModel(BussinessNetwork::ReportBaseModel& model)
{
    // The identity is gathered once and reused for later records; the user id and client time
    // below are read afresh for each record, so a changed user id shows up at once.
    if (!m_ConfigModel) {
        m_ConfigModel = BuildConfig();
    }
    const BussinessNetwork::BussinessConfigModel& config = *m_ConfigModel;
    model.app_name = config.app_name;
    model.app_version = config.app_version;
    model.country_code = config.country_code;
    model.bundle_id = config.bundle_id;
    model.device_id = config.android_id;
    model.gaid = config.gaid;
    model.timezone = config.timezone;
    model.ba = config.ba;
    model.os = config.os;
    model.user_id = CommonDataManager::Instance().UserID();
    model.client_time = engine::Clock::Now().ToString("yyyy-MM-dd HH:mm:ss");
}

void BussinessEventTrack::ReportAD(int type, const std::string& channel)
{
    BussinessNetwork::ADReportModel record;
    if (type == 0) {
        record.action = "VideoAD";
    } else if (type == 1) {
        record.action = "InterstitialAds";
    }
    record.channel = channel;
    Report(record);
}

void BussinessEventTrack::ReportCustomEvent(const std::string& eventName, const std::string& value)
{
    BussinessNetwork::EventReportModel record;
    record.action = eventName;
    record.value = value;
    Report(record);
}

void BussinessEventTrack::SubmitJson(engine::Json record, bool alone)
{
    if (alone) {
        SingleReport(record);
        return;
    }
    m_WaitReportListJson.push_back(std::move(record));
    // Saving before the size check means the record is on disk even if no batch is due yet.
    SaveWaitReportList();
    ReportingCheckpoint::Reach(ReportingCheckpoint::kBusinessQueued);
    // With the limit at 20, the twentieth record triggers the post. A failed batch does not resend
    // itself: its 20 records return to the queue, and the next queued one makes 21 and triggers
    // again.
    if (static_cast<int>(m_WaitReportListJson.size()) >= MaximumAmountOfCacheData) {
        SubmitAllWaitReportList();
    }
}

void BussinessEventTrack::SingleReport(const engine::Json& record)
{
    const std::string text = engine::DumpJson(record);
    Log("单次上报数据:    " + text);
    // The record is wrapped in a one-element array so that LoadWaitReportList can treat single
    // posts and batches alike.
    const std::string entry = m_Inflight.Add(engine::Json::array({record}));
    ReportingCheckpoint::Reach(ReportingCheckpoint::kBusinessInflightStored);
    // The reply may arrive after this object is gone, so the callbacks go through the reference
    // and check it for null. In that case the in-flight entry stays stored for the next run.
    const engine::Ref<BussinessEventTrack> self = this;
    HttpService& http = HttpService::Instance();
    // The first callback is deliberately empty; the second handles failure and the third success.
    http.Post(
        http.GetRequestUrl(RequestURLType::DataReporting_Single), text, [](const engine::Json*) {},
        [self, record, entry](const engine::Json*) {
            BussinessEventTrack* queue = self.Get();
            if (queue == nullptr) {
                return;
            }
            // The record is queued and saved before its in-flight entry is removed, so it is
            // always held in at least one store.
            queue->m_WaitReportListJson.push_back(record);
            queue->SaveWaitReportList();
            ReportingCheckpoint::Reach(ReportingCheckpoint::kBusinessQueued);
            queue->Log(engine::Format("单次上报失败 数据放入缓存集合中  当前集合剩余条数: {0}",
                                      queue->m_WaitReportListJson.size()));
            ReportingCheckpoint::Reach(ReportingCheckpoint::kBusinessReplyHandled);
            queue->m_Inflight.Remove(entry);
        },
        [self, entry](const engine::Json*) {
            BussinessEventTrack* queue = self.Get();
            if (queue == nullptr) {
                return;
            }
            queue->Log(" 上报单条数据成功 ");
            ReportingCheckpoint::Reach(ReportingCheckpoint::kBusinessReplyHandled);
            queue->m_Inflight.Remove(entry);
        });
}

void BussinessEventTrack::SubmitAllWaitReportList()
{
    if (m_WaitReportListJson.empty()) {
        return;
    }
    // The callbacks need their own copy, because the queue is emptied below and may take new
    // records before the reply comes.
    const engine::Json batch = m_WaitReportListJson;
    // Storing the batch in flight comes before emptying the queue; the other way round, a stop in
    // between would lose the whole batch.
    const std::string entry = m_Inflight.Add(batch);
    ReportingCheckpoint::Reach(ReportingCheckpoint::kBusinessInflightStored);
    m_WaitReportListJson = engine::Json::array();
    SaveWaitReportList();
    engine::Json body = engine::Json::object();
    // The list is sent as JSON text inside the JSON body, so the value of "list" is a string and
    // not an array.
    body["list"] = engine::DumpJson(batch);
    const engine::Ref<BussinessEventTrack> self = this;
    HttpService& http = HttpService::Instance();
    http.Post(
        http.GetRequestUrl(RequestURLType::DataReporting_List), engine::DumpJson(body), [](const engine::Json*) {},
        [self, batch, entry](const engine::Json*) {
            BussinessEventTrack* queue = self.Get();
            if (queue == nullptr) {
                return;
            }
            // Failed records go behind whatever was queued meanwhile: if A and B fail after C
            // arrived, the queue becomes C, A, B.
            for (const engine::Json& record : batch) {
                queue->m_WaitReportListJson.push_back(record);
            }
            queue->SaveWaitReportList();
            ReportingCheckpoint::Reach(ReportingCheckpoint::kBusinessQueued);
            ReportingCheckpoint::Reach(ReportingCheckpoint::kBusinessReplyHandled);
            queue->m_Inflight.Remove(entry);
        },
        [self, entry](const engine::Json*) {
            if (BussinessEventTrack* queue = self.Get()) {
                ReportingCheckpoint::Reach(ReportingCheckpoint::kBusinessReplyHandled);
                queue->m_Inflight.Remove(entry);
            }
        });
}
