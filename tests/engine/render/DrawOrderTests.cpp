/*
 * Runs a table of small scenes through the renderer and checks, at chosen pixels, which colour
 * ended up on top. Each case holds a builder that fills the scene through the fixture and the
 * probes to read afterwards. One loop destroys the previous scene's root objects, steps, builds,
 * steps again and renders, so the cases share one driver and one set of sorting layers. A new case
 * should therefore change nothing that outlives its root objects.
 */
#include "RenderScene.h"

#include "engine/render/SortingLayer.h"

#include <functional>
#include <vector>

namespace rendertest {
namespace {

using DrawOrder = RenderScene;

// The mask bit of layer 8, so it has to match the SetLayer(8) calls in the cases. ~kHidden is each
// layer but that one.
constexpr int kHidden = 1 << 8;

// A pixel of the frame and the colour it must show. On the 120 x 80 screen (60, 40) is the middle
// and (119, 79) the last pixel of both axes.
struct Probe {
    int x;
    int y;
    Color32 expected;
};

struct Case {
    const char* name;
    std::function<void(DrawOrder&)> build;
    std::vector<Probe> probes;
};

// The camera of most cases: sees everything, clears to black.
engine::Camera& Main(DrawOrder& t) { return t.MakeCamera("Main", 0); }

TEST_F(DrawOrder, ProbesShowWhatIsDrawnOnTop)
{
    // Later names draw over earlier ones, so "Pop" lies above "Default". The sorting layer case
    // depends on this order.
    engine::SortingLayer::SetLayers({"Default", "Pop"});
    const std::vector<Case> cases = {
        {"a deeper camera draws over a shallower one",
         [](DrawOrder& t) {
             t.MakeCamera("Low", 0).SetCullingMask(~kHidden);
             // Clearing depth only leaves the first camera's colours in place, hence the green
             // still seen at (10, 10) around the red square.
             t.MakeCamera("High", 1, engine::CameraClearFlags::Depth).SetCullingMask(kHidden);
             t.MakeSquare("Back", {0, 0, 0}, 30, Color::Green());
             t.MakeSquare("Front", {0, 0, 0}, 2, Color::Red()).GetGameObject().SetLayer(8);
         },
         {{60, 40, kRed}, {10, 10, kGreen}}},
        {"a camera drawn first is cleared over by the next",
         [](DrawOrder& t) {
             t.MakeCamera("Low", 0).SetCullingMask(~kHidden);
             // Depth -1 puts this camera before the one at 0, whose clear and large green square
             // then cover the red.
             t.MakeCamera("Early", -1, engine::CameraClearFlags::Depth).SetCullingMask(kHidden);
             t.MakeSquare("Back", {0, 0, 0}, 30, Color::Green());
             t.MakeSquare("Front", {0, 0, 0}, 2, Color::Red()).GetGameObject().SetLayer(8);
         },
         {{60, 40, kGreen}}},
        {"solid colour clears to the background",
         [](DrawOrder& t) { t.MakeCamera("Blue", 0, engine::CameraClearFlags::SolidColor, Color::Blue()); },
         {{5, 5, kBlue}, {119, 79, kBlue}}},
        {"depth only keeps the frame's opaque black",
         [](DrawOrder& t) { t.MakeCamera("Depth", 0, engine::CameraClearFlags::Depth, Color::Blue()); },
         {{5, 5, kBlack}}},
        {"nothing keeps it too",
         [](DrawOrder& t) { t.MakeCamera("Nothing", 0, engine::CameraClearFlags::Nothing, Color::Blue()); },
         {{5, 5, kBlack}}},
        {"a layer outside the culling mask is not drawn",
         [](DrawOrder& t) {
             Main(t).SetCullingMask(~kHidden);
             t.MakeSquare("Hidden", {0, 0, 0}, 4, Color::Red()).GetGameObject().SetLayer(8);
         },
         {{60, 40, kBlack}}},
        {"sorting layer wins over order",
         [](DrawOrder& t) {
             Main(t);
             // Red is farther away and has the lower order, so both weaker rules favour green.
             // Only the layer can put red on top.
             auto& a = t.MakeSquare("PopFar", {0, 0, 1}, 4, Color::Red());
             a.SetSortingLayerName("Pop");
             t.MakeSquare("DefaultNear", {0, 0, -1}, 4, Color::Green()).SetSortingOrder(10);
         },
         {{60, 40, kRed}}},
        {"order wins over distance",
         [](DrawOrder& t) {
             Main(t);
             // Distance favours the green square here, so red on top shows that the order is
             // compared first.
             t.MakeSquare("Far", {0, 0, 1}, 4, Color::Red()).SetSortingOrder(1);
             t.MakeSquare("Near", {0, 0, -1}, 4, Color::Green());
         },
         {{60, 40, kRed}}},
        {"the nearer is drawn last",
         [](DrawOrder& t) {
             Main(t);
             // The nearer square is made first, so drawing in order of creation would leave green
             // on top and fail the probe.
             t.MakeSquare("Near", {0, 0, -1}, 4, Color::Red());
             t.MakeSquare("Far", {0, 0, 1}, 4, Color::Green());
         },
         {{60, 40, kRed}}},
        {"overlay canvases draw over camera canvases",
         [](DrawOrder& t) {
             engine::Camera& camera = Main(t);
             // The high order of 50 does not lift a camera canvas over an overlay canvas, which is
             // left at its default order.
             engine::Canvas& world = t.MakeCanvas("CameraCanvas", &camera, 50);
             t.MakeImage("Green", world.GetGameObject(), Color::Green());
             engine::Canvas& overlay = t.MakeCanvas("Overlay");
             t.MakeImage("Red", overlay.GetGameObject(), Color::Red(), {60, 40}, {20, 20});
         },
         {{60, 40, kRed}, {5, 5, kGreen}}},
        {"a nested canvas that overrides sorting draws in its own turn",
         [](DrawOrder& t) {
             engine::Canvas& below = t.MakeCanvas("Below", nullptr, 0);
             engine::RectTransform& nested = engine::RectTransform::CreateObject("Nested", &below.GetGameObject());
             auto& canvas = nested.GetGameObject().AddComponent<engine::Canvas>();
             // With the override the turns are 0 for Below, 1 for Above and 5 for Nested, so red
             // covers Above's green although its parent lies under it.
             canvas.SetOverrideSorting(true);
             canvas.SetSortingOrder(5);
             t.MakeImage("Red", nested.GetGameObject(), Color::Red(), {50, 50}, {20, 20});
             engine::Canvas& above = t.MakeCanvas("Above", nullptr, 1);
             t.MakeImage("Green", above.GetGameObject(), Color::Green());
         },
         {{60, 40, kRed}, {5, 5, kGreen}}},
        {"without override the nested canvas sorts with its parent",
         [](DrawOrder& t) {
             engine::Canvas& below = t.MakeCanvas("Below", nullptr, 0);
             engine::RectTransform& nested = engine::RectTransform::CreateObject("Nested", &below.GetGameObject());
             // The same order of 5 has no effect without the override: the image goes with its
             // parent at 0 and Above, at 1, covers it.
             nested.GetGameObject().AddComponent<engine::Canvas>().SetSortingOrder(5);
             t.MakeImage("Red", nested.GetGameObject(), Color::Red(), {50, 50}, {20, 20});
             engine::Canvas& above = t.MakeCanvas("Above", nullptr, 1);
             t.MakeImage("Green", above.GetGameObject(), Color::Green());
         },
         {{60, 40, kGreen}}},
    };
    for (const Case& c : cases) {
        for (engine::GameObject* root : driver.App().RootObjects()) {
            engine::Destroy(*root);
        }
        // The step between teardown and build keeps the old scene's cameras and squares out of the
        // new picture.
        driver.Step(1);
        c.build(*this);
        driver.Step(1);
        const engine::Frame& frame = Render();
        for (const Probe& p : c.probes) {
            const Color32 at = frame.At(p.x, p.y);
            // The channels are cast to int because a byte sent to a stream would print as a
            // character.
            EXPECT_TRUE(Same(at, p.expected)) << c.name << " at (" << p.x << ", " << p.y << "): " << int(at.r) << " "
                                              << int(at.g) << " " << int(at.b) << " " << int(at.a);
        }
    }
}

} // namespace
} // namespace rendertest
