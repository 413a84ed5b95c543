// A child process runs the reporting clients against a loopback server in the parent and is killed
// with SIGKILL at a named point of their store-and-send steps (a checkpoint hook stops it there, or
// the server holds its reply); the parent then starts the app again on the same data folder. Every
// record whose track or submit call had returned before the kill must reach the server.

#include "tests/ads_analytics/support/ReportingFixture.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using analytics_test::ResetReporting;
using engine::Json;
using services_test::GameReply;
using services_test::LoopbackGameServer;

enum class Kind { Income, BusinessSingle, BusinessBatch };
// Chooses what stops the child. FromStart sets the checkpoint hook before the first record,
// AfterWarmUp sets it once the first records are stored with nothing in flight, and ServerHolds
// sets no hook: the parent kills when the held request has arrived.
enum class Arm { FromStart, AfterWarmUp, ServerHolds };

struct KillCase {
    const char* name;
    Kind kind;
    // Compared whole with the name passed to the hook. It is empty in the ServerHolds cases, where
    // no hook is set.
    std::string_view point;
    Arm arm;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

std::string ClientName() { return GameServiceConfig{}.clientNameAndroid; }

std::string PathOf(Kind kind)
{
    switch (kind) {
    case Kind::Income: return LoopbackGameServer::ReportingPath(ClientName());
    case Kind::BusinessSingle: return LoopbackGameServer::Path(RequestURLType::DataReporting_Single);
    case Kind::BusinessBatch: return LoopbackGameServer::Path(RequestURLType::DataReporting_List);
    }
    return {};
}

// ----- the child -----

void WriteLine(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    // A failed or short write ends the child at once. _exit runs no destructors or exit handlers,
    // so the copies of the parent's objects made by fork are not torn down in the child.
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ::_exit(4);
    }
}

// Starts the app on the folders, its clients pointed at the server.
std::unique_ptr<engine::testing::Driver> StartApp(const std::filesystem::path& resources,
                                                  const std::filesystem::path& data, const std::string& base)
{
    // The child's first run and the parent's restart both go through these steps, so they differ
    // in the process and in what the data folder holds, not in set-up.
    services_test::ResetServices();
    engine::testing::DriverOptions options = services_test::Options(resources, data);
    auto driver = std::make_unique<engine::testing::Driver>(options);
    services_test::ResetGameServerClients();
    ResetReporting();
    AppsFlyerManager::Instance().ResetForNewRun();
    GameService::Instance().SetGameServiceConfig(GameServiceConfig{});
    HttpConfig config;
    // One address for the three environments, so requests go to the loopback server whichever of
    // them is selected.
    config.productionEnvironment = config.testEnvironment = config.developmentEnvironment = base;
    HttpService::Instance().SetHttpConfig(config);
    HttpService::Instance().OnInit();
    EventLogger::Instance().Init("group_1");
    CinderwellNetwork::CinderwellTrack::Instance();
    BussinessEventTrack::Instance();
    return driver;
}

// Runs zero-length frames until done is true, with a real millisecond between them for the socket
// traffic. The 20 seconds outlast the parent's 15-second wait, so a stuck child is normally killed
// before it exits with 5.
void Pump(engine::testing::Driver& driver, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::_exit(5);
        }
        driver.Step(1, 0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Plays the app up to the kill. An "R marker" line on outFd means that the record's call has
// returned, a "K" line that the kill point is reached. It never returns, so the child can't run on
// into the test's assertions.
[[noreturn]] void RunChild(const KillCase& c, const std::filesystem::path& resources, const std::filesystem::path& data,
                           int portFd, int outFd)
{
    engine::Log::SetStderrEnabled(false);
    std::string base;
    char ch = 0;
    // Blocks until the parent has its server, which is made after the fork. A closed pipe or a
    // read error ends the loop as the newline does.
    while (::read(portFd, &ch, 1) == 1 && ch != '\n') {
        base += ch;
    }
    std::unique_ptr<engine::testing::Driver> driver = StartApp(resources, data, base);
    const auto arm = [&] {
        // The hook writes "K" and then does not return, so the thread that reached the point goes
        // no further. The endless loop is needed because pause comes back after a handled signal.
        ReportingCheckpoint::Hook = [point = c.point, outFd](std::string_view reached) {
            if (reached == point) {
                WriteLine(outFd, "K");
                for (;;) {
                    ::pause();
                }
            }
        };
    };
    if (c.arm == Arm::FromStart) {
        arm();
    }
    CinderwellNetwork::CinderwellTrack& tracker = CinderwellNetwork::CinderwellTrack::Instance();
    BussinessEventTrack& queue = BussinessEventTrack::Instance();
    const auto single = [&](const std::string& marker) {
        queue.Report(Report::Model::ShopBuyModel::Build(ShopModel{}, marker));
        // Written after Report has returned. A child stopped inside the call writes no line, and
        // the parent then does not ask for that record.
        WriteLine(outFd, "R " + marker);
    };
    const auto queued = [&](const std::string& marker) {
        queue.ReportCustomEvent("kill_test", marker);
        WriteLine(outFd, "R " + marker);
    };
    switch (c.kind) {
    case Kind::Income:
        AdReportUtil::InitCinderTrack();
        WriteLine(outFd, "R first_launch");
        WriteLine(outFd, "R launch");
        // The server answers the first two posts with 503, so both launch records stay in the
        // stored list; the wait ends when they are there and no post is in flight.
        Pump(*driver, [&] { return tracker.incomeRecords().size() == 2 && tracker.InflightCount() == 0; });
        if (c.arm == Arm::AfterWarmUp) {
            arm();
        }
        tracker.TrackCustomEvent("rec_1", "1");
        WriteLine(outFd, "R rec_1");
        break;
    case Kind::BusinessSingle:
        single("single_1");
        // The first reply is a failure envelope, so single_1 stays in the waiting list. A hook set
        // after this wait can't stop at the steps of that first attempt.
        Pump(*driver, [&] { return queue.waitReportListJson().size() == 1 && queue.InflightCount() == 0; });
        if (c.arm == Arm::AfterWarmUp) {
            arm();
        }
        single("single_2");
        break;
    case Kind::BusinessBatch:
        for (int i = 0; i < 20; ++i) {
            queued("batch_" + std::to_string(i));
        }
        // batch_0 to batch_19 must be listed with nothing in flight before the hook is set and
        // batch_20 is added.
        Pump(*driver, [&] { return queue.waitReportListJson().size() == 20 && queue.InflightCount() == 0; });
        if (c.arm == Arm::AfterWarmUp) {
            arm();
        }
        queued("batch_20");
        break;
    }
    Pump(*driver, [] { return false; }); // until killed
    ::_exit(6);
}

// ----- the parent -----

class ReportingKill : public ::testing::TestWithParam<KillCase> {
protected:
    ~ReportingKill() override
    {
        ReportingCheckpoint::Hook = nullptr;
        // The driver goes while the server and the data folder still exist, and before the
        // services it ran on are reset.
        driver.reset();
        services_test::ResetServices();
    }

    // The markers of every record the server received, of the case's kind.
    std::set<std::string> Received(Kind kind) const
    {
        // A set, so a record delivered twice counts once: the test asks for delivery at least
        // once, not exactly once.
        std::set<std::string> markers;
        for (const services_test::GameRequest& request : server->Requests()) {
            const Json body = request.JsonBody();
            if (kind == Kind::Income && request.path == PathOf(Kind::Income)) {
                // The records travel as JSON text inside a JSON string, hence the second parse.
                // Text that does not parse becomes a null value, and the loop then runs zero
                // times.
                for (const Json& record : engine::TryParseJson(body.value("data", "")).value_or(Json())) {
                    markers.insert(record.value("event_name", ""));
                }
            } else if (kind != Kind::Income && request.path == PathOf(Kind::BusinessSingle)) {
                // Both business routes count for both business kinds, since a record first sent
                // singly may arrive in a list after the restart.
                markers.insert(body.value("channel", ""));
            } else if (kind != Kind::Income && request.path == PathOf(Kind::BusinessBatch)) {
                for (const Json& record : engine::TryParseJson(body.value("list", "")).value_or(Json())) {
                    const Json* channel = engine::FindMember(record, "channel");
                    // A record with a text "channel" gives that, as single_1 does; a custom event
                    // such as batch_0 carries its marker in "value".
                    markers.insert(channel != nullptr && channel->is_string() ? channel->get<std::string>()
                                                                              : record.value("value", ""));
                }
            }
        }
        return markers;
    }

    services_test::TempFolder data{"reporting-kill-data"};
    services_test::ResourceCopy resources;
    std::unique_ptr<LoopbackGameServer> server;
    std::unique_ptr<engine::testing::Driver> driver;
};

TEST_P(ReportingKill, EveryRecordWhoseCallReturnedReachesTheServerAfterTheRestart)
{
    const KillCase& c = GetParam();
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    // The fork comes before the server and the driver exist, so the child has no copy of either.
    // The two folders exist already, and both processes use them.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        RunChild(c, resources.Path(), data.Path(), toChild[0], fromChild[1]);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);

    server = std::make_unique<LoopbackGameServer>();
    // Held for 30 seconds, longer than the 15-second wait below, so the kill comes while the
    // request is unanswered.
    const GameReply held = GameReply::Envelope(1, nullptr).After(std::chrono::seconds(30));
    const GameReply failed = GameReply::Envelope(0, nullptr);
    server->Answer(PathOf(Kind::BusinessSingle), GameReply::Envelope(1, nullptr));
    server->Answer(PathOf(Kind::BusinessBatch), GameReply::Envelope(1, nullptr));
    server->ServeReporting(ClientName());
    // Which request on the case's route is the held one: the third after two 503 replies, the
    // second after one failed envelope.
    std::size_t heldAt = 0;
    switch (c.kind) {
    case Kind::Income:
        server->ServeReporting(
            ClientName(), {GameReply::Status(503), GameReply::Status(503), held, LoopbackGameServer::ReportingOk()});
        heldAt = 3;
        break;
    case Kind::BusinessSingle:
        server->Script(PathOf(c.kind), {failed, held, GameReply::Envelope(1, nullptr)});
        heldAt = 2;
        break;
    case Kind::BusinessBatch:
        server->Script(PathOf(c.kind), {failed, held, GameReply::Envelope(1, nullptr)});
        heldAt = 2;
        break;
    }
    // Written before the address is sent. The child waits on the pipe until then, so the config is
    // in place when its StartApp runs.
    resources.Write("Configs/CinderwellConfig.json", R"({"isDebug": false, "domain_development": ")" +
                                                         server->ReportingDomain() + R"(", "domain_production": ")" +
                                                         server->ReportingDomain() + R"("})");
    const std::string port = server->BaseUrl() + "\n";
    ASSERT_EQ(::write(toChild[1], port.data(), port.size()), static_cast<ssize_t>(port.size()));

    // Reads the child's lines until the kill point (its "K", or the held request at the server).
    std::string lines;
    bool atPoint = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!atPoint && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{fromChild[0], POLLIN, 0};
        // The 5 ms timeout lets the loop look at the server's count while the child is silent.
        if (::poll(&wait, 1, 5) > 0) {
            char buffer[256];
            const ssize_t n = ::read(fromChild[0], buffer, sizeof buffer);
            // Zero bytes mean that the child has ended; atPoint stays false and the assertion
            // below shows what it wrote.
            if (n <= 0) {
                break;
            }
            lines.append(buffer, static_cast<std::size_t>(n));
        }
        atPoint = c.arm == Arm::ServerHolds ? server->CountTo(PathOf(c.kind)) >= heldAt
                                            : lines.find("K\n") != std::string::npos;
    }
    if (c.arm == Arm::ServerHolds) {
        // The lines written before the held request arrived.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        char buffer[256];
        ::fcntl(fromChild[0], F_SETFL, O_NONBLOCK);
        // The child is still alive, so a blocking read would hang on the empty pipe; here read
        // returns -1 instead and ends the loop.
        for (ssize_t n; (n = ::read(fromChild[0], buffer, sizeof buffer)) > 0;) {
            lines.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // SIGKILL can't be caught, so no handler or destructor of the child can save anything more. It
    // also succeeds on a child that has exited but is not yet reaped; WIFSIGNALED tells the two
    // apart.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(toChild[1]);
    ::close(fromChild[0]);
    // Checked after the child is reaped and the pipes are closed, so a failure leaves neither
    // behind.
    ASSERT_TRUE(atPoint) << "the child never reached " << c.point << "; it wrote:\n" << lines;
    ASSERT_TRUE(WIFSIGNALED(status));

    std::vector<std::string> returned;
    std::istringstream read(lines);
    for (std::string line; std::getline(read, line);) {
        // "R rec_1" gives "rec_1"; the "K" line is passed over.
        if (line.rfind("R ", 0) == 0) {
            returned.push_back(line.substr(2));
        }
    }
    // With no marker the last loop would check nothing and pass.
    ASSERT_FALSE(returned.empty());

    // The restart: every reply succeeds now.
    server->ServeReporting(ClientName());
    server->Answer(PathOf(Kind::BusinessSingle), GameReply::Envelope(1, nullptr));
    server->Answer(PathOf(Kind::BusinessBatch), GameReply::Envelope(1, nullptr));
    engine::Log::SetStderrEnabled(false);
    // This process never tracked rec_1, single_1 or batch_0 itself, so what it sends of them comes
    // from the data folder.
    driver = StartApp(resources.Path(), data.Path(), server->BaseUrl());
    engine::Log::SetStderrEnabled(true);
    CinderwellNetwork::CinderwellTrack& tracker = CinderwellNetwork::CinderwellTrack::Instance();
    BussinessEventTrack& queue = BussinessEventTrack::Instance();
    if (c.kind == Kind::Income) {
        AdReportUtil::InitCinderTrack();
    } else {
        queue.SubmitAllWaitReportList();
    }
    const auto settled = [&] {
        return tracker.incomeRecords().empty() && tracker.InflightCount() == 0 && queue.waitReportListJson().empty() &&
               queue.InflightCount() == 0 && CinderwellNetwork::CinderwellNetworkManager::Instance().InFlight() == 0 &&
               HttpService::Instance().InFlight() == 0;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!settled() && std::chrono::steady_clock::now() < until) {
        driver->Step(1, 0.0f);
        // Nothing in this loop asks the income tracker to send; frames and this loss and return of
        // focus drive it. The business queue is asked again directly, but only while it has
        // nothing in flight.
        driver->SetFocus(false);
        driver->SetFocus(true);
        if (queue.InflightCount() == 0) {
            queue.SubmitAllWaitReportList();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(settled());
    const std::set<std::string> received = Received(c.kind);
    for (const std::string& marker : returned) {
        // Extra markers in received are no failure: a record whose call was cut off may still
        // arrive.
        EXPECT_TRUE(received.count(marker) > 0) << marker << " was lost";
    }
}

// GoogleTest appends the result to the test's name, so names must be unique and hold only letters,
// digits and underscores.
std::string KillName(const ::testing::TestParamInfo<KillCase>& info) { return info.param.name; }

// Three kinds by four kill points. In an AfterWarmUp case the warm-up lines are already written,
// so those records must arrive: for IncomePendingStored first_launch and launch, with rec_1 added
// only if its call returned before the kill.
INSTANTIATE_TEST_SUITE_P(
    Points, ReportingKill,
    ::testing::Values(
        KillCase{"IncomePendingStored", Kind::Income, ReportingCheckpoint::kIncomePendingStored, Arm::AfterWarmUp},
        KillCase{"IncomeInflightStored", Kind::Income, ReportingCheckpoint::kIncomeInflightStored, Arm::AfterWarmUp},
        KillCase{"IncomeServerHolds", Kind::Income, "", Arm::ServerHolds},
        KillCase{"IncomeReplyHandled", Kind::Income, ReportingCheckpoint::kIncomeReplyHandled, Arm::FromStart},
        KillCase{"SinglePendingStored", Kind::BusinessSingle, ReportingCheckpoint::kBusinessQueued, Arm::FromStart},
        KillCase{"SingleInflightStored", Kind::BusinessSingle, ReportingCheckpoint::kBusinessInflightStored,
                 Arm::AfterWarmUp},
        KillCase{"SingleServerHolds", Kind::BusinessSingle, "", Arm::ServerHolds},
        KillCase{"SingleReplyHandled", Kind::BusinessSingle, ReportingCheckpoint::kBusinessReplyHandled,
                 Arm::FromStart},
        KillCase{"BatchPendingStored", Kind::BusinessBatch, ReportingCheckpoint::kBusinessQueued, Arm::AfterWarmUp},
        KillCase{"BatchInflightStored", Kind::BusinessBatch, ReportingCheckpoint::kBusinessInflightStored,
                 Arm::AfterWarmUp},
        KillCase{"BatchServerHolds", Kind::BusinessBatch, "", Arm::ServerHolds},
        KillCase{"BatchReplyHandled", Kind::BusinessBatch, ReportingCheckpoint::kBusinessReplyHandled, Arm::FromStart}),
    KillName);

} // namespace
