// The ant view's components, each built from a template entry that sets every field and then cloned:
// the copy holds the same fields (tests/engine/support/TemplateFieldsCheck.h). Every ant view component
// that a shipped template uses has a case; one without template fields only has to clone.

#include "ant_view/AntViewComponents.h"
#include "ant_view/ant/AntNestView.h"
#include "ant_view/ant/AntView.h"
#include "ant_view/box/AntBoxIceView.h"
#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxAreaView.h"
#include "ant_view/box/BoxOpenCloseView.h"
#include "ant_view/box/ClampItemView.h"
#include "ant_view/box/ConnectLineView.h"
#include "ant_view/box/ElementQuestionBoxView.h"
#include "ant_view/box/HammerItemView.h"
#include "ant_view/box/LockItemView.h"
#include "ant_view/debugging/AntDebugGizmos.h"
#include "ant_view/game/AntBoostButton.h"
#include "ant_view/game/AntGameNode.h"
#include "ant_view/game/GameBuySpeedTimeDialog.h"
#include "ant_view/game/MechanicUnlockPanel.h"
#include "ant_view/game/PixelAreaFrameView.h"
#include "ant_view/game/PlayerInput.h"
#include "ant_view/game/VacuumPerformanceView.h"
#include "ant_view/infrastructure/BackgroundFit.h"
#include "ant_view/pixel/AntBigBlockView.h"
#include "ant_view/pixel/AntFieldView.h"
#include "ant_view/pixel/AntKeyClusterView.h"
#include "ant_view/pixel/AntPixelCoverView.h"
#include "ant_view/pixel/CaveView.h"
#include "ant_view/pixel/PixelPointView.h"
#include "ant_view/pixel/QuestionMarkView.h"
#include "engine/anim/AnimationComponents.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/UiComponents.h"
#include "foundation/FoundationComponents.h"
#include "tests/engine/support/TemplateFieldsCheck.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine_test::FieldsOf;

// Builds components from JSON, clones them, and compares the copy with the source. Cases lists
// each component type with a fragment of template fields and a way to read those fields back; two
// tests hand the whole list to shared checks, one for coverage and one for cloning. The third test
// works on live objects instead, and sets run-time state before it clones. Component types have to
// be registered before a template that names them can be built, so the fixture registers the lower
// layers and then the ant view. This function covers just those lower layers, since the coverage
// check takes the two steps separately.
void RegisterBelowAntView()
{
    engine::RegisterUiComponents();
    engine::RegisterAnimationComponents();
    engine::RegisterPhysicsComponents();
    RegisterFoundationComponents();
}

// The driver is built in the initializer list, so it exists before the constructor body registers
// any type. A new fixture is made for each test, so registration runs again each time and has to
// stand being repeated within one process.
class AntViewComponentCloneTest : public ::testing::Test {
protected:
    AntViewComponentCloneTest() : driver(std::make_unique<engine::testing::Driver>(ANT_RESOURCES_DIR))
    {
        RegisterBelowAntView();
        RegisterAntViewComponents();
    }

    // Held by the fixture, so it outlives the test body and the raw object pointers used there.
    std::unique_ptr<engine::testing::Driver> driver;
};

// A row holds the type name as templates write it, the template fields as JSON members without the
// outer braces, and the reader for those fields. A component that gains a template field needs it
// added to its fragment, or the clone check never sees it set. FieldsOf takes a second class when
// there are fields to read; for the two question views that class is QuestionMarkView, not the
// component itself. Types without template fields have an empty fragment and a single class.
std::vector<engine_test::CloneCase> Cases()
{
    return {
        {"AntBigBlockView",
         R"("debugWidth": 3, "debugHeight": 2, "debugBorderX": 0.1, "debugBorderY": 0.2, "modelFlip180": true)",
         FieldsOf<AntBigBlockView, AntBigBlockView>()},
        {"AntBoostButton", R"("onSprite": "icon_gold", "offSprite": "icon_star")",
         FieldsOf<AntBoostButton, AntBoostButton>()},
        {"AntBoxIceView", R"("breakEffect": "Content", "boxVisual": "Content")",
         FieldsOf<AntBoxIceView, AntBoxIceView>()},
        {"AntBoxView", "", FieldsOf<AntBoxView>()},
        {"AntDebugGizmos", R"("drawGrid": false, "drawPaths": false)", FieldsOf<AntDebugGizmos, AntDebugGizmos>()},
        {"AntFieldView",
         R"("questionPixelTemplate": "AntScene/Prefabs/QuestionPixel", "bigBlockTemplate": "SpecialElements/AntBigBox",
            "caveTemplate": "SpecialElements/AntCave")",
         FieldsOf<AntFieldView, AntFieldView>()},
        {"AntGameNode",
         R"("pixelLayer": "Content", "pixelAreaFrame": "Content", "corridorFrame": "Content", "antLayer": "Content",
            "boxLayer": "Content", "boxOutlineMat": "AntScene/Materials/BoxOutline", "antHole": "Content",
            "bgPlane": "Content", "antTemplate": "AntScene/Prefabs/Ant", "pixelTemplate": "AntScene/Prefabs/PixelPoint",
            "antBoxTemplate": "AntScene/Prefabs/AntBox", "antHoleTemplate": "AntScene/Prefabs/AntHole",
            "aimCameraOffset": 6, "aimCameraMoveTime": 0.3, "vacuumSuckDuration": 0.5,
            "vacuumSuckExpandSpeed": 9, "screenMargin": 1.5)",
         FieldsOf<AntGameNode, AntGameNode>()},
        {"AntHoleView", "", FieldsOf<AntHoleView>()},
        {"AntKeyClusterView", "", FieldsOf<AntKeyClusterView>()},
        {"AntNestView", "", FieldsOf<AntNestView>()},
        {"AntPixelIceView", "", FieldsOf<AntPixelIceView>()},
        {"AntPixelWoodenView", "", FieldsOf<AntPixelWoodenView>()},
        {"AntView", R"("animFps": 24)", FieldsOf<AntView, AntView>()},
        {"BackgroundFit", R"("distanceFromCamera": 50, "flipFacing": true)", FieldsOf<BackgroundFit, BackgroundFit>()},
        {"BoxAreaView",
         R"("gridAntBox": "Content", "slotLayer": "Content", "boxSlotTemplate": "AntScene/Prefabs/BoxSlot",
            "questionBoxTemplate": "AntScene/Prefabs/QuestionBox", "antLockTemplate": "AntScene/Prefabs/AntLock",
            "antLockNumberTemplate": "AntScene/Prefabs/AntLockNumber",
            "connectLineTemplate": "AntScene/Prefabs/ConnectLine")",
         FieldsOf<BoxAreaView, BoxAreaView>()},
        {"BoxOpenCloseView",
         R"("duration": 0.5, "doorLeftOpenOffset": [2, 0.5, 0], "doorRightOpenOffset": [-2, 0.5, 0])",
         FieldsOf<BoxOpenCloseView, BoxOpenCloseView>()},
        {"CaveView", R"("debugBorderX": 0.1, "debugBorderY": 0.2)", FieldsOf<CaveView, CaveView>()},
        {"ClampItemView", "", FieldsOf<ClampItemView>()},
        {"ConnectLineView", R"("width": 0.6, "zOffset": -0.7)", FieldsOf<ConnectLineView, ConnectLineView>()},
        {"CorridorFrameView", R"("gizmoColor": "#FF000080")", FieldsOf<CorridorFrameView, CorridorFrameView>()},
        {"ElementQuestionBoxView", R"("particleTemplate": "Ant/EffectsPrefab/ParticlePixel")",
         FieldsOf<ElementQuestionBoxView, QuestionMarkView>()},
        {"ElementQuestionPixelView", R"("particleTemplate": "Ant/EffectsPrefab/ParticlePixel")",
         FieldsOf<ElementQuestionPixelView, QuestionMarkView>()},
        {"GameBuySpeedTimeDialog", "", FieldsOf<GameBuySpeedTimeDialog>()},
        {"HammerItemView", "", FieldsOf<HammerItemView>()},
        {"LockItemView", "", FieldsOf<LockItemView>()},
        {"MechanicUnlockPanel", "", FieldsOf<MechanicUnlockPanel>()},
        {"PixelAreaFrameView", R"("gizmoColor": "#FF000080")", FieldsOf<PixelAreaFrameView, PixelAreaFrameView>()},
        {"PixelPointView", "", FieldsOf<PixelPointView>()},
        {"PlayerInput", "", FieldsOf<PlayerInput>()},
        {"VacuumPerformanceView", "", FieldsOf<VacuumPerformanceView>()},
    };
}

TEST_F(AntViewComponentCloneTest, EveryAntViewComponentOfTheShippedTemplatesHasACase)
{
    // A type that a shipped template starts to use needs a row in Cases, or this check fails. The
    // two registration steps go in as separate functions, lower layers first.
    engine_test::CheckEveryUsedTypeHasACase(Cases(), RegisterBelowAntView, [] { RegisterAntViewComponents(); });
}

TEST_F(AntViewComponentCloneTest, ACloneHoldsEveryFieldItsTemplateSet)
{
    // Many fragments refer to an object named "Content"; this supplies one, with a rect, so that
    // those references have something to point at. The name here and in the fragments must stay
    // the same.
    const std::string targets = R"([{"name": "Content", "rect": {}}])";
    engine_test::CheckClones(Cases(), targets, nullptr);
}

// The pools copy a built piece for every ant and cell: a copy of one that has run starts as a fresh
// piece, with the template's settings and nothing of what the original was handed.
TEST_F(AntViewComponentCloneTest, ACloneOfAPieceInUseStartsWithoutWhatItWasHanded)
{
    engine::GameObject* ant = engine::Templates::Instantiate("AntScene/Prefabs/Ant");
    ASSERT_NE(ant, nullptr);
    AntView* view = ant->GetComponent<AntView>();
    ASSERT_NE(view, nullptr);
    // Init hands the ant its run-time state, with 41 as the entity id; the assertion that follows
    // makes sure the original really differs from a fresh piece, otherwise the 0 expected of the
    // copy would prove nothing.
    view->Init(41, 3, engine::Vector3(1.0f, 2.0f, 0.0f));
    ASSERT_EQ(view->EntityId, 41);
    engine::GameObject* antCopy = engine::Templates::Clone(*ant);
    ASSERT_NE(antCopy, nullptr);
    AntView* copiedView = antCopy->GetComponent<AntView>();
    ASSERT_NE(copiedView, nullptr);
    EXPECT_EQ(copiedView->EntityId, 0);
    // The original is read after Init, so this also requires that Init leaves the template's
    // settings alone.
    EXPECT_TRUE(copiedView->TemplateFields() == view->TemplateFields());

    // Only one template field is set, which is enough to tell a copied setting from the callback
    // that must not be copied.
    const nlohmann::json description = nlohmann::json::parse(R"({"name": "Area", "components": [
        {"type": "BoxAreaView", "boxSlotTemplate": "AntScene/Prefabs/BoxSlot"}]})");
    engine::GameObject* area = engine::Templates::InstantiateJson(description, nullptr, "Area");
    ASSERT_NE(area, nullptr);
    BoxAreaView* areaView = area->GetComponent<BoxAreaView>();
    ASSERT_NE(areaView, nullptr);
    int punches = 0;
    // The callback holds a reference to a local counter, so it may be called only while this test
    // body is running.
    areaView->PunchCamera = [&punches] { ++punches; };
    engine::GameObject* areaCopy = engine::Templates::Clone(*area);
    ASSERT_NE(areaCopy, nullptr);
    BoxAreaView* copiedArea = areaCopy->GetComponent<BoxAreaView>();
    ASSERT_NE(copiedArea, nullptr);
    // The copy must come out with an empty callback; a copied one would let the clone act on
    // whatever the original was wired to.
    EXPECT_FALSE(static_cast<bool>(copiedArea->PunchCamera));
    EXPECT_TRUE(copiedArea->TemplateFields() == areaView->TemplateFields());
    // Cloning must not take the callback away from the original either. A count of exactly 1 shows
    // that this call arrived and that cloning didn't fire the callback itself.
    areaView->PunchCamera();
    EXPECT_EQ(punches, 1);
}

} // namespace
