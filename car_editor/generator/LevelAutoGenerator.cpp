/*
 * Builds a level record by running the generator's stages in a fixed order over one list of
 * pieces. Layout comes first, then exit repair, refill, storage directions and elements, and
 * finally the passenger columns dealt from the finished list. Stages draw from one shared random
 * generator, so adding, removing or moving a draw changes what a given seed produces.
 */
#include "car_editor/generator/LevelAutoGenerator.h"

#include "engine/log/Log.h"
#include "engine/text/Format.h"

#include <algorithm>

namespace LevelAutoGenerator {

std::vector<BlockColor> GetRandomColors(int count)
{
    std::vector<BlockColor> all;
    for (int value = 0; value < 12; ++value) {
        all.push_back(static_cast<BlockColor>(value));
    }
    // Shuffling the full list before the filter keeps the number of draws independent of count. A
    // count of 3 gives Red and the first two colours left; a count above what remains gives a
    // shorter list, and zero or less an empty one.
    ShuffleList(all);
    std::erase_if(all, [](BlockColor color) {
        return color == BlockColor::Red || color == BlockColor::Lemon || color == BlockColor::Teal;
    });
    std::vector<BlockColor> result;
    if (count >= 1) {
        result.push_back(BlockColor::Red);
    }
    for (const BlockColor color : all) {
        if (static_cast<int>(result.size()) >= count) {
            break;
        }
        result.push_back(color);
    }
    return result;
}

std::string_view TargetDirectionName(TargetDirection direction)
{
    switch (direction) {
    case TargetDirection::None: return "None";
    case TargetDirection::Up: return "Up";
    case TargetDirection::Down: return "Down";
    case TargetDirection::Left: return "Left";
    case TargetDirection::Right: return "Right";
    }
    return "None";
}

GameLevelConfig GenerateLevel(const LevelGeneratorConfig& requested)
{
    // Working on a copy leaves the caller's parameters untouched while every later stage sees the
    // corrected colour count.
    LevelGeneratorConfig config = requested;
    if (config.colorCount < 1) {
        // The layout colours its cars from the palette by index; an empty palette has nothing to give.
        engine::Log::Warning(engine::Format("colorCount {0} 小于 1，按 1 种颜色生成", config.colorCount));
        config.colorCount = 1;
    }

    GameLevelConfig level;
    level.levelId = config.levelId;
    level.gameTime = config.gameTime;
    level.step = config.step;
    level.width = config.width;
    level.height = config.height;
    level.scale = config.scale;

    // Filled in by the layout stage and handed to the repair as the number of barriers to keep.
    int minBarrierCount = 0;
    level.blockConfigs = GenerateCarConfigsSmart(config, minBarrierCount);
    if (!ValidateAllCarsCanExit(level.blockConfigs, config.width, config.height)) {
        engine::Log::Warning("生成的关卡中有车辆无法开出，正在修复...");
        FixCarsToMakeAllExit(level.blockConfigs, config.width, config.height, config, minBarrierCount);
    }
    // The refill puts a car on every free cell, also those the obstacles wall in.
    FreeTrappedCars(level.blockConfigs, config.width, config.height);
    // Runs before the next two stages because storages are pointed at neighbouring cars and
    // elements are placed on cars, so the cars must all be there.
    EnsureAllCellsFilled(level.blockConfigs, config);
    RandomizeStorageDirections(level.blockConfigs, config.width, config.height);
    AddElementsToCars(level.blockConfigs, config);

    int ice = 0;
    int question = 0;
    int keys = 0;
    int locks = 0;
    int cars = 0;
    for (const BlockConfig& piece : level.blockConfigs) {
        for (const BlockElementInfo& element : piece.Elements) {
            if (!element.Active) {
                continue;
            }
            ice += element.ElementType == BlockElementType::Ice ? 1 : 0;
            question += element.ElementType == BlockElementType::Question ? 1 : 0;
            keys += element.ElementType == BlockElementType::Key ? 1 : 0;
            locks += element.ElementType == BlockElementType::Lock ? 1 : 0;
        }
        cars += piece.BlockType == BlockType::Block ? 1 : 0;
    }
    engine::Log::Info(
        engine::Format("元素统计：冰={0}, 问号={1}, 钥匙={2}, 锁={3}, 车辆总数={4}", ice, question, keys, locks, cars));
    // Each key belongs with a lock, so unequal totals mean a broken pair; this is only logged, and
    // the level is still returned.
    if (keys != locks) {
        engine::Log::Warning(engine::Format("警告：钥匙和锁的数量不匹配！钥匙={0}, 锁={1}", keys, locks));
    }

    // Comes last since passengers are counted per car and per stored car; a piece added or removed
    // afterwards would upset that balance.
    level.blindQueues = GenerateTrashQueues(level.blockConfigs, config);
    engine::Log::Info(engine::Format("关卡生成完成！车辆数: {0}, 垃圾队列列数: {1}", level.blockConfigs.size(),
                                     level.blindQueues.size()));
    return level;
}

} // namespace LevelAutoGenerator
