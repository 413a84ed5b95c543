#pragma once
// The simulated rivals of a group: each rival's progress at a moment follows only from the group's
// seed, the rival's number, when the group started and that moment, so the same seed and times give
// the same standings, on every run and after a restart, and a rival never loses progress. Each rival
// has a pace of its own (some quicker, some slower) and takes a random time for each step.

#include <cstdint>
#include <string>
#include <vector>

namespace gameserver {

/// How fast rivals move.
struct RivalPace {
    /// The range of seconds one step takes an average rival.
    std::int64_t minStepSeconds = 240;
    std::int64_t maxStepSeconds = 1200;
    /// Rivals stop here (a race's finish); and never take more steps than this in any case.
    std::int64_t cap = 1000;
};

/// One rival at a moment.
struct RivalState {
    /// 0, 1, ... within the group.
    int index = 0;
    /// A stable id ("rival-<seed>-<index>"), a nickname and an avatar id.
    std::string id;
    std::string nickName;
    std::int64_t headId = 0;
    std::int64_t progress = 0;
    /// When it reached that progress (the group's start while 0).
    std::int64_t reachedMs = 0;
};

class RivalSimulator {
public:
    RivalSimulator(std::uint64_t seed, RivalPace pace);

    /// Rival index as it stands at nowMs, for a group that started at startMs.
    RivalState At(int index, std::int64_t startMs, std::int64_t nowMs) const;
    /// Rivals 0 .. count-1.
    std::vector<RivalState> All(int count, std::int64_t startMs, std::int64_t nowMs) const;

    /// Hard ceiling on the steps simulated for one rival, whatever the pace asks.
    static constexpr std::int64_t kMaxSteps = 100000;

private:
    std::uint64_t m_Seed;
    RivalPace m_Pace;
};

} // namespace gameserver
