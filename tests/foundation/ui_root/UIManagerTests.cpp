/*
 * Covers the manager that owns the root canvas: loading screens under Root, keeping the list of
 * open pages, running page actions in every frame, and converting between world and UI positions.
 * LoadUi() merely places a screen, whereas ShowUI() also lists it and reuses one that is already
 * open. Destruction is marked at once and completed by a later frame, so the tests step the driver
 * before they count Root's children. The last test builds its own driver, because it needs objects
 * that exist before the manager does.
 */
#include "foundation/ui_root/UIManager.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "foundation/timing/TimerManager.h"
#include "foundation/ui_base/ItemBase.h"
#include "tests/foundation/support/ScreenFixture.h"

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector2;

class TestPage : public ItemBase {};
// Derived from a listed page class, to show that pages are matched by their exact class and not by
// inheritance.
class TestPageChild : public TestPage {};
// Stands for a page whose template does not exist, so opening it has to fail.
class MissingPage : public ItemBase {};

class UIManagerTest : public foundation_test::ScreenFixture {
protected:
    // The template of TestPage refers to its component by this name, so it must be known before
    // the first ShowUI().
    UIManagerTest() { engine::ComponentRegistry::Register<TestPage>("TestPage"); }

    GameObject& RootObject() { return ui.Root()->GetGameObject(); }
};

TEST_F(UIManagerTest, BuildsTheRootCanvasUnderItsOwnObject)
{
    GameObject* canvas = driver.Find("UIManager/UIRootCanvas");
    ASSERT_NE(canvas, nullptr);
    // The manager's object survives a scene load, and the canvas and camera below it along with
    // it.
    EXPECT_TRUE(driver.Find("UIManager")->IsKeptAcrossLoads());
    EXPECT_EQ(ui.RootCanvas(), canvas->GetComponent<engine::Canvas>());
    EXPECT_EQ(&RootObject(), driver.Find("UIManager/UIRootCanvas/Root"));
    EXPECT_EQ(ui.Came2D(), driver.Find<engine::Camera>("UIManager/UIRootCanvas/UICamera"));
    ASSERT_NE(ui.Came2D(), nullptr);
    EXPECT_NE(driver.Find<engine::EventSystem>("UIManager/UIRootCanvas/EventSystem"), nullptr);
}

// ----- LoadUi -----

// A template is built before it is attached under the root, so its nested canvas is briefly a root
// canvas; once attached it must lie where its own rectangle puts it, not over the whole screen.
TEST_F(UIManagerTest, ANestedCanvasOfAScreenKeepsItsOwnRectangleAtEveryScreenSize)
{
    struct Row {
        int width;
        int height;
    };
    // The design size, a taller screen of the same width, and a larger screen of the same shape,
    // where one unit is 1080 / 720 = 1.5 pixels.
    for (const Row row : {Row{720, 1280}, Row{720, 1560}, Row{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        driver.SetScreenSize(row.width, row.height);
        // The canvas takes up the new screen size in this frame, before the screen is loaded into
        // it.
        driver.Step(1);
        GameObject* screen = ui.LoadUi("UIManager/Test/NestedCanvasPanel");
        ASSERT_NE(screen, nullptr);
        driver.Step(1);
        GameObject* top = screen->Find("TopArea");
        ASSERT_NE(top, nullptr);
        const auto* rect = engine::RectTransform::Of(*top);
        // Anchored along the parent's top edge, 40 units narrower than the parent and 130 units
        // high. Root-canvas handling would have replaced these values.
        EXPECT_EQ(rect->AnchorMin(), Vector2(0, 1));
        EXPECT_EQ(rect->AnchorMax(), Vector2(1, 1));
        EXPECT_EQ(rect->SizeDelta(), Vector2(-40, 130));
        EXPECT_FALSE(top->GetComponent<engine::Canvas>()->IsRootCanvas());

        // The UI is laid out at 720 wide (matching the width), so one template unit is width / 720 pixels.
        const float unit = static_cast<float>(row.width) / 720.0f;
        const engine::Camera* camera = ui.RootCanvas()->EventCamera();
        auto screenOf = [camera](const engine::Vector3& world) {
            return engine::RectTransformUtility::WorldToScreenPoint(camera, world);
        };
        const auto corners = rect->GetWorldCorners(); // bottom left, top left, top right, bottom right
        // At 1080 by 1920 the lower left corner lies at 20 * 1.5 = 30 and 1920 - 210 = 1710
        // pixels, and the upper right one at 1050 and 1905. The 195 pixels between the two heights
        // are the 130 units.
        EXPECT_NEAR(screenOf(corners[0]).x, 20 * unit, 0.5f);
        EXPECT_NEAR(screenOf(corners[0]).y, row.height - 140 * unit, 0.5f);
        EXPECT_NEAR(screenOf(corners[2]).x, row.width - 20 * unit, 0.5f);
        EXPECT_NEAR(screenOf(corners[2]).y, row.height - 10 * unit, 0.5f);
        const auto counter = engine::RectTransform::Of(*top->Find("Counter"))->GetWorldCorners();
        EXPECT_NEAR(screenOf(counter[0]).x, 20 * unit, 0.5f);
        EXPECT_NEAR(screenOf(counter[1]).y, row.height - 35 * unit, 0.5f);
        // Clears Root before the next size, so that the following screen is measured alone.
        engine::Destroy(*screen);
        driver.Step(1);
    }
}

TEST_F(UIManagerTest, LoadUiStretchesTheScreenOverRootAndNamesItAfterThePath)
{
    GameObject* screen = ui.LoadUi("UIManager/Test/InsetPanel");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Name(), "InsetPanel");
    EXPECT_EQ(screen->Parent(), &RootObject());
    const auto* rect = engine::RectTransform::Of(*screen);
    EXPECT_EQ(rect->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(rect->LocalScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(rect->LocalEulerAngles(), engine::Vector3(0, 0, 0));
    // The lower-left inset stays; the rest fills Root.
    EXPECT_EQ(rect->OffsetMin(), Vector2(10, 120));
    EXPECT_EQ(rect->OffsetMax(), Vector2(0, 0));
    // LoadUi() places the screen without listing it as an open page; that is left to ShowUI() and
    // to the item's own Show().
    EXPECT_TRUE(ui.OpenPages().empty());
}

TEST_F(UIManagerTest, LoadUiOfAMissingOrBrokenTemplateGivesNothing)
{
    {
        engine::ScopedLogCapture capture;
        EXPECT_EQ(ui.LoadUi("UIManager/Test/Missing"), nullptr);
        // The expected text reports that loading the prefab failed, followed by the requested
        // path.
        EXPECT_TRUE(capture.Contains("加载预制体失败：UIManager/Test/Missing", engine::LogLevel::Error));
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
    }
    {
        engine::ScopedLogCapture capture;
        // This template exists but has no rectangle, so it cannot be laid out under Root and is
        // refused with a warning.
        EXPECT_EQ(ui.LoadUi("UIManager/Test/NoRect"), nullptr);
        EXPECT_TRUE(capture.Contains("no rectangle", engine::LogLevel::Warning));
    }
    // After this frame a rejected object must be gone both from Root and from the scene, so a
    // failed load leaves nothing half built behind.
    driver.Step();
    EXPECT_EQ(RootObject().ChildCount(), 0u);
    EXPECT_EQ(engine::GameObject::FindActive("NoRect"), nullptr);
}

// ----- ShowUI and the open pages -----

TEST_F(UIManagerTest, ShowUIOpensOnceFromGameUIAndReusesTheOpenScreen)
{
    // The path names no folder, so the page is loaded from GameUI.
    TestPage* page = ui.ShowUI<TestPage>("TestPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetGameObject().Name(), "TestPage");
    EXPECT_EQ(page->GetGameObject().Parent(), &RootObject());
    const auto* rect = engine::RectTransform::Of(page->GetGameObject());
    EXPECT_EQ(rect->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(rect->SizeDelta(), Vector2(0, 0));
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(rect->LocalScale(), engine::Vector3(1, 1, 1));

    // The full path leads to the page that is already open, so the same pointer comes back and
    // neither the list nor Root grows.
    EXPECT_EQ(ui.ShowUI<TestPage>("GameUI/TestPage"), page);
    EXPECT_EQ(ui.OpenPages(), (std::vector<BaseUI*>{page}));
    EXPECT_EQ(RootObject().ChildCount(), 1u);
    EXPECT_TRUE(ui.bIsPageExist<TestPage>());
}

TEST_F(UIManagerTest, ShowUIPutsGameUIInFrontOnlyWhenMissing)
{
    // Both spellings must end in the same path; a folder put in front twice would show in the
    // logged message.
    for (const char* path : {"GameUIPanel", "GameUI/GameUIPanel"}) {
        // Created anew for each path, so a message from the first pass cannot satisfy the second.
        engine::ScopedLogCapture capture;
        EXPECT_EQ(ui.ShowUI<MissingPage>(path), nullptr) << path;
        EXPECT_TRUE(capture.Contains("加载预制体失败：GameUI/GameUIPanel", engine::LogLevel::Error)) << path;
    }
    // A page that failed to load is not listed either.
    EXPECT_TRUE(ui.OpenPages().empty());
}

TEST_F(UIManagerTest, APageDestroyedElsewhereIsListedButNotAlive)
{
    TestPage* page = ui.ShowUI<TestPage>("TestPage");
    ASSERT_NE(page, nullptr);
    // Bypasses the manager, which is therefore not told to unlist the page.
    engine::Destroy(page->GetGameObject());
    driver.Step();
    EXPECT_FALSE(ui.bIsPageExist<TestPage>());
    // The entry stays behind, so being in the list does not prove that a page is alive;
    // bIsPageExist() has to be asked for that.
    EXPECT_EQ(ui.OpenPages().size(), 1u);
}

TEST_F(UIManagerTest, OnlyPagesOfExactlyTheClassCount)
{
    GameObject& object = GameObject::Create("Child", &RootObject());
    TestPageChild& child = object.AddComponent<TestPageChild>();
    ui.AddOpanPageToList(&child, true);
    // Adding the same page again changes nothing, and the list keeps one entry.
    ui.AddOpanPageToList(&child, true);
    EXPECT_EQ(ui.OpenPages().size(), 1u);
    // The listed page is a TestPageChild, which does not count as a TestPage although it derives
    // from it.
    EXPECT_FALSE(ui.bIsPageExist<TestPage>());
    EXPECT_TRUE(ui.bIsPageExist<TestPageChild>());
}

TEST_F(UIManagerTest, ClosingPages)
{
    TestPage* page = ui.ShowUI<TestPage>("TestPage");
    ui.CloseUI<TestPage>();
    EXPECT_TRUE(ui.OpenPages().empty());
    // The page is already unlisted but only marked for destruction, so its object can still be
    // read until the next step.
    EXPECT_TRUE(page->GetGameObject().IsDestroying());
    driver.Step();

    // Unlisting destroys the page even when it was never listed.
    GameObject& loose = GameObject::Create("Loose");
    TestPage& unlisted = loose.AddComponent<TestPage>();
    ui.AddOpanPageToList(&unlisted, false);
    // A null page is accepted and ignored.
    ui.AddOpanPageToList(nullptr, false);
    EXPECT_TRUE(loose.IsDestroying());

    // CloseAll destroys what is under Root and forgets every page, also those elsewhere.
    ui.ShowUI<TestPage>("TestPage");
    ui.LoadUi("UIManager/Test/InsetPanel");
    GameObject& outside = GameObject::Create("Outside");
    // Listed but not a child of Root, so CloseAll() can reach it through the list alone.
    ui.AddOpanPageToList(&outside.AddComponent<TestPageChild>(), true);
    ui.CloseAll();
    EXPECT_FALSE(ui.bIsPageExist<TestPage>());
    EXPECT_FALSE(ui.bIsPageExist<TestPageChild>());
    driver.Step();
    EXPECT_EQ(RootObject().ChildCount(), 0u);
    // Forgetting a page is not destroying it: CloseAll() destroys what lies under Root and leaves
    // this object alone.
    EXPECT_FALSE(outside.IsDestroying());
}

// ----- per-frame page actions -----

struct Actions {
    std::vector<std::string> log;
    UIManager* ui = nullptr;
    void A() { log.push_back("a"); }
    void B() { log.push_back("b"); }
    // Removes itself while the manager is walking through the actions. The PageAction made here
    // matches the registered one because it names the same object and method.
    void RemoveSelf()
    {
        log.push_back("remove self");
        ui->AddPanelAction(PageAction::Of(this, &Actions::RemoveSelf), false);
    }
    // Adds another action during the pass. From the second frame on B is already listed, so the
    // repeated add has no effect.
    void AddB()
    {
        log.push_back("add b");
        ui->AddPanelAction(PageAction::Of(this, &Actions::B), true);
    }
};

TEST_F(UIManagerTest, PageActionsRunOncePerFrameInOrder)
{
    Actions actions{{}, &ui};
    ui.AddPanelAction(PageAction::Of(&actions, &Actions::A), false); // never created: nothing
    ui.AddPanelAction(PageAction::Of(&actions, &Actions::A), true);
    // A duplicate is ignored: two frames log "a" twice, where a second entry would make it four
    // times.
    ui.AddPanelAction(PageAction::Of(&actions, &Actions::A), true);
    driver.Step(2);
    EXPECT_EQ(actions.log, (std::vector<std::string>{"a", "a"}));
    ui.AddPanelAction(PageAction::Of(&actions, &Actions::B), false); // not listed: nothing
    ui.AddPanelAction(PageAction::Of(&actions, &Actions::A), false);
    driver.Step();
    // The count stays at the two entries from before, as the removed action no longer runs.
    EXPECT_EQ(actions.log.size(), 2u);
}

TEST_F(UIManagerTest, APageActionThatRemovesItselfDelaysTheNextAndAddedOnesRunAtOnce)
{
    Actions actions{{}, &ui};
    ui.AddPanelAction(PageAction::Of(&actions, &Actions::RemoveSelf), true);
    ui.AddPanelAction(PageAction::Of(&actions, &Actions::A), true);
    ui.AddPanelAction(PageAction::Of(&actions, &Actions::AddB), true);
    driver.Step();
    // "a" moved into the removed action's place and waits for the next frame; "b" was added during the
    // pass and runs in it.
    EXPECT_EQ(actions.log, (std::vector<std::string>{"remove self", "add b", "b"}));
    actions.log.clear();
    driver.Step();
    // With RemoveSelf gone the list is A, AddB, B and runs in that order. "b" appears once
    // although AddB has asked for it in both frames.
    EXPECT_EQ(actions.log, (std::vector<std::string>{"a", "add b", "b"}));
}

TEST_F(UIManagerTest, TheFrameRunsTimersThenPageActionsThenScreens)
{
    struct Screen : ItemBase {
        std::vector<std::string>* log = nullptr;
        // The hook that the manager's frame calls on a screen; here it marks the screen's turn in
        // the order.
        void OneFrameExecute() override { log->push_back("screen"); }
    };
    std::vector<std::string> log;
    GameObject& object = GameObject::Create("Screen", &RootObject());
    object.AddComponent<Screen>().log = &log;
    // The three log entries are set up in a different place each, so their order comes from the
    // frame and not from the order of these calls.
    TimerManager::Instance().StartCountDown(5.0f, "order", [&log](float) { log.push_back("timer"); }, nullptr, 1.0f);
    ui.AddPanelAction(PageAction([&log] { log.push_back("page action"); }), true);
    driver.Step();
    // An action can thus rely on this frame's timers having run, and a screen on the page actions
    // having run.
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "page action", "screen"}));
}

// ----- input, coordinates, delayed actions, editor -----

TEST_F(UIManagerTest, EnableInputSwitchesTheDispatcher)
{
    auto* events = driver.Find<engine::EventSystem>("UIManager/UIRootCanvas/EventSystem");
    // Switches off the event system component itself, which stops input for the whole UI and not
    // for a single screen.
    ui.EnableInput(false);
    EXPECT_FALSE(events->Enabled());
    ui.EnableInput(true);
    EXPECT_TRUE(events->Enabled());
}

TEST_F(UIManagerTest, WorldPositionsMapOntoRootAndBack)
{
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition(engine::Vector3(0, 0, -10));
    auto& main = cameraObject.AddComponent<engine::Camera>();
    main.SetMainCamera(true);
    main.SetOrthographic(true);
    // An orthographic size is half the visible height, so the camera shows 10 world units from top
    // to bottom.
    main.SetOrthographicSize(5.0f);
    driver.Step();
    // The screen centre is Root's centre; 10 world units are the screen's 1280 pixels and Root's 1280 units.
    const Vector2 centre = ui.World2UI(engine::Vector3(0, 0, 0));
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    const Vector2 up = ui.World2UI(engine::Vector3(1, 2, 0));
    // 1280 units over 10 world units make 128 per world unit, so the point (1, 2) lands on (128,
    // 256).
    EXPECT_NEAR(up.x, 128.0f, 1e-2f);
    EXPECT_NEAR(up.y, 256.0f, 1e-2f);

    // UI2World() starts from the world position of a UI point, so the position within Root is
    // converted first.
    const engine::Vector3 uiPoint = ui.Root()->TransformPoint(engine::Vector3(128, 256, 0));
    // The camera stands at z = -10, so a distance of 10 puts the result on the plane z = 0, back
    // at the point (1, 2).
    const engine::Vector3 world = ui.UI2World(uiPoint, 10.0f);
    EXPECT_NEAR(world.x, 1.0f, 1e-3f);
    EXPECT_NEAR(world.y, 2.0f, 1e-3f);
    EXPECT_NEAR(world.z, 0.0f, 1e-3f);
}

TEST_F(UIManagerTest, YieldDoActionRunsAfterItsTime)
{
    std::vector<std::string> log;
    ui.YieldDoAction(0.5f, [&log] { log.push_back("routine@" + std::to_string(engine::Time::FrameCount())); });
    // With an ease given, the delay is run by a tween instead of a routine; both must end in the
    // same frame.
    ui.YieldDoAction(
        0.5f, [&log] { log.push_back("tween@" + std::to_string(engine::Time::FrameCount())); },
        engine::Ease::InOutSine);
    // Four frames of 0.1 s make 0.4 s, still short of the delay of 0.5 s.
    driver.Step(4, 0.1f);
    EXPECT_TRUE(log.empty());
    // The fifth frame reaches 0.5 s and runs both actions, and the sixth shows that neither is
    // repeated.
    driver.Step(2, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"routine@5", "tween@5"}));
}

TEST_F(UIManagerTest, ChangeToEditorSetsTheWindowAndTheReferenceResolution)
{
    auto* scaler = driver.Find<engine::CanvasScaler>("UIManager/UIRootCanvas");
    // A deliberately different value, so that the 720 by 1280 below must come from
    // ChangeToEditor().
    scaler->SetReferenceResolution(Vector2(100, 100));
    ui.ChangeToEditor();
    // The window of 540 by 960 has the same shape as the reference resolution, since both ratios
    // are 0.5625.
    EXPECT_EQ(engine::Screen::Width(), 540);
    EXPECT_EQ(engine::Screen::Height(), 960);
    EXPECT_FALSE(engine::Screen::FullScreen());
    EXPECT_EQ(scaler->ReferenceResolution(), Vector2(720, 1280));
}

} // namespace

namespace {

TEST(UIManagerScreenFit, ACanvasOnTheRootsOwnObjectMatchesTheWidthAndTakesTheMainCamera)
{
    engine::testing::Driver driver(foundation_test::ScreenOptions());
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    auto& main = cameraObject.AddComponent<engine::Camera>();
    // The camera has to be the main one before the manager is created, because the manager looks
    // for it while setting up the canvas.
    main.SetMainCamera(true);
    // An object of the root's name is taken over by it, with what it carries.
    engine::RectTransform& host = engine::RectTransform::CreateObject("UIManager");
    auto& canvas = host.GetGameObject().AddComponent<engine::Canvas>();
    auto& scaler = host.GetGameObject().AddComponent<engine::CanvasScaler>();
    // Starts at matching the height, so the 0 checked below shows that the manager switched it to
    // the width.
    scaler.SetMatchWidthOrHeight(1.0f);
    // The first access creates the manager, so the host object and its canvas have to be complete
    // by this line.
    UIManager& ui = UIManager::Instance();
    EXPECT_EQ(&ui.GetGameObject(), &host.GetGameObject());
    EXPECT_EQ(scaler.MatchWidthOrHeight(), 0.0f);
    EXPECT_EQ(canvas.WorldCamera(), &main);
    // The root template's own scaler keeps its settings.
    EXPECT_EQ(driver.Find<engine::CanvasScaler>("UIManager/UIRootCanvas")->ReferenceResolution(),
              engine::Vector2(720, 1280));
}

} // namespace
