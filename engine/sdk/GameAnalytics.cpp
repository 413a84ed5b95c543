/*
 * Records game-analytics calls under "gameAnalytics". Initialize sets the flag behind
 * IsInitialized, but events are recorded whether or not it has run.
 */
#include "engine/sdk/GameAnalytics.h"

#include "engine/sdk/SdkRecorder.h"

namespace engine::sdk {

void GameAnalytics::Record(const char* call, Json args) const
{
    if (m_Recorder != nullptr) {
        m_Recorder->Record("gameAnalytics", call, std::move(args));
    }
}

void GameAnalytics::Initialize()
{
    Record("Initialize", Json::object());
    m_Initialized = true;
}

void GameAnalytics::NewDesignEvent(const std::string& eventId, std::optional<float> value)
{
    Json args = {{"eventId", eventId}};
    // The key is present either way: a missing value is written as null, which keeps it distinct
    // from a given 0.
    args["value"] = value ? Json(*value) : Json();
    Record("NewDesignEvent", std::move(args));
}

void GameAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& level)
{
    // Whatever is neither Start nor Complete is recorded as "Fail", so a new status needs its own
    // branch here.
    const char* name = status == ProgressionStatus::Start      ? "Start"
                       : status == ProgressionStatus::Complete ? "Complete"
                                                               : "Fail";
    Record("NewProgressionEvent", {{"status", name}, {"level", level}});
}

} // namespace engine::sdk
