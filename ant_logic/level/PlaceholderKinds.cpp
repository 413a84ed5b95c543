/*
 * Implements the lock, hammer and clamp that stand between boxes in a column. For each kind,
 * Placeholders() turns the level's records into column entries, ValidateExtra() returns the first
 * fault in them, and TriggerExtra() acts on items that have reached the head of a column. A
 * trigger dequeues the head, changes keys, cover blocks or slots through the context, and appends
 * view commands to ctx.OutQueue in the order things happened. The kind objects keep no state
 * between calls; all of it lies in the level record or the context.
 */
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/level/ClampPlaceholderKind.h"
#include "ant_logic/level/HammerPlaceholderKind.h"
#include "ant_logic/level/LockPlaceholderKind.h"
#include "ant_logic/pixel/CoverBlockGrid.h"
#include "ant_logic/pixel/KeyTracker.h"

namespace {

// Turns one kind's record list into entries in list order. An absent list gives no entries and
// null records are skipped, as reporting them is left to ValidateExtra().
template <class Config, class MakeSpec>
std::vector<QueuePlaceholderEntry> Walk(const RecordList<Config>& list, MakeSpec makeSpec)
{
    std::vector<QueuePlaceholderEntry> entries;
    if (!list) {
        return entries;
    }
    for (const std::optional<Config>& entry : *list) {
        if (entry) {
            // makeSpec must take the record by reference, since the spec stores its address. The
            // address points into the level's own list, so that list must not be changed or freed
            // while entries are in use.
            entries.push_back(QueuePlaceholderEntry{entry->col, entry->position, makeSpec(*entry)});
        }
    }
    return entries;
}

// Fills in the column that the three trigger commands share; the caller adds colour or block id
// where the kind has one.
ViewCommand ColumnCommand(ViewCommand::Type kind, std::int32_t col)
{
    ViewCommand cmd = ViewCommand::Of(kind);
    cmd.Col = col;
    return cmd;
}

} // namespace

// Lock

const std::string& LockPlaceholderKind::Label() const
{
    // Label() returns a reference, so the text has to outlive the call; a static does that. The
    // other text methods work the same way.
    static const std::string text = "锁";
    return text;
}

const std::string& LockPlaceholderKind::ConfigName() const
{
    static const std::string text = "lock";
    return text;
}

const std::string& LockPlaceholderKind::SimReason() const
{
    static const std::string text = "锁(机关#4)";
    return text;
}

// This looks at the list's length alone, so a list holding nothing but a null record still counts
// as having locks.
bool LockPlaceholderKind::AnyIn(const AntLevelConfig& cfg) const { return cfg.locks && !cfg.locks->empty(); }

std::vector<QueuePlaceholderEntry> LockPlaceholderKind::Placeholders(const AntLevelConfig& cfg) const
{
    return Walk(cfg.locks, [](const LockConfig& c) { return QueueItemSpec::FromLock(c); });
}

std::optional<std::string> LockPlaceholderKind::ValidateExtra(const AntLevelConfig& cfg) const
{
    if (!cfg.locks) {
        return std::nullopt;
    }
    for (const std::optional<LockConfig>& lock : *cfg.locks) {
        if (!lock) {
            return "locks 项为 null";
        }
        // Position 0 passes, because a lock may stand at the head of a column. The upper bound
        // depends on the column's length and is checked in QueueAssembly::Build.
        if (lock->position < 0) {
            return AntLogic::Format("lock.position={0} 非法(必须 >= 0)", lock->position);
        }
        if (lock->keyCount < 0) {
            return AntLogic::Format("lock keyCount 非法 = {0}", lock->keyCount);
        }
    }
    return std::nullopt;
}

void LockPlaceholderKind::TriggerExtra(QueueTriggerContext& ctx) const
{
    // Without a key tracker no lock can be paid for, so the locks stay where they are.
    if (ctx.Keys == nullptr) {
        return;
    }
    for (const std::int32_t col : ctx.Queue.GetAliveColumns()) {
        // The head is read again after each opened lock, so locks standing directly behind one
        // another can open in one call while the keys suffice. Any other item at the head ends the
        // work on this column.
        for (;;) {
            const QueueItem* head = ctx.Queue.PeekItem(col);
            const LockItem* lock = head != nullptr ? head->As<LockItem>() : nullptr;
            if (lock == nullptr) {
                break;
            }
            // A negative filter admits every colour. Otherwise a head lock of another colour stops
            // the column, even if a matching lock stands behind it.
            if (ctx.ColorFilter >= 0 && ctx.ColorFilter != lock->Color) {
                break;
            }
            if (ctx.Keys->KeysCollectedOfColor(lock->Color) < lock->KeyCount) {
                break;
            }
            // The colour is copied first, so that the lock item is not touched again once it has
            // left the queue.
            const std::int32_t color = lock->Color;
            ctx.Keys->ConsumeKeys(color, lock->KeyCount);
            ctx.Queue.TryDequeue<LockItem>(col);
            ViewCommand cmd = ColumnCommand(ViewCommand::Type::LockOpen, col);
            cmd.Color = color;
            ctx.OutQueue.push_back(cmd);
        }
    }
}

// Hammer

const std::string& HammerPlaceholderKind::Label() const
{
    static const std::string text = "锤";
    return text;
}

const std::string& HammerPlaceholderKind::ConfigName() const
{
    static const std::string text = "hammer";
    return text;
}

const std::string& HammerPlaceholderKind::SimReason() const
{
    static const std::string text = "锤(机关#7)";
    return text;
}

bool HammerPlaceholderKind::AnyIn(const AntLevelConfig& cfg) const { return cfg.hammers && !cfg.hammers->empty(); }

std::vector<QueuePlaceholderEntry> HammerPlaceholderKind::Placeholders(const AntLevelConfig& cfg) const
{
    return Walk(cfg.hammers, [](const HammerConfig& c) { return QueueItemSpec::FromHammer(c); });
}

std::optional<std::string> HammerPlaceholderKind::ValidateExtra(const AntLevelConfig& cfg) const
{
    if (!cfg.hammers) {
        return std::nullopt;
    }
    for (const std::optional<HammerConfig>& hammer : *cfg.hammers) {
        if (!hammer) {
            return "hammers 项为 null";
        }
        if (hammer->position < 0) {
            return AntLogic::Format("hammer.position={0} 非法(必须 >= 0)", hammer->position);
        }
        // A hammer fires as soon as it becomes the head, whether or not there is a target, so it
        // needs at least one item in front of it.
        if (hammer->position == 0) {
            return "hammer.position=0 非法(锤不能在列首——升列首即触发,开局空放;全库 1302 锤 position 恒 "
                   "≥1,前方必有守卫盒;锁不受此限,锁挡列首是合法玩法)";
        }
    }
    return std::nullopt;
}

void HammerPlaceholderKind::TriggerExtra(QueueTriggerContext& ctx) const
{
    for (const std::int32_t col : ctx.Queue.GetAliveColumns()) {
        // The hammer leaves the queue before a target is sought, so it is used up even when
        // nothing can be hit. Hammers in a row all fire in the same call.
        while (ctx.Queue.TryDequeue<HammerItem>(col)) {
            // -1 stands for no target. It remains when there is no cover grid, and a negative pick
            // is passed on too, so the hit command is still sent and its reader must accept a
            // negative BlockId.
            std::int32_t blockId = -1;
            bool broke = false;
            if (ctx.CoverBlocks != nullptr) {
                blockId = ctx.CoverBlocks->PickRandomUnbroken(ctx.Random);
                if (blockId >= 0) {
                    broke = ctx.CoverBlocks->DamageWooden(blockId);
                }
            }
            ViewCommand hit = ColumnCommand(ViewCommand::Type::HammerTrigger, col);
            hit.BlockId = blockId;
            ctx.OutQueue.push_back(hit);
            // The break command follows the hit that caused it and carries the same block id. It
            // is sent only when DamageWooden() reports true.
            if (broke) {
                ViewCommand board = ViewCommand::Of(ViewCommand::Type::WoodenBlockBreak);
                board.BlockId = blockId;
                ctx.OutQueue.push_back(board);
            }
        }
    }
}

// Clamp

const std::string& ClampPlaceholderKind::Label() const
{
    static const std::string text = "夹子";
    return text;
}

const std::string& ClampPlaceholderKind::ConfigName() const
{
    static const std::string text = "clamp";
    return text;
}

const std::string& ClampPlaceholderKind::SimReason() const
{
    static const std::string text = "夹子(票 20)";
    return text;
}

bool ClampPlaceholderKind::AnyIn(const AntLevelConfig& cfg) const { return cfg.clamps && !cfg.clamps->empty(); }

std::vector<QueuePlaceholderEntry> ClampPlaceholderKind::Placeholders(const AntLevelConfig& cfg) const
{
    return Walk(cfg.clamps, [](const ClampConfig& c) { return QueueItemSpec::FromClamp(c); });
}

std::optional<std::string> ClampPlaceholderKind::ValidateExtra(const AntLevelConfig& cfg) const
{
    if (!cfg.clamps || cfg.clamps->empty()) {
        return std::nullopt;
    }
    // With more than one record refused here, looking at the front record below covers the whole
    // list.
    if (cfg.clamps->size() > 1) {
        return AntLogic::Format("clamps 数量 {0} 非法(全库每关恰 1 个夹子;链封锁为单槽设计,多夹配多链不存在)",
                                cfg.clamps->size());
    }
    const std::optional<ClampConfig>& clamp = cfg.clamps->front();
    if (!clamp) {
        return "clamps 项为 null";
    }
    if (clamp->position <= 0) {
        return AntLogic::Format("clamp.position={0} 非法(必须 ≥ 1,夹子不能在列首——升列首即触发,开局空放;同锤)",
                                clamp->position);
    }
    return std::nullopt;
}

void ClampPlaceholderKind::TriggerExtra(QueueTriggerContext& ctx) const
{
    for (const std::int32_t col : ctx.Queue.GetAliveColumns()) {
        for (;;) {
            const QueueItem* head = ctx.Queue.PeekItem(col);
            // A clamp is held back until a slot is blocked: with none, it stays at the head and is
            // tried again on a later call. This differs from the hammer, which is spent
            // regardless. The condition is tested anew on each round, so a second clamp would need
            // another blocked slot.
            if (head == nullptr || !head->Is<ClampItem>() || !ctx.Slots.HasBlockedSlot()) {
                break;
            }
            ctx.Slots.UnblockInitialSlot();
            ctx.Queue.TryDequeue<ClampItem>(col);
            ctx.OutQueue.push_back(ColumnCommand(ViewCommand::Type::ClampTrigger, col));
        }
    }
}
