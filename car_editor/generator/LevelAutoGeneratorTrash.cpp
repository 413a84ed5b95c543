// The passenger stage: three passengers per car, hidden ones by difficulty, and the deal over the
// columns (which colours lead, how long a colour may run, how much the back rows mix).
#include "car_editor/generator/LevelAutoGenerator.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <tuple>

namespace LevelAutoGenerator {

namespace {

/// The working values of one deal, all in single precision.
struct DealWeights {
    // Difficulty mapped onto 0 to 1; the float weights below grow linearly with it, while runLimit
    // is worked out from the level itself.
    float t = 0.0f;
    // Scale of the random part added to a colour's priority value, so a larger one lets colours of
    // nearby rank swap places more often.
    float priorityRandomness = 0.0f;
    // Scales a draw that sits last in its sort keys, so it only decides between colours that tie
    // on everything before it.
    float fallbackRandomness = 0.0f;
    float repeatChance = 0.0f;
    float runBreakChance = 0.0f;
    // Share of the longest column's rows, counted from the back, that SpreadTailColors deals
    // again.
    float tailShare = 0.0f;
    int runLimit = 0;
};

// Levels outside 1 to 6 take the weights of the nearest end. Level 3 gives t = 2 / 5 = 0.4, hence
// a repeatChance of 0.1 + 0.45 * 0.4 = 0.28 and a tailShare of 0.3.
DealWeights WeightsFor(int difficultyLevel)
{
    DealWeights weights;
    const int clamped = engine::Mathf::Clamp(difficultyLevel, 1, 6);
    weights.t = engine::Mathf::Clamp(static_cast<float>(clamped - 1) / 5.0f, 0.0f, 1.0f);
    weights.priorityRandomness = 0.02f + 0.28f * weights.t;
    weights.fallbackRandomness = 0.01f + 0.24f * weights.t;
    weights.repeatChance = 0.1f + 0.45000002f * weights.t;
    weights.runBreakChance = 0.05f + 0.29999998f * weights.t;
    weights.tailShare = 0.2f + 0.24999999f * weights.t;
    // Falls as the level rises: 5 for levels 1 and 2, 4 for level 3, 3 for level 4, and 2 from
    // level 5 up.
    weights.runLimit = engine::Mathf::Clamp(7 - difficultyLevel, 2, 5);
    return weights;
}

using ColorPools = CarRules::InsertionOrderedMap<BlockColor, std::deque<TrashConfig>>;

/// A stable sort of colours by keys computed once per colour.
template <class Key>
std::vector<BlockColor> SortedByKey(const std::vector<std::pair<BlockColor, Key>>& keyed)
{
    std::vector<std::pair<BlockColor, Key>> sorted = keyed;
    // Keys are stored beforehand because many hold random draws; drawing inside the comparison
    // would give it inconsistent answers. Smaller keys come first, pairs and tuples compare
    // element by element, and equal keys keep their input order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<BlockColor> colors;
    for (const auto& entry : sorted) {
        colors.push_back(entry.first);
    }
    return colors;
}

// Keeps LastColor and RunLength in step with the end of Items, which ChooseColor relies on for its
// run limit. Adding to Items directly during the deal would leave that limit working from old
// values.
void Append(ColumnState& column, TrashConfig passenger)
{
    if (column.LastColor == passenger.Color) {
        ++column.RunLength;
    } else {
        column.LastColor = passenger.Color;
        column.RunLength = 1;
    }
    column.Items.push_back(passenger);
}

// The colour must still be in the pools, since the lookup result is used unchecked. A queue is
// erased once it runs out, so a colour's presence means it has passengers left, and an empty map
// means the deal is finished.
TrashConfig TakeFront(ColorPools& pools, BlockColor color)
{
    auto found = pools.find(color);
    TrashConfig passenger = found->second.front();
    found->second.pop_front();
    if (found->second.empty()) {
        pools.erase(color);
    }
    return passenger;
}

} // namespace

// Share of the columns that DealHeads may start with distinct colours. A level outside 1 to 6 gets
// the value of level 3 here, whereas WeightsFor clamps it to the nearest end.
float GetMatchRatioByDifficulty(int difficultyLevel)
{
    switch (difficultyLevel) {
    case 1: return 0.8f;
    case 2: return 0.6f;
    case 3: return 0.4f;
    case 4: return 0.25f;
    case 5: return 0.15f;
    case 6: return 0.1f;
    default: return 0.4f;
    }
}

// Share of all passengers to hide, before AssignQuestionTrash rounds it and applies its minimum.
float GetQuestionTrashRatioByDifficulty(int difficultyLevel)
{
    switch (difficultyLevel) {
    case 1: return 0.04f;
    case 2: return 0.06f;
    case 3: return 0.08f;
    case 4: return 0.12f;
    case 5: return 0.16f;
    case 6: return 0.2f;
    default: return 0.08f;
    }
}

// Ranks colours by their piece with the highest Row, rank 0 being the nearest. With height 5, red
// at rows 1 and 4 and blue at row 2, red keeps distance 1 and blue has 3, so red gets 0 and blue
// 1. Ties keep the order in which colours first appear in carConfigs.
ColorPriorityIndex BuildColorPriorityIndex(const std::vector<BlockConfig>& carConfigs, int height)
{
    // Without a usable height, the highest occupied row sets it. Pieces of every type count here,
    // though only Block pieces are ranked below. The height shifts all distances equally, so it
    // does not affect the ranking.
    if (height <= 0) {
        height = 0;
        for (const BlockConfig& piece : carConfigs) {
            height = std::max(height, piece.Row + 1);
        }
    }
    std::vector<std::pair<BlockColor, float>> nearest;
    for (const BlockConfig& piece : carConfigs) {
        // Colours found only inside Storage attachments therefore get no rank:
        // GetPrioritySortValue gives them a fixed value and DealHeads never picks them.
        if (piece.BlockType != BlockType::Block) {
            continue;
        }
        const float distance = static_cast<float>(height - piece.Row);
        auto found =
            std::find_if(nearest.begin(), nearest.end(), [&](const auto& entry) { return entry.first == piece.Color; });
        if (found == nearest.end()) {
            nearest.emplace_back(piece.Color, distance);
        } else {
            found->second = std::min(found->second, distance);
        }
    }
    ColorPriorityIndex index;
    int rank = 0;
    for (const BlockColor color : SortedByKey(nearest)) {
        index.insert_or_assign(color, rank++);
    }
    return index;
}

// Lower values are dealt first. A ranked colour has v from 0 up to but not including 1, and an
// unranked one has 1. Up to level 3 near colours lead; from level 4 the subtraction reverses this.
// With four colours, ranks 0 and 3 give 0 and 0.45 at level 3, but 1.0 and 0.25 at level 4.
float GetPrioritySortValue(BlockColor color, const ColorPriorityIndex& priorityIndex, int difficultyLevel)
{
    const auto found = priorityIndex.find(color);
    const float v =
        found == priorityIndex.end()
            ? 1.0f
            : static_cast<float>(found->second) / static_cast<float>(std::max<std::size_t>(1, priorityIndex.size()));
    switch (difficultyLevel) {
    case 1: return v;
    // Shrinking v narrows the gaps between colours, so the draw added in PriorityKey reorders them
    // more easily. The constants of levels 4 to 6 are the same for every colour and leave the
    // order alone.
    case 2: return 0.8f * v;
    case 3: return 0.6f * v;
    case 4: return 1.0f - v;
    case 5: return 1.2f - v;
    case 6: return 1.5f - v;
    default: return v;
    }
}

// Marks passengers before they are dealt; the flag travels with each one. GenerateTrashQueues
// later uncovers the front of each column, so fewer may end up hidden than the number logged here.
void AssignQuestionTrash(std::vector<TrashConfig>& allTrash, const LevelGeneratorConfig& config)
{
    if (!config.enableQuestion || allTrash.empty()) {
        return;
    }
    const int d = config.difficultyLevel;
    const int n = static_cast<int>(allTrash.size());
    int hidden = CarRules::RoundHalfEven(GetQuestionTrashRatioByDifficulty(d) * static_cast<float>(n));
    // Above level 3 at least one passenger is hidden, even when the share rounds to none: 3
    // passengers at level 4 give 0.36, which rounds to 0 and is raised to 1.
    const int least = d > 3 ? 1 : 0;
    if (hidden < least) {
        hidden = least;
    } else {
        hidden = std::min(hidden, n);
    }
    if (hidden == 0) {
        return;
    }
    std::vector<int> positions;
    for (int i = 0; i < n; ++i) {
        positions.push_back(i);
    }
    // Taking the first entries of a shuffled index list picks distinct passengers, so exactly the
    // wanted number is marked.
    ShuffleList(positions);
    for (int i = 0; i < hidden; ++i) {
        allTrash[static_cast<std::size_t>(positions[static_cast<std::size_t>(i)])].IsHidden = true;
    }
    engine::Log::Info(engine::Format("问号垃圾块分配：总数={0}, 问号数量={1}, 难度={2}", n, hidden, d));
}

// Collects the passengers of the back rows and deals them again into the same slots, so column
// lengths and colour totals stay as they were. Only Items changes: LastColor and RunLength are not
// updated, so this must run after the last Append.
void SpreadTailColors(std::vector<ColumnState>& columnStates, int difficultyLevel)
{
    std::size_t longest = 0;
    for (const ColumnState& column : columnStates) {
        longest = std::max(longest, column.Items.size());
    }
    if (columnStates.empty() || longest < 2) {
        return;
    }
    const DealWeights weights = WeightsFor(difficultyLevel);
    const int length = static_cast<int>(longest);
    // Rounded up, so at least one row is dealt again. For a longest column of 10 at level 6, 0.45
    // * 10 = 4.5 becomes 5 rows, indexes 5 to 9.
    const int tailRows = static_cast<int>(std::ceil(weights.tailShare * static_cast<float>(length)));
    const int firstRow = std::max(0, length - tailRows);

    struct Slot {
        std::size_t column = 0;
        int row = 0;
        float key = 0.0f;
    };
    std::vector<Slot> slots;
    CarRules::InsertionOrderedMap<BlockColor, std::vector<TrashConfig>> stacks;
    for (int row = firstRow; row < length; ++row) {
        for (std::size_t column = 0; column < columnStates.size(); ++column) {
            const std::vector<TrashConfig>& items = columnStates[column].Items;
            // Rows are counted on the longest column, so shorter columns supply fewer slots or
            // none.
            if (static_cast<int>(items.size()) > row) {
                slots.push_back({column, row, engine::Random::Value()});
                stacks[items[static_cast<std::size_t>(row)].Color].push_back(items[static_cast<std::size_t>(row)]);
            }
        }
    }
    // With a single slot or a single colour, dealing again could not change the colour pattern.
    if (slots.size() < 2 || stacks.size() < 2) {
        return;
    }
    for (auto& [color, stack] : stacks) {
        // Taken out top first, shuffled, pushed back in that order.
        std::vector<TrashConfig> contents(stack.rbegin(), stack.rend());
        ShuffleList(contents);
        stack = std::move(contents);
    }
    // Rows must be filled front to back, because each choice looks at the passenger one row ahead,
    // which may itself have just been replaced. Within a row the random key decides the column
    // order.
    std::stable_sort(slots.begin(), slots.end(),
                     [](const Slot& a, const Slot& b) { return std::tie(a.row, a.key) < std::tie(b.row, b.key); });
    for (const Slot& slot : slots) {
        std::vector<TrashConfig>& items = columnStates[slot.column].Items;
        std::optional<BlockColor> ahead;
        if (slot.row >= 1) {
            ahead = items[static_cast<std::size_t>(slot.row - 1)].Color;
        }
        std::vector<std::pair<BlockColor, std::pair<int, float>>> keyed;
        // Rebuilt for every slot because the stack sizes change. The negated size puts the colour
        // with most left first, and the draw settles ties.
        for (const auto& [color, stack] : stacks) {
            keyed.emplace_back(color, std::make_pair(-static_cast<int>(stack.size()), engine::Random::Value()));
        }
        const std::vector<BlockColor> order = SortedByKey(keyed);
        // Stays in place if the colour ahead is the only one left. Otherwise the loop takes the
        // first different colour: with 3 red and 2 blue left behind a red, blue is chosen.
        BlockColor chosen = order.front();
        for (const BlockColor color : order) {
            if (color != ahead) {
                chosen = color;
                break;
            }
        }
        auto found = stacks.find(chosen);
        // There are as many stacked passengers as slots, and each slot takes one, so a stack is
        // still available at every step.
        items[static_cast<std::size_t>(slot.row)] = found->second.back();
        found->second.pop_back();
        if (found->second.empty()) {
            stacks.erase(chosen);
        }
    }
}

namespace {

/// Each colour's passengers in a random order, the colours in the order they first appear.
ColorPools ShuffledPools(const std::vector<TrashConfig>& allTrash)
{
    CarRules::InsertionOrderedMap<BlockColor, std::vector<TrashConfig>> groups;
    for (const TrashConfig& passenger : allTrash) {
        groups[passenger.Color].push_back(passenger);
    }
    ColorPools pools;
    for (auto& [color, group] : groups) {
        // Passengers of one colour can still differ in IsHidden, so this decides when the hidden
        // ones come up.
        ShuffleList(group);
        pools.insert_or_assign(color, std::deque<TrashConfig>(group.begin(), group.end()));
    }
    return pools;
}

/// What every step of one deal reads: the colours' ranks and the difficulty's weights.
struct Deal {
    // Held by reference, so the index must outlive the Deal.
    const ColorPriorityIndex& priorityIndex;
    int difficultyLevel = 0;
    DealWeights weights;

    /// The colour's priority for the difficulty, blurred by one draw.
    float PriorityKey(BlockColor color) const
    {
        // Every call draws anew, so two calls for the same colour can differ; callers compute it
        // once per colour and sort on the stored result.
        return GetPrioritySortValue(color, priorityIndex, difficultyLevel) +
               engine::Random::Value() * weights.priorityRandomness;
    }
};

/// Heads: the first columns start with distinct colours in priority order.
void DealHeads(const Deal& deal, std::vector<ColumnState>& columns, ColorPools& pools, int headCount)
{
    const int columnTotal = static_cast<int>(columns.size());
    std::vector<std::pair<BlockColor, float>> keyed;
    for (const auto& [color, rank] : deal.priorityIndex) {
        keyed.emplace_back(color, deal.PriorityKey(color));
    }
    int column = 0;
    for (const BlockColor color : SortedByKey(keyed)) {
        if (column >= columnTotal || column >= headCount) {
            break;
        }
        // A colour with no passengers is skipped without using up a column, so the heads fill
        // columns from index 0 without gaps. If the ranked colours run out early, the remaining
        // columns get no head.
        if (!pools.contains(color)) {
            continue;
        }
        Append(columns[static_cast<std::size_t>(column)], TakeFront(pools, color));
        ++column;
    }
}

/// The colour the column takes next: the first colour of the row's priority order still dealt that
/// neither repeats a colour of this row while the row has others nor runs past the limit (each let
/// through now and then by a draw); else the first of the fallback order still dealt.
std::optional<BlockColor> ChooseColor(const Deal& deal, const ColumnState& column, const ColorPools& pools,
                                      const std::vector<BlockColor>& primary, const std::vector<BlockColor>& fallback,
                                      const std::vector<BlockColor>& usedInRow)
{
    // Both orders were fixed at the start of the row, so a colour in them may have run out since;
    // that is why each loop checks the pools again.
    const DealWeights& weights = deal.weights;
    const std::size_t rowColors = primary.size();
    for (const BlockColor color : primary) {
        if (!pools.contains(color)) {
            continue;
        }
        const bool inRow = std::find(usedInRow.begin(), usedInRow.end(), color) != usedInRow.end();
        // Once every colour the row began with has been used, repeats pass without a draw.
        if (inRow && usedInRow.size() < rowColors &&
            !(weights.repeatChance > 0.0f && engine::Random::Value() < weights.repeatChance)) {
            continue;
        }
        // At level 6 the limit is 2, so a column ending in two reds skips red unless a draw falls
        // below 0.35.
        if (column.LastColor == color && column.RunLength >= weights.runLimit &&
            !(weights.runBreakChance > 0.0f && engine::Random::Value() < weights.runBreakChance)) {
            continue;
        }
        return color;
    }
    // Neither the row rule nor the run limit applies here, so a column always gets a passenger
    // while any remain, even if that extends a run past the limit.
    for (const BlockColor color : fallback) {
        if (pools.contains(color)) {
            return color;
        }
    }
    return std::nullopt;
}

/// One row: every column, visited in random order, takes one passenger while any are left.
void DealRow(const Deal& deal, std::vector<ColumnState>& columns, ColorPools& pools)
{
    const DealWeights& weights = deal.weights;
    std::vector<std::pair<BlockColor, std::tuple<float, int, float>>> primaryKeys;
    std::vector<std::pair<BlockColor, std::pair<int, float>>> fallbackKeys;
    // Sorts by blurred priority first; the larger queue and then a draw only settle equal
    // priorities.
    for (const auto& [color, queue] : pools) {
        const float keyValue = deal.PriorityKey(color);
        primaryKeys.emplace_back(color, std::make_tuple(keyValue, -static_cast<int>(queue.size()),
                                                        engine::Random::Value() * weights.fallbackRandomness));
    }
    // Ranks colours by queue size at the start of the row, largest first, so the fallback draws on
    // the colours with most left.
    for (const auto& [color, queue] : pools) {
        fallbackKeys.emplace_back(color, std::make_pair(-static_cast<int>(queue.size()),
                                                        engine::Random::Value() * weights.fallbackRandomness));
    }
    const std::vector<BlockColor> primary = SortedByKey(primaryKeys);
    const std::vector<BlockColor> fallback = SortedByKey(fallbackKeys);
    std::vector<BlockColor> usedInRow;

    std::vector<int> visit;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        visit.push_back(i);
    }
    // When fewer passengers than columns remain, the random order decides which columns go
    // without.
    ShuffleList(visit);
    for (const int index : visit) {
        if (pools.empty()) {
            break;
        }
        ColumnState& column = columns[static_cast<std::size_t>(index)];
        const std::optional<BlockColor> chosen = ChooseColor(deal, column, pools, primary, fallback, usedInRow);
        // The value is present: the pools are not empty at this point, and both orders list every
        // colour they held when the row began.
        Append(column, TakeFront(pools, *chosen));
        if (std::find(usedInRow.begin(), usedInRow.end(), *chosen) == usedInRow.end()) {
            usedInRow.push_back(*chosen);
        }
    }
}

} // namespace

// Index 0 of each returned column is its front. Columns can differ in length by up to two, since a
// column may gain both a head and a place in the incomplete last row.
TrashColumns ShuffleTrashByDifficulty(const std::vector<TrashConfig>& allTrash, int columnCount, int difficultyLevel,
                                      const std::vector<BlockConfig>& carConfigs, int height)
{
    const int columnTotal = std::max(columnCount, 0);
    std::vector<ColumnState> columns(static_cast<std::size_t>(columnTotal));
    ColorPools pools = ShuffledPools(allTrash);

    const ColorPriorityIndex priorityIndex = BuildColorPriorityIndex(carConfigs, height);
    const Deal deal{priorityIndex, difficultyLevel, WeightsFor(difficultyLevel)};
    // Rounded up and at least 1: five columns at level 4 give 0.25 * 5 = 1.25, so 2 heads.
    const int headCount = std::max(
        1, static_cast<int>(std::ceil(GetMatchRatioByDifficulty(difficultyLevel) * static_cast<float>(columnTotal))));
    DealHeads(deal, columns, pools, headCount);
    // Each row takes at least one passenger when there is a column, so the loop ends. With no
    // columns it is skipped and the result is empty.
    while (!pools.empty() && columnTotal > 0) {
        DealRow(deal, columns, pools);
    }

    SpreadTailColors(columns, difficultyLevel);
    TrashColumns result;
    for (ColumnState& column : columns) {
        result.push_back(std::move(column.Items));
    }
    return result;
}

// Builds the passengers, hides some, deals them and then uncovers the fronts. Hiding has to
// precede the deal, and uncovering has to follow it, because only then is it known who stands
// first.
TrashColumns GenerateTrashQueues(const std::vector<BlockConfig>& carConfigs, const LevelGeneratorConfig& config)
{
    engine::Log::Info(
        engine::Format("开始生成垃圾队列：车辆数={0}, 队列列数={1}", carConfigs.size(), config.trashColumnCount));
    std::vector<TrashConfig> all;
    const auto addThree = [&all](BlockColor color) {
        for (int i = 0; i < 3; ++i) {
            TrashConfig passenger;
            passenger.GroupId = 0;
            passenger.Color = color;
            passenger.IsHidden = false;
            all.push_back(passenger);
        }
    };
    for (const BlockConfig& piece : carConfigs) {
        // A Storage piece adds three passengers for each stored entry and none for itself, so two
        // Block cars and a Storage with four entries make 18. Other piece types add none.
        if (piece.BlockType == BlockType::Storage) {
            for (const TrashConfig& stored : piece.Attachments) {
                addThree(stored.Color);
            }
        } else if (piece.BlockType == BlockType::Block) {
            addThree(piece.Color);
        }
    }
    engine::Log::Info(engine::Format("生成的垃圾块总数: {0}", all.size()));
    AssignQuestionTrash(all, config);
    if (all.empty()) {
        engine::Log::Error("警告：没有生成任何垃圾块！车辆配置可能有问题。");
        // Callers still get the configured number of columns, all empty; a negative count becomes
        // 0.
        return TrashColumns(static_cast<std::size_t>(std::max(config.trashColumnCount, 0)));
    }
    int columnCount = config.trashColumnCount;
    if (columnCount < 1) {
        // Row passes into no column would never empty the pools.
        engine::Log::Warning(engine::Format("垃圾队列列数 {0} 小于 1，全部发入 1 列", columnCount));
        columnCount = 1;
    }
    TrashColumns columns =
        ShuffleTrashByDifficulty(all, columnCount, config.difficultyLevel, carConfigs, config.height);
    std::size_t total = 0;
    for (std::vector<TrashConfig>& column : columns) {
        if (!column.empty()) {
            column.front().IsHidden = false;
        }
        total += column.size();
    }
    engine::Log::Info(engine::Format("垃圾队列生成完成：队列列数={0}, 总垃圾块数={1}", columns.size(), total));
    return columns;
}

} // namespace LevelAutoGenerator
