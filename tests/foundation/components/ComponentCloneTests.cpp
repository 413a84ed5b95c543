// The shared components, each built from a template entry that sets every field and then cloned: the
// copy holds the same fields (tests/engine/support/TemplateFieldsCheck.h). Every shared component that a
// shipped template uses has a case.

#include "engine/anim/AnimationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiComponents.h"
#include "foundation/FoundationComponents.h"
#include "foundation/components/AnnularSlider.h"
#include "foundation/components/CountDown.h"
#include "foundation/components/FontBeat.h"
#include "foundation/components/FontCurve.h"
#include "foundation/components/HeadFrame.h"
#include "foundation/components/HomeSiderList.h"
#include "foundation/components/LoadingRotate.h"
#include "foundation/components/PreviewProps.h"
#include "foundation/components/ScrollTabBarEx.h"
#include "foundation/components/SiderListRange.h"
#include "foundation/components/ToggleButton.h"
#include "foundation/scroll_list/HorizontalLoopLayoutGroup.h"
#include "foundation/scroll_list/LoopGridLayout.h"
#include "foundation/scroll_list/ScrollRectLoop.h"
#include "foundation/scroll_list/VerticalLoopLayoutGroup.h"
#include "foundation/scroll_list/demo/TestLayout.h"
#include "foundation/tools/EditPreviewBtn.h"
#include "foundation/tools/SettingHeadFrame.h"
#include "foundation/tools/SpriteRef.h"
#include "rewards/AwardTip.h"
#include "tests/engine/support/TemplateFieldsCheck.h"
#include "tests/foundation/support/ScreenFixture.h"

#include <string>
#include <vector>

namespace {

using engine_test::FieldsOf;

// Adds nothing to the screen fixture except a suite name of its own. Both tests below work from
// the single list that Cases() returns. The first compares the list with the component types that
// templates use, and the second clones each entry. One new row therefore extends both checks, and
// a row taken out for one test is lost to the other as well.
class SharedComponentCloneTest : public foundation_test::ScreenFixture {};

// The row and column group fields of the linear recycling layouts.
constexpr const char* kLoopLinear = R"("padding": [1, 2, 3, 4], "childAlignment": "MiddleCenter", "spacing": 7,
    "childForceExpandWidth": false, "childForceExpandHeight": false, "childControlWidth": false,
    "childControlHeight": false, "childScaleWidth": true, "childScaleHeight": true, "reverseArrangement": true)";

// A row holds the type name a template would use, the JSON fields for that component, and the
// field list to compare. The JSON is a bare run of "name": value pairs without outer braces, so it
// has to stay valid when placed inside a component object. Values that refer to scene objects,
// such as "Graphic" or "Content", must match a name in the targets of
// ACloneHoldsEveryFieldItsTemplateSet, while "award_tip" and the icon names are resources instead.
std::vector<engine_test::CloneCase> Cases()
{
    // FieldsOf takes the component first and then the classes whose fields are compared.
    // AnnularSlider lists engine::Selectable as well as itself, because "interactable",
    // "transition" and "targetGraphic" are set in its row too. The two linear loop layouts list
    // only their two base classes and so can share kLoopLinear. ScrollRectLoop has an empty field
    // string and names no field class. A field added to a component needs a value in its row here,
    // or the clone check has nothing set to compare.
    return {
        {"AnnularSlider", R"("interactable": false, "transition": "None", "targetGraphic": "Graphic",
            "fillImage": "Graphic", "handleRect": "Content", "fillOrigin": 2, "clockwise": true,
            "wholeNumbers": true, "minValue": 1, "maxValue": 9, "maxAngle": 180, "value": 5, "radius": 20,
            "towardCenter": true)",
         FieldsOf<AnnularSlider, engine::Selectable, AnnularSlider>()},
        {"AwardTip", R"("itemRoot": "Content", "itemPrefab": "UIManager/Common/award_tip")",
         FieldsOf<AwardTip, AwardTip>()},
        {"CountDown", R"("showTodayResidueTime": true, "Is_RichText": false, "EndSecond": 123)",
         FieldsOf<CountDown, CountDown>()},
        {"EditPreviewBtn", R"("pressDown": "Graphic", "pressUp": "Text")", FieldsOf<EditPreviewBtn, EditPreviewBtn>()},
        {"FontBeat", R"("StartIndex": 1, "EndIndex": 3, "Speed": 2, "Density": 0.5, "Magnitude": 4)",
         FieldsOf<FontBeat, FontBeat>()},
        {"FontCurve", R"("curve": [[0, 0, 0, 0], [0.5, 3, 0, 0], [1, 6, 0, 0]], "curveMultiplier": 2)",
         FieldsOf<FontCurve, FontCurve>()},
        {"HeadFrame", R"("img_head": "Graphic", "img_frame": "Graphic", "Skeleton_frame": "Skeleton")",
         FieldsOf<HeadFrame, HeadFrame>()},
        {"HomeSiderList", R"("m_ArrowTop": "Graphic", "m_ArrowBtm": "Text", "m_RectTran": "Content",
            "m_ScrollRect": "Scroll", "m_ItemSpace": 3, "m_AliginTop": 4)",
         FieldsOf<HomeSiderList, HomeSiderList>()},
        {"HorizontalLoopLayoutGroup", kLoopLinear,
         FieldsOf<HorizontalLoopLayoutGroup, engine::LayoutGroup, engine::HorizontalOrVerticalLayoutGroup>()},
        {"LoadingRotate", R"("speed": 90)", FieldsOf<LoadingRotate, LoadingRotate>()},
        {"LoopGridLayout", R"("padding": [1, 2, 3, 4], "childAlignment": "MiddleCenter", "startCorner": "LowerRight",
            "startAxis": "Vertical", "cellSize": [30, 40], "spacing": [5, 6], "constraint": "FixedRowCount",
            "constraintCount": 3)",
         FieldsOf<LoopGridLayout, engine::LayoutGroup, LoopGridLayout>()},
        {"PreviewProps", R"("propsSprite": "Graphic", "amoutLabel": "Text")", FieldsOf<PreviewProps, PreviewProps>()},
        {"ScrollRectLoop", "", FieldsOf<ScrollRectLoop>()},
        {"ScrollTabBarEx", R"("dots": ["Dot"], "moveDelta": 5, "DebugModel": true)",
         FieldsOf<ScrollTabBarEx, ScrollTabBarEx>()},
        {"SettingHeadFrame", R"("sk": "Skeleton")", FieldsOf<SettingHeadFrame, SettingHeadFrame>()},
        {"SiderListRange", R"("m_RectLeftList": "Content", "m_RectRightList": "Content", "m_RectLT": "Content",
            "m_RectLB": "Content", "m_RectRT": "Content", "m_RectRB": "Content")",
         FieldsOf<SiderListRange, SiderListRange>()},
        {"SpriteRef", R"("sprites": ["icon_gold", "icon_star"])", FieldsOf<SpriteRef, SpriteRef>()},
        {"TestLayout", R"("modelType": 1, "TestTrans": "Content", "TestTrans2": "Graphic", "TestAddCellBtn": "Button",
            "TestFocusBtn": "Button")",
         FieldsOf<TestLayout, TestLayout>()},
        {"ToggleButton", R"("ImgHandle": "Graphic", "ImgOn": "Graphic", "ImgOff": "Graphic", "TxtOn": "Text",
            "TxtOff": "Text", "TxtTitle": "Text")",
         FieldsOf<ToggleButton, ToggleButton>()},
        {"VerticalLoopLayoutGroup", kLoopLinear,
         FieldsOf<VerticalLoopLayoutGroup, engine::LayoutGroup, engine::HorizontalOrVerticalLayoutGroup>()},
    };
}

// Guards the list itself: the clone test below can only speak for types that have a row, so a
// shared component that a template starts to use without one has to fail here.
TEST_F(SharedComponentCloneTest, EverySharedComponentOfTheShippedTemplatesHasACase)
{
    // The registrations go in as two separate callables, the engine's groups in the first and the
    // foundation's in the second, which keeps the two sets of types apart for the check. A new
    // engine registration belongs in the first lambda, since in the second its types would be
    // counted with the shared ones.
    engine_test::CheckEveryUsedTypeHasACase(
        Cases(),
        [] {
            // Nothing is registered at this point. The lambdas capture nothing and run only when
            // the check calls them.
            engine::RegisterUiComponents();
            engine::RegisterAnimationComponents();
            engine::RegisterPhysicsComponents();
        },
        [] { RegisterFoundationComponents(); });
}

// Each target carries the component its users need: "Graphic" has an Image, "Text" a Label, and
// "Content" only a rect for fields that want a transform. EditPreviewBtn, for example, points
// "pressDown" at "Graphic" and "pressUp" at "Text", so a clone that mixed up the two would differ
// from its source.
TEST_F(SharedComponentCloneTest, ACloneHoldsEveryFieldItsTemplateSet)
{
    // Targets for the fields that name other objects by path.
    const std::string targets = R"([
        {"name": "Graphic", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "Text", "rect": {}, "components": [{"type": "Label"}]},
        {"name": "Content", "rect": {}},
        {"name": "Dot", "rect": {}, "components": [{"type": "Toggle"}]},
        {"name": "Skeleton", "rect": {}, "components": [{"type": "SkeletonGraphic"}]},
        {"name": "Scroll", "rect": {}, "components": [{"type": "ScrollRect"}]},
        {"name": "Button", "rect": {}, "components": [{"type": "Button"}]}])";
    // The fixture's root object is passed along with the targets, so the objects have a place in
    // the test's own UI.
    engine_test::CheckClones(Cases(), targets, &ui.Root()->GetGameObject());
}

} // namespace
