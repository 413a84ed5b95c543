#include "apps/antdesign/SimLevels.h"

#include "apps/antdesign/InputFile.h"
#include "apps/antdesign/LevelFiles.h"

#include "ant_logic/level/LevelValidator.h"
#include "ant_logic/level/QueuePlaceholderMeta.h"
#include "ant_logic/simulation/SimulationGuard.h"

namespace SimLevels {

std::optional<AntLevelConfig> LoadPlayable(const std::string& path, CommandIo& io, int& exitCode)
{
    std::string error;
    std::optional<AntLevelConfig> level = LevelFiles::Load(path, io, error);
    if (!level) {
        io.Err << "antdesign: " << error << "\n";
        exitCode = ExitCode::BadInput;
        return std::nullopt;
    }
    const LevelValidationResult verdict = LevelValidator::Validate(*level);
    if (!verdict.Ok) {
        io.Err << "antdesign: " << InputFile::DisplayName(path) << ": FAIL "
               << LevelFiles::OneLine(verdict.Reason.value_or("")) << "\n";
        exitCode = ExitCode::Failed;
        return std::nullopt;
    }
    return level;
}

std::optional<std::string> UnmodelledMechanic(const AntLevelConfig& level)
{
    if (SimulationGuard::HasItems(level.clamps))
        return QueuePlaceholderMeta::Of(QueueItemSpec::ItemKind::Clamp).SimReason();
    if (SimulationGuard::HasItems(level.caves))
        return SimulationGuard::CaveReason;
    return std::nullopt;
}

bool AcceptUnmodelled(const AntLevelConfig& level, const std::string& path, bool force, CommandIo& io)
{
    const std::optional<std::string> mechanic = UnmodelledMechanic(level);
    if (!mechanic)
        return true;
    if (!force) {
        io.Err << "antdesign: " << InputFile::DisplayName(path) << ": the headless run does not model " << *mechanic
               << "; its readings would mean little (--force plays it anyway)\n";
        return false;
    }
    io.Err << "antdesign: warning: " << InputFile::DisplayName(path) << ": the headless run ignores " << *mechanic
           << "\n";
    return true;
}

} // namespace SimLevels
