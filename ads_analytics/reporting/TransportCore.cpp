/*
 * Sends the reporting requests over HTTP and hands each result to the caller's callbacks. Post and
 * Get both go through Send, which builds a tag, starts the transfer and registers the tag with the
 * transfer's id. When the response arrives, Complete runs the matching callback and then drops the
 * registration. The tag is the caller's handle for aborting a request while it is registered.
 */
#include "ads_analytics/reporting/TransportCore.h"

#include "engine/core/Clock.h"
#include "engine/log/Log.h"

#include <exception>

namespace CinderwellNetwork {

namespace {

constexpr const char* kTagTimeFormat = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff'Z'";

// A callback's exception stays here: the reports never stop the game.
template <class Callback, class Value>
void Call(const Callback& callback, const Value& value, const char* what)
{
    // An empty callback is skipped, so a caller may pass just the one it needs.
    if (!callback) {
        return;
    }
    try {
        callback(value);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[Reporting] ") + what + " callback failed: " + error.what());
    } catch (...) {
        engine::Log::Error(std::string("[Reporting] ") + what + " callback failed");
    }
}

} // namespace

NetworkError ToNetworkError(const engine::HttpResponse& response)
{
    NetworkError error;
    // The status is copied whatever the result, so a failure that did get a response still shows
    // its HTTP code.
    error.code = static_cast<std::int32_t>(response.statusCode);
    switch (response.result) {
    case engine::HttpResult::TransportError:
        error.state = ErrorState::Error;
        error.message = response.error.empty() ? std::string("No Exception") : response.error;
        break;
    case engine::HttpResult::Aborted:
        error.state = ErrorState::Aborted;
        error.message = "Request Aborted!";
        break;
    case engine::HttpResult::ConnectTimeout:
        error.state = ErrorState::ConnectionTimedOut;
        error.message = "Connection Timed Out!";
        break;
    case engine::HttpResult::Timeout:
        error.state = ErrorState::TimedOut;
        error.message = "Processing the request Timed Out!";
        break;
    // Any result without a case of its own ends here, where the code field is the only detail
    // left.
    default:
        error.state = ErrorState::Unknown;
        error.message = "Unknown Error";
        break;
    }
    return error;
}

TransportCore::TransportCore() = default;

void TransportCore::ConfigHTTPHeader(const HeaderList* headers)
{
    // Null keeps the current headers; a list replaces them whole rather than merging, and applies
    // to requests sent afterwards.
    if (headers != nullptr) {
        m_HttpHeaders = *headers;
    }
}

std::string TransportCore::Post(const std::string& uri, const std::string& body, OnSuccess onSuccess, OnFail onFail)
{
    return Send(CinderwellConst::POST, "postid_", uri, body, std::move(onSuccess), std::move(onFail));
}

std::string TransportCore::Get(const std::string& uri, OnSuccess onSuccess, OnFail onFail)
{
    return Send(CinderwellConst::GET, "getid_", uri, {}, std::move(onSuccess), std::move(onFail));
}

std::string TransportCore::Send(const char* method, const char* prefix, const std::string& uri, const std::string& body,
                                OnSuccess onSuccess, OnFail onFail)
{
    // The counter keeps two tags made in the same millisecond apart. With the counter at 3 after
    // this step, a post's tag reads like "postid_2024-05-01T08:09:10.123Z_3".
    ++lastRequestId;
    const std::string tag =
        prefix + engine::Clock::UtcNow().ToString(kTagTimeFormat) + "_" + std::to_string(lastRequestId);
    engine::HttpRequest request;
    request.method = method;
    request.url = uri;
    request.body = body;
    request.timeoutSeconds = CinderwellConst::RequestTimeout;
    request.connectTimeoutSeconds = m_ConnectionTimeout;
    for (const auto& [name, value] : m_HttpHeaders) {
        request.headers.push_back({name, value});
    }
    // The transfer's id is known only once it is sent; the completion comes in a later frame.
    auto transfer = std::make_shared<std::uint64_t>(0);
    // The lambda holds the shared cell rather than a number, so Complete sees the id written after
    // Send returns. It also captures this, so no completion may run once this object is gone.
    const std::uint64_t id =
        m_Client.Send(std::move(request), [this, tag, transfer, onSuccess = std::move(onSuccess),
                                           onFail = std::move(onFail)](const engine::HttpResponse& response) {
            Complete(tag, *transfer, response, onSuccess, onFail);
        });
    *transfer = id;
    AddRequest(tag, id);
    return tag;
}

void TransportCore::Complete(const std::string& tag, std::uint64_t transfer, const engine::HttpResponse& response,
                             const OnSuccess& onSuccess, const OnFail& onFail)
{
    if (response.Succeeded()) {
        // This hook runs before the caller's callback and outside Call, so Call's catch does not
        // cover it.
        OnSuccessText(response.body);
        Call(onSuccess, response.body, "success");
    } else {
        Call(onFail, ToNetworkError(response), "failure");
    }
    // Only this transfer's own registration: a tag taken over by a later post stays registered.
    const auto it = m_HttpRequests.find(tag);
    // The registration is dropped after the callbacks, so the tag is still registered while they
    // run. If AbortRequest, AbortAll or removeRequest already took it out, there is nothing to
    // erase.
    if (it != m_HttpRequests.end() && it->second == transfer) {
        m_HttpRequests.erase(it);
    }
}

void TransportCore::AddRequest(const std::string& tag, std::uint64_t transfer)
{
    // One tag stands for one transfer at a time: an earlier transfer under the same tag is aborted
    // before the new one takes its place.
    if (const auto it = m_HttpRequests.find(tag); it != m_HttpRequests.end()) {
        m_Client.Abort(it->second);
        m_HttpRequests.erase(it);
    }
    m_HttpRequests[tag] = transfer;
}

void TransportCore::AbortRequest(const std::string& tag)
{
    // A tag that has completed or was never registered is ignored, so aborting late or twice does
    // nothing.
    if (const auto it = m_HttpRequests.find(tag); it != m_HttpRequests.end()) {
        m_Client.Abort(it->second);
        m_HttpRequests.erase(it);
    }
}

void TransportCore::AbortAll()
{
    for (const auto& [tag, transfer] : m_HttpRequests) {
        m_Client.Abort(transfer);
    }
    // Clearing waits until the loop is over, because erasing the current entry inside it would
    // invalidate the iterator.
    m_HttpRequests.clear();
}

// Forgets the tag without aborting: the transfer goes on and its callbacks still run, but
// AbortRequest and AbortAll no longer reach it.
void TransportCore::removeRequest(const std::string& tag) { m_HttpRequests.erase(tag); }

} // namespace CinderwellNetwork
