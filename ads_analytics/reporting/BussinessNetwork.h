#pragma once
// The business twin of the reporting transport: the same layer under its own names, with the device
// platform as a sixth header, the input text itself as the POST body and the success reply logged
// before it is parsed. Nothing in the game builds a business request or fills its base information.

#include "ads_analytics/reporting/CinderwellNetworkExtensions.h"
#include "ads_analytics/reporting/CinderwellRequest.h"
#include "ads_analytics/reporting/JsonHelper.h"

namespace BussinessNetwork {

namespace CinderwellConst = CinderwellNetwork::CinderwellConst;
using ErrorState = CinderwellNetwork::ErrorState;
using NetworkError = CinderwellNetwork::NetworkError;

struct BussinessTag {};
using BussinessAPIBaseInfo = CinderwellNetwork::CinderwellAPIBaseInfo;
using BussinessAPIBaseHelper = CinderwellNetwork::APIBaseHelper<BussinessTag>;
using BussinessLogger = CinderwellNetwork::TransportLogger<BussinessAPIBaseHelper>;

/// The business twin's HTTP manager: logs every success reply (in debug mode) before handing it on.
class BussinessNetworkManager : public CinderwellNetwork::TransportCore,
                                public CinderwellNetwork::CinderwellSingleton<BussinessNetworkManager> {
protected:
    void OnSuccessText(const std::string& text) override
    {
        BussinessLogger::log("【Report Response】: <color=green>" + text + "</color>");
    }

private:
    friend class CinderwellNetwork::CinderwellSingleton<BussinessNetworkManager>;
    BussinessNetworkManager() = default;
};

using BussinessAPIOperation = CinderwellNetwork::CinderwellAPIOperation;

struct BussinessAdRecordOperation : BussinessAPIOperation {
    static constexpr const char* kTypeName = "BussinessAdRecordOperation";
    BussinessAdRecordOperation()
    {
        route = BussinessAPIBaseHelper::cinder_well_ad_event_route();
        method = CinderwellConst::POST;
    }
};

struct CinderwelCustomEventRecordOperation : CinderwellNetwork::CinderwelCustomEventRecordOperation {};

using BussinessAPIInput = CinderwellNetwork::CinderwellAPIInput;
struct BussinessAdRecordInput : CinderwellNetwork::CinderwellAdRecordInput {
    static constexpr const char* kTypeName = "BussinessAdRecordInput";
};
struct BussinessCustomEventRecordInput : CinderwellNetwork::CinderwellCustomEventRecordInput {
    static constexpr const char* kTypeName = "BussinessCustomEventRecordInput";
};
using BussinessAPIOutput = CinderwellNetwork::CinderwellAPIOutput;
using BussinessAdRecordOutput = CinderwellNetwork::CinderwellAdRecordOutput;
using BussinessAdRecordResponseModel = CinderwellNetwork::CinderwellAdRecordResponseModel;
using BussinessAdRecordResponseRecordModel = CinderwellNetwork::CinderwellAdRecordResponseRecordModel;
using BussinessCustomEventRecordOutput = CinderwellNetwork::CinderwellCustomEventRecordOutput;
using BussinessCustomRecordResponseModel = CinderwellNetwork::CinderwellCustomRecordResponseModel;
using BussinessCustomRecordResponseRecordModel = CinderwellNetwork::CinderwellCustomRecordResponseRecordModel;
using ReportData = CinderwellNetwork::ReportData;

/// What the business twin does its own way.
struct BussinessTwin {
    using Manager = BussinessNetworkManager;
    using Helper = BussinessAPIBaseHelper;
    using Logger = BussinessLogger;
    static constexpr bool kWrapBody = false;
    static constexpr bool kPlatformHeader = true;
};

template <class Operation, class Input, class Output>
using BussinessAPI = CinderwellNetwork::CinderwellAPI<Operation, Input, Output>;
template <class Operation, class Input, class Output>
using BussinessRequest = CinderwellNetwork::TransportRequest<BussinessTwin, Operation, Input, Output>;

namespace JsonHelper = CinderwellNetwork::JsonHelper;
namespace BussinessNetworkExtensions = CinderwellNetwork::CinderwellNetworkExtensions;

} // namespace BussinessNetwork
