#include "apps/antgame/ResourcesCheck.h"

namespace {

// A table the boot cannot do without; its absence means the folder is not the game's resources.
constexpr const char* kBootMarker = "Configs/GameConfig.json";

} // namespace

std::optional<std::string> MissingResources(const std::filesystem::path& folder, bool bootsTheGame)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return "no resources folder at \"" + folder.string() + "\"";
    }
    if (bootsTheGame && !std::filesystem::is_regular_file(folder / kBootMarker, ec)) {
        return "\"" + folder.string() + "\" holds no game resources (" + kBootMarker + " is missing)";
    }
    return std::nullopt;
}
