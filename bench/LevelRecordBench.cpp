// Cost of a level set-up's record: deciphering a car record of 2,000 pieces and mapping it to the
// level-run record, each alone and together, as every set-up of an enciphered level does.

#include "shell/level/GameLevelConfig.h"
#include "shell/level/LevelConfigEncryptor.h"

#include "engine/json/JsonRecord.h"
#include "engine/resources/Resources.h"

#include <benchmark/benchmark.h>

namespace {

// A 50 x 40 board filled with cars, every tenth a storage with two cars, every seventh with an ice
// element and a key, and twelve passenger columns of thirty.
std::string CarRecordText(int pieces)
{
    GameLevelConfig level;
    level.levelId = 2000;
    level.width = 50;
    level.height = pieces / 50 + 1;
    for (int i = 0; i < pieces; ++i) {
        BlockConfig block;
        block.UniqId = i;
        block.Row = i / 50;
        block.Col = i % 50;
        block.Color = static_cast<BlockColor>(i % 12);
        if (i % 10 == 0) {
            block.BlockType = BlockType::Storage;
            block.Direction = TargetDirection::Up;
            block.Attachments = {{0, BlockColor::Red, false}, {0, BlockColor::Blue, true}};
        }
        if (i % 7 == 0) {
            block.Elements = {{BlockElementType::Ice, 0, 2, BlockColor::Lemon, {}, true},
                              {BlockElementType::Key, i, 0, BlockColor::Pink, {}, true}};
        }
        level.blockConfigs.push_back(std::move(block));
    }
    for (int q = 0; q < 12; ++q) {
        std::vector<TrashConfig> column;
        for (int p = 0; p < 30; ++p) {
            column.push_back({0, static_cast<BlockColor>((q + p) % 12), p % 9 == 0});
        }
        level.blindQueues.push_back(std::move(column));
    }
    return engine::DumpJson(engine::ToJson(level));
}

const std::string& Plain()
{
    static const std::string text = CarRecordText(2000);
    return text;
}

const std::string& Cipher()
{
    static const std::string text = [] {
        engine::Resources::SetRoot(ANT_RESOURCES_DIR);
        LevelConfigEncryptor::Initialize("", "", "", false);
        return LevelConfigEncryptor::EncryptStringDeterministic(Plain());
    }();
    return text;
}

void BM_DecipherCarRecord(benchmark::State& state)
{
    const std::string& cipher = Cipher();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LevelConfigEncryptor::DecryptString(cipher));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cipher.size()));
}
BENCHMARK(BM_DecipherCarRecord)->Unit(benchmark::kMillisecond);

void BM_MapCarRecord(benchmark::State& state)
{
    const std::string& plain = Plain();
    for (auto _ : state) {
        GameLevelConfig level;
        engine::FromJsonText(plain, level);
        benchmark::DoNotOptimize(level.blockConfigs.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
}
BENCHMARK(BM_MapCarRecord)->Unit(benchmark::kMillisecond);

void BM_DecipherAndMapCarRecord(benchmark::State& state)
{
    const std::string& cipher = Cipher();
    for (auto _ : state) {
        GameLevelConfig level;
        engine::FromJsonText(LevelConfigEncryptor::DecryptString(cipher), level);
        benchmark::DoNotOptimize(level.blockConfigs.size());
    }
}
BENCHMARK(BM_DecipherAndMapCarRecord)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
