/*
 * Turns a level record into a playable runtime: the record is validated first, then built with the
 * fixed scene's cell size and the seed, and its controller is given the geometry last.
 */
#include "ant_logic/simulation/HeadlessLevelBuilder.h"

#include "ant_logic/game/AntLevelBuilder.h"
#include "ant_logic/level/LevelValidator.h"
#include "ant_logic/simulation/SimSceneGeometry.h"

namespace HeadlessLevelBuilder {

std::unique_ptr<HeadlessLevelRuntime> Build(const AntLevelConfig& cfg, std::int32_t seed, std::string& error)
{
    error.clear();
    const LevelValidationResult verdict = LevelValidator::Validate(cfg);
    if (!verdict.Ok) {
        error = verdict.Reason.value_or("");
        return nullptr;
    }
    AntLevelBuildOptions options;
    options.CellSize = SimSceneGeometry::CellSizeFor(cfg.pixelRows, cfg.pixelCols);
    options.Seed = static_cast<std::uint32_t>(seed);
    std::unique_ptr<HeadlessLevelRuntime> runtime = AntLevelBuilder::Build(cfg, options);
    // Reads the cell size from the built runtime's config, so the geometry matches the value the
    // runtime carries.
    runtime->Controller->SetGeometry(SimSceneGeometry::Build(cfg.pixelRows, cfg.pixelCols, runtime->Config.CellSize));
    return runtime;
}

} // namespace HeadlessLevelBuilder
