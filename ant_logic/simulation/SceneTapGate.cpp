/*
 * Follows keys and locks in scene time to tell when a tap has to wait: during the entry delay, or
 * while an opened lock is still on screen in the column. The constructor registers the locks of
 * the queue. BeginCall then fixes the time and the column heads, and See reads commands against
 * them, so it must come first. Keys in flight become timed arrivals, which CatchUp lands before
 * BeginCall or Refusal goes on. Landed arrivals are dropped, so ticks must not run backwards.
 */
#include "ant_logic/simulation/SceneTapGate.h"

#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/QueueItem.h"

#include <algorithm>

namespace {

// The tweens' own tolerance: an end this close counts as reached.
constexpr double TimeEpsilon = 1e-6;

} // namespace

SceneTapGate::SceneTapGate(const BoxQueue& queue, float dt)
    : m_Queue(queue),
      m_Dt(dt),
      m_ColumnLocks(static_cast<std::size_t>(queue.ColumnCount())),
      m_Heads(static_cast<std::size_t>(queue.ColumnCount()), nullptr)
{
    for (std::int32_t col = 0; col < queue.ColumnCount(); ++col) {
        for (std::int32_t i = 0; i < queue.ColumnLength(col); ++i) {
            const LockItem* item = queue.ItemAt(col, i)->As<LockItem>();
            if (item == nullptr) {
                continue;
            }
            Lock& lock = m_Locks[item];
            lock.Col = col;
            lock.Color = item->Color;
            lock.Remaining = item->KeyCount;
            // The column lists and the arrivals point into m_Locks, so its elements must keep
            // their addresses. Index order matters too: LockOpen takes the first unopened entry.
            m_ColumnLocks[static_cast<std::size_t>(col)].push_back(&lock);
        }
    }
}

// Ticks 0 and 1 both stand at time 0; with a dt of 0.05, tick 21 stands at 1 s.
double SceneTapGate::SceneTime(std::int32_t tick) const { return static_cast<double>(std::max(0, tick - 1)) * m_Dt; }

void SceneTapGate::BeginCall(std::int32_t tick)
{
    m_CallTime = SceneTime(tick);
    CatchUp(m_CallTime);
    for (std::int32_t col = 0; col < m_Queue.ColumnCount(); ++col) {
        // Remembered so that a key pickup is matched with the heads at the start of the call, even
        // if the queue has moved on since.
        m_Heads[static_cast<std::size_t>(col)] = m_Queue.PeekItem(col);
    }
}

void SceneTapGate::See(const ViewCommand& command)
{
    switch (command.type) {
    case ViewCommand::Type::KeyClusterPickup: {
        // The key flies to the first column (in column order) whose head on screen is a standing lock of
        // its colour, else it waits in the HUD's row.
        Lock* target = HeadLockOfColor(command.Color, m_CallTime);
        if (target == nullptr) {
            ++m_StagedKeys[command.Color];
            break;
        }
        ++target->Inbound;
        // The running number settles which of two keys with the same arrival time lands first.
        m_Arrivals.push_back({m_CallTime + KeyFlightDuration, m_NextOrder++, target});
        break;
    }
    case ViewCommand::Type::LockOpen: {
        if (command.Col < 0 || command.Col >= m_Queue.ColumnCount()) {
            break;
        }
        const auto& locks = m_ColumnLocks[static_cast<std::size_t>(command.Col)];
        const auto standing = std::find_if(locks.begin(), locks.end(), [](const Lock* l) { return !l->Opened; });
        // The scene opens nothing for a lock of another colour.
        if (standing == locks.end() || (*standing)->Color != command.Color) {
            break;
        }
        Lock& lock = **standing;
        lock.Opened = true;
        // The keys still missing come from the row, one after another.
        std::int32_t& staged = m_StagedKeys[lock.Color];
        // A lock with 3 keys remaining and 1 inbound needs 2 more; with 5 staged, 2 are released
        // and 3 stay in the row.
        const std::int32_t released = std::min(std::max(0, lock.Remaining - lock.Inbound), staged);
        staged -= released;
        for (std::int32_t i = 0; i < released; ++i) {
            ++lock.Inbound;
            m_Arrivals.push_back(
                {m_CallTime + static_cast<double>(i) * KeyReleaseStagger + KeyFlightDuration, m_NextOrder++, &lock});
        }
        // With no key on its way the lock shrinks at once; otherwise Land starts the shrinking
        // when the last one arrives.
        if (lock.Inbound == 0) {
            Shrink(lock, m_CallTime);
        }
        break;
    }
    default: break;
    }
}

std::optional<std::string> SceneTapGate::Refusal(std::int32_t col, std::int32_t tick)
{
    const double now = SceneTime(tick);
    CatchUp(now);
    if (now < EntryActivateDelay - TimeEpsilon) {
        return EntryReason;
    }
    // A column outside the queue gets no refusal here, and the test keeps the lock lookup within
    // its vector.
    if (col < 0 || col >= m_Queue.ColumnCount()) {
        return std::nullopt;
    }
    if (HasOpeningLock(col, now)) {
        return LockReason;
    }
    return std::nullopt;
}

void SceneTapGate::CatchUp(double now)
{
    // Staggered releases can be queued ahead of a later pickup that lands sooner, so insertion
    // order is not arrival order.
    std::stable_sort(m_Arrivals.begin(), m_Arrivals.end(),
                     [](const Arrival& a, const Arrival& b) { return a.At != b.At ? a.At < b.At : a.Order < b.Order; });
    std::size_t landed = 0;
    while (landed < m_Arrivals.size() && m_Arrivals[landed].At <= now + TimeEpsilon) {
        // Passes the key's own arrival time rather than now, so a late catch-up does not delay the
        // end of the shrinking.
        Land(*m_Arrivals[landed].Target, m_Arrivals[landed].At);
        ++landed;
    }
    m_Arrivals.erase(m_Arrivals.begin(), m_Arrivals.begin() + static_cast<std::ptrdiff_t>(landed));
}

void SceneTapGate::Land(Lock& lock, double at)
{
    if (lock.Inbound > 0) {
        --lock.Inbound;
    }
    if (lock.Shrinking) {
        return;
    }
    // Only the last inbound key of an opened lock starts the shrinking; earlier ones just lower
    // the remaining count.
    if (lock.Opened && lock.Inbound == 0) {
        Shrink(lock, at);
        return;
    }
    lock.Remaining = std::max(0, lock.Remaining - 1);
}

void SceneTapGate::Shrink(Lock& lock, double at)
{
    // Keeps the first end time; starting again would hold the column longer.
    if (lock.Shrinking) {
        return;
    }
    lock.Shrinking = true;
    lock.GoneAt = at + LockShrinkDuration;
}

bool SceneTapGate::HasOpeningLock(std::int32_t col, double now) const
{
    const auto& locks = m_ColumnLocks[static_cast<std::size_t>(col)];
    return std::any_of(locks.begin(), locks.end(), [now](const Lock* lock) {
        // An opened lock blocks its column while keys are still flying to it as well as while it
        // shrinks.
        return lock->Opened && !(lock->Shrinking && lock->GoneAt <= now + TimeEpsilon);
    });
}

SceneTapGate::Lock* SceneTapGate::HeadLockOfColor(std::int32_t color, double now)
{
    for (std::int32_t col = 0; col < m_Queue.ColumnCount(); ++col) {
        // An opened lock still on screen stands at the head.
        if (HasOpeningLock(col, now)) {
            continue;
        }
        const LockItem* head = m_Heads[static_cast<std::size_t>(col)] != nullptr
                                   ? m_Heads[static_cast<std::size_t>(col)]->As<LockItem>()
                                   : nullptr;
        if (head == nullptr) {
            continue;
        }
        // A lock at a head must have been in the queue at construction; at throws for an
        // unregistered one.
        Lock& lock = m_Locks.at(head);
        if (!lock.Opened && lock.Color == color) {
            return &lock;
        }
    }
    return nullptr;
}
