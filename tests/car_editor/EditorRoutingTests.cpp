// The editor view's notification routing and start-up, and the refusals of the editor's open cases:
// play requests without a record, an empty list, a column count below 1.

#include "tests/car_editor/support/EditorFixture.h"

#include "engine/debug/DebugOptionsOverlay.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "shell/level/LevelDataManager.h"

namespace {

using editor_test::EditorFlow;
using editor_test::Level;

// Adds nothing to EditorFlow but a suite name for the routing tests.
class EditorRouting : public EditorFlow {};

TEST_F(EditorRouting, TheViewTakesElevenIdsAndDropsThemWhenDestroyed)
{
    OpenEditor();
    auto& bus = NotificationController::Instance();
    // The gaps matter as much as the entries: 10000, 10006 and 10012 must have no listener, and
    // the loop over the whole range checks both.
    const std::uint32_t taken[] = {10001, 10002, 10003, 10004, 10005, 10007, 10008, 10009, 10010, 10011, 10013};
    for (std::uint32_t id = 10000; id <= 10013; ++id) {
        const bool expected = std::find(std::begin(taken), std::end(taken), id) != std::end(taken);
        EXPECT_EQ(bus.HasEventListener(id), expected) << id;
    }
    // 10001 and 10011 are taken and change nothing.
    bus.SendNotification(EditorNotifyConst::CloseView);
    bus.SendNotification(EditorNotifyConst::GenerateLevel);
    EXPECT_TRUE(Shown("StartPanel"));
    EXPECT_FALSE(Shown("EditPanel"));

    // The bus is a singleton that outlives the view, so listeners left behind would be called on a
    // destroyed object. The frame that follows lets the destruction take effect before the check.
    engine::Destroy(BlockEditView::Instance()->GetGameObject());
    driver->Step(1);
    for (std::uint32_t id : taken) {
        EXPECT_FALSE(bus.HasEventListener(id)) << id;
    }
}

TEST_F(EditorRouting, StartUpReadiesTheEditorAndRoutesOpensCreatesAndSteps)
{
    WriteLevel("7.json", Level(7));
    WriteLevel("8.json", Level(8));
    OpenEditor();
    EXPECT_EQ(engine::Screen::Width(), 540);
    EXPECT_EQ(engine::Screen::Height(), 960);
    EXPECT_EQ(driver->App().TargetFrameRate(), 60);
    EXPECT_TRUE(driver->App().RunInBackground());
    EXPECT_EQ(engine::QualitySettings::GetShadowProjection(), engine::ShadowProjection::CloseFit);
    EXPECT_TRUE(engine::DebugOptionsOverlay::IsStarted());
    EXPECT_TRUE(Shown("StartPanel")) << "no current record: the list is in front";

    auto& bus = NotificationController::Instance();
    // The parameters travel as std::any, which gives a value back only under its exact type, so
    // the null record is sent as an empty shared_ptr<GameLevelConfig> and not as nullptr.
    bus.SendNotification(EditorNotifyConst::LoadLevel, {std::shared_ptr<GameLevelConfig>()});
    EXPECT_TRUE(Shown("StartPanel")) << "a null record is ignored";
    bus.SendNotification(EditorNotifyConst::CreateNew);
    EXPECT_TRUE(Shown("CreatePanel"));
    ASSERT_TRUE(TapView("CreatePanel/ButtonPlay"));
    EXPECT_TRUE(Shown("CreatePanel")) << "an empty id sends nothing";
    // Text that is not a number is refused like the empty id: the panel stays open in both cases.
    ASSERT_TRUE(Type("CreatePanel/InputField", "abc"));
    ASSERT_TRUE(TapView("CreatePanel/ButtonPlay"));
    EXPECT_TRUE(Shown("CreatePanel"));
    ASSERT_TRUE(TapView("CreatePanel/ButtonClose"));
    EXPECT_FALSE(Shown("CreatePanel"));

    // Listening starts only now, so the null record sent above is not among the entries counted
    // below.
    Listen(EditorNotifyConst::LoadLevel);
    // The index is set by hand to the first entry, level 7, so that a step forward has to open
    // level 8.
    Start()._choosedLevelIndex = 0;
    bus.SendNotification(EditorNotifyConst::LoadNextLevel);
    ASSERT_EQ(sent.size(), 1u);
    // The request for the next level is answered with a LoadLevel that carries the record first
    // and the flag second.
    ASSERT_EQ(sent[0].second.size(), 2u);
    EXPECT_FALSE(std::any_cast<bool>(sent[0].second[1])) << "no parameters: the flag is false";
    EXPECT_EQ(ViewLabel("EditPanel/LevelIdText"), "关卡 8");
    // The step above moved the choice to level 8, the last entry; going back to 0 gives the second
    // request the same start, with only the flag different.
    Start()._choosedLevelIndex = 0;
    bus.SendNotification(EditorNotifyConst::LoadNextLevel, {true});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(std::any_cast<bool>(sent[1].second[1]));

    bus.SendNotification(EditorNotifyConst::ExitEditPanel);
    EXPECT_TRUE(Shown("StartPanel"));
    EXPECT_FALSE(Shown("EditPanel"));
    // The record is handed over in memory and opened as it is, with no file written for level 30.
    bus.SendNotification(EditorNotifyConst::AddNewLevel, {std::make_shared<GameLevelConfig>(Level(30))});
    EXPECT_EQ(ViewLabel("EditPanel/LevelIdText"), "关卡 30");
    // 10010: the list again, then the open level from its file (level 30 has none: it stays).
    bus.SendNotification(EditorNotifyConst::ReLoadLevelFile);
    EXPECT_EQ(ViewLabel("EditPanel/LevelIdText"), "关卡 30");
}

TEST_F(EditorRouting, PlayRequestsWithoutARecordAndAnEmptyListAreRefused)
{
    engine::ScopedLogCapture capture;
    OpenEditor();
    Listen(EditorNotifyConst::PlayLevel);
    Listen(EditorNotifyConst::LoadLevel);
    ASSERT_TRUE(TapView("StartPanel/ButtonPlay"));
    EXPECT_EQ(SentCount(EditorNotifyConst::PlayLevel), 0u) << "an empty list has no record to play";
    ASSERT_TRUE(TapView("StartPanel/ButtonAuto"));
    EXPECT_EQ(SentCount(EditorNotifyConst::LoadLevel), 0u) << "no first entry";
    NotificationController::Instance().SendNotification(EditorNotifyConst::PlayLevel,
                                                        {std::shared_ptr<GameLevelConfig>()});
    // The view ignores the null record that this sends on, as it does one sent directly, so the
    // list stays in front.
    NotificationController::Instance().SendNotification(EditorNotifyConst::LoadNextLevel);
    EXPECT_EQ(SentCount(EditorNotifyConst::LoadLevel), 1u) << "next on an empty list sends a null record";
    // A scene change would need frames to happen; these two give it the chance before the active
    // scene is checked.
    driver->Step(2);
    EXPECT_EQ(driver->App().ActiveSceneName(), "EditScene");
    // The refusal comes before any play state is set, so the level data is not left marked as a
    // debug run.
    EXPECT_FALSE(LevelDataManager::Instance().IsDebugRun());
    EXPECT_TRUE(Shown("StartPanel"));
    EXPECT_TRUE(capture.Contains("PlayLevel without a level record", engine::LogLevel::Warning));
}

TEST_F(EditorRouting, AColumnCountBelowOneIsTakenAsOne)
{
    engine::ScopedLogCapture capture;
    CreateLevel("3");
    Choose("Block");
    TapCell(0, 0);
    // Zero columns would leave the passengers nowhere to go. The count is raised to 1 with a
    // warning, and the single car's 3 passengers all stand in that column.
    ASSERT_TRUE(Type(Operation("TimeInputField"), "0"));
    ASSERT_TRUE(TapView(Operation("ButtonCheck")));
    ASSERT_EQ(Panel().blindQueues.size(), 1u);
    EXPECT_EQ(Passengers(), 3u) << "no owed passenger is dropped";
    EXPECT_TRUE(capture.Contains("垃圾队列列数 0 无效，按 1 列处理", engine::LogLevel::Warning));
}

} // namespace
