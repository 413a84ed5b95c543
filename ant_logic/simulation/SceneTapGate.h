#pragma once

#include "ant_logic/game/ViewCommand.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class BoxQueue;
class LockItem;
class QueueItem;

// The taps the scene refuses although the model would take them, for a headless run stepped in fixed
// ticks as the scene is: for the first half second of a level the boxes' colliders are off (the heads
// come alive only then), and a column whose head lock the model has opened stays shut on screen until
// the lock has gone: the keys fly to it (0.45 s, staged keys one after another 0.15 s apart), then it
// shrinks away (0.25 s). It follows the run's commands in the order the scene plays them. Time is the
// scene's: the commands of tick k are played, and a tap at tick k is read, before that frame's tweens
// advance, so they see (k - 1) ticks of tween time.
class SceneTapGate {
public:
    static constexpr double EntryActivateDelay = 0.5;
    static constexpr double KeyFlightDuration = 0.45;
    static constexpr double KeyReleaseStagger = 0.15;
    static constexpr double LockShrinkDuration = 0.25;

    static inline const std::string EntryReason = "the scene's boxes come alive 0.5 s after the level is built";
    static inline const std::string LockReason = "the column's head lock is still opening on screen";

    // Over the freshly built columns; dt is the tick.
    SceneTapGate(const BoxQueue& queue, float dt);

    // Before the engine is called at that tick (a step or a tap): the column heads as they stand.
    void BeginCall(std::int32_t tick);
    // Each command of the call, in order.
    void See(const ViewCommand& command);
    // Why the scene would not take a tap on the column at that tick; none when it would.
    std::optional<std::string> Refusal(std::int32_t col, std::int32_t tick);

private:
    struct Lock {
        std::int32_t Col = 0;
        std::int32_t Color = 0;
        std::int32_t Remaining = 0;
        std::int32_t Inbound = 0;
        bool Opened = false;
        bool Shrinking = false;
        double GoneAt = 0;
    };
    struct Arrival {
        double At = 0;
        std::size_t Order = 0;
        Lock* Target = nullptr;
    };

    double SceneTime(std::int32_t tick) const;
    // Lands every key that has arrived by then, in the order the tweens end.
    void CatchUp(double now);
    void Land(Lock& lock, double at);
    void Shrink(Lock& lock, double at);
    // An opened lock still on screen in the column.
    bool HasOpeningLock(std::int32_t col, double now) const;
    Lock* HeadLockOfColor(std::int32_t color, double now);

    const BoxQueue& m_Queue;
    double m_Dt;
    // Every lock of the level, by the model's item; each column's locks in column order.
    std::map<const LockItem*, Lock> m_Locks;
    std::vector<std::vector<Lock*>> m_ColumnLocks;
    // The head item of each column when the current call began.
    std::vector<const QueueItem*> m_Heads;
    std::map<std::int32_t, std::int32_t> m_StagedKeys;
    std::vector<Arrival> m_Arrivals;
    std::size_t m_NextOrder = 0;
    double m_CallTime = 0;
};
