#pragma once
// The static game-server client outside the route table: the server exchange (server time, then the
// configuration pull into the remote configuration store), the data recovery, the ranking upload and
// the two ranking lists. Its address, URLs and throttle times are fixed at first use for the process.
// Its transport is HttpRequest (3000 ms, POST headers from GetHeaders); the ranking lists go through
// HttpService. Main thread only; callbacks run during a frame.

#include "services/server/HttpRequest.h"

#include "engine/json/Json.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Static game-server client.
class HttpUtils {
public:
    HttpUtils() = delete;

    // ----- state fixed at first use -----

    /// The server address ("" until first asked).
    static inline std::string mHostUrl;
    /// Address + "/q7v/v2/getTimestamp".
    static inline std::string TimeUrl;
    /// Real time of the last server exchange; 0 before the first.
    static inline float mLastRequest = 0.0f;
    static inline std::string WorldRankListUrl;
    static inline std::string CountryCodeRankListUrl;
    static inline std::string ReportedWorldRankListUrl;
    /// Real times of the last world and country ranking fetches; 0 before the first.
    static inline float mLastRequest1 = 0.0f;
    static inline float mLastRequest2 = 0.0f;

    /// Seconds of real time between two server exchanges and between two fetches of one ranking list.
    static constexpr float kExchangeInterval = 10.0f;
    static constexpr float kRankFetchInterval = 30.0f;
    /// Preference key (through EncryptSet) of the ids of the recovery records already applied.
    static constexpr const char* kDataRecoveryIdsKey = "DataRecoveryIds";

    /// The route-table client's base address cut before its last "/q7v" when that starts past index 5;
    /// cached once known.
    static std::string ServerAddress();
    /// The cut itself.
    static std::string ServerAddressOf(std::string_view base);
    /// POST headers, built anew for each request: content type, client name, device id, user id,
    /// version code, language, country code.
    static HttpRequest::HeaderMap GetHeaders();

    // ----- requests -----

    /// GET without headers; the callback gets the transport result unchanged.
    static void HttpGet(const std::string& url, ResponseCallback callback);
    /// POST of JSON text with GetHeaders(); the callback gets the transport result unchanged.
    static void HttpPost(const std::string& url, const std::string& body, ResponseCallback callback);
    /// HttpPost, then the envelope unwrapped: (true, "data" as JSON text) for code 1 with "data",
    /// (false, the reply) for another integer code, (true, the reply) otherwise.
    static void Post(const std::string& url, const std::string& body, ResponseCallback callback);

    /// The server exchange: ignored within 10 s of real time of the last one.
    static void BaseRequest();
    /// GETs the server time; a good reply sets the server clock and runs the continuation.
    static void FetchServerTime(std::function<void()> continuation);
    /// The configuration pull; only the listed types when a list is given.
    static void FetchConfigs(std::optional<std::vector<std::string>> typeList = std::nullopt);
    /// Asks for a data recovery record and applies it once.
    static void DataRecoveryRequest();
    /// Applies the record text of a recovery reply: read and checked whole first; applied with its
    /// mark in one commit, or not at all.
    static void ApplyDataRecovery(const std::string& text);
    /// Uploads the player's own ranking entry.
    static void ReportRankData();
    /// Fetches the world and the country ranking lists (each at most every 30 s).
    static void FetchWorldRank(ResponseCallback callback);
    static void FetchChinaRank(ResponseCallback callback);
    /// Rebuilds the top collect task from the stored remote "TopCollectTask" entry, or from the text.
    static void UpdateTopCollectTask();
    static void UpdateTopCollectTask(const std::string& taskConfig);

    /// {"configType", "app", "kind": "appConfig"} laid out over several lines.
    static std::string GetBody(std::string_view configType);
    /// An object with at least one member.
    static bool IsValidObject(const engine::Json& node);
    /// Hands a guidance configuration to the guidance manager.
    static void UpdateGuidanceConfig(const std::string& text);

    /// The configuration pull's end: applies the stored remote "GameConfig", rebuilds the sign-in
    /// model, refreshes every live event and, in debug mode or for a white-listed user, starts the
    /// debug overlay. Runs after a success reply and after a transport failure (and from the
    /// command line's stored configuration folder).
    static void OnFetchConfigFinish(bool success);

    /// How often ReportRankData was asked in this run.
    static std::int32_t ReportRankDataCount() { return s_ReportRankDataCount; }

    /// Puts the client back to its start-of-process state (tests: one process runs many starts).
    static void ResetForTests();

private:
    static bool EnsureUrls();
    static void FetchRank(float& lastFetch, const std::string& url, ResponseCallback callback);

    static inline std::int32_t s_ReportRankDataCount = 0;
};
