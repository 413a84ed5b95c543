#include "ant_logic/simulation/HeadlessLevelBuilder.h"

#include "ant_logic/level/LevelValidator.h"
#include "ant_logic/level/QueueAssembly.h"
#include "ant_logic/simulation/SimSceneGeometry.h"

#include <vector>

namespace HeadlessLevelBuilder {

std::unique_ptr<HeadlessLevelRuntime> Build(const AntLevelConfig& cfg, std::int32_t seed, std::string& error)
{
    error.clear();
    const LevelValidationResult verdict = LevelValidator::Validate(cfg);
    if (!verdict.Ok) {
        error = verdict.Reason.value_or("");
        return nullptr;
    }

    auto runtime = std::make_unique<HeadlessLevelRuntime>(cfg.pixelRows, cfg.pixelCols, cfg.boxColumns,
                                                          static_cast<std::uint32_t>(seed));
    std::vector<GridPos> hidden;
    for (const auto& pixel : *cfg.pixels) {
        runtime->Grid.SetSolid(pixel->r, pixel->c, pixel->color);
        if (pixel->IsHidden)
            hidden.emplace_back(pixel->c, pixel->r);
    }
    if (cfg.bigBlocks) {
        // Big-block cells override pixels.
        for (const auto& block : *cfg.bigBlocks) {
            for (const PixelRef& cell : *block->cells)
                runtime->Grid.SetSolid(cell.r, cell.c, block->color);
        }
    }

    const auto columns = QueueAssembly::Build(cfg);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const auto col = static_cast<std::int32_t>(c);
        for (std::size_t i = 0; i < columns[c].size(); ++i) {
            const QueueItemSpec& spec = columns[c][i];
            if (spec.Kind == QueueItemSpec::ItemKind::Box)
                runtime->Queue.Enqueue(col, QueueAssembly::CreateBox(spec, *cfg.boxes, runtime->Arena));
            else
                runtime->Queue.Enqueue(
                    col, QueueAssembly::CreatePlaceholder(spec, col, static_cast<std::int32_t>(i), runtime->Arena));
        }
    }

    runtime->Config.CellSize = SimSceneGeometry::CellSizeFor(cfg.pixelRows, cfg.pixelCols);
    // Caves and clamps go to the engine as the scene hands them, so every level plays as in the game.
    runtime->Controller = std::make_unique<AntGameController>(
        runtime->Grid, runtime->Queue, runtime->Slots, runtime->Config, cfg.iceBlocks, cfg.keys, cfg.woodenBlocks,
        &runtime->Random, cfg.pipes, cfg.bigBlocks, cfg.caves, cfg.clamps);
    if (!hidden.empty())
        runtime->Controller->SetHiddenPixels(hidden);
    runtime->Controller->SetGeometry(SimSceneGeometry::Build(cfg.pixelRows, cfg.pixelCols, runtime->Config.CellSize));
    return runtime;
}

} // namespace HeadlessLevelBuilder
