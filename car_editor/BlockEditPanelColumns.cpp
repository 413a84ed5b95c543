// The edit panel's second half: passenger columns built from the board, their incremental update and
// balancing, the difficulty rebuild, the generator menu and applying a generated level.

#include "car_editor/BlockDragItem.h"
#include "car_editor/BlockEditPanel.h"
#include "car_editor/EditorControls.h"
#include "car_editor/TrashDragItem.h"
#include "car_editor/generator/LevelAutoGenerator.h"
#include "car_playtest/GameUtil.h"
#include "car_playtest/GridMapManager.h"
#include "car_playtest/TrashManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "foundation/tools/EngineExtension.h"

#include <algorithm>

namespace {

using Passenger = std::shared_ptr<TrashConfig>;

// Sets the colour and leaves the other fields at their TrashConfig defaults. Each call makes a
// separate record, so the three passengers owed for one car are three objects, and editing one
// does not change the others.
Passenger NewPassenger(BlockColor color)
{
    auto passenger = std::make_shared<TrashConfig>();
    passenger->Color = color;
    return passenger;
}

std::string_view DifficultyName(int level)
{
    switch (level) {
    case 1: return "VeryEasy";
    case 2: return "Easy";
    case 3: return "Medium";
    case 4: return "Hard";
    case 5: return "VeryHard";
    case 6: return "Expert";
    default: return "";
    }
}

// Falls back to the bare number when DifficultyName has no name for the level: 4 gives "Hard", 7
// gives "7". Log lines therefore still show a value that lies outside 1 to 6.
std::string DifficultyText(int level)
{
    const std::string_view name = DifficultyName(level);
    return name.empty() ? std::to_string(level) : std::string(name);
}

/// Sets a manual element count from a menu field: -2 leaves it, another negative value means automatic.
void ApplyElementField(int value, bool& enabled, std::int32_t& manual)
{
    // This test has to come before the one for negatives, or -2 would be taken as a request for
    // the automatic count instead of leaving both settings as they were.
    if (value == -2) {
        return;
    }
    // Whatever negative number was typed is stored as -1, so -1 and -7 both end as enabled with a
    // manual count of -1.
    if (value < 0) {
        enabled = true;
        manual = -1;
    } else if (value == 0) {
        // Zero turns the element off, which is different from the automatic case: there the
        // element stays enabled and the count is left open.
        enabled = false;
        manual = 0;
    } else {
        enabled = true;
        manual = value;
    }
}

} // namespace

// Searches the pairs found so far for each passenger, so the result is in order of first
// appearance: red, blue, red gives red 2 and blue 1. A colour that is listed has a count of at
// least 1. Entries must not be null, since each one is dereferenced.
std::vector<std::pair<BlockColor, int>> BlockEditPanel::CountColorBlocks(const std::vector<Passenger>& list)
{
    std::vector<std::pair<BlockColor, int>> counts;
    for (const Passenger& passenger : list) {
        auto found = std::find_if(counts.begin(), counts.end(),
                                  [&passenger](const auto& entry) { return entry.first == passenger->Color; });
        if (found == counts.end()) {
            counts.emplace_back(passenger->Color, 1);
        } else {
            ++found->second;
        }
    }
    return counts;
}

// The comparison is strict, so the leftmost column wins a tie: sizes 4, 2, 2 give index 1. An
// empty list gives 0 just as a single column does, so a caller that indexes with the result must
// have at least one column.
int BlockEditPanel::FindLeastCountColumn(const TrashColumns& columns)
{
    if (columns.size() < 2) {
        return 0;
    }
    std::size_t least = 0;
    for (std::size_t i = 1; i < columns.size(); ++i) {
        if (columns[i].size() < columns[least].size()) {
            least = i;
        }
    }
    return static_cast<int>(least);
}

// Moves one random passenger at a time from the longest column to the shortest until their sizes
// differ by at most two. Sizes 7, 2, 3 become 6, 3, 3 and then 5, 4, 3, where it stops. The order
// of the passengers that stay is kept, and the colour totals do not change. The loop is capped at
// 100 moves, so a very uneven set may still be uneven afterwards.
void BlockEditPanel::BalanceQueues(TrashColumns& columns)
{
    if (!columns.empty()) {
        for (int move = 0; move < 100; ++move) {
            std::size_t shortest = 0;
            std::size_t longest = 0;
            for (std::size_t i = 1; i < columns.size(); ++i) {
                if (columns[i].size() < columns[shortest].size()) {
                    shortest = i;
                }
                if (columns[i].size() > columns[longest].size()) {
                    longest = i;
                }
            }
            // A gap of three is the smallest that is worth a move, as it shrinks to one. Adding to
            // the shorter size instead of subtracting keeps the unsigned arithmetic from wrapping.
            // With a single column, longest and shortest are the same one and the loop ends here.
            if (columns[longest].size() < columns[shortest].size() + 3) {
                break;
            }
            auto& from = columns[longest];
            // The longest column holds at least three passengers at this point, so the range to
            // pick from is not empty.
            const int pick = engine::Random::Range(0, static_cast<int>(from.size()));
            // Takes its own reference before the erase below, so the passenger outlives its slot
            // in the old column.
            Passenger moved = from[static_cast<std::size_t>(pick)];
            from.erase(from.begin() + pick);
            columns[shortest].push_back(std::move(moved));
        }
    }
    std::string line = "各列数量: ";
    for (const auto& column : columns) {
        line += engine::Format("{0} ", column.size());
    }
    engine::Log::Info(line);
}

// Brings the columns in line with what the board owes while disturbing the present arrangement as
// little as it can. It compares counts per colour, adds or removes only the difference, then evens
// out the lengths. With red 6 and blue 3 in the columns and red 3 and blue 6 owed, three reds go
// and three blues come. The passengers in newTaskConfigs serve only for counting unless the number
// of columns has changed.
BlockEditPanel::TrashColumns BlockEditPanel::IncrementalUpdateTrashBlocks(const std::vector<Passenger>& newTaskConfigs,
                                                                          int groupCount, const TrashColumns& oldQueues)
{
    std::vector<Passenger> current;
    for (const auto& column : oldQueues) {
        current.insert(current.end(), column.begin(), column.end());
    }
    const auto currentCounts = CountColorBlocks(current);
    const auto owedCounts = CountColorBlocks(newTaskConfigs);
    auto countOf = [](const std::vector<std::pair<BlockColor, int>>& counts, BlockColor color) {
        const auto found =
            std::find_if(counts.begin(), counts.end(), [color](const auto& entry) { return entry.first == color; });
        return found == counts.end() ? 0 : found->second;
    };
    std::vector<std::pair<BlockColor, int>> changes;
    // A colour that is no longer owed counts as 0 on the owed side, so its change is minus its
    // whole present count and all its passengers are removed.
    for (const auto& [color, count] : currentCounts) {
        if (const int change = countOf(owedCounts, color) - count; change != 0) {
            changes.emplace_back(color, change);
        }
    }
    // The loop above sees just the colours already in the columns. This one adds those that are
    // new to them; a count of 0 can only mean that the colour is absent.
    for (const auto& [color, count] : owedCounts) {
        if (countOf(currentCounts, color) == 0) {
            changes.emplace_back(color, count);
        }
    }
    // With a different number of columns the old arrangement has nowhere to go, so all owed
    // passengers are dealt afresh and the differences worked out above are not used.
    if (static_cast<int>(oldQueues.size()) != groupCount) {
        engine::Log::Info(engine::Format("列数改变：{0} → {1}，重新生成垃圾块", oldQueues.size(), groupCount));
        return GameUtil::FisherYatesRandomGrouping(&newTaskConfigs, groupCount);
    }
    // Copies the columns but not the passengers: those that stay are the same shared records as in
    // oldQueues, so what was edited on them is kept.
    TrashColumns columns = oldQueues;
    for (const auto& [color, change] : changes) {
        if (change > 0) {
            engine::Log::Info(engine::Format("颜色 {0} 增加 {1} 个块", BlockColorName(color), change));
            for (int i = 0; i < change; ++i) {
                // The shortest column is looked up again for every passenger, which spreads the
                // new ones. Three additions to sizes 4, 2, 3 give 4, 3, 3, then 4, 4, 3, then 4,
                // 4, 4. This needs at least one column, which the caller ensures by raising the
                // count to 1.
                columns[static_cast<std::size_t>(FindLeastCountColumn(columns))].push_back(NewPassenger(color));
            }
            continue;
        }
        int owed = -change;
        engine::Log::Info(engine::Format("颜色 {0} 减少 {1} 个块", BlockColorName(color), owed));
        // Each sweep takes at most one passenger of the colour from each column, so the loss is
        // shared. If three must go and two columns hold two each, the first sweep takes one from
        // both and the second takes one from the first column.
        while (owed > 0) {
            int removedThisSweep = 0;
            for (auto& column : columns) {
                if (owed == 0) {
                    break;
                }
                // Searches from the end, so the passenger nearest the back of the column goes and
                // those at the front keep their places.
                for (auto it = column.rbegin(); it != column.rend(); ++it) {
                    if ((*it)->Color == color) {
                        // Erase needs a forward iterator, and the base of a reverse iterator
                        // points one past its element, hence the step before taking it. The erase
                        // invalidates the iterator, so the loop must be left straight away.
                        column.erase(std::next(it).base());
                        --owed;
                        ++removedThisSweep;
                        break;
                    }
                }
            }
            // A sweep that found nothing means no column holds the colour any more; without this
            // exit the loop would not end.
            if (removedThisSweep == 0) {
                break;
            }
        }
    }
    BalanceQueues(columns);
    return columns;
}

// Works out the passengers the board owes and rebuilds the columns and their items from them. A
// Block car owes three of its colour, a Storage car three for each attachment, and a Barrier none:
// two Blocks and a Storage with four attachments owe 6 + 12 = 18.
void BlockEditPanel::GenerateTaskBlocks()
{
    // Runs before the count, so that cars it takes off the board owe no passengers.
    RemoveOutOfBoundsBlocks(ParseNumber(widthInput.Get(), 1), ParseNumber(heightInput.Get(), 1));
    std::vector<Passenger> owed;
    int blocks = 0;
    int storages = 0;
    int barriers = 0;
    for (auto& [key, item] : _blockItemMap) {
        if (!item) {
            continue;
        }
        const BlockConfig& config = *item->blockConfig;
        if (config.BlockType == BlockType::Block) {
            ++blocks;
            for (int i = 0; i < 3; ++i) {
                owed.push_back(NewPassenger(config.Color));
            }
        } else if (config.BlockType == BlockType::Storage) {
            ++storages;
            engine::Log::Info(engine::Format("Storage车有 {0} 个附件", config.Attachments.size()));
            // Only the colours of the attachments count here; the Storage car's own colour adds
            // nothing.
            for (const TrashConfig& attachment : config.Attachments) {
                for (int i = 0; i < 3; ++i) {
                    owed.push_back(NewPassenger(attachment.Color));
                }
            }
        } else if (config.BlockType == BlockType::Barrier) {
            ++barriers;
        }
    }
    engine::Log::Info(engine::Format("车辆统计 - Block: {0}, Storage: {1}, Barrier: {2}, 总计需要垃圾块: {3}", blocks,
                                     storages, barriers, owed.size()));
    int columns = ParseNumber(timeInput.Get(), 1);
    if (columns < 1) {
        // Fewer than one column would drop every owed passenger and the next save would lose them all.
        engine::Log::Warning(engine::Format("垃圾队列列数 {0} 无效，按 1 列处理", columns));
        columns = 1;
    }
    if (trashManager) {
        // Gets the corrected column count, so the manager and the queues built below agree on the
        // number.
        trashManager->InitEditorManager(columns);
    }
    // The present arrangement is carried over only if there are both items on the panel and queues
    // to start from. Otherwise the owed passengers are dealt at random into fresh columns.
    if (!_trashItemMap.empty() && !blindQueues.empty()) {
        blindQueues = IncrementalUpdateTrashBlocks(owed, columns, blindQueues);
    } else {
        blindQueues = GameUtil::FisherYatesRandomGrouping(&owed, columns);
    }
    // The items are remade even after an incremental update, because adding, removing and
    // balancing shift rows. The item's row and column are the passenger's indexes in blindQueues.
    DestroyAllTrashItems();
    for (std::size_t col = 0; col < blindQueues.size(); ++col) {
        for (std::size_t row = 0; row < blindQueues[col].size(); ++row) {
            CreateTrashItem(blindQueues[col][row], static_cast<int>(row), static_cast<int>(col));
        }
    }
}

// Stores the level for later generation and leaves the present columns alone. The value is not
// checked against 1 to 6.
void BlockEditPanel::SetDifficultyLevel(int level)
{
    _generatorConfig.difficultyLevel = level;
    engine::Log::Info(engine::Format("难度已设置为 {0} ({1})", DifficultyText(level), level));
}

// Does not reorder the existing passengers: it has the generator build new queues from the level's
// cars at the given difficulty, so edits made to single passengers are lost. The present queues
// supply just the column count.
void BlockEditPanel::ShuffleTrashBlocks(int difficulty)
{
    if (blindQueues.empty()) {
        engine::Log::Warning("没有垃圾块可以打乱！请先生成任务格子。");
        return;
    }
    // The record's entries as edited since it was opened or saved (a recoloured car counts in its new
    // colour), not as they were read.
    std::vector<BlockConfig> entries;
    for (const std::shared_ptr<BlockConfig>& entry : _recordEntries) {
        if (entry) {
            entries.push_back(*entry);
        }
    }
    if (!_levelConfig || entries.empty()) {
        engine::Log::Warning("当前关卡缺少车辆配置，无法根据难度重新生成垃圾队列。");
        return;
    }
    // These go into the panel's lasting generator settings, so the difficulty chosen here also
    // applies to the next level generated unless the menu sets another.
    _generatorConfig.width = _levelConfig->width;
    _generatorConfig.height = _levelConfig->height;
    _generatorConfig.difficultyLevel = difficulty;
    _generatorConfig.trashColumnCount = std::max(1, static_cast<int>(blindQueues.size()));
    const auto columns = LevelAutoGenerator::GenerateTrashQueues(entries, _generatorConfig);
    ApplyShuffledQueues(columns);
    engine::Log::Info(
        engine::Format("已按 {0} 难度重新生成垃圾队列，列数={1}", DifficultyText(difficulty), columns.size()));
}

// Gives every passenger a shared record of its own, since the generator returns plain values. The
// queues are replaced before the items are remade, so old items do not stay beside new data.
void BlockEditPanel::ApplyShuffledQueues(const std::vector<std::vector<TrashConfig>>& columns)
{
    blindQueues.clear();
    for (const auto& column : columns) {
        auto& own = blindQueues.emplace_back();
        for (const TrashConfig& passenger : column) {
            own.push_back(std::make_shared<TrashConfig>(passenger));
        }
    }
    DestroyAllTrashItems();
    MakeTrashItems();
}

// A missing field and a text that does not parse both give the default, so the caller cannot tell
// them apart.
int BlockEditPanel::ParseAiParam(const engine::InputField* input, int defaultValue)
{
    if (input == nullptr) {
        return defaultValue;
    }
    return CarRules::ParseInt(input->Text()).value_or(defaultValue);
}

// Looks up the menu's controls by path below this panel and connects its buttons. A control that
// is not found leaves an empty reference, which is tested before use, so a layout lacking some of
// them still works.
void BlockEditPanel::BindAiMenu()
{
    engine::GameObject* menu = EditorControls::FindUnder(GetTransform(), "Right/AIMenu");
    aiMenu = engine::Ref<engine::Transform>(menu != nullptr ? &menu->GetTransform() : nullptr);
    // Emptied first so that binding again does not add a second set. A missing field still takes
    // its slot as a null entry, because the create handler reads positions 0 to 7 by index.
    paramInputs.clear();
    for (int i = 1; i <= 8; ++i) {
        engine::GameObject* field =
            EditorControls::FindUnder(GetTransform(), "Right/AIMenu/ParamField" + std::to_string(i));
        paramInputs.emplace_back(field != nullptr ? field->GetComponent<engine::InputField>() : nullptr);
    }
    auto button = [this](std::string_view path) {
        engine::GameObject* object = EditorControls::FindUnder(GetTransform(), path);
        return engine::Ref<engine::Button>(object != nullptr ? object->GetComponent<engine::Button>() : nullptr);
    };
    aiCreateBtn = button("Right/AIMenu/ButtonCreate");
    closeMenuBtn = button("Right/AIMenu/ButtonClose");
    openMenuBtn = button("Right/AIMenu/ButtonOpen");
    // The click handlers capture this reference instead of the bare pointer and test it on every
    // click before they touch the panel.
    const engine::Ref<BlockEditPanel> panel(this);
    // Moves the menu relative to where it stands: opening adds 150 and closing takes 150 away, so
    // a pair of clicks returns it to its place. Showing one button and hiding the other keeps the
    // clicks alternating; two openings in a row would push the menu 300.
    auto slide = [panel](float dx, bool menuOpen) {
        if (!panel || !panel->aiMenu) {
            return;
        }
        engine::Vector3 local = panel->aiMenu->LocalPosition();
        local.x += dx;
        panel->aiMenu->SetLocalPosition(local);
        if (panel->closeMenuBtn) {
            panel->closeMenuBtn->GetGameObject().SetActive(menuOpen);
        }
        if (panel->openMenuBtn) {
            panel->openMenuBtn->GetGameObject().SetActive(!menuOpen);
        }
    };
    if (closeMenuBtn) {
        closeMenuBtn->OnClick().Subscribe([slide] { slide(-150.0f, false); });
    }
    if (openMenuBtn) {
        openMenuBtn->OnClick().Subscribe([slide] { slide(150.0f, true); });
    }
    if (aiCreateBtn) {
        aiCreateBtn->OnClick().Subscribe([panel] {
            if (!panel) {
                return;
            }
            // The values stand in the order of GenerateLevelFromAiMenu's parameters. For the five
            // element counts -2 means keep the setting, since -1 would ask for automatic. For
            // colours, difficulty and columns, -1 fails the range tests there and so also changes
            // nothing.
            constexpr int defaults[] = {-1, -2, -2, -2, -2, -2, -1, -1};
            int values[8];
            for (int i = 0; i < 8; ++i) {
                values[i] = ParseAiParam(panel->paramInputs[static_cast<std::size_t>(i)].Get(), defaults[i]);
            }
            panel->GenerateLevelFromAiMenu(values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                                           values[7]);
        });
    }
}

// Merges the menu's values into the stored generator settings and then generates. Whatever a field
// leaves alone keeps its value from the previous run, not a fresh default.
void BlockEditPanel::GenerateLevelFromAiMenu(int colorCount, int storageCount, int barrierCount, int iceCount,
                                             int questionCount, int keyCount, int difficultyLevel, int trashColumnCount)
{
    LevelGeneratorConfig& config = _generatorConfig;
    // Fewer than two colours is ignored and more than eight is capped: 1 keeps the old setting, 12
    // becomes 8.
    if (colorCount >= 2) {
        config.colorCount = std::min(colorCount, 8);
    }
    if (storageCount != -2) {
        config.storageCount = storageCount;
    }
    if (barrierCount != -2) {
        config.barrierCount = barrierCount;
    }
    ApplyElementField(iceCount, config.enableIce, config.manualIceCount);
    ApplyElementField(questionCount, config.enableQuestion, config.manualQuestionCount);
    ApplyElementField(keyCount, config.enableKeyLock, config.manualKeyLockPairCount);
    if (difficultyLevel >= 1 && difficultyLevel <= 6) {
        config.difficultyLevel = difficultyLevel;
    }
    if (trashColumnCount >= 3) {
        config.trashColumnCount = trashColumnCount;
        // The number must also reach the text field, because OnAutoGenerateLevel reads the column
        // count back from there and would otherwise overwrite the one set above.
        if (timeInput) {
            timeInput->SetTextWithoutNotify(std::to_string(trashColumnCount));
        }
    }
    // Both counts must be open for this to hold: with storage 2 and barrier -1 the flag is false.
    config.autoGenerateStorageAndBarrier = config.storageCount < 0 && config.barrierCount < 0;
    engine::Log::Info(engine::Format(
        "AI生成关卡参数: color={0}, storage={1}, barrier={2}, iceManual={3}, questionManual={4}, keyPairManual={5}, "
        "difficulty={6}, trashColumns={7}",
        config.colorCount, config.storageCount, config.barrierCount, config.manualIceCount, config.manualQuestionCount,
        config.manualKeyLockPairCount, config.difficultyLevel, config.trashColumnCount));
    OnAutoGenerateLevel();
}

// Takes the size and column count from the panel's fields and the rest from the stored settings,
// then replaces the board with the generated level.
void BlockEditPanel::OnAutoGenerateLevel()
{
    LevelGeneratorConfig& config = _generatorConfig;
    // Keeps the id of the open level, so the generated one takes its place; with no level open the
    // id is 0.
    config.levelId = _levelConfig ? _levelConfig->levelId : 0;
    config.width = ParseNumber(widthInput.Get(), 8);
    config.height = ParseNumber(heightInput.Get(), 8);
    config.trashColumnCount = std::max(3, ParseNumber(timeInput.Get(), 3));
    config.gameTime = 180;
    engine::Log::Info(engine::Format(
        "开始自动生成关卡，配置: 车辆数={0}, 颜色数={1}, 难度={2}, 地图尺寸={3}x{4}, 队列列数={5}", config.carCount,
        config.colorCount, config.difficultyLevel, config.width, config.height, config.trashColumnCount));
    // The level is generated in full before anything is cleared, so a result without queues
    // returns below with the present board untouched.
    const GameLevelConfig record = LevelAutoGenerator::GenerateLevel(config);
    if (record.blindQueues.empty()) {
        engine::Log::Error(engine::Format("生成的关卡blindQueues为空！车辆数={0}", record.blockConfigs.size()));
        return;
    }
    ClearAllBlocks();
    ApplyGeneratedLevel(record);
    engine::Log::Info(engine::Format("关卡生成成功！车辆数: {0}, 垃圾队列列数: {1}", record.blockConfigs.size(),
                                     record.blindQueues.size()));
}

// Loads a whole level into the panel: fields, grid, cars, passengers and last the record itself.
// The grid is made before the cars that stand on it, and the queues are filled before their items.
void BlockEditPanel::ApplyGeneratedLevel(const GameLevelConfig& config)
{
    if (widthInput) {
        widthInput->SetTextWithoutNotify(std::to_string(config.width));
    }
    if (heightInput) {
        heightInput->SetTextWithoutNotify(std::to_string(config.height));
    }
    if (timeInput) {
        // Shows the number of queues the level really has, which need not be the number that was
        // asked for.
        timeInput->SetTextWithoutNotify(std::to_string(config.blindQueues.size()));
    }
    m_GridWidth = config.width;
    m_GridHeight = config.height;
    if (gridMapManager) {
        gridMapManager->GenerateEditorGridMap(config.width, config.height);
    }
    ClearAllBlocks();
    _recordEntries.clear();
    for (const BlockConfig& car : config.blockConfigs) {
        // The entry list and the car's item are given the same shared record, which is how
        // ShuffleTrashBlocks can read edited cars from the list.
        _recordEntries.push_back(std::make_shared<BlockConfig>(car));
        CreateBlockItem(_recordEntries.back());
    }
    blindQueues.clear();
    for (const auto& column : config.blindQueues) {
        auto& own = blindQueues.emplace_back();
        for (const TrashConfig& passenger : column) {
            own.push_back(std::make_shared<TrashConfig>(passenger));
        }
    }
    DestroyAllTrashItems();
    engine::Log::Info(engine::Format("应用关卡配置：blindQueues数量={0}, config.blindQueues数量={1}",
                                     blindQueues.size(), config.blindQueues.size()));
    MakeTrashItems();
    _levelConfig = std::make_shared<GameLevelConfig>(config);
    // The queues are written again by value from the live ones, so the record holds its own
    // passengers and later edits to the shared ones do not reach it.
    _levelConfig->blindQueues.clear();
    for (const auto& column : blindQueues) {
        auto& copy = _levelConfig->blindQueues.emplace_back();
        for (const Passenger& passenger : column) {
            copy.push_back(*passenger);
        }
    }
    engine::Log::Info(engine::Format("关卡应用完成！车辆数: {0}, 垃圾队列列数: {1}, _levelConfig.blindQueues列数: {2}",
                                     _blockItemMap.size(), blindQueues.size(), _levelConfig->blindQueues.size()));
}
