// The car puzzle's components, each built from a template entry that sets every field and then cloned:
// the copy holds the same fields (tests/engine/support/TemplateFieldsCheck.h). Every such component that
// a shipped template uses has a case; one without template fields only has to clone.

#include "car_playtest/CarPlaytestComponents.h"
#include "car_playtest/GridMapManager.h"
#include "car_playtest/SlotItem.h"
#include "car_playtest/TrashManager.h"
#include "car_playtest/pieces/BarrierEmptyItem.h"
#include "car_playtest/pieces/BarrierItem.h"
#include "car_playtest/pieces/BlinkEffect.h"
#include "car_playtest/pieces/BlockItem.h"
#include "car_playtest/pieces/BoxColliderOutline.h"
#include "car_playtest/pieces/EditTrashItem.h"
#include "car_playtest/pieces/GridItem.h"
#include "car_playtest/pieces/IceElement.h"
#include "car_playtest/pieces/KeyElement.h"
#include "car_playtest/pieces/LockElement.h"
#include "car_playtest/pieces/ParabolicMovement.h"
#include "car_playtest/pieces/QuestionElement.h"
#include "car_playtest/pieces/StorageItem.h"
#include "car_playtest/pieces/TrashItem.h"
#include "engine/anim/AnimationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/UiComponents.h"
#include "foundation/FoundationComponents.h"
#include "tests/car_playtest/support/CarSceneFixture.h"
#include "tests/engine/support/TemplateFieldsCheck.h"

#include <string>
#include <vector>

namespace {

using engine_test::FieldsOf;

// Adds nothing to the car scene fixture; the derived class only gives these tests a suite name of
// their own.
class CarComponentCloneTest : public CarSceneTesting::CarScene {};

// Both tests below read this one table, so a component gets its entry here once. An entry holds
// the type name as a template writes it, the template fields as the inside of a JSON object
// without its braces, and the field check for the C++ type. Entries that set fields use the
// two-type form of FieldsOf; entries with an empty field text use the one-type form.
std::vector<engine_test::CloneCase> Cases()
{
    // Reference fields such as "txt", "iceCountText", "woodBox" and "particle" hold the name of
    // another object, "Text" or "Content". Those names have to match the targets that the clone
    // test below hands over, so rename them in both places.
    return {
        {"BarrierEmptyItem", "", FieldsOf<BarrierEmptyItem>()},
        {"BarrierItem", "", FieldsOf<BarrierItem>()},
        {"BlinkEffect", R"("flashColor": "#FF0000FF", "flashSpeed": 2)", FieldsOf<BlinkEffect, BlinkEffect>()},
        {"BlockItem", "", FieldsOf<BlockItem>()},
        {"BoxColliderOutline", R"("lineColor": "#00FF00FF", "lineWidth": 0.5, "visible": false)",
         FieldsOf<BoxColliderOutline, BoxColliderOutline>()},
        {"EditTrashItem", "", FieldsOf<EditTrashItem>()},
        {"GridItem", R"("txt": "Text")", FieldsOf<GridItem, GridItem>()},
        {"GridMapManager", R"("mapWidth": 7, "mapHeight": 8, "gridGap": [1, 2], "gridSize": [3, 4], "StartPosY": 2)",
         FieldsOf<GridMapManager, GridMapManager>()},
        {"IceElement", R"("iceCountText": "Text", "particle": "Content")", FieldsOf<IceElement, IceElement>()},
        {"KeyElement", "", FieldsOf<KeyElement>()},
        {"LockElement", "", FieldsOf<LockElement>()},
        {"ParabolicMovement", R"("height": 3, "offsetStrength": 4, "speedCurve": [[0, 0, 0, 0], [1, 2, 0, 0]],
            "enablePathOffset": false, "offsetCurve": [[0, 1, 0, 0], [1, 3, 0, 0]], "enableRotation": false,
            "rotationSpeed": 2, "smoothRotation": false, "rotationOffset": [1, 2, 3], "showPath": false,
            "pathColor": "#0000FFFF", "pathSegments": 9, "minScale": 1, "maxScale": 3, "duration": 2)",
         FieldsOf<ParabolicMovement, ParabolicMovement>()},
        {"QuestionElement", R"("woodBox": "Content", "particle": "Content")",
         FieldsOf<QuestionElement, QuestionElement>()},
        {"SlotItem", "", FieldsOf<SlotItem>()},
        {"StorageItem", "", FieldsOf<StorageItem>()},
        {"TrashItem", "", FieldsOf<TrashItem>()},
        {"TrashManager", "", FieldsOf<TrashManager>()},
    };
}

TEST_F(CarComponentCloneTest, EveryCarComponentOfTheShippedTemplatesHasACase)
{
    // The registrations go in as two separate callbacks, the shared UI, animation, physics and
    // foundation components in the first and the car components alone in the second. A new car
    // component therefore belongs in the second one.
    engine_test::CheckEveryUsedTypeHasACase(
        Cases(),
        [] {
            engine::RegisterUiComponents();
            engine::RegisterAnimationComponents();
            engine::RegisterPhysicsComponents();
            RegisterFoundationComponents();
        },
        [] { RegisterCarPlaytestComponents(); });
}

TEST_F(CarComponentCloneTest, ACloneHoldsEveryFieldItsTemplateSet)
{
    // "Text" carries a Label because the text fields of GridItem and IceElement refer to it.
    // "Content" needs no component: the entries use it for "particle" and "woodBox". A case that
    // refers to another name needs a further object here.
    const std::string targets = R"([
        {"name": "Text", "rect": {}, "components": [{"type": "Label"}]},
        {"name": "Content", "rect": {}}])";
    engine_test::CheckClones(Cases(), targets, nullptr);
}

} // namespace
