// Every level the game ships plays through the headless runtime: it validates, and the greedy bot wins
// it within the runs of a designer's check (antdesign batch --policies greedy --runs 50 --clicks B,
// B the level's box count).
#include "SimFixtures.h"

#include "ant_logic/level/LevelValidator.h"
#include "ant_logic/simulation/LevelSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int GreedyRuns = 50;

TEST(ShippedLevels, EveryLevelValidatesAndTheGreedyBotWinsItWithinFiftyRuns)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ANT_RESOURCES_DIR) + "/Configs/Ant")) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 61u) << "the ladder holds 60 levels and more, and the fallback";
    const std::vector<std::int32_t> seeds = LevelSimulator::DeriveSeeds(LevelSimulator::DefaultMasterSeed, GreedyRuns);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const AntLevelConfig level = simfixture::Load(file.string());
        const LevelValidationResult valid = LevelValidator::Validate(level);
        ASSERT_TRUE(valid.Ok) << valid.Reason.value_or("");
        const auto boxes = static_cast<std::int32_t>(level.boxes->size());
        // The batch counts the runs won within the taps; one is enough, so the runs stop at the first.
        const bool won = std::any_of(seeds.begin(), seeds.end(), [&](std::int32_t seed) {
            return LevelSimulator::RunOne(level, seed, boxes, SimPolicy::Greedy, true).WonWithinN;
        });
        EXPECT_TRUE(won) << "no greedy run of " << GreedyRuns << " wins it";
    }
}

} // namespace
