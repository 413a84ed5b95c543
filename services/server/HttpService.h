#pragma once
// The route-table client of the game server. It picks the base address by the run environment, puts
// one fixed header map on every request, unwraps the server's envelope {"code", "data"} into
// callbacks, and fetches this installation's server user id and group id (again every 5 s while either
// is missing and the device reports a network).
//
// Certificates: the engine's HTTP client checks every https server the standard way (chain of trust to
// the system's roots and the host name) and has no switch to relax it; that check is this client's
// certificate handler (CustomCertificateHandler in the game's vocabulary). A certificate that fails
// makes the request fail like any transport error.
//
// Callbacks run on the main thread during a frame, never inside Post or Get, and not at all once the
// service is gone (its HTTP client goes with it).

#include "services/server/HttpConfig.h"
#include "services/server/RequestURLType.h"

#include "engine/core/Routine.h"
#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"
#include "foundation/tools/MonoSingleton.h"
#include "foundation/tools/StringTools.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// Scene-object singleton kept across scene loads.
class HttpService : public Kestrel::Tools::MonoSingleton<HttpService> {
public:
    /// A callback with a JSON tree, or null where the Part gives none.
    using JsonCallback = std::function<void(const engine::Json*)>;
    /// Header name to value, in insertion order (the order they are sent in).
    using HeaderMap = FlatTextMap<std::string, std::string>;

    /// Resource path of the configuration.
    static constexpr const char* kConfigPath = "App/HttpConfig";
    /// Tag of every log line.
    static constexpr const char* kLogTag = "HttpService:";
    /// Seconds from the answer to one user-id fetch to the next while an id is missing.
    static constexpr float kUserIdRetrySeconds = 5.0f;

    /// Once: loads the configuration when none is set, builds the default headers and starts the
    /// user-id check.
    void OnInit() override;

    /// The base address of the current run environment; "" without a configuration.
    std::string GetRequestAddress() const;
    /// The base address followed by the route's path; the bare base for a value outside the table.
    std::string GetRequestUrl(RequestURLType type) const;

    /// POSTs body (nothing when absent) to url and hands the reply to the callbacks (each optional).
    void Post(const std::string& url, std::optional<std::string> body, JsonCallback success = {},
              JsonCallback failure = {}, JsonCallback allJson = {});
    /// GETs url and hands the reply to the callbacks (each optional).
    void Get(const std::string& url, JsonCallback success = {}, JsonCallback failure = {});

    /// Sets one header on later requests.
    void AddRequestHeaders(const std::string& name, const std::string& value);
    const HeaderMap& GetRequestHeaders() const { return m_Headers; }
    void SetRequestHeader(HeaderMap headers) { m_Headers = std::move(headers); }
    void SetOutLog(bool isOutLog) { m_IsOutLog = isOutLog; }
    bool IsOutLog() const { return m_IsOutLog; }
    /// Runs when the user id becomes known (or is known at start).
    void SetExistUserIdCallBack(std::function<void()> callback) { m_ExistUserIdCallBack = std::move(callback); }

    /// The configuration, if any; set one before OnInit to point the client elsewhere.
    const std::optional<HttpConfig>& httpConfig() const { return m_HttpConfig; }
    void SetHttpConfig(std::optional<HttpConfig> config) { m_HttpConfig = std::move(config); }
    bool IsInit() const { return m_IsInit; }
    /// Requests sent and not yet answered.
    std::size_t InFlight() const { return m_Client.InFlight(); }

    /// The header map OnInit builds: client name, version code, device id, user id, country code,
    /// platform and content type.
    static HeaderMap DefaultHeaders();

private:
    struct Callbacks {
        JsonCallback success;
        JsonCallback failure;
        JsonCallback allJson;
        /// Runs once the reply (or the failure) has been handled, whichever callbacks ran.
        std::function<void()> done;
    };

    void Send(const std::string& method, const std::string& url, std::optional<std::string> body, Callbacks callbacks);
    void HandleReply(const engine::HttpResponse& response, const std::string& url, const std::string& bodyText,
                     const Callbacks& callbacks) const;
    void CheckUserId();
    void FetchUserId();
    engine::Routine RetryUserId();
    void OnAppConfig(const engine::Json& data);
    void Log(std::string_view text) const;

    std::optional<HttpConfig> m_HttpConfig;
    HeaderMap m_Headers;
    bool m_IsOutLog = true;
    std::function<void()> m_ExistUserIdCallBack;
    bool m_IsInit = false;
    /// A user-id fetch waits for its answer; the next one goes out 5 s after it.
    bool m_UserIdFetchPending = false;
    engine::HttpClient m_Client;
};
