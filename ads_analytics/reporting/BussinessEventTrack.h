#pragma once
// The business-event queue: every record is filled with the app's, device's and user's identity and
// either posted at once on its own (reportModel 1, route DataReporting_Single) or appended to the
// queue stored under "WaitReportDatas" (written and flushed at every change), which is posted as one
// batch (route DataReporting_List) when it reaches 20 records and at the boot's flush points. A failed
// post puts its records back.
//
// Delivery is at least once: a post's records stay stored under "WaitReportDatas_inflight" until that
// post's result has been handled (a failure first puts them back in the queue); the next run puts
// what a killed run left there (or a reply without "code" left) ahead of its queue.

#include "ads_analytics/reporting/BussinessRecords.h"
#include "ads_analytics/reporting/InflightStore.h"

#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "foundation/tools/MonoSingleton.h"

#include <optional>
#include <string>

class BussinessEventTrack : public Kestrel::Tools::MonoSingleton<BussinessEventTrack> {
public:
    static constexpr const char* SaveKey = "WaitReportDatas";
    static constexpr const char* kInflightKey = "WaitReportDatas_inflight";

    /// Reads the queue (putting what an earlier run left in flight ahead of it).
    void Awake() override;

    /// Submits a record: posted alone when its reportModel is 1, else queued.
    template <class T>
    void Report(T model)
    {
        if (!ReportOnSwitch) {
            return;
        }
        BuildRecordByModel(model);
        SubmitJson(engine::ToJson(model), model.reportModel == 1);
    }
    /// An advert report: "VideoAD" for type 0, "InterstitialAds" for 1, no action otherwise.
    void ReportAD(int type, const std::string& channel);
    void ReportCustomEvent(const std::string& eventName, const std::string& value);
    /// Posts the whole queue as one batch.
    void SubmitAllWaitReportList();
    void SubmitAllData() { SubmitAllWaitReportList(); }

    void SetIsOutLog(bool value) { IsOutLog = value; }
    void SetMaxAmountOfCacheData(int value) { MaximumAmountOfCacheData = value; }
    void SetReportOnSwitch(bool value) { ReportOnSwitch = value; }

    const engine::Json& waitReportListJson() const { return m_WaitReportListJson; }
    const std::optional<BussinessNetwork::BussinessConfigModel>& configModel() const { return m_ConfigModel; }
    std::size_t InflightCount() const { return m_Inflight.Count(); }

    /// The identity built on the first submission.
    static BussinessNetwork::BussinessConfigModel BuildConfig();

private:
    void BuildRecordByModel(BussinessNetwork::ReportBaseModel& model);
    void SubmitJson(engine::Json record, bool alone);
    void SingleReport(const engine::Json& record);
    void LoadWaitReportList();
    void SaveWaitReportList() const;
    void Log(const std::string& message) const;

    std::optional<BussinessNetwork::BussinessConfigModel> m_ConfigModel;
    int MaximumAmountOfCacheData = 20;
    engine::Json m_WaitReportListJson = engine::Json::array();
    bool ReportOnSwitch = true;
    bool IsOutLog = false;
    CinderwellNetwork::InflightStore m_Inflight{kInflightKey};
    bool m_Loaded = false;
};
