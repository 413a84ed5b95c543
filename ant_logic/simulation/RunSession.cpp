/*
 * Advances one run and answers the simulator's questions about it. Advance lets the controller
 * fill the command buffer and counts the spawns and recycles in it; BuildView reads the queue and
 * the slots; TryClick turns the bot's pick into a Tap. Both Advance and Tap end in EmptyBuffer, so
 * the observer sees a command once and the next tick does not count it again. The in-flight count
 * and the spawn timer together decide whether the run is frozen.
 */
#include "ant_logic/simulation/RunSession.h"

#include "ant_logic/simulation/LevelSimulator.h"
#include "ant_logic/simulation/SimPlayerBot.h"

// The bot has its own generator, so its picks do not shift the engine's random sequence.
RunSession::RunSession(std::unique_ptr<HeadlessLevelRuntime> runtime, std::int32_t seed)
    : m_Runtime(std::move(runtime)), m_BotRandom(static_cast<std::uint32_t>(LevelSimulator::Mix(seed)))
{
    m_Buffer.reserve(256);
    m_ClickLog.reserve(32);
    // A spawn interval of 0.5 s gives a window of 4 * 0.5 = 2 s, or 40 ticks without a spawn.
    m_FrozenWindow = static_cast<float>(LevelSimulator::FrozenBeats) * m_Runtime->Config.SpawnInterval;
}

void RunSession::Advance()
{
    m_Runtime->Controller->OnUpdate(LevelSimulator::Dt, m_Buffer);
    ++m_Ticks;
    bool spawned = false;
    for (const ViewCommand& command : m_Buffer) {
        if (command.type == ViewCommand::Type::AntEnterState && command.State == AntState::Spawn) {
            ++m_InFlight;
            spawned = true;
        } else if (command.type == ViewCommand::Type::AntRecycle) {
            --m_InFlight;
        }
    }
    EmptyBuffer();
    m_TimeSinceLastSpawn = spawned ? 0.0f : m_TimeSinceLastSpawn + LevelSimulator::Dt;
}

SimBotView RunSession::BuildView() const
{
    SimBotView view;
    BuildView(view);
    return view;
}

void RunSession::BuildView(SimBotView& view) const
{
    view.ClickableColumns.clear();
    view.HeadColors.clear();
    view.SlotColors.clear();
    const BoxQueue& queue = m_Runtime->Queue;
    const AntGameController& engine = *m_Runtime->Controller;
    for (std::int32_t col = 0; col < queue.ColumnCount(); ++col) {
        if (queue.IsColumnDead(col) || !engine.CanClickBox(col)) {
            continue;
        }
        const QueueItem* head = queue.PeekItem(col);
        if (head == nullptr || !head->Is<BoxItem>()) {
            continue;
        }
        // The two lists run in parallel: entry i of HeadColors is the colour of the box heading
        // column ClickableColumns[i].
        view.ClickableColumns.push_back(col);
        view.HeadColors.push_back(head->As<BoxItem>()->Box->Color);
    }
    const SlotManager& slots = m_Runtime->Slots;
    for (std::int32_t i = 0; i < slots.Count(); ++i) {
        const SlotRuntime& slot = slots[i];
        if (slot.IsOccupied && slot.Box != nullptr) {
            view.SlotColors.insert(slot.Box->Color);
        }
    }
}

void RunSession::TryClick(SimPolicy policy, const SimBotView& view)
{
    const std::int32_t col = SimPlayerBot::Pick(policy, view, m_BotRandom);
    if (col >= 0) {
        Tap(col);
    }
}

std::int32_t RunSession::Tap(std::int32_t col)
{
    const std::int32_t slot = m_Runtime->Controller->AssignBoxFromColumn(col, m_Buffer);
    if (slot >= 0) {
        ++m_Clicks;
        // Gives the box just placed a full window to send out an ant before the run can count as
        // frozen.
        m_TimeSinceLastSpawn = 0;
        // Steps count from 1. A tap after 30 ticks is logged at 30 * 0.05 = 1.5 s.
        const auto step = static_cast<std::int32_t>(m_ClickLog.size()) + 1;
        m_ClickLog.push_back(SimClick{step, col, static_cast<float>(m_Ticks) * LevelSimulator::Dt});
    }
    // The commands of a tap are not inspected.
    EmptyBuffer();
    return slot;
}

void RunSession::EmptyBuffer()
{
    if (m_Observer) {
        for (const ViewCommand& command : m_Buffer) {
            m_Observer(command);
        }
    }
    m_Buffer.clear();
}

// An ant still in flight keeps the run alive, however long ago the last spawn was.
bool RunSession::IsFrozen() const { return m_InFlight == 0 && m_TimeSinceLastSpawn >= m_FrozenWindow; }

SimOutcome RunSession::CurrentOutcome() const
{
    const AntGameController& engine = *m_Runtime->Controller;
    if (!engine.IsLevelOver()) {
        return SimOutcome::Frozen;
    }
    return engine.IsLevelWon() ? SimOutcome::Won : SimOutcome::Deadlocked;
}
