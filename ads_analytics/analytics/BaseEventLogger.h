#pragma once
// One outside analytics service behind the fan-out: each operation says what that service receives.

#include <cstdint>
#include <string>

/// An analytics service's logger.
class BaseEventLogger {
public:
    virtual ~BaseEventLogger() = default;

    virtual void Init(const std::string& channel) = 0;
    virtual void LogEventTotal(const std::string& eventName, const std::string& key) = 0;
    virtual void LogEventValue(const std::string& eventName, const std::string& key, const std::string& value,
                               std::int32_t number) = 0;
    virtual void StartLevel(const std::string& level) = 0;
    virtual void FinishLevel(const std::string& level) = 0;
    virtual void FailedLevel(const std::string& level) = 0;
    virtual void buyDiamond(const std::string& ids, double price, std::int32_t count) = 0;
    virtual std::string GetDeviceInfo() = 0;
    /// The logger's name in log lines.
    virtual const char* Name() const = 0;
};
