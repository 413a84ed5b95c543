// The three props through the HUD's buttons: add slot once per level, the pick aim with its refusals,
// cancel and pipe guard, the vacuum's aim, suction timings with and without its show, and every way a
// level end leaves an aim.

#include "ant_logic/game/ViewCommand.h"
#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxStyleApplicator.h"
#include "ant_view/game/VacuumPerformanceView.h"
#include "ant_view/pixel/AntFieldView.h"
#include "ant_view/pixel/CaveView.h"
#include "ant_view/pixel/PixelPointView.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/math/Vector3.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/SceneTextLabel.h"
#include "foundation/ui_root/UIManager.h"
#include "tests/ant_view/game/PropSceneFixture.h"

#include <cmath>

namespace ant_view_test {
namespace {

// A 3 x 3 picture: two cells of colour 1 (top left), seven of colour 2; one column per colour.
AntLevelConfig TwoColourLevel()
{
    // The ant counts match the cells, 2 and 7 for nine, and the colours differ in number, so the
    // solid cells left tell which colour a vacuum took.
    return ReadLevel(R"({"levelId":20,"pixelRows":3,"pixelCols":3,"palette":[{"id":1,"r":220,"g":40,"b":40},
        {"id":2,"r":40,"g":60,"b":230}],"pixels":[{"r":0,"c":0,"color":1},{"r":0,"c":1,"color":1},
        {"r":0,"c":2,"color":2},{"r":1,"c":0,"color":2},{"r":1,"c":1,"color":2},{"r":1,"c":2,"color":2},
        {"r":2,"c":0,"color":2},{"r":2,"c":1,"color":2},{"r":2,"c":2,"color":2}],"boxColumns":2,
        "boxes":[{"col":0,"antCount":2,"color":1},{"col":1,"antCount":7,"color":2}]})");
}

// Sets up three of each prop, so a count of 3 means nothing was used and 2 means one use was paid.
// The tests act through the HUD's buttons and the pointer and then compare three layers: the aim's
// state, the views, and the model's grid and slots. The layers change at different moments, above
// all in a vacuum, where the cubes fly before the model clears their cells.
class PropAimTest : public PropSceneTest {
protected:
    void SetUp() override
    {
        LoadScene();
        GiveProps(3);
    }

    PropAimController& Aim() const { return *node->PropAim(); }
    // Looks the cube up anew on each call, because cubes disappear once their colour has been
    // vacuumed; an index past the end gives null.
    PixelPointView* CubeOf(int color, std::size_t i = 0) const
    {
        const std::vector<PixelPointView*> cubes = node->AntField()->GetPixelsOfColor(color);
        return i < cubes.size() ? cubes[i] : nullptr;
    }
    // An object without a screen point fails the test but yields the zero point, since a helper
    // with a return value can't stop the test.
    engine::Vector2 ScreenOf(const engine::GameObject& object) const
    {
        const std::optional<engine::Vector2> point = driver->ScreenPointOf(object);
        EXPECT_TRUE(point.has_value());
        return point.value_or(engine::Vector2{});
    }
    // Counts cells in the model's grid and not cubes on the screen, so the number stays put while
    // cubes fly and drops when the model applies the vacuum.
    int Solid(int color) const { return node->Grid()->CountSolidOfColor(color); }
    engine::Vector3 Centre() const { return node->AntField()->GetTransform().Position(); }

    // Starts the vacuum aim and holds the finger on a cube of the colour once the camera has arrived.
    engine::Vector2 AimAndHold(int color)
    {
        EXPECT_TRUE(TapProp(10013));
        driver->StepSeconds(0.5f);
        // The point is taken only after the camera's move; measured earlier it would belong to the
        // old view and miss the cube.
        const engine::Vector2 point = ScreenOf(CubeOf(color)->GetGameObject());
        driver->PointerDown(point);
        // The finger stays down on return: two frames let the aim take up the colour, and the
        // caller decides whether to move it or to release it at the returned point.
        driver->Step(2);
        return point;
    }
};

TEST_F(PropAimTest, AddSlotWorksOncePerLevelAndAgainAfterAReplay)
{
    Play(Level(6, 6, 2, 3, 6));
    ASSERT_TRUE(TapProp(10011));
    EXPECT_EQ(node->BoxArea()->SlotWorldPositions().size(), 6u);
    EXPECT_EQ(node->Attempt()->Slots.Count(), 6);
    EXPECT_EQ(Props(10011), 2);
    // The button still takes the press, so the refusal shows only in the count, which stays at 2.
    ASSERT_TRUE(TapProp(10011));
    EXPECT_EQ(Props(10011), 2) << "the second add slot of a level is refused";

    // Loading a level resets the bar to five slots and allows the prop again, but the prop count
    // carries over: 2 becomes 1.
    Play(Level(6, 6, 2, 3, 6));
    EXPECT_EQ(node->BoxArea()->SlotWorldPositions().size(), 5u);
    ASSERT_TRUE(TapProp(10011));
    EXPECT_EQ(Props(10011), 1);
    // The path round the picture needs a start for each slot, so it has to follow the sixth one
    // too.
    EXPECT_EQ(node->Geometry()->Path().OuterSlotStarts().size(), 6u);
}

// After the add-slot prop the five backdrops glide to the six-slot places over 0.3 s while the sixth
// grows from nothing, and the bar ends evenly spaced with six backdrops of one size.
TEST_F(PropAimTest, TheAddSlotPropRespacesTheFiveSlotsAndGrowsTheSixthToTheirSize)
{
    Play(Level(6, 6, 2, 3, 6));
    engine::GameObject* layer = node->BoxArea()->GetGameObject().Find("SlotLayer");
    ASSERT_NE(layer, nullptr);
    // Collects the backdrops anew on each call and leaves out those already being destroyed, so
    // that replaced ones awaiting removal don't inflate the count.
    auto backdrops = [layer] {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* child : layer->Children()) {
            if (child->Name().rfind("BoxSlot", 0) == 0 && !child->IsDestroying()) {
                found.push_back(child);
            }
        }
        return found;
    };
    ASSERT_EQ(backdrops().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        // Five places 2.5 apart and centred on 0: -5, -2.5, 0, 2.5 and 5.
        EXPECT_FLOAT_EQ(backdrops()[i]->GetTransform().LocalPosition().x, -5.0f + 2.5f * static_cast<float>(i));
    }

    ASSERT_TRUE(TapProp(10011));
    driver->StepSeconds(0.05f);
    ASSERT_EQ(backdrops().size(), 6u);
    const float midway = backdrops()[0]->GetTransform().LocalPosition().x;
    // Six places at the same spacing start at -6.25, so the first backdrop has 1.25 to travel and
    // must be somewhere between the two values 0.05 s into the glide.
    EXPECT_LT(midway, -5.0f) << "moving out";
    EXPECT_GT(midway, -6.25f) << "not there yet";
    const float growing = backdrops()[5]->GetTransform().LocalScale().x;
    EXPECT_GT(growing, 0.0f);
    EXPECT_LT(growing, 1.0f);

    // 0.35 s in all, just past the 0.3 s of the glide.
    driver->StepSeconds(0.3f);
    const std::vector<engine::GameObject*> six = backdrops();
    ASSERT_EQ(six.size(), 6u);
    std::vector<float> screenX;
    for (std::size_t i = 0; i < six.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Transform& backdrop = six[i]->GetTransform();
        EXPECT_NEAR(backdrop.LocalPosition().x, -6.25f + 2.5f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(backdrop.LocalScale().x, 1.0f, 1e-4f);
        engine::GameObject* quad = six[i]->Find("Quad");
        ASSERT_NE(quad, nullptr);
        // The world scale includes the parents, so this also catches a backdrop whose own scale is
        // 1 under a parent of another size.
        EXPECT_NEAR(quad->GetTransform().LossyScale().x, six[0]->Find("Quad")->GetTransform().LossyScale().x, 1e-4f)
            << "every backdrop the same size";
        const std::optional<engine::Vector2> point = driver->ScreenPointOf(*quad);
        ASSERT_TRUE(point.has_value());
        screenX.push_back(point->x);
    }
    // Each later gap is compared with the first one; one pixel of tolerance absorbs rounding.
    for (std::size_t i = 1; i + 1 < screenX.size(); ++i) {
        EXPECT_NEAR(screenX[i + 1] - screenX[i], screenX[1] - screenX[0], 1.0f) << "evenly spaced on the screen";
    }
}

TEST_F(PropAimTest, PickIsRefusedWithEmptyColumnsOrAFullSlotBar)
{
    struct Row {
        const char* name;
        AntLevelConfig level;
        int assigned;
    };
    // In the first row the single box is assigned, which empties the only column. In the second,
    // five of the ten boxes go alternately from columns 0 and 1 and fill the five slots, leaving
    // two and three behind, so there the refusal can only come from the full bar.
    for (Row row : {Row{"empty columns", Level(3, 3, 1, 1, 9), 1}, Row{"full slot bar", Level(10, 10, 2, 5, 10), 5}}) {
        Play(row.level);
        std::vector<ViewCommand> commands;
        for (int i = 0; i < row.assigned; ++i) {
            // A negative result would mean that the model refused the box and the row's situation
            // was never reached.
            ASSERT_GE(Model().AssignBoxFromColumn(i % row.level.boxColumns, commands), 0) << row.name;
        }
        // The model was changed directly, so its collected commands are played to bring the view
        // to the same state before the prop is pressed.
        node->PlayCommands(commands);
        driver->Step(1);
        const float y = CameraY();
        ASSERT_TRUE(TapProp(10012)) << row.name;
        driver->StepSeconds(0.5f);
        EXPECT_EQ(Aim().AimState(), PropAimState::None) << row.name;
        EXPECT_TRUE(HudShown()) << row.name;
        // Half a second would be enough for the aim's camera move, so an unchanged height means
        // that it never started.
        EXPECT_FLOAT_EQ(CameraY(), y) << row.name;
        EXPECT_EQ(Props(10012), 3) << row.name;
    }
}

TEST_F(PropAimTest, PickAimMovesTheCameraDownATapBesideCancelsItAndATappedBoxFlies)
{
    Play(Level(6, 6, 2, 3, 6));
    const float y = CameraY();
    ASSERT_TRUE(TapProp(10012));
    EXPECT_FALSE(HudShown());
    driver->StepSeconds(0.5f);
    // The highest box is read from the view instead of being a fixed number, so the check holds
    // wherever the columns stand.
    const float top = *node->BoxArea()->TryGetTopBoxWorldY();
    EXPECT_NEAR(ViewCentreY(), top - 8.0f, 1e-3f) << "the view centre goes 8 below the highest box";

    // A point close to a corner of the screen, away from the boxes.
    driver->TapAt({8.0f, 8.0f});
    EXPECT_EQ(Aim().AimState(), PropAimState::None);
    driver->StepSeconds(0.5f);
    EXPECT_NEAR(CameraY(), y, 1e-3f);
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(Props(10012), 3) << "a cancelled pick keeps the prop";

    ASSERT_TRUE(TapProp(10012));
    driver->StepSeconds(0.5f);
    // The third box of its column: the pick takes it from behind two others, and the column's
    // length falls from 3 to 2.
    AntBoxView* deep = BoxAt(0, 2);
    ASSERT_NE(deep, nullptr);
    ASSERT_TRUE(driver->Tap(deep->GetGameObject()));
    EXPECT_EQ(Aim().AimState(), PropAimState::None);
    EXPECT_EQ(Props(10012), 2);
    EXPECT_EQ(node->Attempt()->Slots.OccupiedCount(), 1);
    EXPECT_EQ(node->Attempt()->Queue.ColumnLength(0), 2);
    driver->StepSeconds(0.5f);
    // The camera has to return after a successful pick just as it does after a cancelled one.
    EXPECT_NEAR(CameraY(), y, 1e-3f);
}

TEST_F(PropAimTest, ADeadlockDuringThePickAimLeavesEveryLookOfTheAimAndKeepsTheProp)
{
    Play(Level(6, 6, 2, 3, 6));
    const float y = CameraY();
    ASSERT_TRUE(TapProp(10012));
    driver->StepSeconds(0.5f);
    // The command is handed to the view while the model itself isn't stuck, so this tests the
    // view's reaction alone.
    std::vector<ViewCommand> stuck{ViewCommand::Of(ViewCommand::Type::LevelDeadlock)};
    node->PlayCommands(stuck);
    EXPECT_EQ(Aim().AimState(), PropAimState::None);
    EXPECT_TRUE(HudShown());
    driver->StepSeconds(0.45f);
    EXPECT_NEAR(CameraY(), y, 1e-3f);
    for (int col = 0; col < 2; ++col) {
        // Starts behind the head. These boxes have to be back at their resting depth of 1, or the
        // aim's look would remain on the columns.
        for (std::size_t i = 1; i < 3; ++i) {
            AntBoxView* box = BoxAt(col, i);
            ASSERT_NE(box, nullptr);
            EXPECT_NEAR(box->GetTransform().LocalPosition().z, 1.0f, 1e-3f) << "column " << col << " item " << i;
        }
    }
    EXPECT_EQ(Props(10012), 3);
}

TEST_F(PropAimTest, VacuumHighlightFollowsTheFingerAndReleaseSucksTheLastColour)
{
    Play(TwoColourLevel());
    const engine::Vector2 red = AimAndHold(1);
    EXPECT_EQ(Aim().SelectedColor(), std::optional<std::int32_t>(1));
    EXPECT_TRUE(CubeOf(1)->IsHighlighted());
    // The finger goes to the fourth cube of colour 2, while the check below looks at the first, so
    // it proves that the whole colour lights up and not just the cube under the finger.
    const engine::Vector2 blue = ScreenOf(CubeOf(2, 3)->GetGameObject());
    driver->PointerMove(blue);
    // The selection follows the finger frame by frame, so a move needs a step before it can be
    // read.
    driver->Step(1);
    EXPECT_EQ(Aim().SelectedColor(), std::optional<std::int32_t>(2));
    EXPECT_FALSE(CubeOf(1)->IsHighlighted());
    EXPECT_TRUE(CubeOf(2)->IsHighlighted());
    driver->PointerUp(blue);
    EXPECT_EQ(Aim().AimState(), PropAimState::None);
    // Long enough for the whole suction, whose last cells land well before 2 s.
    driver->StepSeconds(2.0f);
    EXPECT_EQ(Solid(2), 0);
    EXPECT_EQ(Solid(1), 2);
    EXPECT_EQ(Props(10013), 2);
    (void)red;
}

TEST_F(PropAimTest, VacuumReleasedBesideThePictureUsesNothing)
{
    Play(TwoColourLevel());
    const engine::Vector2 red = AimAndHold(1);
    driver->PointerMove({8.0f, 8.0f});
    // Leaving the picture has to clear the colour at once; otherwise the release would vacuum the
    // last one touched.
    driver->Step(1);
    EXPECT_EQ(Aim().SelectedColor(), std::nullopt);
    EXPECT_FALSE(CubeOf(1)->IsHighlighted());
    driver->PointerUp({8.0f, 8.0f});
    driver->StepSeconds(2.0f);
    EXPECT_EQ(Solid(1), 2);
    EXPECT_EQ(Props(10013), 3);
    EXPECT_TRUE(HudShown());
    (void)red;
}

TEST_F(PropAimTest, WithoutTheShowCellsStartByDistanceAndTheModelAppliesWhenTheLastLands)
{
    Play(TwoColourLevel());
    engine::GameObject* show = driver->Find(Hud("VacuumPerformance"));
    ASSERT_NE(show, nullptr);
    // Without this object the suction has no animation to follow and takes its timing from the
    // distances alone. The frame after it lets the removal finish before the aim begins.
    engine::Destroy(*show);
    driver->Step(1);
    const engine::Vector2 point = AimAndHold(1);
    PixelPointView* nearCube = CubeOf(1, 0);
    PixelPointView* farCube = CubeOf(1, 1);
    const engine::Vector3 centre = Centre();
    // The cubes are moved after the hold, which needs one of them under the finger, and before the
    // release, from which the flights are timed. At distances 4 and 8 the starts of 0.5 s and 1.0
    // s come to 0.125 s per unit, and each flight takes 0.4 s.
    nearCube->GetTransform().SetPosition(centre + engine::Vector3(4.0f, 0.0f, 0.0f));
    farCube->GetTransform().SetPosition(centre + engine::Vector3(0.0f, 8.0f, 0.0f));
    const engine::Vector3 nearHome = nearCube->GetTransform().Position();
    const engine::Vector3 farHome = farCube->GetTransform().Position();
    driver->PointerUp(point);
    // Seconds since the release, frame by frame: near starts at 0.5 s and lands at 0.9 s, far at 1.0 s
    // and 1.4 s, when the model applies the vacuum.
    int frames = 1;
    // Steps to an absolute time at 60 frames a second. The count starts at 1 for the release's own
    // frame, so 0.46 s is frame 28 and takes 27 steps. The times have to rise from call to call,
    // or the step count would be negative.
    const auto at = [&](float seconds) {
        const int target = static_cast<int>(std::lround(seconds * 60.0f));
        driver->Step(target - frames);
        frames = target;
    };
    // From here the checks come in pairs just before and just after a moment: 0.46 and 0.55 round
    // the near cube's start, 0.86 and 0.93 round its landing, and the same again for the far one.
    at(0.46f);
    EXPECT_EQ(nearCube->GetTransform().Position(), nearHome);
    at(0.55f);
    EXPECT_NE(nearCube->GetTransform().Position(), nearHome);
    at(0.86f);
    EXPECT_NE(nearCube->GetTransform().Position(), centre);
    at(0.93f);
    EXPECT_EQ(nearCube->GetTransform().Position(), centre);
    at(0.96f);
    EXPECT_EQ(farCube->GetTransform().Position(), farHome);
    at(1.05f);
    EXPECT_NE(farCube->GetTransform().Position(), farHome);
    at(1.36f);
    EXPECT_NE(farCube->GetTransform().Position(), centre);
    // The near cube landed long ago, but its cell still counts: the model clears the colour in one
    // go with the last landing and not cube by cube.
    EXPECT_EQ(Solid(1), 2) << "the model has not applied yet";
    at(1.43f);
    EXPECT_EQ(Solid(1), 0);
    EXPECT_EQ(Props(10013), 2);
}

TEST_F(PropAimTest, WithTheShowTheLastCellLandsWhenTheWindowClosesAndTheShowFollowsThePicture)
{
    Play(TwoColourLevel());
    VacuumPerformanceView* show = node->VacuumPerformance();
    ASSERT_NE(show, nullptr);
    int started = 0;
    int finished = 0;
    // The counters keep counting over both plays below, so the final 2 means once per play.
    show->SuckStarted.Subscribe([&] { ++started; });
    show->SuckFinished.Subscribe([&] { ++finished; });
    const engine::Vector2 point = AimAndHold(1);
    driver->PointerUp(point);
    ASSERT_TRUE(show->IsPlaying());
    // The window runs from the animation's start event at 0.4 s to its finish event at 1.2 s.
    EXPECT_FLOAT_EQ(show->SuckWindowDuration(), 0.8f);
    // While the camera goes back, the show stays over the picture's centre.
    for (int frame = 0; frame < 20; ++frame) {
        driver->Step(1);
        // The expected place is computed anew in each frame, because the moving camera shifts the
        // picture on the screen.
        const engine::Vector2 expected = UIManager::Instance().World2UI(Centre());
        const engine::Vector3 own =
            UIManager::Instance().Root()->InverseTransformPoint(show->GetTransform().Position());
        EXPECT_NEAR(own.x, expected.x, 0.01f) << "frame " << frame;
        EXPECT_NEAR(own.y, expected.y, 0.01f) << "frame " << frame;
    }
    // With the 20 frames of the loop this makes 28, about 0.47 s, just past the start event.
    driver->Step(8);
    ASSERT_EQ(started, 1) << "the animation's start comes at 0.4 s";
    // The window is 0.8 s: at 0.7 s after the start the last cell is still on its way.
    driver->Step(36);
    EXPECT_EQ(Solid(1), 2);
    ASSERT_NE(CubeOf(1, 0), nullptr);
    // About 1.27 s since the release and so past the finish event at 1.2 s: the event and the
    // model's change have both come by now.
    driver->Step(12);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Solid(1), 0);
    EXPECT_TRUE(show->IsPlaying()) << "the animation runs on to its end at 1.6 s";
    driver->StepSeconds(0.45f);
    EXPECT_FALSE(show->IsPlaying());

    // A second play raises each event once more.
    const engine::Vector2 again = AimAndHold(2);
    driver->PointerUp(again);
    driver->StepSeconds(2.0f);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(Solid(2), 0);
}

TEST_F(PropAimTest, AShowThatCannotPlayStillVacuumsAfterTheFallbackWindowAndTakesTheNext)
{
    Play(TwoColourLevel());
    VacuumPerformanceView* show = node->VacuumPerformance();
    ASSERT_NE(show, nullptr);
    engine::SkeletonGraphic* graphic = show->GetGameObject().GetComponent<engine::SkeletonGraphic>();
    // With no skeleton at this path the graphic is invalid, so the object exists but neither of
    // its events can come.
    graphic->SetDataPath("Spine/NoSuchSkeleton");
    graphic->Initialize(true);
    ASSERT_FALSE(graphic->IsValid());
    const engine::Vector2 point = AimAndHold(1);
    driver->PointerUp(point);
    // 1.4 s and then 1.55 s lie round the fallback window of 1.5 s, after which the colour must be
    // cleared without the animation.
    driver->StepSeconds(1.4f);
    EXPECT_EQ(Solid(1), 2);
    driver->StepSeconds(0.15f);
    EXPECT_EQ(Solid(1), 0);
    EXPECT_FALSE(show->IsPlaying());
    // Shows that the failed show left nothing pending that would make the controller refuse a new
    // aim.
    ASSERT_TRUE(TapProp(10013));
    EXPECT_EQ(Aim().AimState(), PropAimState::PickColor_10013) << "a second vacuum is accepted";
}

TEST_F(PropAimTest, AnAnimationWithoutFinishVacuumsItsColourWhenItEnds)
{
    Play(TwoColourLevel());
    engine::SkeletonGraphic* graphic =
        node->VacuumPerformance()->GetGameObject().GetComponent<engine::SkeletonGraphic>();
    graphic->SetDataPath("Spine/VacuumStartOnly");
    graphic->Initialize(true);
    ASSERT_TRUE(graphic->IsValid());
    const engine::Vector2 point = AimAndHold(1);
    driver->PointerUp(point);
    // Without a finish event the window can't be measured, so the fallback value is reported
    // although the animation lasts only 1 s.
    EXPECT_FLOAT_EQ(node->VacuumPerformance()->SuckWindowDuration(), 1.5f);
    driver->StepSeconds(0.9f);
    EXPECT_EQ(Solid(1), 2);
    // 1.1 s in all: the colour settles when the animation ends and doesn't wait for the 1.5 s of
    // the fallback.
    driver->StepSeconds(0.2f);
    EXPECT_EQ(Solid(1), 0) << "the animation of 1 s completed";

    // "finish" before "start": the fallback window, and each event still comes once.
    Play(TwoColourLevel());
    // The same graphic is used again after the reload, so the show outlives the level, and only
    // its skeleton has to be changed.
    graphic->SetDataPath("Spine/VacuumFinishFirst");
    graphic->Initialize(true);
    int started = 0;
    int finished = 0;
    // Subscribed just before the second play, so the first one isn't counted.
    node->VacuumPerformance()->SuckStarted.Subscribe([&] { ++started; });
    node->VacuumPerformance()->SuckFinished.Subscribe([&] { ++finished; });
    const engine::Vector2 red = AimAndHold(1);
    driver->PointerUp(red);
    EXPECT_FLOAT_EQ(node->VacuumPerformance()->SuckWindowDuration(), 1.5f);
    driver->StepSeconds(0.4f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Solid(1), 0) << "the colour settles at the finish, which came before the start";
    // Brings the total to 1.6 s, past the fallback window, so a late timer that raised an event
    // again would show in the counts.
    driver->StepSeconds(1.2f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Solid(2), 7);
}

TEST_F(PropAimTest, ADeadlockDuringASuctionPutsTheCubesBackAndKeepsTheColour)
{
    Play(TwoColourLevel());
    std::vector<engine::Vector3> homes;
    // The resting places are recorded before the aim, since the cubes leave them during the
    // suction.
    for (PixelPointView* cube : node->AntField()->GetPixelsOfColor(2)) {
        homes.push_back(cube->GetTransform().Position());
    }
    const engine::Vector2 point = AimAndHold(2);
    driver->PointerUp(point);
    // In mid-suction: the animation's start at 0.4 s has passed and its finish at 1.2 s is still
    // to come.
    driver->StepSeconds(0.7f);
    std::vector<ViewCommand> stuck{ViewCommand::Of(ViewCommand::Type::LevelDeadlock)};
    node->PlayCommands(stuck);
    const std::vector<PixelPointView*> cubes = node->AntField()->GetPixelsOfColor(2);
    ASSERT_EQ(cubes.size(), homes.size());
    for (std::size_t i = 0; i < cubes.size(); ++i) {
        // No frame is stepped after the command and the comparison is exact, so the cubes have to
        // be put back at once and not glide home.
        EXPECT_EQ(cubes[i]->GetTransform().Position(), homes[i]) << "cube " << i;
    }
    // About 2.2 s since the release. The finish would have come long ago, so a suction that was
    // merely hidden would have cleared the colour and spent the prop by now.
    driver->StepSeconds(1.5f);
    EXPECT_EQ(Solid(2), 7);
    EXPECT_FALSE(node->VacuumPerformance()->IsPlaying());
    EXPECT_EQ(Props(10013), 3);
    for (PixelPointView* cube : node->AntField()->GetPixelsOfColor(2)) {
        EXPECT_FALSE(cube->IsHighlighted());
    }
}

} // namespace
} // namespace ant_view_test

namespace ant_view_test {
namespace {

TEST_F(PropAimTest, ALevelWonWithTheBoostAndEachPropSpendsThemAll)
{
    LogLines log;
    for (int id : {10011, 10012, 10013}) {
        // Adds the difference to 1, so each prop ends with exactly one whatever it had; from three
        // this adds -2.
        UserData::bAddItem(id, 1 - Props(id), false);
    }
    // Column 1 holds the seven ants of colour 2 in six boxes, 2 + 1 + 1 + 1 + 1 + 1, so that there
    // is a third box to pick and enough left to tap. Colour 1 is left to the vacuum.
    Play(ReadLevel(R"({"levelId":20,"pixelRows":3,"pixelCols":3,"palette":[{"id":1,"r":220,"g":40,"b":40},
        {"id":2,"r":40,"g":60,"b":230}],"pixels":[{"r":0,"c":0,"color":1},{"r":0,"c":1,"color":1},
        {"r":0,"c":2,"color":2},{"r":1,"c":0,"color":2},{"r":1,"c":1,"color":2},{"r":1,"c":2,"color":2},
        {"r":2,"c":0,"color":2},{"r":2,"c":1,"color":2},{"r":2,"c":2,"color":2}],"boxColumns":2,
        "boxes":[{"col":0,"antCount":2,"color":1},{"col":1,"antCount":2,"color":2},{"col":1,"antCount":1,"color":2},
        {"col":1,"antCount":1,"color":2},{"col":1,"antCount":1,"color":2},{"col":1,"antCount":1,"color":2},
        {"col":1,"antCount":1,"color":2}]})"));
    ASSERT_TRUE(driver->Tap(Hud("btn_speed2x")));
    ASSERT_TRUE(Model().IsPlayerBoostActive());
    ASSERT_TRUE(TapProp(10011));
    const engine::Vector2 red = AimAndHold(1);
    driver->PointerUp(red);
    driver->StepSeconds(2.0f);
    EXPECT_EQ(Solid(1), 0);
    ASSERT_TRUE(TapProp(10012));
    driver->StepSeconds(0.5f);
    // The pick takes the third box of column 1 and leaves five for the loop below.
    ASSERT_TRUE(driver->Tap(BoxAt(1, 2)->GetGameObject()));
    driver->StepSeconds(0.6f);
    // Sends the head of column 1 until the column is empty. A round with a full bar only waits 0.6
    // s for a slot to clear, and the limit of ten rounds keeps a stuck level from looping for
    // ever.
    for (int taps = 0; taps < 10 && BoxAt(1, 0) != nullptr; ++taps) {
        if (!Model().IsSlotsFull()) {
            ASSERT_TRUE(driver->Tap(BoxAt(1, 0)->GetGameObject())) << "tap " << taps;
        }
        driver->StepSeconds(0.6f);
    }
    // Waits at most 1200 frames, 20 s, for the win to be logged and stops as soon as it is.
    EXPECT_TRUE(driver->StepUntil([&] { return log.Count("[Ant] LEVEL WON") == 1; }, 1200));
    // The two defaults differ on purpose: if the balance was never saved, the first line reads 600
    // and the second 0, and both fail. A saved one has to be between 591 and 599.
    EXPECT_LT(engine::PlayerPrefs::GetInt("Bramblo_AntBoostBalanceSec", 600), 600);
    EXPECT_GT(engine::PlayerPrefs::GetInt("Bramblo_AntBoostBalanceSec", 0), 590);
    for (int id : {10011, 10012, 10013}) {
        EXPECT_EQ(Props(id), 0) << id;
    }
}

} // namespace
} // namespace ant_view_test

namespace ant_view_test {
namespace {

TEST_F(PropAimTest, VacuumingAColourACaveStillStocksUpdatesOrEndsTheCaves)
{
    // tests/ant_view/fixtures 9104: colour 2 on two cells, cave 1 stocks only colour 2, cave 2 colour 2
    // then two of colour 1.
    PlayFixture("9104");
    ASSERT_NE(node->AntField()->Cave(1), nullptr);
    ASSERT_NE(node->AntField()->Cave(2), nullptr);
    // Cave 2 has to show colour 2 first, or its change to colour 1 below would prove nothing.
    EXPECT_EQ(node->AntField()->Cave(2)->ColorId(), 2);
    const engine::Vector2 point = AimAndHold(2);
    driver->PointerUp(point);
    driver->StepSeconds(2.5f);
    EXPECT_EQ(Solid(2), 0);
    // The cave is looked up anew after the vacuum. Its stock of colour 2 went with the cells, so
    // the next colour moves up with its count of two.
    const CaveView* rest = node->AntField()->Cave(2);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->ColorId(), 1);
    EXPECT_EQ(rest->CountText()->Text(), "2");
    const CaveView* gone = node->AntField()->Cave(1);
    // Either outcome is accepted, since the view may already be removed or may still be at the end
    // of its shrinking.
    EXPECT_TRUE(gone == nullptr || gone->GetTransform().LocalScale().x < 0.05f)
        << "the cave without stock shrinks away";
}

} // namespace
} // namespace ant_view_test

namespace ant_view_test {
namespace {

TEST_F(PropAimTest, AModelDeadlockThatBeginsWhileThePickAimsBringsEverythingBack)
{
    // Column 0: a plain head, then a frozen box; column 1: a frozen head. Once the plain box's two ants
    // have left its slot, every head is frozen and no slot box works.
    Play(ReadLevel(R"({"levelId":20,"pixelRows":2,"pixelCols":5,"palette":[{"id":3,"r":9,"g":93,"b":252}],
        "pixels":[{"r":0,"c":0,"color":3},{"r":0,"c":1,"color":3},{"r":0,"c":2,"color":3},{"r":0,"c":3,"color":3},
        {"r":0,"c":4,"color":3},{"r":1,"c":0,"color":3},{"r":1,"c":1,"color":3},{"r":1,"c":2,"color":3},
        {"r":1,"c":3,"color":3},{"r":1,"c":4,"color":3}],"boxColumns":2,
        "boxes":[{"col":0,"antCount":2,"color":3},{"col":0,"antCount":2,"color":3,"specialStatus":2,"frozenCount":9},
        {"col":0,"antCount":2,"color":3},{"col":1,"antCount":2,"color":3,"specialStatus":2,"frozenCount":9},
        {"col":1,"antCount":2,"color":3}]})"));
    LogLines log;
    const float y = CameraY();
    ASSERT_TRUE(driver->Tap(BoxAt(0, 0)->GetGameObject()));
    driver->Step(2);
    // The aim starts two frames after the box was sent, while its ants are still to leave, so the
    // deadlock arises during the aim and not before it.
    ASSERT_TRUE(TapProp(10012));
    ASSERT_EQ(Aim().AimState(), PropAimState::PickBox_10012);
    // The level runs on behind the aim; up to 900 frames, 15 s, are allowed for the ants to leave.
    ASSERT_TRUE(driver->StepUntil([&] { return log.Count("[Ant] LEVEL DEADLOCK") == 1; }, 900));
    // Here the model itself is stuck, so the whole way from its detection to the view's reaction
    // is covered.
    EXPECT_TRUE(Model().IsLevelDeadlocked());
    EXPECT_EQ(Aim().AimState(), PropAimState::None);
    EXPECT_TRUE(HudShown());
    driver->StepSeconds(0.4f);
    EXPECT_NEAR(CameraY(), y, 1e-3f) << "back at the height before the aim";
    const BoxStyleApplicator& styles = *node->BoxArea()->StyleApplicator();
    for (int col = 0; col < 2; ++col) {
        const BoxAreaView::ItemList* list = node->BoxArea()->TryGetColumnList(col);
        ASSERT_NE(list, nullptr);
        // The list's own size is used because the columns began with different lengths; with the
        // plain head gone, each should hold two boxes.
        for (std::size_t i = 1; i < list->size(); ++i) {
            AntBoxView* box = BoxAt(col, i);
            ASSERT_NE(box, nullptr);
            EXPECT_NEAR(box->GetTransform().LocalPosition().z, 1.0f, 1e-3f) << "column " << col << " item " << i;
            // An outline left on a box would still mark it as pickable after the aim has ended.
            EXPECT_FALSE(styles.HasOutline(box)) << "column " << col << " item " << i;
        }
        EXPECT_FALSE(styles.HasOutline(BoxAt(col, 0))) << "the frozen head of column " << col;
    }
    EXPECT_EQ(Props(10012), 3);
}

} // namespace
} // namespace ant_view_test
