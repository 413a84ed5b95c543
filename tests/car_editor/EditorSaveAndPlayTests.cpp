// Saving a level plainly and enciphered, the saves that must fail, generation from the generator
// menu, and a play-test with the way back to the level that was played.

#include "tests/car_editor/support/EditorFixture.h"

#include "car_editor/CameraController.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/LevelConfigEncryptor.h"
#include "shell/level/LevelDataManager.h"

#include <map>

namespace {

using editor_test::EditorFlow;
using engine::KeyCode;

// Extends the shared editor flow with one ready-made board, so the save, play-test and rebuild
// tests start from the same two blue cars and differ only in the number of passenger columns.
class EditorSave : public EditorFlow {
protected:
    /// Level 12 with two blue cars and their six passengers in columns.
    void TwoCarLevel(const std::string& columns = "3")
    {
        // The level comes first, then the piece type and colour, because a tap on a free cell
        // places a piece from the current choice. Both taps share row 1: the first number of
        // TapCell is the row.
        CreateLevel("12");
        Choose("Block");
        Paint("Blue");
        TapCell(1, 1);
        TapCell(1, 2);
        // The column count goes into TimeInputField, and ButtonCheck then builds the queues from
        // it. Two cars give six passengers, three for each car. A failed assertion here returns
        // from this helper only, so the calling test carries on.
        ASSERT_TRUE(Type(Operation("TimeInputField"), columns));
        ASSERT_TRUE(TapView(Operation("ButtonCheck")));
    }
};

TEST_F(EditorSave, PlainAndEncipheredSavesWriteTheBoardAndTheDifficultyRebuildFollowsTheSave)
{
    engine::ScopedLogCapture capture;
    TwoCarLevel();
    // Listening starts after the level is set up, and the counts below add up over the whole test
    // instead of starting again at each save.
    Listen(EditorNotifyConst::RefreshLevel);
    // Switching a cell off in map mode changes only the view.
    ASSERT_TRUE(TapView(Operation("ButtonMap")));
    // The map button hides once map mode is on, and ButtonExitMap is the way back, which has to be
    // taken before the save buttons are tried.
    EXPECT_FALSE(Shown(Operation("ButtonMap")));
    TapCell(5, 5);
    EXPECT_FALSE(GridMapManager::Instance()->GetGridItem("5_5")->GridEnable);
    EXPECT_EQ(Panel()._blockItemMap.size(), 2u) << "no piece is placed in map mode";
    ASSERT_TRUE(TapView(Operation("ButtonExitMap")));

    ASSERT_TRUE(TapView("EditPanel/ButtonSave"));
    EXPECT_EQ(SentCount(EditorNotifyConst::RefreshLevel), 1u);
    const std::string plain = editor_test::ReadAll(LevelFile(12));
    // Reading the file back and turning the record into text again must give the same bytes, so a
    // field lost in either direction shows up here.
    auto saved = BlockEditorManager::GetLevelConfigFromSavePath(12);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(BlockEditorManager::LevelJsonText(*saved), plain) << "the record reads back equal";
    // With a start position of 0, rfind can match only at the very beginning, so this pins Scale
    // as the first key of the text.
    EXPECT_EQ(plain.rfind("{\"Scale\":", 0), 0u);
    EXPECT_EQ(saved->levelId, 12);
    EXPECT_EQ(saved->width, 8);
    // Cell 5_5 was switched off in map mode above, yet it must not end up in the saved list of
    // disabled cells.
    EXPECT_TRUE(saved->unableList.empty());
    ASSERT_EQ(saved->blockConfigs.size(), 2u);
    for (const BlockConfig& car : saved->blockConfigs) {
        EXPECT_EQ(car.UniqId, -1);
        EXPECT_EQ(car.Color, BlockColor::Blue);
        EXPECT_EQ(car.Row, 1);
    }
    ASSERT_EQ(saved->blindQueues.size(), 3u);
    EXPECT_EQ(saved->blindQueues[0].size() + saved->blindQueues[1].size() + saved->blindQueues[2].size(), 6u);

    ASSERT_TRUE(TapView("EditPanel/ButtonSaveEncrpt"));
    const std::string sealed = editor_test::ReadAll(EncryptedFile(12));
    // A second enciphered save without an edit in between must give the same bytes, so the cipher
    // may not mix in anything that changes from one save to the next.
    ASSERT_TRUE(TapView("EditPanel/ButtonSaveEncrpt"));
    EXPECT_EQ(editor_test::ReadAll(EncryptedFile(12)), sealed) << "equal records, equal bytes";
    EXPECT_NE(sealed, plain);
    EXPECT_EQ(LevelConfigEncryptor::DecryptString(sealed), plain);
    EXPECT_EQ(editor_test::ReadAll(LevelFile(12)), plain) << "an enciphered save leaves the plain file";
    // One plain save and two enciphered ones: 1 + 2 = 3 messages.
    EXPECT_EQ(SentCount(EditorNotifyConst::RefreshLevel), 3u);

    // The rebuild replaces the queues at the new difficulty but keeps the three columns. The total
    // stays 6, because the same two cars are still on the board.
    ShiftKey(KeyCode::Alpha3);
    EXPECT_TRUE(capture.Contains("已按 Medium 难度重新生成垃圾队列，列数=3"));
    EXPECT_EQ(Passengers(), 6u);
}

TEST_F(EditorSave, TheDifficultyRebuildReadsTheCarsAsEditedSinceTheSave)
{
    engine::ScopedLogCapture capture;
    TwoCarLevel();
    ASSERT_TRUE(TapView("EditPanel/ButtonSave"));
    // One saved blue car becomes red, unsaved.
    driver->TapAt(CellPoint(1, 1));
    // A tap on an occupied cell selects its car instead of placing another, so the Paint call
    // below recolours this car.
    ASSERT_EQ(Panel()._selectedBlockItem.Get(), CarAt(1, 1));
    Paint("Red");
    ASSERT_EQ(CarAt(1, 1)->blockConfig->Color, BlockColor::Red);

    ShiftKey(KeyCode::Alpha3);
    std::map<BlockColor, int> colours;
    for (const auto& column : Panel().blindQueues) {
        for (const auto& passenger : column) {
            ++colours[passenger->Color];
        }
    }
    // A rebuild from the saved file would give six Blue. Three and three shows that it read the
    // board, where (1, 1) is now Red. Counting by colour leaves the order within the columns out
    // of the check.
    EXPECT_EQ(colours, (std::map<BlockColor, int>{{BlockColor::Blue, 3}, {BlockColor::Red, 3}}));
}

TEST_F(EditorSave, AFolderThatCannotBeWrittenFailsTheSaveAndSendsNothing)
{
    engine::ScopedLogCapture capture;
    // A file where the enciphered folder should be: no user can write below it, root included.
    editor_test::WriteAll(Root() / "Configs" / "EncryptLevel", "in the way");
    TwoCarLevel();
    Listen(EditorNotifyConst::RefreshLevel);
    // The argument true asks for the enciphered save, as the path in the logged error shows.
    // Calling SaveInfo directly lets the test check its result, which a button tap would not give.
    EXPECT_FALSE(Panel().SaveInfo(true));
    EXPECT_EQ(SentCount(EditorNotifyConst::RefreshLevel), 0u);
    EXPECT_TRUE(capture.Contains((Root() / "Configs/EncryptLevel/12.txt").string(), engine::LogLevel::Error));

    // A cipher that hands its input back writes nothing either.
    editor_test::fs::remove(Root() / "Configs" / "EncryptLevel");
    BlockEditorManager::SetCipher([](std::string_view text) { return std::string(text); });
    EXPECT_FALSE(Panel().SaveInfo(true));
    // The cipher is set on BlockEditorManager and not on the panel, so the stub would also serve
    // later saves unless it is dropped here.
    BlockEditorManager::SetCipher({});
    EXPECT_FALSE(editor_test::fs::exists(EncryptedFile(12)));
    EXPECT_EQ(SentCount(EditorNotifyConst::RefreshLevel), 0u);

    // No play-test after a failed plain save.
    editor_test::WriteAll(Root() / "Configs" / "Level" / "12.json" / "blocker", "a folder in the file's place");
    Listen(EditorNotifyConst::PlayLevel);
    ASSERT_TRUE(TapView("EditPanel/ButtonPlay"));
    EXPECT_EQ(SentCount(EditorNotifyConst::PlayLevel), 0u);
    // Two steps are what the successful play-test below needs to reach GameScene, so a scene
    // change wrongly started here would have shown by now.
    driver->Step(2);
    EXPECT_EQ(driver->App().ActiveSceneName(), "EditScene");
    EXPECT_FALSE(LevelDataManager::Instance().IsDebugRun());
}

TEST_F(EditorSave, TheGeneratorMenuGeneratesAWholeLevelThatSavesLikeAnyOther)
{
    engine::ScopedLogCapture capture;
    CreateLevel("12");
    // The eight fields follow the order of the logged parameters. A colour count of 12 is lowered
    // to 8, and 2 columns are raised to 3. Empty fields become 3 storages, 6 barriers, and -1 for
    // question marks and key pairs, while the typed 0 for ice is kept as 0.
    const char* fields[] = {"12", "", "", "0", "", "", "5", "2"};
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(Type("EditPanel/Right/AIMenu/ParamField" + std::to_string(i + 1), fields[i]));
    }
    ASSERT_TRUE(TapView("EditPanel/Right/AIMenu/ButtonCreate"));
    EXPECT_TRUE(capture.Contains("AI生成关卡参数: color=8, storage=3, barrier=6, iceManual=0, questionManual=-1, "
                                 "keyPairManual=-1, difficulty=5, trashColumns=3"));
    EXPECT_TRUE(capture.Contains("关卡生成成功！"));
    EXPECT_EQ(Panel()._blockItemMap.size(), 64u) << "every cell filled";
    EXPECT_EQ(Panel().blindQueues.size(), 3u);
    // An ice entry may be present but inactive, so the check looks at type and Active together.
    for (auto& [key, item] : Panel()._blockItemMap) {
        for (const BlockElementInfo& element : item->Elements) {
            EXPECT_FALSE(element.ElementType == BlockElementType::Ice && element.Active) << key;
        }
    }
    EXPECT_EQ(Panel()._levelConfig->levelId, 12);

    ASSERT_TRUE(TapView("EditPanel/ButtonSave"));
    auto saved = BlockEditorManager::GetLevelConfigFromSavePath(12);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->blockConfigs.size(), 64u);
    EXPECT_EQ(saved->blindQueues.size(), 3u);

    // Counts generation runs by the opening words of their log line. It holds the capture by
    // reference, so a later call also sees lines logged since the first.
    const auto generated = [&capture] {
        std::size_t count = 0;
        for (const auto& entry : capture.Entries()) {
            count += entry.message.rfind("开始自动生成关卡", 0) == 0 ? 1 : 0;
        }
        return count;
    };
    ASSERT_EQ(generated(), 1u);
    // Again from the menu's parameters, on a smaller grid (the size comes from the inputs).
    ASSERT_TRUE(Type(Operation("WidthInputField"), "4"));
    ASSERT_TRUE(Type(Operation("HeightInputField"), "4"));
    ShiftKey(KeyCode::Alpha0);
    EXPECT_EQ(generated(), 2u);
    EXPECT_EQ(Panel()._blockItemMap.size(), 16u);
    EXPECT_EQ(Panel()._generatorConfig.colorCount, 8) << "the parameters stay as the menu left them";
    // The 0 typed for ice switched the element off, and the second run must not switch it on
    // again.
    EXPECT_FALSE(Panel()._generatorConfig.enableIce);
}

TEST_F(EditorSave, APlayTestLoadsGameSceneAndQuittingReopensThePlayedLevel)
{
    // Levels on both sides of 12 make the list 3, 12, 20, so falling back to the first or the last
    // entry would give index 0 or 2 instead of 1.
    WriteLevel("3.json", editor_test::Level(3));
    WriteLevel("20.json", editor_test::Level(20));
    TwoCarLevel("1");
    // Fewer pixels for the play-test HUD's first-frame capture.
    driver->SetScreenSize(180, 320);
    // Level 12 has not been saved yet. The play button saves it first, and a failed save would
    // stop the play-test.
    ASSERT_TRUE(TapView("EditPanel/ButtonPlay"));
    driver->Step(2);
    EXPECT_EQ(driver->App().ActiveSceneName(), "GameScene");
    ASSERT_NE(LevelDataManager::Instance().CurrentLevelConfig(), nullptr);
    EXPECT_EQ(LevelDataManager::Instance().CurrentLevelConfig()->levelId, 12);
    EXPECT_TRUE(LevelDataManager::Instance().IsDebugRun());

    GameRuntimeManager::Instance().ExitGamePlay();
    driver->Step(3);
    ASSERT_EQ(driver->App().ActiveSceneName(), "EditScene");
    ASSERT_NE(BlockEditView::Instance(), nullptr);
    EXPECT_EQ(ViewLabel("EditPanel/LevelIdText"), "关卡 12");
    EXPECT_TRUE(Shown("EditPanel"));
    EXPECT_FALSE(Shown("StartPanel"));
    EXPECT_EQ(Panel()._blockItemMap.size(), 2u) << "the record that was played";
    EXPECT_EQ(Start()._choosedLevelIndex, 1) << "3, 12, 20: the played level, not the last";
    // Closing the edit panel brings back the start panel, where list entry 1 must be both the
    // chosen record and the one drawn as selected.
    ASSERT_TRUE(TapView("EditPanel/ButtonClose"));
    driver->Step(1);
    ASSERT_NE(Start()._choosedLevelConfig, nullptr) << "the played level is the chosen entry";
    EXPECT_EQ(Start()._choosedLevelConfig->levelId, 12);
    EXPECT_TRUE(Shown("StartPanel/Scroll View/Viewport/Content/1/Selected"));
}

TEST_F(EditorSave, TheWheelReachesThePanelFirstAndTheCameraControllerDecidesTheSize)
{
    CreateLevel("12");
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float start = camera->OrthographicSize();
    // The camera and the controller must agree at the start, or the differences below would have
    // no common base.
    ASSERT_EQ(Panel().cameraController->currentZoom, start);
    const engine::Vector2 board = CellPoint(4, 4);
    driver->Scroll(board, 0.005f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), start) << "below the dead zone";
    // The panel zooms in a step of 2, then the controller sets the size from its own zoom: 0.1 x 100 x 2 x 0.01.
    driver->Scroll(board, 0.1f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), start - 0.2f);
    ASSERT_TRUE(TapView("EditPanel/ButtonAllAddScale"));
    // The 0.2 from the wheel is still there and the button adds 2, which makes 2.2. Unlike the
    // panel's own step on the wheel, the button's step stays.
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), start - 2.2f) << "the button zooms a step of 2";
}

} // namespace
