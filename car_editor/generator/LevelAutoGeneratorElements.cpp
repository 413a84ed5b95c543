// The element stage: ice, question boxes and key-and-lock pairs on the generated cars.
#include "car_editor/generator/LevelAutoGenerator.h"

#include "engine/log/Log.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <cmath>

namespace LevelAutoGenerator {

namespace {

// Puts ice, question and key-and-lock elements on the cars of a piece list, changing the pieces in
// place. AddElementsToCars shuffles pointers to the cars and walks them with one cursor: types
// with a count of zero or more are served first, then the cars left go to AddElementsAuto for the
// types whose count is negative. The cursor only moves forward, so one run gives a car at most one
// new element. Both stages share the set of used key colours, which PickUniqueKeyColor reads and
// extends.
BlockElementInfo MakeElement(BlockElementType type, int linkId, int count, BlockColor color)
{
    BlockElementInfo element;
    element.ElementType = type;
    element.LinkId = linkId;
    element.Count = count;
    element.Color = color;
    // FindBestRemovalCandidate ranks a car with an active element after a plain one, so this flag
    // makes its car a later choice for removal.
    element.Active = true;
    return element;
}

/// floor(cars x 0.5) in single precision: the pairs that fit on that many cars.
int PairsFitting(int cars) { return static_cast<int>(std::floor(static_cast<float>(cars) * 0.5f)); }

} // namespace

void AddIceElement(BlockConfig& car, int stackCount)
{
    car.Elements.push_back(MakeElement(BlockElementType::Ice, 0, stackCount, BlockColor::Red));
}

void AddQuestionElement(BlockConfig& car)
{
    car.Elements.push_back(MakeElement(BlockElementType::Question, 0, 0, BlockColor::Red));
}

// Both halves carry the same link id and colour, which ties the two cars together. The callers
// here pass two successive entries of their car list.
void AddKeyLockPair(BlockConfig& keyCar, BlockConfig& lockCar, BlockColor color, int linkId)
{
    keyCar.Elements.push_back(MakeElement(BlockElementType::Key, linkId, 0, color));
    lockCar.Elements.push_back(MakeElement(BlockElementType::Lock, linkId, 0, color));
}

// Draws at random from the twelve colour values not yet in the set and records the draw. When all
// twelve are used the set is emptied, so the thirteenth pair starts a new round and may repeat any
// colour.
BlockColor PickUniqueKeyColor(std::set<BlockColor>& usedKeyColors)
{
    std::vector<BlockColor> options;
    for (int value = 0; value < 12; ++value) {
        if (usedKeyColors.count(static_cast<BlockColor>(value)) == 0) {
            options.push_back(static_cast<BlockColor>(value));
        }
    }
    if (options.empty()) {
        usedKeyColors.clear();
        for (int value = 0; value < 12; ++value) {
            options.push_back(static_cast<BlockColor>(value));
        }
    }
    const BlockColor picked =
        options[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(options.size())))];
    usedKeyColors.insert(picked);
    return picked;
}

// Splits one budget over the allowed types and serves them from the front of candidateCars without
// shuffling, so any randomness in who gets what comes from the order the caller passes. The three
// added counts are reset first and therefore hold on the early return too.
void AddElementsAuto(const std::vector<BlockConfig*>& candidateCars, const LevelGeneratorConfig& config, bool allowIce,
                     bool allowQuestion, bool allowKeyPair, int& linkIdCounter, std::set<BlockColor>* usedKeyColors,
                     int& addedIce, int& addedQuestion, int& addedKeyPairs)
{
    addedIce = 0;
    addedQuestion = 0;
    addedKeyPairs = 0;
    const int n = static_cast<int>(candidateCars.size());
    const int allowed = (allowIce ? 1 : 0) + (allowQuestion ? 1 : 0) + (allowKeyPair ? 1 : 0);
    if (n == 0 || allowed == 0) {
        return;
    }
    std::set<BlockColor> ownColors;
    std::set<BlockColor>& keyColors = usedKeyColors != nullptr ? *usedKeyColors : ownColors;

    // A percentage of 0 or less means a quarter of the cars, rounded down; otherwise the result is
    // rounded up, so 7 cars at 30 percent give 2.1 and a budget of 3. The minimum of 1 below
    // matters for fewer than 4 cars.
    int budget = config.elementPercentage <= 0
                     ? n / 4
                     : static_cast<int>(std::ceil(static_cast<float>(n * config.elementPercentage) / 100.0f));
    budget = std::max(budget, 1);

    int remainder = budget % allowed;
    // Each call for an allowed type takes one unit of the remainder while any is left, so the
    // order of the calls below decides who gets it: 20 cars without a percentage give a budget of
    // 5, and three allowed types get 2, 2 and 1.
    const auto shareOf = [&](bool allowedType) {
        if (!allowedType) {
            return 0;
        }
        int share = budget / allowed;
        if (remainder > 0) {
            ++share;
            --remainder;
        }
        return share;
    };
    const int iceShare = shareOf(allowIce);
    const int questionShare = shareOf(allowQuestion);
    const int pairShare = shareOf(allowKeyPair);

    int position = 0;
    for (int i = 0; i < std::min(iceShare, n); ++i) {
        AddIceElement(*candidateCars[static_cast<std::size_t>(position++)], engine::Random::Range(1, 4));
        ++addedIce;
    }
    const int questions = std::min(questionShare, n - position);
    for (int i = 0; i < questions; ++i) {
        AddQuestionElement(*candidateCars[static_cast<std::size_t>(position++)]);
        ++addedQuestion;
    }
    if (allowKeyPair) {
        // A pair counts once against the budget but takes two cars, so 5 cars left hold at most 2
        // pairs.
        const int pairs = std::min(pairShare, PairsFitting(n - position));
        for (int i = 0; i < pairs && position + 1 < n; ++i) {
            const BlockColor color = PickUniqueKeyColor(keyColors);
            const int linkId = linkIdCounter++;
            AddKeyLockPair(*candidateCars[static_cast<std::size_t>(position)],
                           *candidateCars[static_cast<std::size_t>(position + 1)], color, linkId);
            position += 2;
            ++addedKeyPairs;
        }
    }
}

void AddElementsToCars(std::vector<BlockConfig>& carConfigs, const LevelGeneratorConfig& config)
{
    // These pointers stay valid because only the Elements lists inside the pieces grow; adding or
    // erasing a piece during this function would leave them dangling.
    std::vector<BlockConfig*> cars;
    for (BlockConfig& piece : carConfigs) {
        if (piece.BlockType == BlockType::Block) {
            cars.push_back(&piece);
        }
    }
    if (cars.empty()) {
        return;
    }
    if (!config.enableIce && !config.enableQuestion && !config.enableKeyLock) {
        engine::Log::Info("所有元素类型都未启用，跳过元素添加");
        return;
    }
    const int carCount = static_cast<int>(cars.size());
    std::vector<BlockConfig*> order = cars;
    ShuffleList(order);
    std::set<BlockColor> usedKeyColors;
    int linkIdCounter = 1;
    int position = 0;
    int ice = 0;
    int question = 0;
    int pairs = 0;

    // A count of 0 or more is a fixed number, 0 meaning none; a negative count leaves the type to
    // the automatic stage.
    if (config.enableIce && config.manualIceCount >= 0) {
        const int n = std::min(config.manualIceCount, carCount);
        if (config.manualIceCount > carCount) {
            engine::Log::Warning(engine::Format("手动冰元素数量 {0} 超出可用车辆数 {1}，自动调整为 {2}",
                                                config.manualIceCount, carCount, n));
        }
        for (int i = 0; i < n; ++i) {
            AddIceElement(*order[static_cast<std::size_t>(position++)], engine::Random::Range(1, 4));
        }
        ice += n;
    }
    if (config.enableQuestion && config.manualQuestionCount >= 0) {
        const int available = carCount - position;
        const int n = std::min(config.manualQuestionCount, available);
        if (config.manualQuestionCount > available) {
            engine::Log::Warning(engine::Format("手动问号元素数量 {0} 超出可用车辆数 {1}，自动调整为 {2}",
                                                config.manualQuestionCount, available, n));
        }
        for (int i = 0; i < n; ++i) {
            AddQuestionElement(*order[static_cast<std::size_t>(position++)]);
        }
        question += n;
    }
    if (config.enableKeyLock && config.manualKeyLockPairCount >= 0) {
        const int available = PairsFitting(carCount - position);
        const int n = std::min(config.manualKeyLockPairCount, available);
        if (config.manualKeyLockPairCount > available) {
            engine::Log::Warning(engine::Format("手动钥匙锁对数 {0} 超出可用车辆对数 {1}，自动调整为 {2}",
                                                config.manualKeyLockPairCount, available, n));
        }
        int made = 0;
        for (int k = 1; k <= n && position + 1 < carCount; ++k) {
            const BlockColor color = PickUniqueKeyColor(usedKeyColors);
            AddKeyLockPair(*order[static_cast<std::size_t>(position)], *order[static_cast<std::size_t>(position + 1)],
                           color, k);
            position += 2;
            ++made;
        }
        pairs += made;
        linkIdCounter = made + 1;
    }

    const bool autoIce = config.enableIce && config.manualIceCount < 0;
    const bool autoQuestion = config.enableQuestion && config.manualQuestionCount < 0;
    const bool autoPairs = config.enableKeyLock && config.manualKeyLockPairCount < 0;
    // The automatic budget is worked out from the cars left: of 10 cars with 4 given ice, 6
    // remain, the default quarter makes a budget of 1, and with questions and pairs both automatic
    // the question takes it and no pair is made.
    if (position < carCount && (autoIce || autoQuestion || autoPairs)) {
        const std::vector<BlockConfig*> rest(order.begin() + position, order.end());
        int addedIce = 0;
        int addedQuestion = 0;
        int addedPairs = 0;
        AddElementsAuto(rest, config, autoIce, autoQuestion, autoPairs, linkIdCounter, &usedKeyColors, addedIce,
                        addedQuestion, addedPairs);
        ice += addedIce;
        question += addedQuestion;
        pairs += addedPairs;
    }
    engine::Log::Info(
        engine::Format("元素添加完成：冰={0}, 问号={1}, 钥匙锁={2}，总车辆数={3}", ice, question, pairs, carCount));
}

} // namespace LevelAutoGenerator
