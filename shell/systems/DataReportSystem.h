#pragma once
// The sixth system: turns the level run's report events into business records and analytics events
// ("enterStage", "finishStage", "reviveWindows", "reviveStage", "failedStage" and named screen
// events); nothing while GameConfig::IsReport is off.

#include "engine/arch/Architecture.h"
#include "engine/arch/Event.h"

#include <cstdint>
#include <string>
#include <vector>

struct PlayLevelData;

/// The level reports' interface (no operations).
class IDataReportSystem : public engine::ISystem {};

/// The paid props of a run: counts, coin value and "id:count;..." text.
struct LevelCostSummary {
    std::int32_t cost_num = 0;
    std::int32_t cost_value = 0;
    std::string cost_data;
};
/// Groups the used props by id in order of first use; only paid entries count, each at its value or,
/// when that is 0, at the prop's configured price.
LevelCostSummary SummariseCosts(const PlayLevelData& levelData);

class DataReportSystem : public IDataReportSystem {
public:
    void Init() override { OnInit(); }
    /// The six report handlers.
    void OnInit();

private:
    std::vector<engine::ScopedSubscription> m_Handlers;
};
