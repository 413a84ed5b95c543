#pragma once

#include "ant_logic/game/Random.h"
#include "ant_logic/game/ViewCommand.h"
#include "ant_logic/simulation/HeadlessLevelRuntime.h"
#include "ant_logic/simulation/SimBotView.h"
#include "ant_logic/simulation/SimRunRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The state of one simulated run: the runtime, the bot's generator (seeded with the mixed run seed),
// the command buffer, the click log and the counters that tell a frozen run. The simulator drives it
// one fixed tick at a time.
class RunSession {
public:
    // Sees each command of a tick or a tap before the buffer is emptied.
    using CommandObserver = std::function<void(const ViewCommand&)>;

    RunSession(std::unique_ptr<HeadlessLevelRuntime> runtime, std::int32_t seed);

    // One tick of 0.05 s: counts the ants spawned and recycled, and the time since the last spawn.
    void Advance();
    // The columns the bot may tap now and the slot colours.
    SimBotView BuildView() const;
    // The same into a view kept by the caller, so that its storage serves every tap of a run.
    void BuildView(SimBotView& view) const;
    // Lets the bot pick a column and taps it; a tap the engine refuses is neither counted nor logged.
    void TryClick(SimPolicy policy, const SimBotView& view);
    // Taps the column: the slot its head box went to, or -1 for a tap the engine refused, which is
    // neither counted nor logged.
    std::int32_t Tap(std::int32_t col);
    // For tools that print what a run does; the simulator itself looks at no command of a tap.
    void SetCommandObserver(CommandObserver observer) { m_Observer = std::move(observer); }

    // No ant in flight and none spawned for FrozenWindow seconds.
    bool IsFrozen() const;
    SimOutcome CurrentOutcome() const;
    std::int32_t SimTicksTotal() const { return m_Ticks; }
    std::int32_t Clicks() const { return m_Clicks; }
    const std::vector<SimClick>& ClickLog() const { return m_ClickLog; }
    std::vector<SimClick> TakeClickLog() { return std::move(m_ClickLog); }
    HeadlessLevelRuntime& Runtime() { return *m_Runtime; }
    const HeadlessLevelRuntime& Runtime() const { return *m_Runtime; }

    void SetFrozenWindow(float seconds) { m_FrozenWindow = seconds; }
    float FrozenWindow() const { return m_FrozenWindow; }

private:
    void EmptyBuffer();

    std::unique_ptr<HeadlessLevelRuntime> m_Runtime;
    CommandObserver m_Observer;
    AntLogic::Random m_BotRandom;
    std::vector<ViewCommand> m_Buffer;
    std::vector<SimClick> m_ClickLog;
    float m_FrozenWindow = 0;
    std::int32_t m_Ticks = 0;
    std::int32_t m_Clicks = 0;
    std::int32_t m_InFlight = 0;
    float m_TimeSinceLastSpawn = 0;
};
