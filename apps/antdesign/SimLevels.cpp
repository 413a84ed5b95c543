/*
 * Loads a level and lets it through only if it validates; otherwise it prints one line and sets
 * the exit code.
 */
#include "apps/antdesign/SimLevels.h"

#include "apps/antdesign/InputFile.h"
#include "apps/antdesign/LevelFiles.h"

#include "ant_logic/level/LevelValidator.h"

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
    // Validation needs a loaded level, so it comes second; exitCode is left untouched on success,
    // and the caller must set it beforehand.
    const LevelValidationResult verdict = LevelValidator::Validate(*level);
    if (!verdict.Ok) {
        io.Err << "antdesign: " << InputFile::DisplayName(path) << ": FAIL "
               << LevelFiles::OneLine(verdict.Reason.value_or("")) << "\n";
        exitCode = ExitCode::Failed;
        return std::nullopt;
    }
    return level;
}

} // namespace SimLevels
