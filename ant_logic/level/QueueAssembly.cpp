/*
 * Works out what stands at each place of each column, then creates the objects for those places.
 * Build() sorts boxes and placeholders by column, rejects clashes and positions out of range, and
 * merges the two into specs. A caller passes each spec to CreateBox() or CreatePlaceholder()
 * according to its Kind; both take their objects from the arena. Box specs hold an index and
 * placeholder specs a pointer, so both depend on the same level record staying unchanged.
 */
#include "ant_logic/level/QueueAssembly.h"

#include "ant_logic/box/AntLevelArena.h"
#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/level/QueuePlaceholderMeta.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace {

// The placeholders of one kind in one column: position -> spec, in the order they were met.
struct ColumnPlaceholders {
    std::vector<std::pair<std::int32_t, QueueItemSpec>> InOrder;

    // A linear search that returns null for a free position. The pointer is good only until the
    // next insertion, which may move the vector's elements.
    const QueueItemSpec* At(std::int32_t position) const
    {
        for (const auto& [p, spec] : InOrder) {
            if (p == position) {
                return &spec;
            }
        }
        return nullptr;
    }
};

} // namespace

namespace QueueAssembly {

std::vector<std::vector<QueueItemSpec>> Build(const AntLevelConfig* cfg)
{
    if (cfg == nullptr) {
        throw AntLogic::ArgumentNullError("cfg");
    }
    return Build(*cfg);
}

std::vector<std::vector<QueueItemSpec>> Build(const AntLevelConfig& cfg)
{
    using AntLogic::Format;
    if (!cfg.boxes) {
        throw AntLogic::ArgumentError("cfg.boxes 为 null", "cfg");
    }
    // A negative column count is treated as zero, so that the vectors get a valid size; any box
    // then fails the range check below.
    const std::int32_t n = std::max(cfg.boxColumns, 0);
    std::vector<std::vector<QueueItemSpec>> specs(static_cast<std::size_t>(n));
    std::vector<std::vector<std::int32_t>> boxIndexes(static_cast<std::size_t>(n));

    for (std::size_t i = 0; i < cfg.boxes->size(); ++i) {
        const std::optional<AntBoxConfig>& box = (*cfg.boxes)[i];
        if (!box) {
            throw AntLogic::ArgumentError("box 项为 null", "cfg");
        }
        // The range is checked before the cast to size_t, which would turn a negative column into
        // a huge index.
        if (box->col < 0 || box->col >= n) {
            throw AntLogic::ArgumentError(Format("box[{0}].col={1} 越界 [0,{2})", i, box->col, n), "cfg");
        }
        // The index into cfg.boxes is kept, not the place within the column, so CreateBox() can
        // find the record later.
        boxIndexes[static_cast<std::size_t>(box->col)].push_back(static_cast<std::int32_t>(i));
    }

    const auto& kinds = QueuePlaceholderMeta::All();
    // byKind[k][col]: the placeholders of kind k in that column.
    std::vector<std::vector<ColumnPlaceholders>> byKind(kinds.size(),
                                                        std::vector<ColumnPlaceholders>(static_cast<std::size_t>(n)));
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        for (const QueuePlaceholderEntry& entry : kinds[k]->Placeholders(cfg)) {
            if (entry.Col < 0 || entry.Col >= n) {
                throw AntLogic::ArgumentError(Format("{0}.col={1} 越界 [0,{2})", kinds[k]->ConfigName(), entry.Col, n),
                                              "cfg");
            }
            const auto col = static_cast<std::size_t>(entry.Col);
            if (byKind[k][col].At(entry.Position) != nullptr) {
                throw AntLogic::ArgumentError(Format("col{0} 两{1}同位 position={2}(同列同 position 只能有一个占位项)",
                                                     entry.Col, kinds[k]->Label(), entry.Position),
                                              "cfg");
            }
            // Comparing with the kinds already read is enough: every pair of kinds is met once,
            // when the later one is read. With the check above, this ensures that a position in a
            // column has one placeholder at most.
            for (std::size_t j = 0; j < k; ++j) {
                if (byKind[j][col].At(entry.Position) != nullptr) {
                    throw AntLogic::ArgumentError(
                        Format("col{0} {1}与{2}同位 position={3}(同列同 position 只能有一个占位项)", entry.Col,
                               kinds[k]->Label(), kinds[j]->Label(), entry.Position),
                        "cfg");
                }
            }
            byKind[k][col].InOrder.emplace_back(entry.Position, entry.Spec);
        }
    }

    for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
        // Positions count boxes and placeholders together, so the total must be complete before
        // any position can be judged. With 3 boxes, 1 lock and 1 hammer, the valid positions are 0
        // to 4.
        std::int32_t total = static_cast<std::int32_t>(boxIndexes[c].size());
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            total += static_cast<std::int32_t>(byKind[k][c].InOrder.size());
        }
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            for (const auto& [position, spec] : byKind[k][c].InOrder) {
                if (position < 0 || position >= total) {
                    throw AntLogic::ArgumentError(
                        Format("col{0} {1} position={2} 越界", c, kinds[k]->Label(), position) +
                            Format("(列槽位总数 total={0} = {1})", total, QueuePlaceholderMeta::SumLabel()),
                        "cfg");
                }
            }
        }
        std::size_t nextBox = 0;
        specs[c].reserve(static_cast<std::size_t>(total));
        // Each place takes its placeholder if there is one, and otherwise the next box. Boxes 0, 2
        // and 5 with a lock at 1 and a hammer at 3 give box 0, lock, box 2, hammer, box 5.
        for (std::int32_t index = 0; index < total; ++index) {
            const QueueItemSpec* placeholder = nullptr;
            for (std::size_t k = 0; k < kinds.size() && placeholder == nullptr; ++k) {
                placeholder = byKind[k][c].At(index);
            }
            if (placeholder != nullptr) {
                specs[c].push_back(*placeholder);
            } else {
                // nextBox cannot run past the list: placeholders have distinct positions within
                // the total, so the places left over are exactly as many as the boxes. Weakening
                // either check above would break this.
                specs[c].push_back(QueueItemSpec::FromBox(boxIndexes[c][nextBox++]));
            }
        }
    }
    return specs;
}

// The boxes passed in must be the list the spec was built from, since the spec knows its record by
// index alone.
AntBox* CreateBox(const QueueItemSpec& spec, const std::vector<std::optional<AntBoxConfig>>& boxes,
                  AntLevelArena& arena)
{
    if (spec.Kind != QueueItemSpec::ItemKind::Box) {
        throw AntLogic::ArgumentError(
            AntLogic::Format("spec.Kind={0} 非 Box(CreateBox 只吃盒槽,占位走 CreatePlaceholder)", spec.Kind), "spec");
    }
    // The negative test comes first, so a default spec with index -1 is refused before the cast
    // could wrap it.
    if (spec.BoxIndex < 0 || static_cast<std::size_t>(spec.BoxIndex) >= boxes.size()) {
        throw AntLogic::IndexOutOfRangeError("Index was outside the bounds of the array.", "spec");
    }
    const std::optional<AntBoxConfig>& record = boxes[static_cast<std::size_t>(spec.BoxIndex)];
    if (!record) {
        throw AntLogic::ArgumentError("box 项为 null", "spec");
    }
    AntBox* box = arena.NewBox(record->color, record->antCount);
    box->ConnectCol = record->ConnectCol;
    box->ConnectIdx = record->ConnectIdx;
    // The fields of a mechanic are copied only if the record says it has that mechanic; otherwise
    // the new box keeps its own defaults. The tests are independent, so one box can carry several
    // mechanics.
    if (record->IsFrozen()) {
        box->FrozenRemaining = record->frozenCount;
    }
    if (record->IsSwitchBox()) {
        box->IsSwitchBox = true;
        box->SwitchActive = record->initSwitch;
    }
    if (record->IsSwapBox()) {
        box->IsSwapBox = true;
        box->SwapCol = record->swapTargetX;
        box->SwapIdx = record->swapTargetY;
    }
    if (record->IsCursedBox()) {
        box->IsCursedBox = true;
    }
    return box;
}

// col and idx are handed to the new item as its place in the queue.
QueueItem* CreatePlaceholder(const QueueItemSpec& spec, std::int32_t col, std::int32_t idx, AntLevelArena& arena)
{
    switch (spec.Kind) {
    case QueueItemSpec::ItemKind::Clamp: return arena.NewClamp(col, idx);
    case QueueItemSpec::ItemKind::Hammer: return arena.NewHammer(col, idx);
    case QueueItemSpec::ItemKind::Lock:
        // Specs from FromLock() carry a record, but one put together by hand may not; it then
        // gives a lock with colour 0 and key count 0.
        return arena.NewLock(col, idx, spec.Lock != nullptr ? spec.Lock->color : 0,
                             spec.Lock != nullptr ? spec.Lock->keyCount : 0);
    // Box ends up here and throws, as does a new kind until it has a case of its own.
    default: break;
    }
    throw AntLogic::ArgumentOutOfRangeError(
        "spec", ToString(spec.Kind),
        AntLogic::Format("spec.Kind={0} 非占位(CreatePlaceholder 只吃占位槽,盒走 CreateBox;新占位须在此补 case)",
                         spec.Kind));
}

} // namespace QueueAssembly
