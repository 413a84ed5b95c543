#pragma once
// The reporting transport's HTTP manager (one per running application).

#include "ads_analytics/reporting/CinderwellSingleton.h"
#include "ads_analytics/reporting/TransportCore.h"

namespace CinderwellNetwork {

class CinderwellNetworkManager : public TransportCore, public CinderwellSingleton<CinderwellNetworkManager> {
private:
    friend class CinderwellSingleton<CinderwellNetworkManager>;
    CinderwellNetworkManager() = default;
};

} // namespace CinderwellNetwork
