#pragma once
// The app-analytics SDK: events with a label or with attributes, level progress and payments. The
// default is the stand-in, which records every call; a device build derives and calls the real SDK.

#include "engine/json/Json.h"

#include <string>

namespace engine::sdk {

class SdkRecorder;

/// App-analytics SDK (recording stand-in by default).
class AppAnalytics {
public:
    explicit AppAnalytics(SdkRecorder* recorder) : m_Recorder(recorder) {}
    virtual ~AppAnalytics() = default;

    virtual void SetLogEnabled(bool enabled);
    virtual void Start(const std::string& appKey, const std::string& channel);
    /// An event with a label.
    virtual void Event(const std::string& name, const std::string& label);
    /// An event with text attributes and a counter.
    virtual void Event(const std::string& name, const Json& attributes, int counter);
    virtual void StartLevel(const std::string& level);
    virtual void FinishLevel(const std::string& level);
    virtual void FailLevel(const std::string& level);
    /// A payment: cash paid, its source, the item, the amount bought and the unit price.
    virtual void Pay(double cash, int source, const std::string& item, int amount, double price);

protected:
    void Record(const char* call, Json args) const;

private:
    SdkRecorder* m_Recorder;
};

} // namespace engine::sdk
