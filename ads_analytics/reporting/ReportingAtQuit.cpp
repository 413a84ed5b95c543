#include "ads_analytics/reporting/ReportingAtQuit.h"

#include "ads_analytics/reporting/BussinessEventTrack.h"
#include "ads_analytics/reporting/CinderwellTrack.h"

#include "engine/core/MainThread.h"

#include <thread>

namespace ReportingAtQuit {

std::size_t PostsInFlight()
{
    // Asked at quit: a client that was never made has nothing in flight and is not made now.
    std::size_t posts = 0;
    if (BussinessEventTrack::bCheckExist()) {
        posts += BussinessEventTrack::Instance().InflightCount();
    }
    if (CinderwellNetwork::CinderwellTrack::bCheckExist()) {
        posts += CinderwellNetwork::CinderwellTrack::Instance().InflightCount();
    }
    return posts;
}

bool AwaitReplies(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (PostsInFlight() > 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        engine::MainThread::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace ReportingAtQuit
