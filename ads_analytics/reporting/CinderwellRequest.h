#pragma once
// A typed request of the reporting transport: an operation (route and method), an input (the text to
// send) and an output (the parsed reply). Only the advert-record post is built by the game; the
// custom-event operation is kept for the service's other route.

#include "ads_analytics/device/DeviceFunction.h"
#include "ads_analytics/reporting/CinderwellAPIBaseHelper.h"
#include "ads_analytics/reporting/CinderwellNetworkManager.h"
#include "services/AppInfo.h"

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CinderwellNetwork {

struct CinderwellAPIOperation {
    bool use_custom = false;
    std::string url_path;
    std::string route;
    std::string method;
};

/// The advert-record post.
struct CinderwellAdRecordOperation : CinderwellAPIOperation {
    static constexpr const char* kTypeName = "CinderwellAdRecordOperation";
    CinderwellAdRecordOperation()
    {
        route = CinderwellAPIBaseHelper::cinder_well_ad_event_route();
        method = CinderwellConst::POST;
    }
};

/// The custom-event post to the business host (nothing builds it).
struct CinderwelCustomEventRecordOperation : CinderwellAPIOperation {
    static constexpr const char* kTypeName = "CinderwelCustomEventRecordOperation";
    CinderwelCustomEventRecordOperation()
    {
        route = "/q7v/v2/userAction";
        method = CinderwellConst::POST;
        use_custom = true;
        url_path = CinderwellNetworkSettings::Get().CustomEventHost;
    }
};

struct CinderwellAPIInput {
    virtual ~CinderwellAPIInput() = default;
    /// The text to send.
    virtual std::string GetString() const { return {}; }
};

struct CinderwellAdRecordInput : CinderwellAPIInput {
    static constexpr const char* kTypeName = "CinderwellAdRecordInput";
    std::string Record;
    std::string GetString() const override { return Record; }
};

struct CinderwellCustomEventRecordInput : CinderwellAPIInput {
    static constexpr const char* kTypeName = "CinderwellCustomEventRecordInput";
    std::string Record;
    std::string GetString() const override { return Record; }
};

struct CinderwellAPIOutput {};

struct CinderwellAdRecordResponseRecordModel {
    std::string RecordId;
};
template <class A>
void JsonFields(A& a, CinderwellAdRecordResponseRecordModel& r)
{
    a("RecordId", r.RecordId);
}

struct CinderwellAdRecordResponseModel {
    std::int32_t FailedPutCount = 0;
    std::vector<CinderwellAdRecordResponseRecordModel> RequestResponses;
};
template <class A>
void JsonFields(A& a, CinderwellAdRecordResponseModel& r)
{
    a("FailedPutCount", r.FailedPutCount)("RequestResponses", r.RequestResponses);
}

struct CinderwellAdRecordOutput : CinderwellAPIOutput {
    std::int32_t status = 0;
    std::string msg;
    CinderwellAdRecordResponseModel data;
};
template <class A>
void JsonFields(A& a, CinderwellAdRecordOutput& r)
{
    a("status", r.status)("msg", r.msg)("data", r.data);
}

using CinderwellCustomRecordResponseRecordModel = CinderwellAdRecordResponseRecordModel;
using CinderwellCustomRecordResponseModel = CinderwellAdRecordResponseModel;

struct CinderwellCustomEventRecordOutput : CinderwellAPIOutput {
    std::int32_t status = 0;
    std::string msg;
    std::string data;
};
template <class A>
void JsonFields(A& a, CinderwellCustomEventRecordOutput& r)
{
    a("status", r.status)("msg", r.msg)("data", r.data);
}

/// The body of every reporting post.
struct ReportData {
    std::string data;
};
template <class A>
void JsonFields(A& a, ReportData& r)
{
    a("data", r.data);
}

template <class Operation, class Input, class Output>
struct CinderwellAPI {
    Operation operation;
    Input input;
    Output output;
};

/// What one transport twin does its own way.
struct CinderwellTwin {
    using Manager = CinderwellNetworkManager;
    using Helper = CinderwellAPIBaseHelper;
    using Logger = CinderwellLogger;
    /// The reporting service takes {"data": input}; the business twin the input itself.
    static constexpr bool kWrapBody = true;
    /// The business twin adds the device platform.
    static constexpr bool kPlatformHeader = false;
};

/// One request of a transport twin.
template <class Twin, class Operation, class Input, class Output>
class TransportRequest {
public:
    using RequestSuccess = std::function<void(const Output& output)>;
    using RequestFail = std::function<void(const NetworkError& error)>;
    /// Runs after any outcome, once the success or failure callback (if any) has run.
    using RequestDone = std::function<void()>;
    /// A success reply whose text does not parse into the output, with that text.
    using RequestUnreadable = std::function<void(const std::string& text)>;

    TransportRequest() { configHttpHeader(); }

    CinderwellAPI<Operation, Input, Output> API;

    /// Sends the request; returns the manager's tag. A success reply whose text does not parse into
    /// the output is logged and calls neither callback, only onUnreadable when given.
    std::string Request(RequestSuccess onSuccess, RequestFail onFail, RequestDone onDone = {},
                        RequestUnreadable onUnreadable = {})
    {
        const std::string name = std::string("【") + Operation::kTypeName + "】";
        Twin::Logger::log(name + "【Request】params: " + Input::kTypeName);
        auto success = [name, onSuccess = std::move(onSuccess)](const Output& output) {
            Twin::Logger::log(name + " 【Response succeed】" + engine::ToJsonText(output));
            if (onSuccess) {
                onSuccess(output);
            }
        };
        auto fail = [name, onFail = std::move(onFail)](const NetworkError& error) {
            Twin::Logger::log(name + " 【Response failed】" + error.ToString());
            if (onFail) {
                onFail(error);
            }
        };
        if (API.operation.method == CinderwellConst::POST) {
            return PostRequst(std::move(success), std::move(fail), std::move(onDone), std::move(onUnreadable));
        }
        return GetRequst(std::move(success), std::move(fail), std::move(onDone), std::move(onUnreadable));
    }

    /// The operation's own address, else the development or production address by the debug flag.
    std::string apiDomain() const
    {
        if (API.operation.use_custom) {
            return API.operation.url_path;
        }
        return Twin::Helper::in_debug_mode() ? Twin::Helper::cinder_well_domain_development()
                                             : Twin::Helper::cinder_well_domain_production();
    }
    std::string path() const { return apiDomain() + API.operation.route; }

    /// The hexadecimal MD5 digest of the UTF-8 text, lower case.
    static std::string Md5Sum(const std::string& text);

private:
    void configHttpHeader()
    {
        HeaderList headers = {{"Content-Type", "application/json"},
                              {"uid", DeviceFunction::DeviceId()},
                              {"fid", DeviceFunction::AdvertiseId()},
                              {"version", AppInfo::versionName()},
                              {"Client-Name", Twin::Helper::client_name()}};
        if constexpr (Twin::kPlatformHeader) {
            headers.emplace_back("platform", DeviceFunction::Platform());
        }
        Twin::Manager::Instance().ConfigHTTPHeader(&headers);
    }

    template <class Success, class Fail>
    std::string PostRequst(Success success, Fail fail, RequestDone onDone, RequestUnreadable onUnreadable)
    {
        std::string body = API.input.GetString();
        if constexpr (Twin::kWrapBody) {
            body = engine::ToJsonText(ReportData{std::move(body)});
        }
        return Twin::Manager::Instance().Post(path(), body,
                                              Parsing(std::move(success), onDone, std::move(onUnreadable)),
                                              Failing(std::move(fail), onDone));
    }

    template <class Success, class Fail>
    std::string GetRequst(Success success, Fail fail, RequestDone onDone, RequestUnreadable onUnreadable)
    {
        return Twin::Manager::Instance().Get(path(), Parsing(std::move(success), onDone, std::move(onUnreadable)),
                                             Failing(std::move(fail), onDone));
    }

    template <class Success>
    static OnSuccess Parsing(Success success, RequestDone onDone, RequestUnreadable onUnreadable)
    {
        return [success = std::move(success), onDone, onUnreadable = std::move(onUnreadable)](const std::string& text) {
            Output output;
            std::string error;
            if (engine::FromJsonText(text, output, &error)) {
                success(output);
            } else {
                WriteTransportLog(std::string("【") + Operation::kTypeName + "】 reply not readable: " + error);
                if (onUnreadable) {
                    onUnreadable(text);
                }
            }
            if (onDone) {
                onDone();
            }
        };
    }

    template <class Fail>
    static OnFail Failing(Fail fail, RequestDone onDone)
    {
        return [fail = std::move(fail), onDone](const NetworkError& error) {
            fail(error);
            if (onDone) {
                onDone();
            }
        };
    }
};

template <class Operation, class Input, class Output>
using CinderwellRequest = TransportRequest<CinderwellTwin, Operation, Input, Output>;

/// The hexadecimal MD5 digest, lower case, 32 digits.
std::string Md5SumText(const std::string& text);

template <class Twin, class Operation, class Input, class Output>
std::string TransportRequest<Twin, Operation, Input, Output>::Md5Sum(const std::string& text)
{
    return Md5SumText(text);
}

} // namespace CinderwellNetwork
