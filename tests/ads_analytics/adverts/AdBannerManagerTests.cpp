/*
 * Drives the banner manager against a simulated mediation SDK and checks which banner calls leave
 * it, in which order and for which ad unit. A test has the manager ask for a header bid, steps
 * frames until the bid answers, then reads the recorded SDK calls. Load events, from the
 * simulation or raised by hand, decide whether a later show request reaches the SDK, while hiding
 * does not depend on them. The last test goes through the mediation front instead, on a copied and
 * altered configuration.
 */
#include "tests/ads_analytics/support/AdvertFixture.h"

#include "ads_analytics/adverts/AdBannerManager.h"

#include <fstream>

namespace {

using ads_test::AdKind;
using ads_test::AdvertTest;
using engine::sdk::SdkCall;
using Strings = std::vector<std::string>;

class BannerTest : public AdvertTest {
protected:
    /// The banner calls of the mediation SDK ("CreateBanner unit") and the bid calls, in order.
    Strings BannerTrace()
    {
        Strings trace;
        for (const SdkCall& call : Recorder().Calls()) {
            if (call.sdk == "headerBidding") {
                trace.push_back("bid." + call.call);
            } else if (call.sdk == "mediation" && call.args.contains("unit") &&
                       call.call.find("Banner") != std::string::npos) {
                std::string line = call.call + " " + call.args["unit"].get<std::string>();
                // The key separates calls that differ just in the parameter they set, as in
                // "SetBannerExtraParameter <unit> adaptive_banner". The parameter's value is left
                // out of the trace.
                if (call.args.contains("key")) {
                    line += " " + call.args["key"].get<std::string>();
                }
                trace.push_back(line);
            }
        }
        return trace;
    }
};

TEST_F(BannerTest, TheBidsAnswerOrErrorGoesInAsALocalParameterThenOneAdaptiveBannerIsCreated)
{
    struct Case {
        bool bidSucceeds;
        const char* parameter;
    };
    // Start() runs again in each pass because the traces are compared whole, so calls left over
    // from the failed bid would break the pass with the successful one.
    for (const Case c : {Case{false, "amazon_ad_error"}, Case{true, "amazon_ad_response"}}) {
        SCOPED_TRACE(c.parameter);
        Start();
        Reset();
        Sdks().GetHeaderBidding().Settings().succeed = c.bidSucceeds;
        // A delay of one frame leaves a moment between Init and the bid's answer, in which the
        // trace can show that no CreateBanner has gone out yet.
        Sdks().GetHeaderBidding().Settings().frames = 1;
        AdBannerManager banner;
        banner.Init({});
        const std::string unit = AppConfig::BannerId();
        EXPECT_EQ(BannerTrace(), (Strings{"bid.CreateBannerRequest", "bid.LoadAd", "SetBannerBackgroundColor " + unit}))
            << "the banner waits for the bid";
        driver->Step(1);
        // The comparison fixes the order: the bid's result and the adaptive setting are in place
        // before CreateBanner, and the bid request is released last, once its result has been
        // handed over.
        EXPECT_EQ(BannerTrace(), (Strings{"bid.CreateBannerRequest", "bid.LoadAd", "SetBannerBackgroundColor " + unit,
                                          "SetBannerLocalExtraParameter " + unit + " " + c.parameter,
                                          "SetBannerExtraParameter " + unit + " adaptive_banner",
                                          "StartBannerAutoRefresh " + unit, "CreateBanner " + unit, "bid.Release"}));
        const auto bid = Calls("headerBidding", "CreateBannerRequest");
        // Stops the test here if the bid is missing, since the lines below index the first
        // element.
        ASSERT_EQ(bid.size(), 1u);
        EXPECT_EQ(bid[0].args["width"], 320);
        EXPECT_EQ(bid[0].args["height"], 50);
        EXPECT_EQ(bid[0].args["slot"], AppConfig::AmazonBannerId());
        const auto created = Calls("mediation", "CreateBanner");
        EXPECT_EQ(created[0].args["position"], AppConfig::BannerPosition());
        EXPECT_EQ(Calls("mediation", "SetBannerBackgroundColor")[0].args["color"], "#FFFFFF00");
        // Three more frames would expose a second CreateBanner; the load also has to arrive within
        // them for the flag below to be true.
        driver->Step(3);
        EXPECT_EQ(Calls("mediation", "CreateBanner").size(), 1u) << "it refreshes itself";
        EXPECT_TRUE(banner.IsLoadSucBanner());
    }
}

TEST_F(BannerTest, TheLoadedFlagFollowsTheLoadEventsAndShowingNeedsIt)
{
    // Puts the simulated load far beyond the frames this test runs, so the loaded flag changes
    // through the hand-raised events alone.
    Mediation().Settings().bannerLoadFrames = 1000;
    AdBannerManager banner;
    int loads = 0;
    banner.Init([&loads] { ++loads; });
    const std::string unit = banner.BannerAdUnitId();
    const auto raise = [&](bool loaded) {
        if (loaded) {
            Mediation().Banner().Loaded.Invoke(unit, Mediation().InfoFor(AdKind::Banner, unit));
        } else {
            Mediation().Banner().LoadFailed.Invoke(unit, engine::sdk::AdError{});
        }
    };
    banner.ShowBanner();
    banner.HideBanner();
    EXPECT_TRUE(MediationCalls("ShowBanner").empty()) << "not before the first load";
    EXPECT_EQ(MediationCalls("HideBanner").size(), 1u) << "hiding reaches the SDK before any load";
    // The sequence flips the flag in both directions. Its two successes each run the callback
    // given to Init and the failure does not, which gives a count of 2.
    for (const bool loaded : {true, false, true}) {
        raise(loaded);
        EXPECT_EQ(banner.IsLoadSucBanner(), loaded);
    }
    EXPECT_EQ(loads, 2);
    // The flag is true after the loop, so this failure has to clear it before the show is tried
    // again.
    raise(false);
    banner.ShowBanner();
    EXPECT_TRUE(MediationCalls("ShowBanner").empty()) << "nothing after a failed load";
    raise(true);
    banner.ShowBanner();
    EXPECT_EQ(MediationCalls("ShowBanner").size(), 1u);
}

TEST_F(BannerTest, AnEmptyConfiguredUnitUsesTheDefaultUnitForEveryCall)
{
    services_test::ResourceCopy copy;
    const std::filesystem::path sdkConfig = copy.Path() / "Configs" / "SDKConfig.json";
    // The whole file is read and parsed so that one entry can be changed while the rest of the
    // configuration stays as it is.
    std::optional<engine::Json> config = engine::TryParseJson([&] {
        std::ifstream in(sdkConfig);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }());
    ASSERT_TRUE(config);
    (*config)["Banner_Android"] = "";
    copy.Write("Configs/SDKConfig.json", engine::DumpJson(*config));
    // The start has to follow the write, because the changed file is read from the copied
    // resources.
    Start(copy.Path());
    Reset();

    AdMediationManager& ads = StartFront();
    const std::string unit = AdBannerManager::DefaultBannerUnit();
    EXPECT_EQ(unit, "placeholder-default-banner-unit");
    ads.ShowBanner();
    ads.HideBanner("test");
    // A set folds repeated units into one entry, so comparing it with a single unit proves that no
    // recorded banner call used another one.
    std::set<std::string> units;
    for (const SdkCall& call : Recorder().Calls()) {
        if (call.sdk == "mediation" && call.call.find("Banner") != std::string::npos) {
            units.insert(call.args["unit"].get<std::string>());
        }
    }
    EXPECT_EQ(units, std::set<std::string>{unit});
    // A show is passed on only after a load, so one recorded call also means that the banner had
    // loaded by the time StartFront() returned.
    EXPECT_EQ(MediationCalls("ShowBanner").size(), 1u);
    for (const char* call : {"SetBannerBackgroundColor", "StartBannerAutoRefresh", "CreateBanner", "HideBanner"}) {
        EXPECT_EQ(MediationCalls(call).size(), 1u) << call;
    }
}

} // namespace
