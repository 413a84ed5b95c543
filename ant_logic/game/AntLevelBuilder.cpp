/*
 * Turns a level record into a playable attempt in one pass. Pixels go into the grid first and big
 * blocks over them, then the columns fill the queue, and the engine is built last, on the finished
 * grid, queue and config. Hidden cells are gathered along the way and handed to the engine once it
 * exists.
 */
#include "ant_logic/game/AntLevelBuilder.h"

#include "ant_logic/level/QueueAssembly.h"

namespace AntLevelBuilder {

std::unique_ptr<AntLevelAttempt> Build(const AntLevelConfig& level, const AntLevelBuildOptions& options)
{
    auto attempt = std::make_unique<AntLevelAttempt>(level, options.CopyRecord,
                                                     options.Seed.value_or(AntLogic::Random::DefaultSeed));
    AntLevelAttempt& a = *attempt;
    // Used from here on in place of level: with CopyRecord it is the attempt's own copy, and the
    // engine's references and each PlacedBox record must point into that copy rather than into the
    // caller's record.
    const AntLevelConfig& record = a.Level;
    if (record.pixels) {
        for (const auto& pixel : *record.pixels) {
            if (!pixel) {
                continue;
            }
            a.Grid.SetSolid(pixel->r, pixel->c, pixel->color);
            if (pixel->IsHidden) {
                a.HiddenInRecordOrder.emplace_back(pixel->c, pixel->r);
                a.HiddenCells.insert(GridPos(pixel->c, pixel->r));
            }
        }
    }
    if (record.bigBlocks) {
        for (const auto& block : *record.bigBlocks) {
            if (!block || !block->cells) {
                continue;
            }
            for (const PixelRef& cell : *block->cells) {
                // Asked before SetSolid, which would make the cell look filled by its own block.
                if (options.OnBigBlockOverlap && a.Grid.GetCell(cell.r, cell.c).State == CellState::Solid) {
                    options.OnBigBlockOverlap(cell.r, cell.c);
                }
                a.Grid.SetSolid(cell.r, cell.c, block->color);
                a.BigBlockCells.insert(GridPos(cell.c, cell.r));
            }
        }
    }

    a.Columns = QueueAssembly::Build(record);
    for (std::size_t c = 0; c < a.Columns.size(); ++c) {
        const auto col = static_cast<std::int32_t>(c);
        for (std::size_t i = 0; i < a.Columns[c].size(); ++i) {
            const QueueItemSpec& spec = a.Columns[c][i];
            if (spec.Kind == QueueItemSpec::ItemKind::Box) {
                AntBox* box = QueueAssembly::CreateBox(spec, *record.boxes, a.Arena);
                a.Queue.Enqueue(col, box);
                const auto& config = (*record.boxes)[static_cast<std::size_t>(spec.BoxIndex)];
                // Placeholders take a place in the queue but are not listed here.
                a.Boxes.push_back({col, box, config ? &*config : nullptr});
            } else {
                a.Queue.Enqueue(col,
                                QueueAssembly::CreatePlaceholder(spec, col, static_cast<std::int32_t>(i), a.Arena));
            }
        }
    }

    // Set before the engine is constructed with Config.
    if (options.CellSize) {
        a.Config.CellSize = *options.CellSize;
    }
    a.Controller = std::make_unique<AntGameController>(a.Grid, a.Queue, a.Slots, a.Config, record.iceBlocks,
                                                       record.keys, record.woodenBlocks, &a.Random, record.pipes,
                                                       record.bigBlocks, record.caves, record.clamps);
    if (!a.HiddenInRecordOrder.empty()) {
        a.Controller->SetHiddenPixels(a.HiddenInRecordOrder);
    }
    return attempt;
}

} // namespace AntLevelBuilder
