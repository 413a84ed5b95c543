#pragma once
// The game-analytics SDK: one initialisation, design events and level progression. The stand-in
// records every call.

#include "engine/json/Json.h"

#include <optional>
#include <string>

namespace engine::sdk {

class SdkRecorder;

/// Level progression states.
enum class ProgressionStatus { Start, Complete, Fail };

/// Game-analytics SDK (recording stand-in by default).
class GameAnalytics {
public:
    explicit GameAnalytics(SdkRecorder* recorder) : m_Recorder(recorder) {}
    virtual ~GameAnalytics() = default;

    virtual void Initialize();
    virtual bool IsInitialized() const { return m_Initialized; }
    /// A design event ("name:key"), with a value when given.
    virtual void NewDesignEvent(const std::string& eventId, std::optional<float> value = std::nullopt);
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& level);

protected:
    void Record(const char* call, Json args) const;

private:
    SdkRecorder* m_Recorder;
    bool m_Initialized = false;
};

} // namespace engine::sdk
