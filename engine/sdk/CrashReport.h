#pragma once
// The crash reporter: start-up, the uncaught-exception handler switch and reported error lines. The
// stand-in writes reported lines to the engine log as errors and records every call.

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

protected:
    void Record(const char* call, Json args) const;

private:
    SdkRecorder* m_Recorder;
};

} // namespace engine::sdk
