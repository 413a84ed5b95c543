/*
 * Requests take one path: Post, Get and the user-id fetch fill a Callbacks record and enter Send,
 * which hands the request to m_Client; HandleReply later judges the answer and picks the
 * callbacks, and done runs last. OnInit supplies the configuration and headers that Send reads, so
 * it belongs before the first request. The user-id side sits on top: CheckUserId starts a fetch
 * and a retry routine, OnAppConfig stores the ids, and m_UserIdFetchPending, cleared by done,
 * keeps the routine from overlapping fetches.
 */
#include "services/server/HttpService.h"

#include "services/CommonDataManager.h"
#include "services/GameService.h"

#include "ads_analytics/device/DeviceFunction.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"
#include "engine/text/Parse.h"
#include "foundation/logging/LogTools.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace {

engine::Json HeadersAsJson(const HttpService::HeaderMap& headers)
{
    engine::Json json = engine::Json::object();
    for (const auto& [name, value] : headers) {
        json[name] = value;
    }
    return json;
}

// Runs a callback; a throw is reported to the caller of the callback, which decides what follows.
void Call(const HttpService::JsonCallback& callback, const engine::Json* value)
{
    if (callback) {
        callback(value);
    }
}

} // namespace

void HttpService::OnInit()
{
    if (m_IsInit) {
        return;
    }
    // A configuration set beforehand wins over the asset. If neither is usable, initialisation
    // still completes: the base address is then empty and Send answers each request with a
    // failure.
    if (!m_HttpConfig) {
        const std::optional<engine::Json> json = engine::Resources::LoadJson(kConfigPath);
        HttpConfig config;
        std::string error;
        if (json && engine::FromJson(*json, config, &error)) {
            m_HttpConfig = std::move(config);
        } else {
            LogTools::LogError(LogTools::detail::kCyan, kLogTag,
                               std::string("App/HttpConfig is missing or unreadable; no request can be sent. ") +
                                   error);
        }
    }
    // Replaces the whole map, so headers added before OnInit are lost. It has to precede
    // CheckUserId, whose first fetch copies m_Headers.
    m_Headers = DefaultHeaders();
    CheckUserId();
    m_IsInit = true;
}

HttpService::HeaderMap HttpService::DefaultHeaders()
{
    HeaderMap headers;
    headers["client-name"] = GameService::Instance().GetGameName();
    headers["version"] = std::to_string(DeviceFunction::GetAppVersionCode());
    headers["uid"] = engine::Device::UniqueIdentifier();
    // Can still be empty on a first start; OnAppConfig overwrites this header once the server has
    // given an id.
    headers["userid"] = CommonDataManager::Instance().UserID();
    headers["countrycode"] = DeviceFunction::CountryCode().value_or("");
    headers["platform"] = "Android";
    headers["Content-Type"] = "application/json;charset=utf-8";
    return headers;
}

std::string HttpService::GetRequestAddress() const
{
    if (!m_HttpConfig) {
        return {};
    }
    // Read at every call: the environment may change while the process runs (developer panel).
    switch (GameService::Instance().GetRunEnvironment()) {
    case Environment::developmentEnvironment: return m_HttpConfig->developmentEnvironment;
    case Environment::testEnvironment: return m_HttpConfig->testEnvironment;
    // An environment value other than the two above falls back to production.
    default: return m_HttpConfig->productionEnvironment;
    }
}

std::string HttpService::GetRequestUrl(RequestURLType type) const
{
    return GetRequestAddress() + std::string(RequestURLPath(type));
}

void HttpService::Post(const std::string& url, std::optional<std::string> body, JsonCallback success,
                       JsonCallback failure, JsonCallback allJson)
{
    Send("POST", url, std::move(body), {std::move(success), std::move(failure), std::move(allJson), {}});
}

void HttpService::Get(const std::string& url, JsonCallback success, JsonCallback failure)
{
    Send("GET", url, std::nullopt, {std::move(success), std::move(failure), {}, {}});
}

void HttpService::AddRequestHeaders(const std::string& name, const std::string& value) { m_Headers[name] = value; }

// Copies the headers and time-out during the call, so later changes affect later requests only. A
// body is sent for POST alone; an absent one is logged as empty text.
void HttpService::Send(const std::string& method, const std::string& url, std::optional<std::string> body,
                       Callbacks callbacks)
{
    if (!m_HttpConfig) {
        // Without the asset no address or time-out can be formed: nothing is sent, and the caller
        // hears a failure on the next frame, as it would from the network.
        Log("请求地址: " + url + " (not sent: App/HttpConfig is missing)");
        StartRoutine(engine::RoutineFrom(
            [failure = std::move(callbacks.failure), done = std::move(callbacks.done)]() -> engine::Routine {
                co_await engine::NextFrame();
                try {
                    Call(failure, nullptr);
                } catch (const std::exception& error) {
                    LogTools::LogError(LogTools::detail::kCyan, kLogTag, error.what());
                }
                // Runs even after the failure callback threw: for a user-id fetch it clears
                // m_UserIdFetchPending, without which RetryUserId would wait forever.
                if (done) {
                    done();
                }
            }));
        return;
    }

    engine::HttpRequest request;
    request.method = method;
    request.url = url;
    for (const auto& [name, value] : m_Headers) {
        request.headers.push_back({name, value});
    }
    request.timeoutSeconds = static_cast<float>(m_HttpConfig->requestTimeOut);
    const bool isPost = method == "POST";
    std::string bodyText = body.value_or("");
    if (isPost && body) {
        request.body = *body;
    }

    Log("请求地址: " + url);
    if (isPost) {
        Log("请求参数: " + bodyText);
    }
    Log("请求头　:" + engine::DumpJson(HeadersAsJson(m_Headers)));

    // The client is this component's member, so a reply that arrives after the service is gone is
    // dropped with the client.
    m_Client.Send(std::move(request), [this, url, logBody = isPost ? std::move(bodyText) : std::string(),
                                       callbacks = std::move(callbacks)](const engine::HttpResponse& response) {
        HandleReply(response, url, logBody, callbacks);
        if (callbacks.done) {
            callbacks.done();
        }
    });
}

// The failure callback gets null when the transfer failed or the reply could not be handled, and
// the whole reply when its code is neither 1 nor 200. Early returns skip the remaining callbacks
// here, but the lambda in Send still runs done afterwards.
void HttpService::HandleReply(const engine::HttpResponse& response, const std::string& url, const std::string& bodyText,
                              const Callbacks& callbacks) const
{
    if (!response.Succeeded()) {
        Log("网络异常," + url + " -> " + response.error);
        try {
            Call(callbacks.failure, nullptr);
        } catch (const std::exception& error) {
            LogTools::LogError(LogTools::detail::kCyan, kLogTag, error.what());
        }
        return;
    }
    // Without a success callback a delivered reply ends here, unparsed.
    if (!callbacks.success) {
        return;
    }

    bool inFailure = false;
    try {
        const engine::JsonParseResult parsed = engine::ParseJson(response.body);
        if (!parsed.Ok()) {
            throw std::runtime_error("reply is not JSON: " + parsed.error);
        }
        const engine::Json& reply = parsed.value;
        const engine::Json* codeNode = engine::FindMember(reply, "code");
        // A reply without "code" is not the expected envelope and ends with neither success nor
        // failure.
        if (codeNode == nullptr) {
            return;
        }
        int code = 0;
        if (!engine::TryParseInt(engine::JsonScalarText(*codeNode), code)) {
            throw std::runtime_error("reply code is not a 32-bit integer: " + engine::DumpJson(*codeNode));
        }
        Log("请求成功参数: " + bodyText);
        Log("请求成功返回: " + engine::DumpJson(reply));
        // With {"code":200,"data":{"a":1}} allJson gets the whole reply and success gets {"a":1}.
        // With {"code":1} success gets the whole reply, as there is no "data" to unwrap. With
        // {"code":1,"data":null} only allJson runs, and {"code":500} goes to failure.
        if (code == 1 || code == 200) {
            Call(callbacks.allJson, &reply);
            if (const engine::Json* data = engine::FindMember(reply, "data")) {
                if (!data->is_null()) {
                    callbacks.success(data);
                }
            } else {
                callbacks.success(&reply);
            }
        } else {
            inFailure = true;
            Call(callbacks.failure, &reply);
            inFailure = false;
            Log(" http请求错误 \r\n  请求地址: " + url + "\r\n请求数据: " + bodyText +
                "\r\n返回参数: " + engine::DumpJson(reply));
        }
    } catch (const std::exception& error) {
        Log(std::string("reply not handled: ") + error.what());
        if (inFailure) {
            return; // the failure callback itself threw: it is not called a second time
        }
        // A throw from allJson or success also arrives here, so failure can run with null after
        // success has already begun.
        try {
            Call(callbacks.failure, nullptr);
        } catch (const std::exception& again) {
            LogTools::LogError(LogTools::detail::kCyan, kLogTag, again.what());
        }
    }
}

// Both ids must be present to skip the fetch. In that case the callback runs inside OnInit, so it
// has to be set before then to hear of a stored id.
void HttpService::CheckUserId()
{
    const CommonDataManager& data = CommonDataManager::Instance();
    if (!data.UserID().empty() && !data.GroupID().empty()) {
        if (m_ExistUserIdCallBack) {
            m_ExistUserIdCallBack();
        }
        return;
    }
    FetchUserId();
    // FetchUserId has already raised the pending flag, so the routine first waits for that answer
    // instead of sending a second request.
    StartRoutine(RetryUserId());
}

// Loops until both ids are stored. A fetch sent at 0 s and answered at 2 s is followed by the next
// at about 7 s; a failed fetch counts as answered too, since done clears the flag either way.
engine::Routine HttpService::RetryUserId()
{
    while (true) {
        // One fetch at a time: against a slow server the fetches would otherwise pile up. The next one
        // goes out 5 s after the last was answered (at least 5 s after it was sent).
        while (m_UserIdFetchPending) {
            co_await engine::NextFrame();
        }
        co_await engine::WaitForSeconds(kUserIdRetrySeconds);
        // Offline nothing is sent and the flag stays clear, so the loop simply waits another 5 s
        // before looking again.
        if (engine::Device::InternetReachability() == engine::NetworkReachability::NotReachable) {
            continue;
        }
        const CommonDataManager& data = CommonDataManager::Instance();
        if (!data.UserID().empty() && !data.GroupID().empty()) {
            co_return;
        }
        FetchUserId();
    }
}

void HttpService::FetchUserId()
{
    const CommonDataManager& data = CommonDataManager::Instance();
    if (!data.UserID().empty() && !data.GroupID().empty()) {
        return;
    }
    m_UserIdFetchPending = true;
    // The request has no body; the installation is identified by the headers alone. Dereferencing
    // reply is sound because HandleReply gives success either the "data" node or the whole reply,
    // never null.
    Send(
        "POST", GetRequestUrl(RequestURLType::GetAppConfig), std::nullopt,
        {[this](const engine::Json* reply) { OnAppConfig(*reply); }, {}, {}, [this] { m_UserIdFetchPending = false; }});
}

// Id and group are taken independently, so a reply with only one of them still stores that one and
// the retry goes on for the other. If the group stays missing, each further answer with an id runs
// the callback again.
void HttpService::OnAppConfig(const engine::Json& data)
{
    try {
        const engine::Json* user = engine::FindMember(data, "user_data");
        if (user == nullptr) {
            return;
        }
        if (const engine::Json* id = engine::FindMember(*user, "id"); id != nullptr && !id->is_null()) {
            if (id->is_structured()) {
                throw std::runtime_error("user id is not a scalar");
            }
            const std::string text = engine::JsonScalarText(*id);
            CommonDataManager::Instance().SetUserID(text);
            // m_Headers was built with the id known at start; without this, later requests would
            // keep sending the old value.
            AddRequestHeaders("userid", text);
            // Runs before the group id below is stored, so the callback cannot count on GroupID
            // being filled.
            if (m_ExistUserIdCallBack) {
                m_ExistUserIdCallBack();
            }
        }
        if (const engine::Json* group = engine::FindMember(*user, "groupID"); group != nullptr && !group->is_null()) {
            if (group->is_structured()) {
                throw std::runtime_error("group id is not a scalar");
            }
            CommonDataManager::Instance().SetGroupID(engine::JsonScalarText(*group));
        }
    } catch (const std::exception&) {
        if (m_IsOutLog) {
            LogTools::LogError(LogTools::detail::kCyan, kLogTag, "解析服务器下发UserId错误!");
        }
    }
}

void HttpService::Log(std::string_view text) const
{
    if (m_IsOutLog) {
        LogTools::LogCyan(kLogTag, text);
    }
}
