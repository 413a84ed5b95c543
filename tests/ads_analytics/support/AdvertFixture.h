#pragma once
// The fixture of the start-up and advert tests: the analytics fixture's headless application with
// every reporting static reset, the mediation stand-in's controls, a recorder of result callbacks,
// and readers of what the stand-ins were asked.

#include "ads_analytics/AdMediationManager.h"
#include "ads_analytics/adverts/InterstitialAdsManager.h"
#include "ads_analytics/adverts/RewardAdsManager.h"
#include "services/AppConfig.h"
#include "services/AppsFlyerManager.h"
#include "tests/ads_analytics/support/ReportingFixture.h"

#include "engine/sdk/Sdks.h"
#include "engine/text/Format.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ads_test {

using engine::sdk::AdKind;

/// What a result callback heard, one text per call: "name:AD_SUCCESS:network:placement:places".
class ResultLog {
public:
    AdResultHandle Listener(std::string name)
    {
        return [this, name](AdResult result, const std::string& network, const std::string& placement,
                            const std::string& places) {
            m_Lines.push_back(
                engine::Format("{0}:{1}:{2}:{3}:{4}", name, EnumName(result), network, placement, places));
        };
    }
    /// The lines of one callback, results only ("AD_SUCCESS").
    std::vector<std::string> Results(const std::string& name) const
    {
        std::vector<std::string> results;
        for (const std::string& line : m_Lines) {
            if (line.rfind(name + ":", 0) == 0) {
                const std::string rest = line.substr(name.size() + 1);
                results.push_back(rest.substr(0, rest.find(':')));
            }
        }
        return results;
    }
    const std::vector<std::string>& Lines() const { return m_Lines; }

private:
    std::vector<std::string> m_Lines;
};

class AdvertTest : public analytics_test::AnalyticsFixture {
protected:
    AdvertTest()
    {
        Reset();
        // The analytics fan-out as the start-up leaves it.
        EventLogger::Instance().Init("group_1");
        Recorder().Clear();
    }
    ~AdvertTest() override { Reset(); }

    static void Reset() { ResetGameState(); }

    engine::sdk::AdMediation& Mediation() { return Sdks().GetAdMediation(); }
    AdMediationManager& Front() { return AdMediationManager::Instance(); }
    /// The front initialised; a frame later its loaders have their first adverts (default profile).
    AdMediationManager& StartFront()
    {
        Front().Init();
        driver->Step(1);
        return Front();
    }
    static std::string Unit(AdKind kind)
    {
        return kind == AdKind::Rewarded ? AppConfig::RewardId() : AppConfig::InterstitalId();
    }

    /// Raises one of the SDK's callbacks for the kind's unit: "display", "fail", "reward", "hide",
    /// "click", "paid", "loaded", "loadFailed".
    void Raise(AdKind kind, const std::string& what, std::optional<double> revenue = std::nullopt)
    {
        const std::string unit = kind == AdKind::Banner ? Front().BannerManager()->BannerAdUnitId() : Unit(kind);
        engine::sdk::AdInfo info = Mediation().InfoFor(kind, unit);
        if (revenue) {
            info.Revenue = *revenue;
        }
        engine::sdk::AdEvents& events = Mediation().Events(kind);
        if (what == "display") {
            events.Displayed.Invoke(unit, info);
        } else if (what == "fail") {
            events.DisplayFailed.Invoke(unit, engine::sdk::AdError{}, info);
        } else if (what == "reward") {
            events.ReceivedReward.Invoke(unit, engine::sdk::AdReward{}, info);
        } else if (what == "hide") {
            events.Hidden.Invoke(unit, info);
        } else if (what == "click") {
            events.Clicked.Invoke(unit, info);
        } else if (what == "paid") {
            events.RevenuePaid.Invoke(unit, info);
        } else if (what == "loaded") {
            events.Loaded.Invoke(unit, info);
        } else if (what == "loadFailed") {
            events.LoadFailed.Invoke(unit, engine::sdk::AdError{});
        } else {
            ADD_FAILURE() << "no SDK callback " << what;
        }
    }

    /// The calls of the mediation SDK by name, in order.
    std::vector<std::string> MediationCalls(const std::string& call = "")
    {
        std::vector<std::string> names;
        for (const engine::sdk::SdkCall& entry : Calls("mediation", call)) {
            names.push_back(entry.call);
        }
        return names;
    }
    /// The labels of the app-analytics events of a name, in order.
    std::vector<std::string> AppEventLabels(const std::string& name)
    {
        std::vector<std::string> labels;
        for (const engine::sdk::SdkCall& entry : Calls("appAnalytics", "Event")) {
            if (entry.args["name"] == name) {
                labels.push_back(entry.args["label"].get<std::string>());
            }
        }
        return labels;
    }

    ResultLog results;
};

} // namespace ads_test
