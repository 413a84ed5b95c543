// Cost of one queued business submission while the device is offline with 1,000 or 10,000 records
// waiting: the record is appended and the whole queue written and flushed, and since the queue holds
// 20 or more, the whole queue is posted again (stored in flight, the queue stored empty). Between
// iterations the failed post's records come back, as they do offline.

#include "ads_analytics/reporting/BussinessEventTrack.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Driver.h"
#include "services/server/HttpService.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

void QueuedSubmissionOffline(benchmark::State& state)
{
    engine::Log::SetStderrEnabled(false);
    const auto waiting = static_cast<std::size_t>(state.range(0));
    engine::testing::DriverOptions options;
    options.resourcesDir = ANT_RESOURCES_DIR;
    engine::testing::Driver driver(options);

    engine::Json record = {{"action", "showVideoAd_try"},
                           {"app_name", "AntSortPuzzle"},
                           {"app_version", "1.0.0"},
                           {"device_id", "4b3cfe597e2e8989e879ca1434fea440"},
                           {"client_time", "2023-11-14 22:13:20"},
                           {"client_time_stamp", 1'700'000'000'000},
                           {"reportModel", 0},
                           {"value", ""}};
    engine::Json queue = engine::Json::array();
    for (std::size_t i = 0; i < waiting; ++i) {
        queue.push_back(record);
    }
    engine::PlayerPrefs::SetString(BussinessEventTrack::SaveKey, engine::DumpJson(queue));
    HttpConfig offline;
    offline.productionEnvironment = offline.testEnvironment = offline.developmentEnvironment = "http://127.0.0.1:1";
    HttpService::Instance().SetHttpConfig(offline);
    BussinessEventTrack& track = BussinessEventTrack::Instance();

    for (auto _ : state) {
        track.ReportCustomEvent("showVideoAd_try", "");
        state.PauseTiming();
        // The failed batch comes back into the queue.
        while (track.InflightCount() > 0) {
            driver.Step(1, 0.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.ResumeTiming();
    }
    state.counters["queued"] = static_cast<double>(track.waitReportListJson().size());
    engine::Log::SetStderrEnabled(true);
}

BENCHMARK(QueuedSubmissionOffline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
