#include "services/ConfigModels.h"

#include "engine/log/Log.h"

FlatTextMap<std::int32_t, std::int32_t> ParseRewardText(std::string_view text, char pairSeparator, char entrySeparator,
                                                        std::string_view what)
{
    try {
        return StringTools::getMapFromString<std::int32_t, std::int32_t>(text, pairSeparator, entrySeparator);
    } catch (const FlatTextError& error) {
        engine::Log::Error("Reward text of " + std::string(what) + " cannot be read (" + error.what() +
                           "); it gives nothing");
        return {};
    }
}

FlatTextMap<std::int32_t, std::int32_t> LevelChestModel::GetRewardDit() const
{
    return ParseRewardText(Rewards, '|', ',', "level chest " + std::to_string(Chest_Id));
}

FlatTextMap<std::int32_t, std::int32_t> StarChestModel::GetRewardDit() const
{
    return ParseRewardText(Rewards, '|', ',', "star chest " + std::to_string(Id));
}
