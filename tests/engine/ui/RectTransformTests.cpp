/*
 * Checks how anchors, pivot, size delta and anchored position become a rectangle and a place,
 * through direct setters and through JSON templates. Most tests hang children on one 200 x 100
 * parent centred on the origin, change something and read the geometry back without stepping the
 * driver, so values must be current as soon as a setter returns. Since that parent sits unscaled
 * at the origin unless a test changes it, world corners can be read as parent coordinates. One
 * test compares exact floats with an independent calculation; the others allow a small tolerance.
 */
#include "engine/json/Json.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// Compares each axis on its own, so a failure shows which one is off; the text names the case.
void ExpectNear(const Vector2& actual, const Vector2& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A Rect is its lower-left corner and its size, relative to the pivot. A centred 50 x 20 rectangle
// is therefore {-25, -10, 50, 20}.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// A 200 x 100 parent centred on the origin, and children placed in it.
class RectTransformTest : public ::testing::Test {
protected:
    // With no parent above it the anchors span nothing, so the size delta is the whole size.
    RectTransformTest() : parent(RectTransform::CreateObject("Parent")) { parent.SetSizeDelta({200.0f, 100.0f}); }

    // The size is the size delta added to the span between the anchors: with equal anchors it is
    // the size itself, with anchors 0 to 1 it is the difference from the parent's size.
    RectTransform& Child(const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
                         Vector2 position)
    {
        RectTransform& child = RectTransform::CreateObject(name, &parent.GetGameObject());
        child.SetAnchorMin(anchorMin);
        child.SetAnchorMax(anchorMax);
        child.SetPivot(pivot);
        child.SetSizeDelta(size);
        child.SetAnchoredPosition(position);
        return child;
    }

    // Declared before the parent, and members are initialised in that order, so the driver already
    // exists when the parent object is created.
    engine::testing::Driver driver;
    RectTransform& parent;
};

struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;             // in the child's own space
    Vector2 localPosition; // in the parent's space
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectangleAndThePlace)
{
    // The bottom band, traced: its anchors span the parent's full width, so the width is 200 - 40
    // = 160. Its anchor lies on the bottom edge at y -50, and the offset of 10 lifts the pivot to
    // -40. The pivot is on the band's own lower edge, so the rectangle starts at y 0. For the
    // top-left corner case, the anchor at (-100, 50) plus (5, -5) gives (-95, 45).
    const PlacementCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {10, 5}, {-25, -10, 50, 20}, {10, 5}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -50, 200, 100}, {0, 0}},
        {"stretched with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-90, -45, 180, 90}, {0, 0}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {30, 30}, {5, -5}, {0, -30, 30, 30}, {-95, 45}},
        {"bottom band", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 20}, {0, 10}, {-80, 0, 160, 20}, {0, -40}},
    };
    for (const PlacementCase& c : cases) {
        RectTransform& child = Child(c.name, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchoredPosition);
        ExpectRect(child.GetRect(), c.rect, c.name);
        ExpectNear(Vector2(child.LocalPosition()), c.localPosition, c.name);
        // Read back after all the setters have run: none of them may have shifted the anchored
        // position.
        ExpectNear(child.AnchoredPosition(), c.anchoredPosition, c.name);
    }
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPlaceWhenTheParentResizes)
{
    RectTransform& stretched = Child("stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0});
    RectTransform& corner = Child("corner", {0, 1}, {0, 1}, {0, 1}, {30, 30}, {5, -5});
    RectTransform& grandchild = RectTransform::CreateObject("grandchild", &stretched.GetGameObject());
    grandchild.SetAnchorMin({1, 0});
    grandchild.SetAnchorMax({1, 0});
    grandchild.SetSizeDelta({10, 10});

    // Stretched becomes 400 - 20 by 200 - 10. The corner's anchor moves to (-200, 100), and its
    // offset of (5, -5) gives (-195, 95).
    parent.SetSizeDelta({400, 200});

    ExpectRect(stretched.GetRect(), {-190, -95, 380, 190}, "stretched");
    ExpectNear(Vector2(corner.LocalPosition()), {-195, 95}, "corner");
    ExpectNear(corner.AnchoredPosition(), {5, -5}, "corner anchored");
    // The grandchild follows its own parent's new lower-right corner.
    ExpectNear(Vector2(grandchild.LocalPosition()), {190, -95}, "grandchild");
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerOnly)
{
    // A size delta of (-20, -10) around a centred pivot is shared evenly, so each corner starts 10
    // and 5 inside the parent.
    RectTransform& child = Child("child", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0});
    ExpectNear(child.OffsetMin(), {10, 5}, "offsetMin");
    ExpectNear(child.OffsetMax(), {-10, -5}, "offsetMax");

    // Moving one corner has to change the size delta and the anchored position together, or the
    // opposite corner would move too.
    child.SetOffsetMin({20, 0});
    ExpectNear(child.OffsetMin(), {20, 0}, "offsetMin after");
    ExpectNear(child.OffsetMax(), {-10, -5}, "offsetMax kept");
    // Left edge 20 in from the parent's, right edge 10 in, bottom on it, top 5 in.
    const auto corners = child.GetWorldCorners();
    // Corners run from the lower left by way of the upper left to the upper right and the lower
    // right, so 0 and 2 give the whole extent.
    EXPECT_NEAR(corners[0].x, -80.0f, 1e-3f);
    EXPECT_NEAR(corners[0].y, -50.0f, 1e-3f);
    EXPECT_NEAR(corners[2].x, 90.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 45.0f, 1e-3f);

    // A panel pulled down from the top and set on the bottom edge.
    child.SetOffsetMax({child.OffsetMax().x, -50});
    child.SetOffsetMin({child.OffsetMin().x, 0});
    EXPECT_NEAR(child.GetWorldCorners()[1].y, 0.0f, 1e-3f);
    EXPECT_NEAR(child.GetWorldCorners()[0].y, -50.0f, 1e-3f);
}

TEST_F(RectTransformTest, SizeAlongAnAxisAndInsetFromAnEdge)
{
    RectTransform& child = Child("child", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120.0f);
    EXPECT_NEAR(child.GetRect().width, 120.0f, 1e-4f);
    // The anchors still span 200, so a width of 120 is stored as 120 - 200 = -80. The height is
    // left alone.
    EXPECT_NEAR(child.SizeDelta().x, -80.0f, 1e-4f);
    EXPECT_NEAR(child.GetRect().height, 100.0f, 1e-4f);

    // The inset is measured inwards from the named edge and the size continues from there: 50 - 10
    // = 40 for the top and 40 - 30 = 10 for the bottom.
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10.0f, 30.0f);
    const auto corners = child.GetWorldCorners();
    EXPECT_NEAR(corners[1].y, 40.0f, 1e-3f); // parent top 50, 10 below it
    EXPECT_NEAR(corners[0].y, 10.0f, 1e-3f);

    // For the right edge, an inset of 0 puts the right side at 100 and the left side at 100 - 50 =
    // 50.
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 0.0f, 50.0f);
    EXPECT_NEAR(child.GetWorldCorners()[2].x, 100.0f, 1e-3f);
    EXPECT_NEAR(child.GetWorldCorners()[0].x, 50.0f, 1e-3f);
}

TEST_F(RectTransformTest, WorldCornersFollowScaleAndRotation)
{
    // With the pivot in its lower-left corner, the child's origin sits on the parent's centre, so
    // the other corners are plain multiples of its size.
    RectTransform& child = Child("child", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {0, 0});
    parent.SetLocalScale({2, 2, 1});
    parent.SetLocalEulerAngles({0, 0, 90});
    const auto corners = child.GetWorldCorners();
    // (40, 0) local: scaled to (80, 0), turned a quarter anticlockwise to (0, 80).
    EXPECT_NEAR(corners[3].x, 0.0f, 1e-3f);
    EXPECT_NEAR(corners[3].y, 80.0f, 1e-3f);
    // The upper-left corner (0, 20) is scaled to (0, 40) and turned to (-40, 0).
    EXPECT_NEAR(corners[1].x, -40.0f, 1e-3f);
    EXPECT_NEAR(corners[1].y, 0.0f, 1e-3f);
}

TEST_F(RectTransformTest, ReparentingKeepsTheAnchoredPlaceOrTheWorldPlace)
{
    RectTransform& other = RectTransform::CreateObject("Other");
    other.SetSizeDelta({400, 400});
    other.SetPosition({1000, 0, 0});

    RectTransform& kept = Child("kept", {1, 1}, {1, 1}, {0.5f, 0.5f}, {10, 10}, {-5, -5});
    // With false the anchored values stay and the place follows the new parent: its upper-right
    // corner (200, 200) plus (-5, -5) is (195, 195).
    kept.SetParent(&other, false);
    ExpectNear(kept.AnchoredPosition(), {-5, -5}, "anchored kept");
    ExpectNear(Vector2(kept.LocalPosition()), {195, 195}, "placed in the new parent");

    RectTransform& stays = Child("stays", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {30, 0});
    const Vector3 world = stays.Position();
    // With true the world place stays at x 30 and the anchored position is worked out again: 30 -
    // 1000 = -970.
    stays.SetParent(&other, true);
    EXPECT_TRUE(stays.Position() == world);
    ExpectNear(stays.AnchoredPosition(), {-970, 0}, "anchored from the world place");
}

// The rectangle computed afresh from the anchors, sizes and pivots up the chain.
Vector2 SizeOf(const RectTransform& rect)
{
    // The recursion ends at the root, where the parent size is zero. For the leaf below before any
    // change: the middle is 180 x 90, the leaf's anchors span 0.75 by 0.5 of it, 135 x 45, and its
    // size delta (-3, 7) makes 132 x 52.
    const RectTransform* parent = rect.ParentRect();
    const Vector2 parentSize = parent != nullptr ? SizeOf(*parent) : Vector2{};
    return Vector2::Scale(parentSize, rect.AnchorMax() - rect.AnchorMin()) + rect.SizeDelta();
}

TEST_F(RectTransformTest, RectanglesFollowEveryChangeAboveThemBitForBit)
{
    RectTransform& middle = Child("middle", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0});
    RectTransform& leaf = RectTransform::CreateObject("leaf", &middle.GetGameObject());
    leaf.SetAnchorMin({0.25f, 0});
    leaf.SetAnchorMax({1, 0.5f});
    leaf.SetSizeDelta({-3, 7});
    leaf.SetPivot({0, 1});
    RectTransform& other = RectTransform::CreateObject("Other");
    other.SetSizeDelta({333, 77});
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes build on each other, so their order matters. Resizing the other parent only
    // reaches the leaf because the middle was moved under it a few steps earlier.
    const Case cases[] = {
        {"the top resizes", [&] { parent.SetSizeDelta({640, 480}); }},
        {"the middle's lower anchor", [&] { middle.SetAnchorMin({0.1f, 0.3f}); }},
        {"the middle's upper anchor", [&] { middle.SetAnchorMax({0.7f, 0.9f}); }},
        {"the middle's size", [&] { middle.SetSizeDelta({15, -5}); }},
        {"the middle along an axis", [&] { middle.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 61); }},
        {"the middle pinned to an edge",
         [&] { middle.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 4, 90); }},
        {"the middle's corner", [&] { middle.SetOffsetMax({12, 3}); }},
        {"the middle under another parent", [&] { middle.SetParent(&other, false); }},
        {"the leaf's pivot", [&] { leaf.SetPivot({0.5f, 0.25f}); }},
        {"the leaf's own size", [&] { leaf.SetSizeDelta({8, -2}); }},
        {"the new parent resizes", [&] { other.SetSizeDelta({90, 1000}); }},
    };
    for (const Case& c : cases) {
        // Read first, so that what was kept is what the change must replace.
        (void)leaf.GetRect();
        (void)leaf.GetWorldCorners();
        c.change();
        const Vector2 size = SizeOf(leaf);
        // The pivot is the origin of the rectangle's own space, so the lower-left corner lies at
        // minus pivot times size.
        const Rect expected(-Vector2::Scale(leaf.Pivot(), size), size);
        const Rect actual = leaf.GetRect();
        // Exact comparison, unlike the helpers above: a reworked calculation that rounds
        // differently from SizeOf fails here even if it is equal on paper.
        EXPECT_EQ(actual.x, expected.x) << c.what;
        EXPECT_EQ(actual.y, expected.y) << c.what;
        EXPECT_EQ(actual.width, expected.width) << c.what;
        EXPECT_EQ(actual.height, expected.height) << c.what;
        // Corner 2 is the upper right, so it must match the expected rectangle's maximum carried
        // through the leaf's matrix.
        const Vector3 corner = leaf.GetWorldCorners()[2];
        const Vector3 placed = leaf.LocalToWorldMatrix().MultiplyPoint3x4({expected.XMax(), expected.YMax(), 0});
        EXPECT_EQ(corner.x, placed.x) << c.what;
        EXPECT_EQ(corner.y, placed.y) << c.what;
    }
}

TEST_F(RectTransformTest, TemplateRectBlocksPlaceTheTreeWhenItIsBuilt)
{
    const engine::Json description = engine::ParseJson(R"({"name": "Panel",
        "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 200], "anchoredPosition": [0, 0, -1]},
        "children": [{"name": "Bar", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                             "sizeDelta": [-20, 40], "anchoredPosition": [0, -10], "scale": 2}}]})")
                                         .value;
    engine::GameObject* panel = engine::Templates::InstantiateJson(description, nullptr, "test panel");
    ASSERT_NE(panel, nullptr);
    RectTransform* bar = RectTransform::Of(*panel->Find("Bar"));
    ASSERT_NE(bar, nullptr);
    // Bar spans Panel's 300 less 20 and hangs from its own top edge, so y runs from -40 to 0. The
    // scale of 2 is not part of the rectangle.
    ExpectRect(bar->GetRect(), {-140, -40, 280, 40}, "bar");
    // Panel's top edge is at 100, and the anchored y of -10 puts Bar's pivot at 90.
    ExpectNear(Vector2(bar->LocalPosition()), {0, 90}, "bar place");
    EXPECT_FLOAT_EQ(bar->LocalScale().x, 2.0f);
    // A third number in anchoredPosition goes to the local z.
    EXPECT_FLOAT_EQ(RectTransform::Of(*panel)->LocalPosition().z, -1.0f);
}

TEST_F(RectTransformTest, RectanglesUnderAPlainRootArePlacedToo)
{
    const engine::Json description = engine::ParseJson(R"({"name": "Holder", "transform": {"position": [5, 0, 0]},
        "children": [{"name": "Panel", "rect": {"sizeDelta": [300, 200]},
                      "children": [{"name": "Corner", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [10, 10]}},
                                   {"name": "Plain", "components": [{"type": "Image"}]}]}]})")
                                         .value;
    // The capture must be in place before the template is built, because the warning is logged
    // while it loads.
    const engine::ScopedLogCapture log;
    engine::GameObject* holder = engine::Templates::InstantiateJson(description, nullptr, "holder");
    ASSERT_NE(holder, nullptr);
    // Holder has only a plain transform, yet Panel still gets its 300 x 200 and its upper-right
    // corner lies at (150, 100). Holder's own x of 5 doesn't show in a local position.
    ExpectNear(Vector2(RectTransform::Of(*holder->Find("Panel/Corner"))->LocalPosition()), {150, 100}, "corner");
    EXPECT_TRUE(
        log.Contains("\"Holder/Panel/Plain\" shows a UI graphic without a rectangle", engine::LogLevel::Warning));
}

TEST_F(RectTransformTest, TemplateRectBlockWithAnUnknownFieldFailsTheLoad)
{
    const engine::Json description = engine::ParseJson(R"({"name": "Panel", "rect": {"anchor": [0, 0]}})").value;
    std::string error;
    const engine::ScopedLogCapture log;
    // One unknown field rejects the whole template: the result is null, and the error names both
    // the field and the description's source.
    EXPECT_EQ(engine::Templates::InstantiateJson(description, nullptr, "broken panel", &error), nullptr);
    EXPECT_NE(error.find("unknown field \"anchor\""), std::string::npos) << error;
    EXPECT_NE(error.find("broken panel"), std::string::npos) << error;
}

} // namespace
