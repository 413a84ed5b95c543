// antserver as a process: its options, its URL line, a log line per request, the JSON-lines record,
// https with a certificate file, and a clean stop on SIGTERM.
#include "tests/server/support/AntserverProcess.h"
#include "tests/services/support/LoopbackGameServer.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/json/Json.h"

#include "tests/server/support/RunCommand.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/pem.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using server_test::AntserverProcess;
using services_test::TempFolder;

// A line that does not parse becomes a null value instead of being dropped, so the size of the
// result is still the number of lines in the file.
std::vector<engine::Json> JsonLines(const std::filesystem::path& file)
{
    std::vector<engine::Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(engine::TryParseJson(line).value_or(engine::Json()));
    }
    return lines;
}

TEST(AntserverProcess, RefusesBadOptionsWithUsage)
{
    const std::string exe = ANTSERVER_EXE;
    // A port that is no number, one above 65535, a season of no days, a negative seed, a key
    // without its certificate and an unknown option.
    for (const char* options :
         {"--port abc", "--port 70000", "--season-days 0", "--seed -1", "--key k.pem", "--frobnicate"}) {
        // If an option were accepted, the server would keep running; timeout then ends it after 20
        // seconds with exit code 124, and the check for 2 fails instead of the test hanging.
        const auto [out, code] = server_test::RunCommand("timeout 20 " + exe + " " + options);
        EXPECT_EQ(code, 2) << options << ": " << out;
        EXPECT_NE(out.find("usage: antserver"), std::string::npos) << options;
    }
}

TEST(AntserverProcess, ServesLogsRecordsAndStopsOnSigterm)
{
    const TempFolder folder("antserver-run");
    folder.Write("config/GameConfig.json", R"({"IALevel": 9})");
    // Cut-off JSON beside a good file: the server must still start, serve the good one and name
    // this one in its output.
    folder.Write("config/Broken.json", "{");
    AntserverProcess server({"--data", (folder.Path() / "data").string(), "--config",
                             (folder.Path() / "config").string(), "--record",
                             (folder.Path() / "record.jsonl").string()},
                            folder.Path() / "out.txt");
    // An empty URL means the server never announced itself, and every request below needs one.
    ASSERT_FALSE(server.Url().empty()) << server.Output();
    // rfind with position 0 only looks at the start, so this is a prefix test.
    EXPECT_EQ(server.Url().rfind("http://127.0.0.1:", 0), 0u);

    httplib::Client client(server.Url());
    const auto user = client.Post("/q7v/v2/appconfig", {{"uid", "dev-1"}, {"userid", ""}}, "", "application/json");
    ASSERT_TRUE(user);
    // The data folder is new, so the first device gets a known id and the whole body can be
    // compared.
    EXPECT_EQ(user->body, R"({"code":1,"data":{"user_data":{"id":"100001","groupID":1}}})");
    const auto pull =
        client.Post("/config/info/query", {{"uid", "dev-1"}}, R"({"app":"AndroidGameName"})", "application/json");
    ASSERT_TRUE(pull);
    // Only GameConfig has a version; the broken file is left out of the reply.
    EXPECT_EQ(engine::Json::parse(pull->body)["data"]["dataVersion"], engine::Json::parse(R"({"GameConfig":1})"));
    // Four bytes that are no JSON, which the log line checked below reports as "4 B in".
    const auto bad = client.Post("/config/info/query", "nope", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    ASSERT_TRUE(client.Get("/q7v/v2/getTimestamp"));

    // The output and the record are read only after the stop, since a line may be written after
    // its reply has arrived.
    const int status = server.Stop();
    // Both halves matter: the process must have ended by itself, not been killed by the signal,
    // and with code 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << server.Output();
    const std::string out = server.Output();
    EXPECT_NE(out.find("Broken.json: not JSON"), std::string::npos) << "a broken file is named at start: " << out;
    EXPECT_NE(out.find(" POST /q7v/v2/appconfig 200 "), std::string::npos) << out;
    EXPECT_NE(out.find(" POST /config/info/query 400 4 B in"), std::string::npos) << out;
    EXPECT_NE(out.find("error: the body is not JSON"), std::string::npos) << out;
    EXPECT_NE(out.find("antserver: stopped"), std::string::npos) << out;

    const std::vector<engine::Json> record = JsonLines(folder.Path() / "record.jsonl");
    // One line for each of the four requests above. The lookup below falls back to the first
    // record, so the list must not be empty.
    ASSERT_EQ(record.size(), 4u);
    // A line is written once its reply has gone, so under load the next request's line may come first.
    auto recorded = [&record](std::string_view path, int status) -> const engine::Json& {
        // Path and status are both compared because /config/info/query was called twice, once
        // answered with 200 and once with 400.
        for (const engine::Json& line : record) {
            if (line["path"] == path && line["status"] == status) {
                return line;
            }
        }
        // Marks the test as failed but still returns a valid reference, so the remaining checks
        // can run.
        ADD_FAILURE() << "no record of " << path << " " << status;
        return record.front();
    };
    const engine::Json& configured = recorded("/q7v/v2/appconfig", 200);
    EXPECT_EQ(configured["headers"]["uid"], "dev-1");
    EXPECT_FALSE(configured["headers"].contains("REMOTE_ADDR")) << "only what the client sent";
    const engine::Json& pulled = recorded("/config/info/query", 200);
    EXPECT_EQ(pulled["body"], engine::Json::parse(R"({"app":"AndroidGameName"})")) << "bodies parsed";
    EXPECT_EQ(pulled["reply"]["data"]["GameConfig"], engine::Json::parse(R"({"IALevel":9})"));
    EXPECT_EQ(recorded("/config/info/query", 400)["body"], "nope") << "a body that is no JSON as text";

    // Another server on the same port cannot start, and says why.
    AntserverProcess second({"--data", (folder.Path() / "data").string()}, folder.Path() / "out2.txt");
    ASSERT_FALSE(second.Url().empty());
    const std::string port = second.Url().substr(second.Url().rfind(':') + 1);
    // A data folder of its own leaves the port as the only thing the two servers compete for. A
    // failed start exits with 1, while bad options exit with 2.
    const auto [busy, code] = server_test::RunCommand("timeout 20 " + std::string(ANTSERVER_EXE) + " --port " + port +
                                                      " --data " + (folder.Path() / "data3").string());
    EXPECT_EQ(code, 1) << busy;
    EXPECT_NE(busy.find("cannot bind to 127.0.0.1:" + port), std::string::npos) << busy;
}

TEST(AntserverProcess, ServesHttpsWithACertificateFile)
{
    const TempFolder folder("antserver-tls");
    const services_test::TestCertificate certificate;
    const std::filesystem::path pem = folder.Path() / "server.pem";
    {
        // Certificate and key go into one file, the key without a passphrase. The file is closed
        // before the server starts, so everything is on disk when it is read.
        FILE* out = std::fopen(pem.c_str(), "w");
        ASSERT_NE(out, nullptr);
        PEM_write_X509(out, certificate.Cert());
        PEM_write_PrivateKey(out, certificate.Key(), nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(out);
    }
    // No --key is given: the server must find the key in the certificate file.
    AntserverProcess server({"--data", (folder.Path() / "data").string(), "--cert", pem.string()},
                            folder.Path() / "out.txt");
    ASSERT_EQ(server.Url().rfind("https://127.0.0.1:", 0), 0u) << server.Output();
    httplib::SSLClient client("127.0.0.1", std::stoi(server.Url().substr(server.Url().rfind(':') + 1)));
    // The client accepts the server's certificate because the same file is its list of
    // authorities. With verification on, a server presenting any other certificate would fail the
    // request.
    client.set_ca_cert_path(pem.c_str());
    client.enable_server_certificate_verification(true);
    const auto time = client.Get("/q7v/v2/getTimestamp");
    ASSERT_TRUE(time) << httplib::to_string(time.error());
    EXPECT_EQ(engine::Json::parse(time->body)["code"], 1);

    // Port 0 lets the system choose a free port, so the missing certificate is the only reason to
    // fail.
    const auto [out, code] = server_test::RunCommand("timeout 20 " + std::string(ANTSERVER_EXE) + " --port 0 --data " +
                                                     (folder.Path() / "d2").string() + " --cert " +
                                                     (folder.Path() / "missing.pem").string());
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("the certificate or its key cannot be used"), std::string::npos) << out;
}

} // namespace
