// The shared components, each built from a template entry that sets every field and then cloned: the
// copy holds the same fields (tests/engine/support/TemplateFieldsCheck.h).

#include "engine/ui/Selectable.h"
#include "foundation/components/AnnularSlider.h"
#include "foundation/components/CountDown.h"
#include "foundation/components/FontBeat.h"
#include "foundation/components/FontCurve.h"
#include "foundation/components/HeadFrame.h"
#include "foundation/components/HomeSiderList.h"
#include "foundation/components/ScrollTabBarEx.h"
#include "foundation/components/SiderListRange.h"
#include "foundation/components/ToggleButton.h"
#include "tests/engine/support/TemplateFieldsCheck.h"
#include "tests/foundation/support/ScreenFixture.h"

#include <string>
#include <vector>

namespace {

using engine_test::FieldsOf;

class SharedComponentCloneTest : public foundation_test::ScreenFixture {};

TEST_F(SharedComponentCloneTest, ACloneHoldsEveryFieldItsTemplateSet)
{
    const std::vector<engine_test::CloneCase> cases = {
        {"AnnularSlider", R"("interactable": false, "transition": "None", "targetGraphic": "Graphic",
            "fillImage": "Graphic", "handleRect": "Content", "fillOrigin": 2, "clockwise": true,
            "wholeNumbers": true, "minValue": 1, "maxValue": 9, "maxAngle": 180, "value": 5, "radius": 20,
            "towardCenter": true)",
         FieldsOf<AnnularSlider, engine::Selectable, AnnularSlider>()},
        {"CountDown", R"("showTodayResidueTime": true, "Is_RichText": false, "EndSecond": 123)",
         FieldsOf<CountDown, CountDown>()},
        {"FontBeat", R"("StartIndex": 1, "EndIndex": 3, "Speed": 2, "Density": 0.5, "Magnitude": 4)",
         FieldsOf<FontBeat, FontBeat>()},
        {"FontCurve", R"("curve": [[0, 0, 0, 0], [0.5, 3, 0, 0], [1, 6, 0, 0]], "curveMultiplier": 2)",
         FieldsOf<FontCurve, FontCurve>()},
        {"HeadFrame", R"("img_head": "Graphic", "img_frame": "Graphic", "Skeleton_frame": "Skeleton")",
         FieldsOf<HeadFrame, HeadFrame>()},
        {"HomeSiderList", R"("m_ArrowTop": "Graphic", "m_ArrowBtm": "Text", "m_RectTran": "Content",
            "m_ScrollRect": "Scroll", "m_ItemSpace": 3, "m_AliginTop": 4)",
         FieldsOf<HomeSiderList, HomeSiderList>()},
        {"ScrollTabBarEx", R"("dots": ["Dot"], "moveDelta": 5, "DebugModel": true)",
         FieldsOf<ScrollTabBarEx, ScrollTabBarEx>()},
        {"SiderListRange", R"("m_RectLeftList": "Content", "m_RectRightList": "Content", "m_RectLT": "Content",
            "m_RectLB": "Content", "m_RectRT": "Content", "m_RectRB": "Content")",
         FieldsOf<SiderListRange, SiderListRange>()},
        {"ToggleButton", R"("ImgHandle": "Graphic", "ImgOn": "Graphic", "ImgOff": "Graphic", "TxtOn": "Text",
            "TxtOff": "Text", "TxtTitle": "Text")",
         FieldsOf<ToggleButton, ToggleButton>()},
    };
    // Targets for the fields that name other objects by path.
    const std::string targets = R"([
        {"name": "Graphic", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "Text", "rect": {}, "components": [{"type": "Label"}]},
        {"name": "Content", "rect": {}},
        {"name": "Dot", "rect": {}, "components": [{"type": "Toggle"}]},
        {"name": "Skeleton", "rect": {}, "components": [{"type": "SkeletonGraphic"}]},
        {"name": "Scroll", "rect": {}, "components": [{"type": "ScrollRect"}]}])";
    engine_test::CheckClones(cases, targets, &ui.Root()->GetGameObject());
}

} // namespace
