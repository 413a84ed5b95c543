#pragma once
// The game-server client's transport: one GET or POST per call with a 3000 ms time-out, over the
// engine's HTTP client (certificates checked the standard way, no switch). The result is (true, body)
// for a 2xx answer and (false, why) for anything else, a fault inside the transport included. The
// callback runs on the main thread during a frame, never inside Get or Post, and not at all once the
// running application has ended.

#include "foundation/tools/StringTools.h"

#include <functional>
#include <string>

/// Called with the success flag and the response text (or the error text).
using ResponseCallback = std::function<void(bool success, const std::string& text)>;

/// Static GET/POST utility.
class HttpRequest {
public:
    HttpRequest() = delete;

    /// Header name to value, sent in this order.
    using HeaderMap = FlatTextMap<std::string, std::string>;

    static constexpr float kTimeoutSeconds = 3.0f;
    static constexpr const char* kUserAgent = "AntSortPuzzle-HttpRequest/1.0";
    static constexpr const char* kJsonContentType = "application/json; charset=utf-8";

    /// GETs url without extra headers.
    static void Get(const std::string& url, ResponseCallback callback);
    /// POSTs data as the raw body with the JSON content type, then the given headers by name and
    /// value (a given header of the same name replaces the transport's own).
    static void Post(const std::string& url, const std::string& data, const HeaderMap& headers,
                     ResponseCallback callback);
    /// Requests sent and not yet answered.
    static std::size_t InFlight();
};
