/*
 * Records crash-reporter calls under "crashReport" and repeats error and log lines in the engine
 * log, so those lines still appear there when the recorder is null.
 */
#include "engine/sdk/CrashReport.h"

#include "engine/log/Log.h"
#include "engine/sdk/SdkRecorder.h"

namespace engine::sdk {

void CrashReport::Record(const char* call, Json args) const
{
    if (m_Recorder != nullptr) {
        m_Recorder->Record("crashReport", call, std::move(args));
    }
}

void CrashReport::Init(const std::string& appId) { Record("Init", {{"appId", appId}}); }

void CrashReport::EnableExceptionHandler(bool enabled) { Record("EnableExceptionHandler", {{"enabled", enabled}}); }

void CrashReport::ReportError(const std::string& message)
{
    Record("ReportError", {{"message", message}});
    engine::Log::Error("[CrashReport] " + message);
}

void CrashReport::Log(const std::string& message)
{
    // The record comes first, then the engine log line; the prefix marks its source.
    Record("Log", {{"message", message}});
    engine::Log::Info("[CrashReport] " + message);
}

} // namespace engine::sdk
