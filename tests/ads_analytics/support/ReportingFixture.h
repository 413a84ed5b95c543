#pragma once
// The fixture of the reporting tests: a headless application whose income tracker and business queue
// talk to a loopback game server (its reporting endpoint and routes 25 and 26), on a data folder kept
// across "starts", with the reporting layer's statics reset at every start, frame pumping while real
// time passes for the network, and readers of what the server received.

#include "ads_analytics/analytics/EventLogger.h"
#include "ads_analytics/analytics/FireBaseGameLogger.h"
#include "ads_analytics/analytics/GameBaseEventLogger.h"
#include "ads_analytics/analytics/KRVAdNetWorkManager.h"
#include "ads_analytics/reporting/AdReportUtil.h"
#include "ads_analytics/reporting/BussinessEventTrack.h"
#include "ads_analytics/reporting/CinderwellNetworkManager.h"
#include "ads_analytics/reporting/CinderwellTrack.h"
#include "ads_analytics/reporting/ReportingCheckpoint.h"
#include "services/AppsFlyerManager.h"
#include "tests/ads_analytics/support/AnalyticsFixture.h"
#include "tests/services/support/GameServerFixture.h"

#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace analytics_test {

/// The game state as a new process has it (kept by name for the suites that call it).
inline void ResetReporting() { ResetGameState(); }

/// An address where nothing listens: posts there fail at once, as offline.
inline const char* kOfflineAddress = "http://127.0.0.1:1";

class ReportingTest : public services_test::GameServerTest {
protected:
    ReportingTest()
    {
        server.ServeReporting(ClientName());
        server.Answer(services_test::LoopbackGameServer::Path(RequestURLType::DataReporting_Single),
                      services_test::GameReply::Envelope(1, nullptr));
        server.Answer(services_test::LoopbackGameServer::Path(RequestURLType::DataReporting_List),
                      services_test::GameReply::Envelope(1, nullptr));
        Restart(true);
    }
    ~ReportingTest() override
    {
        ReportingCheckpoint::Hook = nullptr;
        engine::Clock::SetStepPerRead(0);
        ResetReporting();
    }

    /// The client name of the shipped game-service configuration.
    static std::string ClientName() { return GameServiceConfig{}.clientNameAndroid; }

    /// A new start on the kept data folder: online (the loopback server) or offline (a dead port).
    void Restart(bool online, std::int64_t unixMilliseconds = 1'700'000'000'000)
    {
        const std::string base = online ? server.BaseUrl() : std::string(kOfflineAddress);
        resources.Write("Configs/CinderwellConfig.json", R"({"isDebug": false, "domain_development": ")" + base +
                                                             R"(/bussiness", "domain_production": ")" + base +
                                                             R"(/bussiness"})");
        services_test::StartAt at;
        at.resources = resources.Path();
        at.data = keptData.Path();
        at.unixMilliseconds = unixMilliseconds;
        Start(at);
        services_test::ResetGameServerClients();
        ResetReporting();
        AppsFlyerManager::Instance().ResetForNewRun();
        engine::Clock::SetStepPerRead(stepPerRead);
        HttpConfig config = server.Config();
        if (!online) {
            config.productionEnvironment = config.testEnvironment = config.developmentEnvironment = kOfflineAddress;
        }
        StartClients(config);
        EventLogger::Instance().Init("group_1");
        // The start-up creates the tracker (which points the transport at the service) and the queue.
        CinderwellNetwork::CinderwellTrack::Instance();
        BussinessEventTrack::Instance();
    }

    /// Pumps until no report is in flight for two frames in a row.
    bool SettleReports(std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        int quiet = 0;
        return PumpUntil(
            [&] {
                const bool idle = CinderwellNetwork::CinderwellNetworkManager::Instance().InFlight() == 0 &&
                                  HttpService::Instance().InFlight() == 0;
                quiet = idle ? quiet + 1 : 0;
                return quiet >= 2;
            },
            limit);
    }

    /// The income records the server received, in arrival order (each post's "data" array).
    std::vector<engine::Json> IncomeRecords() const
    {
        std::vector<engine::Json> records;
        for (const services_test::GameRequest& request :
             server.RequestsTo(services_test::LoopbackGameServer::ReportingPath(ClientName()))) {
            const engine::Json body = request.JsonBody();
            const engine::Json* data = engine::FindMember(body, "data");
            if (data == nullptr || !data->is_string()) {
                continue;
            }
            for (const engine::Json& record : engine::TryParseJson(data->get<std::string>()).value_or(engine::Json())) {
                records.push_back(record);
            }
        }
        return records;
    }
    /// The event names of those records.
    std::vector<std::string> IncomeEvents() const
    {
        std::vector<std::string> names;
        for (const engine::Json& record : IncomeRecords()) {
            names.push_back(record.value("event_name", ""));
        }
        return names;
    }
    /// The business records the server received: singles (route 25) and batch members (route 26).
    std::vector<engine::Json> BusinessRecords() const
    {
        std::vector<engine::Json> records;
        const std::string single = services_test::LoopbackGameServer::Path(RequestURLType::DataReporting_Single);
        const std::string list = services_test::LoopbackGameServer::Path(RequestURLType::DataReporting_List);
        for (const services_test::GameRequest& request : server.Requests()) {
            if (request.path == single) {
                records.push_back(request.JsonBody());
            } else if (request.path == list) {
                const engine::Json body = request.JsonBody();
                const engine::Json* text = engine::FindMember(body, "list");
                if (text != nullptr && text->is_string()) {
                    for (const engine::Json& record :
                         engine::TryParseJson(text->get<std::string>()).value_or(engine::Json())) {
                        records.push_back(record);
                    }
                }
            }
        }
        return records;
    }
    static std::string Stored(const char* key) { return engine::PlayerPrefs::GetString(key, "<absent>"); }

    services_test::LoopbackGameServer server;
    services_test::ResourceCopy resources;
    /// Milliseconds the clock moves at every read (0: it stands still between frames).
    std::int64_t stepPerRead = 0;
};

} // namespace analytics_test
