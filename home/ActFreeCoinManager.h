#pragma once
// The free-coin event's manager: the configuration (saved copy, remote refresh, shipped fallback) and
// the daily reset of the five-floor ladder. The reset is skipped while the device clock is more than
// 12 h off the server clock, or when that drift changed by 12 h or more since the last reset.

#include "services/TaskModels.h"

#include "foundation/tools/Singleton.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace engine {
class Messenger;
}

/// The free-coin event's manager.
class ActFreeCoinManager : public Kestrel::Tools::Singleton<ActFreeCoinManager> {
public:
    static constexpr const char* SaveKey = "ActFreeCoin";
    static constexpr const char* DateKey = "ActFreeCoinCurDate";
    /// The shipped configuration.
    static constexpr const char* kConfigPath = "Configs/ActivityModel";
    /// Floors of the ladder: a configuration with fewer is refused.
    static constexpr std::size_t kFloorCount = 5;

    /// The event's configuration, if loaded.
    std::optional<ActFreeCoinModel> actFreeCoinConfig;

    /// Load, the daily check, then a check whenever the day's countdown runs out.
    void OnInit();
    /// The saved configuration, else the shipped one; then the profile re-reads its opening level.
    void Load();
    /// Maps and saves a configuration text (the remote "ActFreeCoin" entry); false when refused.
    bool RefreshConfig(const std::string& json);
    bool RefreshConfig(const engine::Json& json);
    /// Replaces and saves the configuration; false (nothing changed) when it has too few floors.
    bool DataCheck(const ActFreeCoinModel& model);
    /// Saves the configuration as JSON.
    void Save() const;
    /// Resets the ladder once a day has passed since the saved reset (see the header comment).
    void CheckNextDay();

private:
    friend class Kestrel::Tools::Singleton<ActFreeCoinManager>;
    ActFreeCoinManager() = default;

    static bool IsUsable(const ActFreeCoinModel& model, std::string_view from);
    void OnTodayCountingDown(int secondsLeft);

    engine::Messenger* m_ListeningOn = nullptr;
};
