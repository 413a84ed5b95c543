#pragma once
// A game server for tests, in the test process on 127.0.0.1 at a free port, on the game server's own
// HTTP front (server/http/HttpHost), plain or https with a certificate the test makes. It knows the
// game's routes (the route table and the game-server client's own paths; later features add theirs
// with AddRoute), answers each path with replies scripted in turn (envelope, status, a delay, a dropped
// connection, any body), and logs every request as received: method, path and query, headers, body.
// A path with nothing scripted answers 404, unless the test opts into the game server's live route
// for it (ServeLive): then the shared route library answers, with its store in a folder of its own
// and a clock the test sets. cpp-httplib sorts headers and ignores their letter case, so header order
// and case are checked on the wire with engine::testing::RawRequestCapture instead. Tests only.

#include "services/server/HttpConfig.h"
#include "services/server/RequestURLType.h"

#include "server/GameServer.h"
#include "server/core/ServerClock.h"
#include "server/http/HttpHost.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Bytes.h"
#include "engine/crypto/Gzip.h"
#include "engine/json/Json.h"
#include "tests/engine/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace services_test {

/// One scripted answer.
struct GameReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    /// Waits this long before answering (cut short when the server ends).
    std::chrono::milliseconds delay{0};
    /// Sends the head, then closes the connection without the body.
    bool drop = false;

    /// {"code": code, "data": data}.
    static GameReply Envelope(const engine::Json& code, const engine::Json& data)
    {
        engine::Json reply = engine::Json::object();
        reply["code"] = code;
        reply["data"] = data;
        return Json(reply);
    }
    /// Any JSON value as the body.
    static GameReply Json(const engine::Json& body) { return Text(engine::DumpJson(body)); }
    /// Any text as the body, status 200.
    static GameReply Text(std::string body)
    {
        GameReply reply;
        reply.body = std::move(body);
        return reply;
    }
    /// Another status.
    static GameReply Status(int status, std::string body = "")
    {
        GameReply reply = Text(std::move(body));
        reply.status = status;
        return reply;
    }
    /// A connection closed in the middle of the answer.
    static GameReply Dropped()
    {
        GameReply reply = Text("{\"code\":1}");
        reply.drop = true;
        return reply;
    }
    /// This reply after a delay.
    GameReply After(std::chrono::milliseconds wait) const
    {
        GameReply reply = *this;
        reply.delay = wait;
        return reply;
    }
};

/// One request as the server received it.
struct GameRequest {
    std::string method;
    /// The path alone ("/q7v/local/rank").
    std::string path;
    /// Path and query as sent ("/q7v/local/rank?countryCode=US&isCompress=True").
    std::string target;
    httplib::Headers headers;
    std::string body;

    bool HasHeader(const std::string& name) const { return headers.find(name) != headers.end(); }
    /// The first header of that name (any letter case), or "".
    std::string Header(const std::string& name) const
    {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
    /// The body as JSON (null when it is not JSON).
    engine::Json JsonBody() const { return engine::TryParseJson(body).value_or(engine::Json()); }
};

/// Checks that each part occurs in the raw request after the one before it (header order on the wire).
inline ::testing::AssertionResult InWireOrder(const std::string& wire, const std::vector<std::string>& parts)
{
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const std::size_t found = wire.find(part, at);
        if (found == std::string::npos) {
            return ::testing::AssertionFailure() << "missing or out of order: " << part << "\n" << wire;
        }
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

/// A self-signed certificate for 127.0.0.1 that no system trusts.
class TestCertificate {
public:
    TestCertificate()
    {
        m_Key = EVP_EC_gen("P-256");
        m_Cert = X509_new();
        X509_set_version(m_Cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(m_Cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_Cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(m_Cert), 86400);
        X509_set_pubkey(m_Cert, m_Key);
        X509_NAME* name = X509_get_subject_name(m_Cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(m_Cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, m_Cert, m_Cert, nullptr, nullptr, 0);
        if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1")) {
            X509_add_ext(m_Cert, san, -1);
            X509_EXTENSION_free(san);
        }
        X509_sign(m_Cert, m_Key, EVP_sha256());
    }
    ~TestCertificate()
    {
        X509_free(m_Cert);
        EVP_PKEY_free(m_Key);
    }
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    X509* Cert() const { return m_Cert; }
    EVP_PKEY* Key() const { return m_Key; }

private:
    EVP_PKEY* m_Key = nullptr;
    X509* m_Cert = nullptr;
};

/// The game server.
class LoopbackGameServer {
public:
    /// Plain HTTP.
    LoopbackGameServer() { StartHost(nullptr); }

    /// https with the given certificate (which the game's client does not trust unless the system does).
    explicit LoopbackGameServer(const TestCertificate& certificate) { StartHost(&certificate); }

    ~LoopbackGameServer()
    {
        {
            const std::lock_guard lock(m_Mutex);
            m_Ending = true;
        }
        m_Wake.notify_all();
        m_Host.reset();
        m_Live.reset();
        if (!m_LiveDir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_LiveDir, ignored);
        }
    }

    LoopbackGameServer(const LoopbackGameServer&) = delete;
    LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

    /// "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    std::string BaseUrl() const { return m_Host->BaseUrl(); }

    /// A configuration that points every run environment at this server.
    HttpConfig Config(std::int32_t requestTimeOut = 10) const
    {
        HttpConfig config;
        config.productionEnvironment = config.testEnvironment = config.developmentEnvironment = BaseUrl();
        config.requestTimeOut = requestTimeOut;
        return config;
    }

    // ----- routes and scripts -----

    /// The paths of the route table and of the game-server client.
    static std::vector<std::string> GameRoutes()
    {
        std::vector<std::string> paths;
        for (std::int32_t route = 0; route < kRequestURLTypeCount; ++route) {
            paths.emplace_back(RequestURLPath(static_cast<RequestURLType>(route)));
        }
        for (const char* path : {kRecoveryPath, kRankUploadPath, kWorldRankPath, kLocalRankPath}) {
            paths.emplace_back(path);
        }
        return paths;
    }

    /// Makes the server know another path (later features' endpoints).
    void AddRoute(const std::string& path)
    {
        const std::lock_guard lock(m_Mutex);
        m_Routes.insert(path);
    }

    /// Answers path with these replies in turn; the last one is repeated.
    void Script(const std::string& path, std::vector<GameReply> replies)
    {
        const std::lock_guard lock(m_Mutex);
        m_Routes.insert(path);
        m_Scripts[path] = {std::move(replies), 0};
    }
    /// Answers path with one reply, every time.
    void Answer(const std::string& path, GameReply reply) { Script(path, {std::move(reply)}); }

    /// Route 0: the server time in milliseconds as a JSON integer.
    void ServeTime(std::int64_t unixMilliseconds)
    {
        Answer(Path(RequestURLType::GetTimestamp), GameReply::Envelope(1, unixMilliseconds));
    }
    /// The configuration pull's "data".
    void ServeConfig(const engine::Json& data) { Answer(kConfigPath, GameReply::Envelope(1, data)); }
    /// Route 2: the app-config reply with the user record.
    void ServeAppConfig(const engine::Json& userData)
    {
        engine::Json data = engine::Json::object();
        data["user_data"] = userData;
        Answer(Path(RequestURLType::GetAppConfig), GameReply::Envelope(1, data));
    }
    /// The data recovery record.
    void ServeRecovery(const engine::Json& record) { Answer(kRecoveryPath, GameReply::Envelope(1, record)); }
    /// A ranking list: the entries' text, gzipped and in Base64, as the server sends it.
    void ServeRankList(const std::string& path, const std::string& entries, std::int32_t dataVersion = 1)
    {
        engine::Json data = engine::Json::object();
        data["dataVersion"] = dataVersion;
        data["rank"] = engine::Base64::Encode(engine::Gzip::Compress(engine::ToBytes(entries)));
        Answer(path, GameReply::Envelope(1, data));
    }

    // ----- the reporting service (the income tracker's posts) -----

    /// The reporting service's base address on this server (CinderwellConfig's domains).
    std::string ReportingDomain() const { return BaseUrl() + kReportingRoot; }
    /// The income endpoint of a client: "/bussiness/" + client name.
    static std::string ReportingPath(const std::string& clientName)
    {
        return std::string(kReportingRoot) + "/" + clientName;
    }
    /// The reporting service's success reply.
    static GameReply ReportingOk()
    {
        return GameReply::Text(R"({"status":1,"msg":"ok","data":{"FailedPutCount":0,"RequestResponses":[]}})");
    }
    /// Answers a client's income posts (a success reply unless told otherwise).
    void ServeReporting(const std::string& clientName, std::vector<GameReply> replies = {ReportingOk()})
    {
        Script(ReportingPath(clientName), std::move(replies));
    }
    static constexpr const char* kReportingRoot = "/bussiness";

    static std::string Path(RequestURLType route) { return std::string(RequestURLPath(route)); }
    static constexpr const char* kConfigPath = "/config/info/query";
    static constexpr const char* kRecoveryPath = "/q7v/v2/quilletRepair/info";
    static constexpr const char* kRankUploadPath = "/q7v/rank/data/upload";
    static constexpr const char* kWorldRankPath = "/q7v/global/rank";
    static constexpr const char* kLocalRankPath = "/q7v/local/rank";

    // ----- the request log -----

    /// Every request, in arrival order.
    std::vector<GameRequest> Requests() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Requests;
    }
    /// The requests to one path.
    std::vector<GameRequest> RequestsTo(const std::string& path) const
    {
        std::vector<GameRequest> found;
        for (GameRequest& request : Requests()) {
            if (request.path == path) {
                found.push_back(std::move(request));
            }
        }
        return found;
    }
    std::size_t CountTo(const std::string& path) const { return RequestsTo(path).size(); }
    void ClearRequests()
    {
        const std::lock_guard lock(m_Mutex);
        m_Requests.clear();
    }

    // ----- the map service and the content server -----

    static constexpr const char* kMapListPath = "/q7v/mainLevel/list";
    static constexpr const char* kMapContentPath = "/q7v/mainLevel/content";

    /// The map service's version reply: {"ids": ids} (the text as given).
    void ServeMapVersion(const engine::Json& ids)
    {
        engine::Json data = engine::Json::object();
        data["ids"] = ids;
        Answer(kMapListPath, GameReply::Envelope(1, data));
    }
    /// The map service's download reply: {"list": records}.
    void ServeMapContent(const engine::Json& records)
    {
        engine::Json data = engine::Json::object();
        data["list"] = records;
        Answer(kMapContentPath, GameReply::Envelope(1, data));
    }
    /// A file of the content server: its bytes at path, every time.
    void ServeFile(const std::string& path, std::string bytes)
    {
        GameReply reply = GameReply::Text(std::move(bytes));
        reply.contentType = "application/octet-stream";
        Answer(path, std::move(reply));
    }

    // ----- the game server's live routes -----

    /// Answers path with the game server's own route (the shared route library) wherever no script
    /// is set for it; path may be any form the route answers (with the extra "/q7v", a tree's file).
    void ServeLive(const std::string& path)
    {
        gameserver::GameServer& live = Live();
        const std::lock_guard lock(m_Mutex);
        if (const std::optional<std::string> route = live.Routes().Resolve(path)) {
            m_LiveRoutes.insert(*route);
        } else {
            ADD_FAILURE() << "the game server has no route " << path;
        }
    }
    /// Every route of the game server, live.
    void ServeAllLive()
    {
        for (const std::string& path : Live().Routes().Paths()) {
            ServeLive(path);
        }
    }
    /// The game server behind the live routes, made on first use: its store, configuration folder
    /// (LiveConfigDir) and bundle folder below a folder of its own, its clock LiveClock.
    gameserver::GameServer& Live()
    {
        const std::lock_guard lock(m_Mutex);
        if (!m_Live) {
            std::string pattern = (std::filesystem::temp_directory_path() / "loopback-game-server-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) {
                ADD_FAILURE() << "cannot make a folder for the live game server";
            }
            m_LiveDir = pattern;
            std::filesystem::create_directories(m_LiveDir / "config");
            std::filesystem::create_directories(m_LiveDir / "bundles");
            gameserver::GameServerOptions options;
            options.dataDir = m_LiveDir / "data";
            options.configDir = m_LiveDir / "config";
            options.bundlesDir = m_LiveDir / "bundles";
            options.clock = m_LiveClock;
            options.warn = [](const std::string&) {};
            m_Live = std::make_unique<gameserver::GameServer>(options);
        }
        return *m_Live;
    }
    /// The live server's clock (the machine's time when the server was made, until the test sets it).
    gameserver::ManualClock& LiveClock() { return *m_LiveClock; }
    /// Where the live server reads its remote configurations (<Type>.json) and level-map records.
    std::filesystem::path LiveConfigDir()
    {
        Live();
        return m_LiveDir / "config";
    }
    /// Where the live server reads its data recovery records.
    std::filesystem::path LiveDataDir()
    {
        Live();
        return m_LiveDir / "data";
    }

private:
    struct ScriptState {
        std::vector<GameReply> replies;
        std::size_t next = 0;
    };

    void AddKnownRoutes()
    {
        for (const std::string& path : GameRoutes()) {
            m_Routes.insert(path);
        }
    }

    void StartHost(const TestCertificate* certificate)
    {
        AddKnownRoutes();
        gameserver::HostOptions options;
        // One request per connection: a client's kept-alive connection would hold the server's end
        // for seconds. No size limit and the library's own time-outs, as a script may need them.
        options.keepAliveMaxCount = 1;
        options.maxBodyBytes = 0;
        options.threads = 0;
        options.fillErrorBodies = false;
        if (certificate != nullptr) {
            options.certificate = certificate->Cert();
            options.key = certificate->Key();
        }
        m_Host = std::make_unique<gameserver::HttpHost>(
            options, [this](const gameserver::ServerRequest& request) { return Handle(request); });
        std::string error;
        if (!m_Host->Start(&error)) {
            ADD_FAILURE() << "the loopback game server cannot start: " << error;
        }
    }

    gameserver::ServerReply Handle(const gameserver::ServerRequest& request)
    {
        GameReply reply;
        bool live = false;
        {
            std::unique_lock lock(m_Mutex);
            GameRequest logged{request.method, request.path, request.target,
                               httplib::Headers(request.headers.begin(), request.headers.end()), request.body};
            m_Requests.push_back(std::move(logged));
            const auto script = m_Scripts.find(request.path);
            if (script != m_Scripts.end() && !script->second.replies.empty()) {
                ScriptState& state = script->second;
                reply = state.replies[std::min(state.next, state.replies.size() - 1)];
                ++state.next;
            } else if (m_Live && IsLive(request.path)) {
                live = true;
            } else if (m_Routes.count(request.path) > 0) {
                reply = GameReply::Status(404, "no reply scripted for " + request.path);
            } else {
                reply = GameReply::Status(404, "not a game route: " + request.path);
            }
            if (!live && reply.delay.count() > 0) {
                m_Wake.wait_for(lock, reply.delay, [this] { return m_Ending; });
            }
        }
        if (live) {
            return m_Live->Handle(request);
        }
        gameserver::ServerReply answer = gameserver::ServerReply::Bytes(reply.body, reply.contentType);
        answer.status = reply.status;
        answer.dropConnection = reply.drop;
        return answer;
    }

    // Under m_Mutex.
    bool IsLive(const std::string& path) const
    {
        const std::optional<std::string> route = m_Live->Routes().Resolve(path);
        return route && m_LiveRoutes.count(*route) > 0;
    }

    std::unique_ptr<gameserver::HttpHost> m_Host;
    std::shared_ptr<gameserver::ManualClock> m_LiveClock =
        std::make_shared<gameserver::ManualClock>(gameserver::SystemClock().NowMilliseconds());
    std::unique_ptr<gameserver::GameServer> m_Live;
    std::filesystem::path m_LiveDir;
    std::set<std::string> m_LiveRoutes;

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Ending = false;
    std::set<std::string> m_Routes;
    std::map<std::string, ScriptState> m_Scripts;
    std::vector<GameRequest> m_Requests;
};

} // namespace services_test
