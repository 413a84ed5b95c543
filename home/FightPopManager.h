#pragma once
// FightPopManager: the queue of post-level pop-ups of the competitive events. This header holds what
// the win panel calls; until those panels exist, queued pop-ups are only kept.

#include <cstdint>
#include <vector>

/// Post-level pop-up kinds.
enum class PopUIType : std::int32_t { AirshipRace = 0, SailingRace = 1, ClimbingTower = 2, HundredRace = 3 };

/// The post-level pop-up queue.
class FightPopManager {
public:
    static FightPopManager& Instance()
    {
        static FightPopManager manager;
        return manager;
    }
    void AddPop(PopUIType type) { m_Queue.push_back(type); }
    /// Set once the queue may open its pop-ups.
    bool IsCheckDialog = false;
    const std::vector<PopUIType>& Queue() const { return m_Queue; }
    void Reset()
    {
        m_Queue.clear();
        IsCheckDialog = false;
    }

private:
    std::vector<PopUIType> m_Queue;
};
