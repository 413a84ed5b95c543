// Bad input over the wire: every refused request gets a clear error reply naming its fault and a log
// line, and the server goes on answering with its state intact.
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using server_test::HostedServer;

// Sends a head that promises 100 bytes and one byte of body, then waits for whatever comes back.
std::string StalledPost(int port, const std::string& path)
{
    // A raw socket is used because an HTTP client would send a length that matches its body.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Address and port go into the structure in network byte order, hence htonl and htons.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    std::string reply;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // After the blank line comes a single "{", so 99 of the promised 100 bytes never arrive.
        const std::string head = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n{";
        ::send(socket, head.data(), head.size(), 0);
        char buffer[1024];
        // Reads until the server closes the connection (0) or an error occurs (-1). There is no
        // time limit on this side, so the call lasts as long as the server keeps the connection
        // open.
        for (ssize_t n = 0; (n = ::recv(socket, buffer, sizeof buffer, 0)) > 0;) {
            reply.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(socket);
    // Stays empty when the connection failed or the server closed it without a word.
    return reply;
}

// One faulty request and the answer it must get. A null uid sends no such header, and status is
// expected both as the HTTP status and as the "code" in the reply.
struct BadCase {
    const char* what;
    const char* method;
    const char* target;
    std::string body;
    const char* uid;
    int status;
    /// A piece of the reply's "msg".
    const char* says;
};

// Sets tight limits in its constructor, before a test hands the options to the hosted server, so
// the oversized and stalled cases stay small and quick.
class BadInputTest : public server_test::ServerTest {
protected:
    BadInputTest()
    {
        // Lies between two cases: the 5000 spaces are over it and get 413, while the nested
        // brackets, 600 + 600 = 1200 bytes, pass and reach the JSON parser.
        options.maxBodyBytes = 4096;
        options.readTimeout = std::chrono::seconds(1);
    }

    // GET sends no body, so a row's body is ignored there. Any method other than GET and PUT goes
    // out as POST, so a new method in the table needs its own branch.
    httplib::Result Send(httplib::Client& client, const BadCase& row)
    {
        httplib::Headers headers;
        if (row.uid != nullptr) {
            headers.emplace("uid", row.uid);
        }
        // Wrapped in std::string to compare the text; two plain char pointers would be compared by
        // address.
        if (std::string(row.method) == "GET") {
            return client.Get(row.target, headers);
        }
        if (std::string(row.method) == "PUT") {
            return client.Put(row.target, headers, row.body, "application/json");
        }
        return client.Post(row.target, headers, row.body, "application/json");
    }

    gameserver::HostOptions options;
};

TEST_F(BadInputTest, EachFaultGetsItsErrorAndTheServerKeepsItsState)
{
    HostedServer hosted(*server, options);
    httplib::Client client = hosted.Client();
    // Creates a player before any bad request. The same device asks again at the end and must get
    // the same player back.
    const auto before = client.Post("/q7v/v2/appconfig", {{"uid", "kept-device"}}, "", "application/json");
    ASSERT_TRUE(before);
    const engine::Json keptUser = engine::Json::parse(before->body)["data"]["user_data"];

    // A link in the bundle folder that leads out of it.
    const server_test::TempFolder outside("server-outside");
    outside.Write("secret", "not a bundle");
    // The name "escape" is harmless in itself, so the path check cannot catch it; the server has
    // to notice where the link leads.
    std::filesystem::create_symlink(outside.Path() / "secret", bundles.Path() / "escape");

    // The nested brackets are balanced, so only their depth makes them fail as JSON. In the
    // climbing path the slashes are written as %2F, and it decodes to ../../etc/passwd.
    const BadCase cases[] = {
        {"a body that is not JSON", "POST", "/config/info/query", "app=a", nullptr, 400, "not JSON"},
        {"JSON that is not an object", "POST", "/config/info/query", "[1,2]", nullptr, 400, "not a JSON object"},
        {"an empty body", "POST", "/config/info/query", "", nullptr, 400, "body is empty"},
        {"a missing field", "POST", "/config/info/query", "{\"map\":{}}", nullptr, 400, "\"app\" is missing"},
        {"a field of another type", "POST", "/config/info/query", "{\"app\":3}", nullptr, 400, "\"app\" is not a text"},
        {"a version that is no number", "POST", "/config/info/query", R"({"app":"a","map":{"GameConfig":"3"}})",
         nullptr, 400, "\"GameConfig\" in \"map\""},
        {"a type list that is no list", "POST", "/config/info/query", R"({"app":"a","configTypeList":"GameConfig"})",
         nullptr, 400, "configTypeList"},
        {"JSON nested too deep", "POST", "/config/info/query", std::string(600, '[') + std::string(600, ']'), nullptr,
         400, "not JSON"},
        {"no device id", "POST", "/q7v/v2/appconfig", "", nullptr, 400, "\"uid\" header"},
        {"an upload without its player", "POST", "/q7v/rank/data/upload", "{\"maxLevel\":3}", nullptr, 400,
         "\"mid\" is missing"},
        {"a level that is no number", "POST", "/q7v/rank/data/upload", R"({"mid":"m","maxLevel":"high"})", nullptr, 400,
         "\"maxLevel\" is not a whole number"},
        {"a country list without its country", "GET", "/q7v/local/rank?isCompress=True", "", nullptr, 400,
         "countryCode"},
        {"a map check without its levels", "POST", "/q7v/mainLevel/list", "{}", nullptr, 400, "levelInfo"},
        {"a map download without ids", "POST", "/q7v/mainLevel/content", "", nullptr, 400, "\"ids\""},
        {"a batch whose list is not JSON", "POST", "/q7v/bricks/userActionBatch", R"({"list":"[{"})", nullptr, 400,
         "\"list\" is not JSON text"},
        {"income records that are no list", "POST", "/bussiness/AndroidGameName", R"({"data":"{}"})", nullptr, 400,
         "JSON array"},
        {"an unknown route", "POST", "/q7v/v3/nothing", "{}", nullptr, 404, "unknown route /q7v/v3/nothing"},
        {"another method", "GET", "/config/info/query", "", nullptr, 405, "answers POST, not GET"},
        {"a method no route takes", "PUT", "/q7v/v2/getTimestamp", "{}", nullptr, 405, "not PUT"},
        {"a bundle path that climbs out", "GET", "/CDN/Game_Resource//Wimbrelle/Android/..%2F..%2Fetc%2Fpasswd", "",
         nullptr, 404, "not a bundle name"},
        {"a bundle link that leads out", "GET", "/CDN/Game_Resource//Wimbrelle/Android/escape", "", nullptr, 404,
         "no bundle escape"},
        {"an oversized body", "POST", "/q7v/bricks/userAction", std::string(5000, ' '), nullptr, 413,
         "larger than 4096 bytes"},
    };
    // All rows go through one client to one server, so each row also shows that the server still
    // answers after the faults before it.
    for (const BadCase& row : cases) {
        const httplib::Result result = Send(client, row);
        // Stops the test here, since the lines below read the result, which holds nothing when no
        // reply came.
        ASSERT_TRUE(result) << row.what << ": no reply";
        EXPECT_EQ(result->status, row.status) << row.what << ": " << result->body;
        const engine::Json reply = engine::TryParseJson(result->body).value_or(engine::Json());
        // The body repeats the HTTP status as "code", so both must carry the same number.
        EXPECT_EQ(reply.value("code", 0), row.status) << row.what << ": " << result->body;
        EXPECT_NE(reply.value("msg", std::string()).find(row.says), std::string::npos)
            << row.what << ": " << result->body;
    }

    // A client that promises a body and stalls is cut off by the read time-out, not waited for.
    const auto started = std::chrono::steady_clock::now();
    const std::string stalled = StalledPost(hosted.Port(), "/q7v/bricks/userAction");
    // The read time-out is 1 second; 4 leaves room for a slow machine and still fails if the
    // server waits much longer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    // Running out of time is answered with a 400 status line, not just a closed connection.
    EXPECT_EQ(stalled.rfind("HTTP/1.1 400", 0), 0u) << stalled;

    // Every refused request has its log line with the reason; the state is as it was.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Taken after the short pause above, because a log line may be written after its reply has
    // reached the client.
    const std::vector<std::string> lines = hosted.Lines();
    for (const BadCase& row : cases) {
        // The spaces make the status match as a separate word: " 400 " is not found in a number
        // such as 4000.
        const std::string needle = std::string(" ") + std::to_string(row.status) + " ";
        // Status and reason must stand in the same line, since many rows share the status 400.
        const bool logged = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(needle) != std::string::npos && line.find(row.says) != std::string::npos;
        });
        EXPECT_TRUE(logged) << row.what << " has no log line";
    }
    const auto after = client.Post("/q7v/v2/appconfig", {{"uid", "kept-device"}}, "", "application/json");
    ASSERT_TRUE(after);
    // A lost or rebuilt state would show here as another id or group for the same device.
    EXPECT_EQ(engine::Json::parse(after->body)["data"]["user_data"], keptUser);
    const auto time = client.Get("/q7v/v2/getTimestamp");
    ASSERT_TRUE(time);
    // The test server's clock must still give the fixture's fixed time after all the refused
    // requests.
    EXPECT_EQ(engine::Json::parse(time->body)["data"], server_test::kMarchFirst);
}

} // namespace
