#include "engine/anim/SkeletonGraphic.h"

#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

namespace {

using SkeletonGraphicTapTest = uitest::UiScene;

TEST_F(SkeletonGraphicTapTest, AUiSkeletonCatchesTapsUntilItsRaycastTargetIsOff)
{
    MakeButton("Behind", {360, 640}, {200, 100});
    engine::RectTransform& spine = Box("spine_guide", {360, 640}, {300, 300});
    auto& graphic = spine.GetGameObject().AddComponent<engine::SkeletonGraphic>();
    driver.Step(1);
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Count("Behind"), 0);
    // The guide's finger stops catching pointer input: the tap reaches the button behind it.
    graphic.SetRaycastTarget(false);
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Count("Behind"), 1);
}

} // namespace
