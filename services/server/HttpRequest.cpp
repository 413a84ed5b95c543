/*
 * Turns a static Get or Post into an engine request and reports its outcome to one callback. Both
 * methods fill in the request and pass it to Send, which fetches the shared client through
 * Client() and routes a good answer, a failed transfer and a throw alike through Deliver. The
 * client is made on first use and bound to the application current at that moment, so a request
 * made under another application gets a new client.
 */
#include "services/server/HttpRequest.h"

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <utility>

namespace {

// The transport's client lives as long as the application it was made in: it ends when that
// application quits, and with it every reply not yet delivered.
std::unique_ptr<engine::HttpClient> s_Client;
engine::Application* s_ClientApp = nullptr;

engine::HttpClient& Client()
{
    engine::Application* app = engine::Application::Instance();
    if (!s_Client || s_ClientApp != app) {
        s_Client = std::make_unique<engine::HttpClient>();
        s_ClientApp = app;
        if (app != nullptr) {
            // The listener outlives nothing: the event goes with its application.
            (void)app->Quitting.Subscribe([app] {
                // Another application may have taken over the client by now; the comparison keeps
                // the old one's quit from destroying the newer client.
                if (s_ClientApp == app) {
                    s_Client.reset();
                    s_ClientApp = nullptr;
                }
            });
        }
    }
    return *s_Client;
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower accepts only unsigned char values and EOF, so a negative char has to
               // be cast first.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Overwrites the value of the first header whose name matches in any letter case, else appends. A
// given "content-type" therefore changes the value Post set, while the name stays spelled
// "Content-Type".
void SetHeader(std::vector<engine::HttpHeader>& headers, const std::string& name, const std::string& value)
{
    const auto it = std::find_if(headers.begin(), headers.end(),
                                 [&name](const engine::HttpHeader& header) { return SameName(header.name, name); });
    if (it != headers.end()) {
        it->value = value;
    } else {
        headers.push_back({name, value});
    }
}

void Deliver(const ResponseCallback& callback, bool success, const std::string& text)
{
    if (!callback) {
        return;
    }
    try {
        callback(success, text);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("HttpRequest: a response callback failed: ") + error.what());
    }
}

void Send(engine::HttpRequest request, ResponseCallback callback)
{
    try {
        Client().Send(std::move(request), [callback](const engine::HttpResponse& response) {
            if (response.Succeeded()) {
                Deliver(callback, true, response.body);
            } else {
                Deliver(callback, false, response.error);
            }
        });
    } catch (const std::exception& error) {
        // A fault inside the transport is reported like a failed transfer, on the next frame.
        const std::string text = error.what();
        // The text was copied because what() points into the exception, which is gone when the
        // posted task runs.
        engine::MainThread::Post([callback, text] { Deliver(callback, false, text); });
    }
}

} // namespace

void HttpRequest::Get(const std::string& url, ResponseCallback callback)
{
    engine::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.headers.push_back({"User-Agent", kUserAgent});
    request.timeoutSeconds = kTimeoutSeconds;
    Send(std::move(request), std::move(callback));
}

void HttpRequest::Post(const std::string& url, const std::string& data, const HeaderMap& headers,
                       ResponseCallback callback)
{
    engine::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers.push_back({"User-Agent", kUserAgent});
    request.headers.push_back({"Content-Type", kJsonContentType});
    for (const auto& [name, value] : headers) {
        SetHeader(request.headers, name, value);
    }
    request.body = data;
    request.timeoutSeconds = kTimeoutSeconds;
    Send(std::move(request), std::move(callback));
}

// Counting does not create a client: before the first request and after the application has quit
// the answer is 0.
std::size_t HttpRequest::InFlight() { return s_Client ? s_Client->InFlight() : 0; }
