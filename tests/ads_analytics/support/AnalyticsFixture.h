#pragma once
// The fixture of the analytics and reporting tests: the services fixture's headless application on
// the game's resources, every analytics and reporting singleton put back as a new process has it,
// and readers of what the SDK stand-ins were asked.

#include "ads_analytics/analytics/AdModelReport.h"
#include "ads_analytics/analytics/GameReportLoger.h"
#include "engine/sdk/Sdks.h"
#include "shell/GameState.h"
#include "tests/services/support/ServicesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace analytics_test {

/// The game state as a new process has it (kept by name for the suites that call it).
inline void ResetAnalytics() { ResetGameState(); }

/// A headless application with the analytics layer reset around it.
class AnalyticsFixture : public services_test::ServicesFixture {
protected:
    AnalyticsFixture() { ResetAnalytics(); }
    ~AnalyticsFixture() override { ResetAnalytics(); }

    engine::sdk::Sdks& Sdks() { return engine::sdk::Sdks::Current(); }
    engine::sdk::SdkRecorder& Recorder() { return Sdks().Recorder(); }
    std::vector<engine::sdk::SdkCall> Calls(const std::string& sdk, const std::string& call = "")
    {
        return Recorder().CallsTo(sdk, call);
    }
    /// The names of the attribution events sent, in order.
    std::vector<std::string> AttributionEvents()
    {
        std::vector<std::string> names;
        for (const engine::sdk::SdkCall& call : Calls("attribution", "SendEvent")) {
            names.push_back(call.args["name"].get<std::string>());
        }
        return names;
    }
    /// The names of the social app events sent, in order.
    std::vector<std::string> SocialEvents()
    {
        std::vector<std::string> names;
        for (const engine::sdk::SdkCall& call : Calls("social", "LogAppEvent")) {
            names.push_back(call.args["name"].get<std::string>());
        }
        return names;
    }
};

} // namespace analytics_test
