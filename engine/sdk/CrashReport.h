#pragma once
// The crash reporter: start-up, the uncaught-exception handler switch, reported error lines and the log
// lines kept with the next report. The stand-in writes error lines to the engine log as errors and log
// lines as info, and records every call.

#include "engine/json/Json.h"

#include <string>

namespace engine::sdk {

class SdkRecorder;

/// Crash reporter (recording stand-in by default).
class CrashReport {
public:
    explicit CrashReport(SdkRecorder* recorder) : m_Recorder(recorder) {}
    virtual ~CrashReport() = default;

    virtual void Init(const std::string& appId);
    virtual void EnableExceptionHandler(bool enabled);
    /// An error line for the crash reports.
    virtual void ReportError(const std::string& message);
    /// A line of the reporter's own log, sent along with the next crash or error report.
    virtual void Log(const std::string& message);

protected:
    void Record(const char* call, Json args) const;

private:
    SdkRecorder* m_Recorder;
};

} // namespace engine::sdk
