#pragma once
// The HTTP manager shared by the reporting transport and its business twin: it tags every post
// ("postid_" + the UTC time to the millisecond + "_" + a counter, so no two posts share a tag), puts
// the one header map on it, keeps it registered until its completion ran, and turns every outcome into
// a success text or exactly one NetworkError. At most three connections to one server; 30 s per
// request, 10 s for connecting. Callbacks run on the main thread, never inside Post.

#include "ads_analytics/reporting/NetworkError.h"

#include "engine/net/HttpClient.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace CinderwellNetwork {

using OnSuccess = std::function<void(const std::string& text)>;
using OnFail = std::function<void(const NetworkError& error)>;
/// Header name and value, in the order sent.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

/// The shared manager.
class TransportCore {
public:
    TransportCore();
    virtual ~TransportCore() = default;

    /// Replaces the header map when given one.
    void ConfigHTTPHeader(const HeaderList* headers);
    const HeaderList& HttpHeaders() const { return m_HttpHeaders; }

    /// POSTs body (UTF-8) to uri; returns the post's tag.
    std::string Post(const std::string& uri, const std::string& body, OnSuccess onSuccess, OnFail onFail);
    /// GETs uri; returns the tag ("getid_...").
    std::string Get(const std::string& uri, OnSuccess onSuccess, OnFail onFail);

    /// Registers a transfer under its tag; one already registered under that tag is aborted and
    /// removed first.
    void AddRequest(const std::string& tag, std::uint64_t transfer);
    /// Aborts the registered transfer (its failure comes as Aborted) and forgets the tag.
    void AbortRequest(const std::string& tag);
    void AbortAll();
    void removeRequest(const std::string& tag);
    /// Posts registered and not yet completed.
    std::size_t RegisteredCount() const { return m_HttpRequests.size(); }
    /// Transfers sent and not yet delivered (aborted ones included until their callback).
    std::size_t InFlight() const { return m_Client.InFlight(); }

    /// Tests: another connect limit (the shipped 10 s otherwise).
    void SetConnectionTimeout(float seconds) { m_ConnectionTimeout = seconds; }

    /// Counts every post and get; part of each tag.
    std::int64_t lastRequestId = 0;

protected:
    /// A success reply's text, before it is handed on (the business twin logs it).
    virtual void OnSuccessText(const std::string&) {}

private:
    std::string Send(const char* method, const char* prefix, const std::string& uri, const std::string& body,
                     OnSuccess onSuccess, OnFail onFail);
    void Complete(const std::string& tag, std::uint64_t transfer, const engine::HttpResponse& response,
                  const OnSuccess& onSuccess, const OnFail& onFail);

    std::map<std::string, std::uint64_t> m_HttpRequests;
    HeaderList m_HttpHeaders;
    float m_ConnectionTimeout = CinderwellConst::ConnectionTimeout;
    engine::HttpClient m_Client{CinderwellConst::MaxConnectionPerServer};
};

/// The error of an outcome that is not a success reply.
NetworkError ToNetworkError(const engine::HttpResponse& response);

} // namespace CinderwellNetwork
