// The car-level editor driven as a designer drives it: the level list, creating and editing a level
// with taps, drags, typed text and keys, saving plainly and enciphered, generating, and play-testing
// with the way back.

#include "tests/car_editor/support/EditorFixture.h"

#include "car_playtest/TrashManager.h"
#include "engine/input/Input.h"
#include "engine/ui/LoopGridView.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/LevelConfigEncryptor.h"
#include "shell/level/LevelDataManager.h"

namespace {

using editor_test::EditorFlow;
using editor_test::Level;
using engine::KeyCode;

// Counts entries, not occurrences: a message holding the text twice adds 1, and an empty text
// matches each entry. Tests use it where Contains, which only tells whether a message is there,
// cannot show that it came once.
std::size_t CountLogs(const engine::ScopedLogCapture& capture, std::string_view text)
{
    std::size_t count = 0;
    for (const auto& entry : capture.Entries()) {
        count += entry.message.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Adds nothing to EditorFlow; the separate type gives the level list tests a suite name of their
// own.
class EditorList : public EditorFlow {};

TEST_F(EditorList, ListsLevelFilesByIdWarnsAboutOthersRepairsMismatchesAndJumps)
{
    // Capturing starts before the editor opens because the warning about a stray file comes while
    // the list is being built.
    engine::ScopedLogCapture capture;
    // The files are written out of order, with 10 before 2, to show that the list sorts by number:
    // sorted as text, 10 would come before 2.
    WriteLevel("10.json", Level(10));
    WriteLevel("2.json", Level(2));
    editor_test::WriteAll(Root() / "Configs/Level/2.json.meta", "meta");
    WriteLevel("1.json", Level(1));
    // The file name says 5 but the record inside says 6. The list names the entry after the file
    // and shows the record's id in red beside it.
    WriteLevel("5.json", Level(6));
    editor_test::WriteAll(Root() / "Configs/Level/notes.txt", "notes");
    // Kept from before the repair, so the later comparison shows whether a file whose id already
    // matched was written again.
    const std::string oldTen = editor_test::ReadAll(LevelFile(10));
    OpenEditor();

    const std::string content = "StartPanel/Scroll View/Viewport/Content/";
    const char* names[] = {"Level:  1", "Level:  2", "Level:  5", "Level:  10"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ViewLabel(content + std::to_string(i) + "/Name"), names[i]) << i;
        EXPECT_EQ(Shown(content + std::to_string(i) + "/ID"), i == 2) << i;
    }
    EXPECT_EQ(ViewLabel(content + "2/ID"), "<color=red>Id：6</color>");
    EXPECT_EQ(CountLogs(capture, "notes.txt"), 1u);
    // Index 3 being the last also shows that the list has four entries: neither the .meta file nor
    // notes.txt got one.
    EXPECT_EQ(Start()._choosedLevelIndex, 3) << "the last entry is chosen";
    EXPECT_TRUE(Shown(content + "3/Selected"));

    // The repair trusts the file name: it writes id 5 into the record and leaves the file where it
    // is. The red id then disappears from the entry.
    ASSERT_TRUE(TapView("StartPanel/ButtonFixed"));
    EXPECT_TRUE(capture.Contains("修复文件：" + BlockEditorManager::LevelFilePath(5)));
    EXPECT_EQ(BlockEditorManager::GetLevelConfigFromSavePath(5)->levelId, 5);
    EXPECT_FALSE(Shown(content + "2/ID"));
    EXPECT_EQ(editor_test::ReadAll(LevelFile(10)), oldTen) << "matching files are not rewritten";
    EXPECT_EQ(CountLogs(capture, "notes.txt"), 1u) << "warned once";

    ASSERT_TRUE(Type("StartPanel/Jump/InputField", "1"));
    ASSERT_TRUE(TapView("StartPanel/Jump/ButtonJump"));
    EXPECT_EQ(Start()._choosedLevelIndex, 0);
    EXPECT_EQ(Start()._choosedLevelConfig->levelId, 1);
    // Neither value fits, whether read as a level id or as a position from 1 to 4, so the choice
    // made by the jump to 1 has to stay.
    for (const char* jump : {"0", "9"}) {
        ASSERT_TRUE(Type("StartPanel/Jump/InputField", jump));
        ASSERT_TRUE(TapView("StartPanel/Jump/ButtonJump"));
        EXPECT_EQ(Start()._choosedLevelIndex, 0) << jump;
    }
}

TEST_F(EditorList, AutoOpensTheFirstLevelAndPreviousAndNextStepThroughTheList)
{
    WriteLevel("3.json", Level(3));
    WriteLevel("4.json", Level(4));
    OpenEditor();
    ASSERT_TRUE(TapView("StartPanel/ButtonAuto"));
    EXPECT_EQ(ViewLabel("EditPanel/LevelIdText"), "关卡 3");
    EXPECT_FALSE(Shown("StartPanel"));
    ASSERT_TRUE(TapView("EditPanel/ButtonNext"));
    EXPECT_EQ(ViewLabel("EditPanel/LevelIdText"), "关卡 4");
    ASSERT_TRUE(TapView("EditPanel/ButtonNext"));
    EXPECT_EQ(ViewLabel("EditPanel/LevelIdText"), "关卡 4") << "the last level opens again";
    // One step back from the last level reaches level 3, so the extra Next before it did not push
    // the index past the end of the list.
    ASSERT_TRUE(TapView("EditPanel/ButtonBefore"));
    EXPECT_EQ(ViewLabel("EditPanel/LevelIdText"), "关卡 3");
    ASSERT_TRUE(TapView("EditPanel/ButtonClose"));
    EXPECT_TRUE(Shown("StartPanel"));
    EXPECT_FALSE(Shown("EditPanel"));
}

TEST_F(EditorList, AnUnreadableFileShowsItsNameIsSkippedByTheRepairAndCannotBePlayed)
{
    engine::ScopedLogCapture capture;
    // The text cannot be read as a level, so the entry has no record. Its name can still be shown
    // because it comes from the file name.
    editor_test::WriteAll(LevelFile(7), "not a level");
    OpenEditor();
    const std::string entry = "StartPanel/Scroll View/Viewport/Content/0/";
    EXPECT_EQ(ViewLabel(entry + "Name"), "Level:  7");
    EXPECT_FALSE(Shown(entry + "ID"));
    EXPECT_TRUE(capture.Contains(BlockEditorManager::LevelFilePath(7), engine::LogLevel::Error));
    ASSERT_TRUE(TapView("StartPanel/ButtonFixed"));
    EXPECT_EQ(editor_test::ReadAll(LevelFile(7)), "not a level");
    // Listening starts before the tap, so a play request sent by the button would be counted.
    Listen(EditorNotifyConst::PlayLevel);
    ASSERT_TRUE(TapView("StartPanel/ButtonPlay"));
    EXPECT_EQ(SentCount(EditorNotifyConst::PlayLevel), 0u);
    ASSERT_TRUE(TapView("StartPanel/ButtonLoad"));
    EXPECT_TRUE(Shown("StartPanel")) << "no record: nothing opens";
}

class EditorBoard : public EditorFlow {};

// One long session on a single board: each part works on the cars, selection and colours left by
// the part before, so the counts further down depend on every earlier step.
TEST_F(EditorBoard, PlacesMovesSwapsDeletesConfiguresAndBuildsPassengerColumns)
{
    engine::ScopedLogCapture capture;
    CreateLevel("12");
    EXPECT_EQ(ViewLabel("EditPanel/LevelIdText"), "关卡 12");
    EXPECT_FALSE(Shown("CreatePanel"));

    // The chosen kind and colour stay in force for the taps that follow, until another is chosen.
    Choose("Block");
    Paint("Blue");
    TapCell(3, 3);
    TapCell(3, 4);
    TapCell(4, 4);
    ASSERT_EQ(Panel()._blockItemMap.size(), 3u);
    for (auto& [key, item] : Panel()._blockItemMap) {
        EXPECT_EQ(item->blockConfig->Color, BlockColor::Blue) << key;
        EXPECT_EQ(item->blockConfig->BlockType, BlockType::Block) << key;
    }
    EXPECT_EQ(Panel()._selectedBlockItem.Get(), CarAt(4, 4)) << "the last placed is selected";
    // The editor logs a tap on a cell at error level even when the placement succeeds, so this
    // entry is expected output.
    EXPECT_TRUE(capture.Contains("点击到GridItem", engine::LogLevel::Error));

    // The pointers are taken before the drag to show that a drop on an occupied cell exchanges the
    // two existing items instead of making new ones.
    BlockDragItem* first = CarAt(3, 3);
    BlockDragItem* second = CarAt(3, 4);
    DragBetween(CellPoint(3, 3), CellPoint(3, 4));
    EXPECT_EQ(CarAt(3, 4), first);
    EXPECT_EQ(CarAt(3, 3), second);
    EXPECT_NEAR(first->GetTransform().Position().x, GridMapManager::Instance()->GetGridPosition(3, 4).x, 1e-4);

    BlockDragItem* third = CarAt(4, 4);
    const engine::Vector3 home = third->GetTransform().Position();
    DragBetween(CellPoint(4, 4), CellPoint(9, 4));
    EXPECT_EQ(CarAt(4, 4), third) << "dropped beside the grid: back where it was";
    EXPECT_NEAR(third->GetTransform().Position().y, home.y, 1e-4);

    // Delete acts on the selected car, which is still the one at (4, 4) after its failed drop, and
    // clears the selection along with it.
    driver->PressKey(KeyCode::Delete);
    EXPECT_EQ(CarAt(4, 4), nullptr);
    EXPECT_EQ(Panel()._blockItemMap.size(), 2u);
    EXPECT_FALSE(Panel()._selectedBlockItem);

    Choose("Storage");
    TapCell(2, 2);
    BlockDragItem* storage = CarAt(2, 2);
    ASSERT_NE(storage, nullptr);
    EXPECT_TRUE(Shown("EditPanel/Right/StorageMenu"));
    // Each number between dashes is a colour, 9 for red and 4 for blue, and the stored cars keep
    // the typed order.
    ASSERT_TRUE(Type("EditPanel/Right/StorageMenu/ListInputField", "9-4-4"));
    ASSERT_EQ(storage->blockConfig->Attachments.size(), 3u);
    EXPECT_EQ(storage->blockConfig->Attachments[0].Color, BlockColor::Red);
    EXPECT_EQ(storage->blockConfig->Attachments[1].Color, BlockColor::Blue);
    EXPECT_EQ(storage->blockConfig->Attachments[2].Color, BlockColor::Blue);
    ASSERT_TRUE(Type("EditPanel/Right/StorageMenu/ListInputField", "9-x"));
    EXPECT_EQ(storage->blockConfig->Attachments.size(), 3u) << "text off the pattern is ignored";
    const std::pair<KeyCode, TargetDirection> turns[] = {{KeyCode::W, TargetDirection::Up},
                                                         {KeyCode::A, TargetDirection::Left},
                                                         {KeyCode::S, TargetDirection::Down},
                                                         {KeyCode::D, TargetDirection::Right}};
    // The keys turn whichever piece is selected, here the storage placed just above.
    for (const auto& [key, direction] : turns) {
        driver->PressKey(key);
        EXPECT_EQ(storage->blockConfig->Direction, direction) << engine::KeyCodeName(key);
    }

    // The typed number is the count of columns that the passengers are dealt into, not a number of
    // passengers.
    ASSERT_TRUE(Type("EditPanel/Right/OperationMenu/ButtonPanel/TimeInputField", "3"));
    ASSERT_TRUE(TapView("EditPanel/Right/OperationMenu/ButtonPanel/ButtonCheck"));
    ASSERT_EQ(Panel().blindQueues.size(), 3u);
    // The storage itself owes no passengers, only its stored cars do: 2 * 3 + 3 * 3 = 15.
    EXPECT_EQ(Passengers(), 15u) << "3 for each of two cars, 3 for each of three stored cars";
    EXPECT_EQ(Panel()._trashItemMap.size(), 15u);
    EXPECT_TRUE(capture.Contains("车辆统计 - Block: 2, Storage: 1, Barrier: 0, 总计需要垃圾块: 15"));
    EXPECT_TRUE(capture.Contains("Storage车有 3 个附件"));

    // One key press gives both messages: the difficulty is set even though the queue cannot be
    // built again from it.
    ShiftKey(KeyCode::Alpha3);
    EXPECT_TRUE(capture.Contains("难度已设置为 Medium (3)"));
    EXPECT_TRUE(capture.Contains("当前关卡缺少车辆配置，无法根据难度重新生成垃圾队列。", engine::LogLevel::Warning));
    // The message is already in the capture, so only an unchanged count can show that the plain
    // key adds no second one.
    const std::size_t difficultyLines = CountLogs(capture, "难度已设置为");
    driver->PressKey(KeyCode::Alpha3);
    EXPECT_EQ(CountLogs(capture, "难度已设置为"), difficultyLines) << "3 without Shift does nothing";

    // Swap-all: the selected blue car's colour becomes green everywhere.
    ASSERT_TRUE(TapView("EditPanel/Right/OperationMenu/ButtonPanel/SwapAllToggle"));
    driver->TapAt(CellPoint(3, 3));
    ASSERT_EQ(Panel()._selectedBlockItem.Get(), CarAt(3, 3));
    Paint("Blue"); // painting off
    Paint("Green");
    // The three cars are the two blocks and the storage. With the two blue stored cars, four of
    // them owe 3 passengers each, which makes 12; the 3 passengers of the red stored car keep
    // their colour.
    EXPECT_TRUE(capture.Contains("批量颜色替换完成：车辆 3 个，车库附件 2 个，垃圾块 12 个，颜色 Blue → Green"));
    for (const auto& column : Panel().blindQueues) {
        for (const auto& passenger : column) {
            EXPECT_NE(passenger->Color, BlockColor::Blue);
        }
    }

    // These two are placed in green, the colour still painted. In a 6 by 6 grid positions run from
    // 0 to 5, so (7, 1) is outside by its first number and (2, 6) by its second, and each
    // direction is tested alone.
    Choose("Block");
    TapCell(7, 1);
    TapCell(2, 6);
    ASSERT_EQ(Panel()._blockItemMap.size(), 5u);
    ASSERT_TRUE(Type("EditPanel/Right/OperationMenu/ButtonPanel/WidthInputField", "6"));
    ASSERT_TRUE(Type("EditPanel/Right/OperationMenu/ButtonPanel/HeightInputField", "6"));
    ASSERT_TRUE(TapView("EditPanel/Right/OperationMenu/ButtonPanel/ButtonCreateGrid"));
    EXPECT_TRUE(capture.Contains("删除超出边界的车辆 - 类型: Block, 位置: (7, 1), 颜色: Green"));
    EXPECT_TRUE(capture.Contains("删除超出边界的车辆 - 类型: Block, 位置: (2, 6), 颜色: Green"));
    EXPECT_TRUE(capture.Contains("共删除 2 个超出地图边界的车辆（地图尺寸: 6×6）"));
    // What remains is the two blocks at (3, 3) and (3, 4) and the storage at (2, 2).
    EXPECT_EQ(Panel()._blockItemMap.size(), 3u);
    EXPECT_EQ(GridMapManager::Instance()->gridsMap.size(), 36u);
}

} // namespace
namespace {

TEST_F(EditorBoard, PieceMenusSetElementsAndGroupsAndPassengersSwapAndHide)
{
    CreateLevel("4");
    Choose("Block");
    TapCell(2, 2);
    BlockDragItem* car = CarAt(2, 2);
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(Shown("EditPanel/Right/BlockMenu"));
    EXPECT_FALSE(Shown("EditPanel/Right/StorageMenu"));

    ASSERT_TRUE(TapView("EditPanel/ElementPanel/Ice"));
    EXPECT_TRUE(Shown("EditPanel/ElementPanel/Ice/Selected"));
    ASSERT_TRUE(Type("EditPanel/ElementPanel/Ice/Selected/InputField", "2"));
    ASSERT_TRUE(TapView("EditPanel/ElementPanel/Key"));
    ASSERT_TRUE(Type("EditPanel/ElementPanel/Key/Selected/InputField", "4"));
    // A second tap switches the element off but leaves its entry and count in place, so Ice is
    // still at index 0 when the list is checked.
    ASSERT_TRUE(TapView("EditPanel/ElementPanel/Ice"));
    EXPECT_FALSE(Shown("EditPanel/ElementPanel/Ice/Selected"));
    ASSERT_EQ(car->Elements.size(), 2u);
    EXPECT_EQ(car->Elements[0].ElementType, BlockElementType::Ice);
    EXPECT_EQ(car->Elements[0].Count, 2);
    EXPECT_FALSE(car->Elements[0].Active) << "switched off, kept in the working list";
    // The Key field takes the same colour numbers as the storage list: 4 is blue.
    EXPECT_EQ(car->Elements[1].Color, BlockColor::Blue);

    ASSERT_TRUE(Type("EditPanel/Right/BlockMenu/GroupInputField", "-5"));
    EXPECT_EQ(car->blockConfig->GroupId, -5);
    EXPECT_EQ(driver->ReadLabel(car->GetGameObject().Path() + "/text"), "-5");
    EXPECT_TRUE(car->GetGameObject().FindChild("text")->ActiveSelf());
    ASSERT_TRUE(Type("EditPanel/Right/BlockMenu/NeedStepInputField", "7"));
    EXPECT_EQ(car->blockConfig->NeedStep, 7);

    // Selecting the car again deselects it; the menus go.
    driver->TapAt(CellPoint(2, 2));
    EXPECT_FALSE(Panel()._selectedBlockItem);
    EXPECT_FALSE(Shown("EditPanel/Right/BlockMenu"));
    // Selecting the car again fills the panel from the car's own elements, so the key and its
    // typed 4 come back.
    driver->TapAt(CellPoint(2, 2));
    EXPECT_EQ(Panel()._selectedBlockItem.Get(), car);
    EXPECT_EQ(Shown("EditPanel/ElementPanel/Key/Selected"), true);
    EXPECT_EQ(driver->ReadLabel(View("EditPanel/ElementPanel/Key/Selected/InputField/Text")), "4");

    ASSERT_TRUE(Type(Operation("TimeInputField"), "1"));
    ASSERT_TRUE(TapView(Operation("ButtonCheck")));
    ASSERT_EQ(Panel().blindQueues.size(), 1u);
    ASSERT_EQ(Panel().blindQueues[0].size(), 3u);
    // These are the passengers' records, held apart from the items on the board, so the checks
    // after the drag can follow both.
    const auto front = Panel().blindQueues[0][0];
    const auto back = Panel().blindQueues[0][2];
    // The map's keys put the row first and the column second, the reverse of
    // blindQueues[column][row]: "2_0" is the item for blindQueues[0][2].
    TrashDragItem* head = Panel()._trashItemMap.find("0_0")->second.Get();
    TrashDragItem* tail = Panel()._trashItemMap.find("2_0")->second.Get();
    // The drop exchanges the records in the queue, the items in the map and the rows stored in the
    // items; all three have to agree afterwards.
    DragBetween(ScreenOf(head->GetTransform().Position()), ScreenOf(tail->GetTransform().Position()));
    EXPECT_EQ(Panel().blindQueues[0][0], back);
    EXPECT_EQ(Panel().blindQueues[0][2], front);
    EXPECT_EQ(head->Row, 2);
    EXPECT_EQ(Panel()._trashItemMap.find("0_0")->second.Get(), tail);

    ASSERT_EQ(Panel()._selectedTrashItem.Get(), tail) << "the last passenger made is selected";
    driver->TapAt(ScreenOf(tail->GetTransform().Position()));
    EXPECT_FALSE(Panel()._selectedTrashItem);
    driver->TapAt(ScreenOf(tail->GetTransform().Position()));
    EXPECT_EQ(Panel()._selectedTrashItem.Get(), tail);
    driver->PressKey(engine::KeyCode::Q);
    // The tail item kept its record when it moved to the front, so the key changes back and not
    // front.
    EXPECT_TRUE(back->IsHidden);
    driver->PressKey(engine::KeyCode::Q);
    EXPECT_FALSE(back->IsHidden) << "Q twice leaves it as it was";

    ASSERT_TRUE(TapView("EditPanel/ButtonSave"));
    // Read again from the saved file, not from the panel. With Ice left out, Key moves from index
    // 1 in the working list to index 0 here.
    const auto saved = BlockEditorManager::GetLevelConfigFromSavePath(4);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->blockConfigs.size(), 1u);
    ASSERT_EQ(saved->blockConfigs[0].Elements.size(), 1u) << "only active elements are saved";
    EXPECT_EQ(saved->blockConfigs[0].Elements[0].ElementType, BlockElementType::Key);
    EXPECT_EQ(saved->blockConfigs[0].GroupId, -5);
}

} // namespace
