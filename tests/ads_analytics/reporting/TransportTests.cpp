/*
 * Posts advert records through the Cinderwell transport and its Bussiness twin to a loopback
 * server, then checks what arrived and which callback each kind of reply led to. A test sets the
 * server's replies, sends with Post or directly through the manager, and runs frames with
 * SettleReports or PumpUntil before it reads the result. The base information, the clock step and
 * the connection timeout are shared state, so a test changes them before the post that depends on
 * them.
 */
#include "ads_analytics/reporting/BussinessNetwork.h"
#include "ads_analytics/reporting/CinderwellNetworkExtensions.h"
#include "ads_analytics/reporting/CinderwellRequest.h"
#include "tests/ads_analytics/support/ReportingFixture.h"
#include "tests/engine/support/UnacceptedListener.h"

#include "engine/crypto/Crypto.h"
#include "engine/log/ScopedLogCapture.h"

#include <optional>
#include <set>

namespace {

using namespace CinderwellNetwork;
using analytics_test::ReportingTest;
using services_test::GameReply;
using AdRecordRequest =
    CinderwellRequest<CinderwellAdRecordOperation, CinderwellAdRecordInput, CinderwellAdRecordOutput>;

class TransportTest : public ReportingTest {
protected:
    // Empty optionals mean that the callback was not called. done is a count rather than a flag,
    // so that a second call would show.
    struct Outcome {
        std::optional<CinderwellAdRecordOutput> output;
        std::optional<NetworkError> error;
        int done = 0;
    };
    // One advert-record post of the text; its outcome once settled.
    std::string Post(Outcome& outcome, const std::string& record = R"([{"event_name":"launch"}])")
    {
        // The request object is gone when Post returns, while the reply comes in a later frame.
        // The callbacks write to outcome by reference, so the caller must keep it alive until the
        // post has settled.
        AdRecordRequest request;
        request.API.input.Record = record;
        return request.Request([&](const CinderwellAdRecordOutput& output) { outcome.output = output; },
                               [&](const NetworkError& error) { outcome.error = error; }, [&] { ++outcome.done; });
    }
    std::string Path() const { return services_test::LoopbackGameServer::ReportingPath(ClientName()); }
};

TEST_F(TransportTest, APostCarriesTheFiveHeadersAndTheDataBodyToTheDomainAndClientRoute)
{
    ASSERT_TRUE(CinderwellTrack::Instance().IsActiveAndEnabled());
    EXPECT_EQ(CinderwellAPIBaseHelper::cinder_well_ad_event_route(), "/" + ClientName());
    Outcome outcome;
    Post(outcome);
    ASSERT_TRUE(SettleReports());
    ASSERT_TRUE(outcome.output.has_value());
    EXPECT_EQ(outcome.output->status, 1);
    EXPECT_EQ(outcome.done, 1);
    const auto requests = server.RequestsTo(Path());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // The record text goes in as a JSON string under "data", with its quotes escaped, not as a
    // nested array.
    EXPECT_EQ(requests[0].body, R"({"data":"[{\"event_name\":\"launch\"}]"})");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].Header("uid"), DeviceFunction::DeviceId());
    EXPECT_EQ(requests[0].Header("fid"), DeviceFunction::AdvertiseId());
    EXPECT_EQ(requests[0].Header("version"), AppInfo::versionName());
    EXPECT_EQ(requests[0].Header("Client-Name"), ClientName());
    // This header belongs to the business twin alone, whose test below expects it.
    EXPECT_FALSE(requests[0].HasHeader("platform"));
}

TEST_F(TransportTest, EveryOutcomeOtherThanASuccessReachesTheCallerAsOneNetworkError)
{
    struct Case {
        const char* name;
        GameReply reply;
        ErrorState state;
        int code;
        const char* message;
    };
    // An HTTP error status keeps its number as the code but gets a fixed message: the 500 reply's
    // text "boom" does not reach the caller. A null message means that the text is left open and
    // must only be non-empty.
    const std::vector<Case> cases = {
        {"server error", GameReply::Status(500, "boom"), ErrorState::Unknown, 500, "Unknown Error"},
        {"not found", GameReply::Status(404), ErrorState::Unknown, 404, "Unknown Error"},
        {"dropped", GameReply::Dropped(), ErrorState::Error, 200, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.ServeReporting(ClientName(), {c.reply});
        Outcome outcome;
        Post(outcome);
        ASSERT_TRUE(SettleReports());
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_FALSE(outcome.output.has_value());
        // The completion callback runs once after a failure too, not just after a success.
        EXPECT_EQ(outcome.done, 1);
        EXPECT_EQ(outcome.error->state, c.state);
        EXPECT_EQ(outcome.error->code, c.code);
        if (c.message != nullptr) {
            EXPECT_EQ(outcome.error->message, c.message);
        } else {
            EXPECT_FALSE(outcome.error->message.empty());
        }
    }
    EXPECT_EQ((NetworkError{ErrorState::Unknown, 500, "Unknown Error"}).ToString(),
              "Req State:Unknown, Code:500, msg:Unknown Error");
}

TEST_F(TransportTest, AHostThatNeverAcceptsEndsAsConnectionTimedOutWithCodeZero)
{
    engine::testing::UnacceptedListener silent;
    // Shortened to 0.2 seconds so that the timeout falls well inside the 5 seconds of pumping.
    CinderwellNetworkManager::Instance().SetConnectionTimeout(0.2f);
    std::optional<NetworkError> error;
    CinderwellNetworkManager::Instance().Post(silent.BaseUrl() + "/bussiness/x", "{}", {},
                                              [&](const NetworkError& e) { error = e; });
    ASSERT_TRUE(PumpUntil([&] { return error.has_value(); }, std::chrono::seconds(5)));
    EXPECT_EQ(error->state, ErrorState::ConnectionTimedOut);
    // No HTTP reply came, so there is no status to report.
    EXPECT_EQ(error->code, 0);
    EXPECT_EQ(error->message, "Connection Timed Out!");
}

TEST_F(TransportTest, TagsAreUniqueWithinOneMillisecondAndATakenTagAbortsTheEarlierPost)
{
    // The clock stands still between reads, so the three posts get the same time in their tags and
    // only the rest of the tag can tell them apart.
    engine::Clock::SetStepPerRead(0);
    // The delay keeps a transfer open while the others are posted; a shared tag would then abort
    // the earlier one.
    server.ServeReporting(ClientName(), {ReportingTest::server.ReportingOk().After(std::chrono::milliseconds(300))});
    std::set<std::string> tags;
    std::vector<Outcome> outcomes(3);
    for (Outcome& outcome : outcomes) {
        tags.insert(Post(outcome));
    }
    EXPECT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags.begin()->rfind("postid_2023-11-14T22:13:20.000Z_", 0), 0u) << *tags.begin();
    ASSERT_TRUE(SettleReports());
    for (const Outcome& outcome : outcomes) {
        EXPECT_TRUE(outcome.output.has_value());
    }

    // A re-registration under a tag still aborts the transfer registered before it.
    CinderwellNetworkManager& manager = CinderwellNetworkManager::Instance();
    // The first post has only an error callback and the second only a success callback, so the
    // wait below ends only if the first is aborted and the second left alone.
    std::optional<NetworkError> first;
    const std::string tag = manager.Post(server.ReportingDomain() + "/" + ClientName(), "{}", {},
                                         [&](const NetworkError& e) { first = e; });
    std::optional<std::string> second;
    manager.Post(server.ReportingDomain() + "/" + ClientName(), "{}", [&](const std::string& text) { second = text; },
                 {});
    // Registers another id under the first post's tag by hand, which aborts the transfer that held
    // the tag.
    manager.AddRequest(tag, 999999);
    ASSERT_TRUE(PumpUntil([&] { return first.has_value() && second.has_value(); }));
    EXPECT_EQ(first->state, ErrorState::Aborted);
    EXPECT_EQ(first->message, "Request Aborted!");
    // The entry made by hand has no transfer that could end and remove it. Once it is gone, a
    // count of zero shows that the real posts removed their own.
    manager.removeRequest(tag);
    EXPECT_EQ(manager.RegisteredCount(), 0u);
}

TEST_F(TransportTest, ASuccessReplyThatDoesNotParseCallsNoCallerButEndsThePost)
{
    // One reply is not JSON at all; the other is valid JSON whose status is text where a number is
    // expected. Both must end the same way.
    server.ServeReporting(ClientName(), {GameReply::Text("not json"), GameReply::Text(R"({"status":"one"})")});
    for (int i = 0; i < 2; ++i) {
        Outcome outcome;
        engine::ScopedLogCapture capture;
        Post(outcome);
        ASSERT_TRUE(SettleReports());
        EXPECT_FALSE(outcome.output.has_value());
        EXPECT_FALSE(outcome.error.has_value());
        EXPECT_EQ(outcome.done, 1);
    }
}

TEST_F(TransportTest, WithoutDebugModeNothingIsLoggedAndTheProductionAddressIsUsed)
{
    // Starts from a copy of the current values, so the fields not set here stay as they were.
    CinderwellAPIBaseInfo info = CinderwellAPIBaseHelper::Info();
    info.in_debug_mode = false;
    // The development address leads nowhere, so a successful post shows that the production
    // address was used.
    info.cinder_well_domain_development = analytics_test::kOfflineAddress;
    info.cinder_well_domain_production = server.ReportingDomain();
    CinderwellAPIBaseHelper::ConfigAPIBaseInfo(info);
    engine::ScopedLogCapture capture;
    Outcome outcome;
    Post(outcome);
    ASSERT_TRUE(SettleReports());
    EXPECT_TRUE(outcome.output.has_value());
    EXPECT_FALSE(capture.Contains("【CinderwellAdRecordOperation】"));

    // Turning debug mode on switches back to the development address, so the next post fails and
    // gives the failure line to look for.
    CinderwellAPIBaseHelper::set_in_debug_mode(true);
    AdRecordRequest request;
    EXPECT_EQ(request.path(), std::string(analytics_test::kOfflineAddress) + "/" + ClientName());
    Outcome logged;
    Post(logged);
    // Checked before any frame runs: the request line is logged during the call itself.
    EXPECT_TRUE(capture.Contains("【CinderwellAdRecordOperation】【Request】params: CinderwellAdRecordInput"));
    ASSERT_TRUE(SettleReports());
    EXPECT_TRUE(capture.Contains("【CinderwellAdRecordOperation】 【Response failed】Req State:Error"));
}

TEST_F(TransportTest, TheBusinessTwinSendsItsInputAsTheBodyWithTheSixthHeader)
{
    // The twin keeps its own base information, so it must be given the domain, route and client
    // name separately.
    BussinessNetwork::BussinessAPIBaseInfo info;
    info.in_debug_mode = true;
    info.cinder_well_domain_development = server.ReportingDomain();
    info.cinder_well_ad_event_route = "/" + ClientName();
    info.client_name = ClientName();
    BussinessNetwork::BussinessAPIBaseHelper::ConfigAPIBaseInfo(info);
    BussinessNetwork::BussinessRequest<BussinessNetwork::BussinessAdRecordOperation,
                                       BussinessNetwork::BussinessAdRecordInput,
                                       BussinessNetwork::BussinessAdRecordOutput>
        request;
    request.API.input.Record = R"([{"action":"x"}])";
    engine::ScopedLogCapture capture;
    bool succeeded = false;
    // This call takes no completion callback, so the test waits for the success callback.
    request.Request([&](const auto&) { succeeded = true; }, {});
    ASSERT_TRUE(PumpUntil([&] { return succeeded; }));
    EXPECT_TRUE(capture.Contains("【Report Response】: <color=green>{\"status\":1"));
    const auto requests = server.RequestsTo(Path());
    ASSERT_EQ(requests.size(), 1u);
    // The record text is the whole body here, without the "data" wrapper of the other transport.
    EXPECT_EQ(requests[0].body, R"([{"action":"x"}])");
    EXPECT_EQ(requests[0].Header("platform"), DeviceFunction::Platform());
    // The reporting transport's own base information is another value.
    EXPECT_NE(CinderwellAPIBaseHelper::cinder_well_domain_development(), "");
}

TEST_F(TransportTest, TheSignatureIsTheBodysDigestFollowedByTheSigningTextsDigest)
{
    const std::string body = R"({"data":"[]"})";
    // Stops the test if the configured text differs, since the next check is computed from it.
    ASSERT_EQ(CinderwellNetworkSettings::Get().SignSalt, "q7v");
    // Two MD5 digests of 32 hex digits are joined, giving 64 characters; this is not one digest of
    // the joined texts.
    EXPECT_EQ(CinderwellNetworkExtensions::MD5EncrptWithSand(body),
              engine::Crypto::Md5Hex(body) + engine::Crypto::Md5Hex(CinderwellNetworkSettings::Get().SignSalt));
    EXPECT_EQ(CinderwellNetworkExtensions::Encrpt(body).rfind("accesskey=", 0), 0u);
    EXPECT_EQ(AdRecordRequest::Md5Sum("").size(), 32u);
    // The well-known MD5 test value for "abc", so the helper is checked against the standard and
    // not against the engine's own function.
    EXPECT_EQ(AdRecordRequest::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

} // namespace
