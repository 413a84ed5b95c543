// The HUD leaves the box columns free: at every screen size no HUD button lies over a box of the
// widest level (five columns) that shows on the screen.

#include "ant_view/box/AntBoxView.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/ScreenChecks.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/ant_view/game/PropSceneFixture.h"

#include <algorithm>

namespace ant_view_test {
namespace {

// Projects the collider of each box onto the screen and intersects the result with the screen area
// of each active HUD button, in whole pixels. The scene is loaded anew for each screen size, and
// boxes wholly outside the screen are skipped. A lower limit on the boxes compared keeps the test
// from passing with nothing checked.
class HudLayoutTest : public PropSceneTest {};

// The screen area of a box: its collider's world bounds seen by the main camera.
engine::raster::PixelRect ScreenAreaOf(const engine::Bounds& bounds)
{
    const engine::Camera& camera = *engine::Camera::Main();
    // The limits start inverted, so the first corner replaces all four of them.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // The three low bits of the number choose the maximum or minimum on x, y and z: corner 5
    // (binary 101) takes the maximum x, minimum y and maximum z. All eight are projected because,
    // depending on the view, any of them can be the outermost on the screen.
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 world{(corner & 1) != 0 ? bounds.Max().x : bounds.Min().x,
                                    (corner & 2) != 0 ? bounds.Max().y : bounds.Min().y,
                                    (corner & 4) != 0 ? bounds.Max().z : bounds.Min().z};
        const engine::Vector3 point = camera.WorldToScreenPoint(world);
        minX = std::min(minX, point.x);
        minY = std::min(minY, point.y);
        maxX = std::max(maxX, point.x);
        maxY = std::max(maxY, point.y);
    }
    // The casts drop the fraction, and clipping to the screen leaves an empty rectangle for a box
    // wholly outside it, which the caller uses to skip the box.
    return engine::raster::PixelRect{static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX),
                                     static_cast<int>(maxY)}
        .Intersect({0, 0, engine::Screen::Width(), engine::Screen::Height()});
}

TEST_F(HudLayoutTest, NoHudButtonLiesOverABoxOfFiveColumnsAtAnyScreenSize)
{
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{720, 1280}, Size{720, 1560}, Size{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // The size is set before the scene loads, so that the HUD and the camera start up with it.
        driver->SetScreenSize(size.width, size.height);
        LoadScene();
        GiveProps(3);
        Play(Level(12, 15, 5, 6, 6)); // 180 ants for 180 cells
        engine::GameObject* hud = driver->Find(UnderRoot("GameUIPanel"));
        ASSERT_NE(hud, nullptr);
        int boxes = 0;
        for (int col = 0; col < 5; ++col) {
            for (std::size_t i = 0; i < 6; ++i) {
                AntBoxView* box = BoxAt(col, i);
                ASSERT_NE(box, nullptr);
                const engine::Collider* collider = box->GetGameObject().GetComponentInChildren<engine::Collider>(true);
                ASSERT_NE(collider, nullptr);
                const engine::raster::PixelRect area = ScreenAreaOf(collider->GetBounds());
                if (area.Empty()) {
                    continue; // below the screen's edge
                }
                ++boxes;
                for (const engine::Button* button : hud->GetComponentsInChildren<engine::Button>()) {
                    const std::optional<engine::raster::PixelRect> over =
                        engine::testing::ScreenChecks::ScreenArea(*engine::RectTransform::Of(button->GetGameObject()));
                    // A button without a screen area covers nothing and passes.
                    EXPECT_TRUE(!over || over->Intersect(area).Empty())
                        << button->GetGameObject().Name() << " over the box " << i << " of column " << col;
                }
            }
        }
        // Five columns with three boxes each make 15. Without this limit, a view that pushed the
        // columns off the screen would pass.
        EXPECT_GE(boxes, 15) << "at least the first three boxes of every column show";
    }
}

} // namespace
} // namespace ant_view_test
