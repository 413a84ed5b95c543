// The ant scene as built: its model gets exactly the headless runner's fixed geometry, the picture is
// fitted to the camera, and the scene comes up with the level the profile holds.

#include "ant_logic/game/AntGameController.h"
#include "ant_logic/game/AntLevelAttempt.h"
#include "ant_logic/simulation/SimSceneGeometry.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/pixel/AntFieldView.h"
#include "engine/render/Camera.h"
#include "tests/ant_view/support/AntSceneFixture.h"

namespace ant_view_test {
namespace {

using AntGameSceneTest = AntSceneTest;

TEST_F(AntGameSceneTest, FreshProfileBootsLevelOneWithEveryCellAndBox)
{
    LoadScene();
    ASSERT_NE(node->Attempt(), nullptr);
    EXPECT_EQ(node->Level()->levelId, 1);
    EXPECT_EQ(node->AntField()->PixelCount(), 25u);
    ASSERT_NE(BoxAt(0, 0), nullptr);
    ASSERT_NE(BoxAt(1, 0), nullptr);
    // 13 world units across the longest side of the picture.
    EXPECT_FLOAT_EQ(node->Mapper()->CellSize, SimSceneGeometry::CellSizeFor(5, 5));
}

} // namespace
} // namespace ant_view_test
