/*
 * Builds small trees of rectangles, lays them out and compares where the children end up with
 * places worked out by hand. Places are read in the group's own space from its upper-left corner,
 * so the expected numbers follow straight from padding, spacing and sizes. The first tests force a
 * rebuild at once; the later ones step frames and let the canvas do it. The last test counts
 * rebuilds to show that a change reaches the layouts above it, while layouts elsewhere and idle
 * frames see none.
 */
#include "UiTestScene.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::RectTransform;
using engine::Vector2;

class LayoutTest : public uitest::UiScene {
protected:
    /// The child's rectangle in the group's space, as (left, top, width, height) from the group's upper-left corner.
    static engine::Vector4 PlaceInGroup(const RectTransform& group, const RectTransform& child)
    {
        const auto corners = child.GetWorldCorners();
        const engine::Vector3 upperLeft = group.InverseTransformPoint(corners[1]);
        const engine::Vector3 lowerRight = group.InverseTransformPoint(corners[3]);
        const engine::Rect g = group.GetRect();
        // Local y grows upward while the result counts down from the top, hence YMax minus y. In a
        // group whose rectangle runs from -150 to 150 and -250 to 250, an upper-left corner at
        // (-140, 230) gives left 10 and top 20.
        return {upperLeft.x - g.XMin(), g.YMax() - upperLeft.y, lowerRight.x - upperLeft.x, upperLeft.y - lowerRight.y};
    }

    static void ExpectPlace(const engine::Vector4& actual, const engine::Vector4& expected, const std::string& what)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << " left";
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << " top";
        EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what << " width";
        EXPECT_NEAR(actual.w, expected.w, 1e-3f) << what << " height";
    }

    // Sibling order follows the order of sizes, which is the order the groups lay them out in. The
    // position is left at zero since a group sets it.
    std::vector<RectTransform*> Children(RectTransform& parent, const std::vector<Vector2>& sizes)
    {
        std::vector<RectTransform*> children;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            children.push_back(&Box("Item" + std::to_string(i), {0, 0}, sizes[i], &parent));
        }
        return children;
    }
};

TEST_F(LayoutTest, AVerticalGroupStacksItsChildrenFromTheTop)
{
    RectTransform& column = Box("Column", {360, 640}, {300, 500});
    auto& group = column.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    group.SetPadding({10, 10, 20, 20});
    group.SetSpacing(5);
    // Heights stay the children's own, 50, 80 and 30, while the width is still controlled and
    // becomes 300 - 2 * 10 = 280. The tops are 20, 20 + 50 + 5 = 75 and 75 + 80 + 5 = 160.
    group.SetChildControlHeight(false);
    group.SetChildForceExpandHeight(false);
    const auto items = Children(column, {{50, 50}, {50, 80}, {50, 30}});
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    ExpectPlace(PlaceInGroup(column, *items[0]), {10, 20, 280, 50}, "first");
    ExpectPlace(PlaceInGroup(column, *items[1]), {10, 75, 280, 80}, "second");
    ExpectPlace(PlaceInGroup(column, *items[2]), {10, 160, 280, 30}, "third");
    EXPECT_NEAR(group.PreferredHeight(), 20 + 50 + 5 + 80 + 5 + 30 + 20, 1e-3f);

    // Centred, the column of 170 units sits in the middle of the 460 inside the padding.
    group.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // Reversed, the last item comes first, so it starts at the top padding of 20 plus the centring
    // offset (460 - 170) / 2 = 145.
    group.SetReverseArrangement(true);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    ExpectPlace(PlaceInGroup(column, *items[2]), {10, 20 + 145, 280, 30}, "reversed, centred");
}

TEST_F(LayoutTest, AHorizontalGroupSharesTheFreeSpaceByFlexibleSize)
{
    RectTransform& row = Box("Row", {360, 640}, {400, 100});
    auto& group = row.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    group.SetSpacing(10);
    group.SetChildForceExpandWidth(false);
    const auto items = Children(row, {{10, 10}, {10, 10}});
    auto& fixed = items[0]->GetGameObject().AddComponent<engine::LayoutElement>();
    fixed.SetPreferredWidth(50);
    auto& flexible = items[1]->GetGameObject().AddComponent<engine::LayoutElement>();
    flexible.SetPreferredWidth(100);
    // The preferred widths and the spacing use 50 + 100 + 10 = 160 of the 400. The remaining 240
    // goes to the only child with a flexible width, making it 340 wide, starting at 50 + 10 = 60.
    flexible.SetFlexibleWidth(1);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    ExpectPlace(PlaceInGroup(row, *items[0]), {0, 0, 50, 100}, "fixed");
    ExpectPlace(PlaceInGroup(row, *items[1]), {60, 0, 340, 100}, "flexible");

    // A child that ignores layout is left where it was.
    flexible.SetIgnoreLayout(true);
    items[1]->SetSizeDelta({10, 10});
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_TRUE(items[1]->SizeDelta() == Vector2(10, 10));
}

TEST_F(LayoutTest, AGridFillsRowsOfEqualCellsAndAFitterSizesItsOwner)
{
    RectTransform& grid = Box("Grid", {360, 640}, {400, 10});
    auto& layout = grid.GetGameObject().AddComponent<engine::GridLayoutGroup>();
    layout.SetCellSize({100, 50});
    layout.SetSpacing({10, 5});
    layout.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout.SetConstraintCount(3);
    // Seven cells in three columns need three rows, so the fitter replaces the starting height of
    // 10 with 3 * 50 + 2 * 5 = 160. Item 4 is in row 1, column 1, at left 110 and top 55; item 6
    // opens row 2 at 2 * 55 = 110.
    auto& fitter = grid.GetGameObject().AddComponent<engine::ContentSizeFitter>();
    fitter.SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    const auto items = Children(grid, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    EXPECT_NEAR(grid.GetRect().height, 3 * 50 + 2 * 5, 1e-3f);
    ExpectPlace(PlaceInGroup(grid, *items[0]), {0, 0, 100, 50}, "first cell");
    ExpectPlace(PlaceInGroup(grid, *items[4]), {110, 55, 100, 50}, "fifth cell");
    ExpectPlace(PlaceInGroup(grid, *items[6]), {0, 110, 100, 50}, "seventh cell");

    // Only the order within the rows is mirrored: the block of three columns stays at the left of
    // the 400 units, so the first cell is at 2 * 110 = 220, not at 300.
    layout.SetStartCorner(engine::GridLayoutGroup::Corner::UpperRight);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    ExpectPlace(PlaceInGroup(grid, *items[0]), {220, 0, 100, 50}, "first cell from the right");

    // Flexible: as many columns as fit the width.
    layout.SetConstraint(engine::GridLayoutGroup::Constraint::Flexible);
    layout.SetStartCorner(engine::GridLayoutGroup::Corner::UpperLeft);
    // In 230 units, two cells and a gap take 210 and a third would need 320, so seven cells make
    // four rows. The height is passed back unchanged because the fitter sets it.
    grid.SetSizeDelta({230, grid.SizeDelta().y});
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    EXPECT_NEAR(grid.GetRect().height, 4 * 50 + 3 * 5, 1e-3f);
    ExpectPlace(PlaceInGroup(grid, *items[2]), {0, 55, 100, 50}, "two to a row");
}

TEST_F(LayoutTest, LayoutsAreRebuiltAfterTheFrameAndSizesComeFromContent)
{
    RectTransform& column = Box("Column", {360, 640}, {300, 500});
    auto& group = column.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    group.SetChildControlHeight(false);
    group.SetChildForceExpandHeight(false);
    driver.Step(1);
    RectTransform& added = Box("Added", {0, 0}, {40, 40}, &column);
    // The group anchors its children to the upper left, (0, 1), so that anchor tells whether it
    // has placed this one.
    EXPECT_FALSE(added.AnchorMin() == Vector2(0, 1)) << "not laid out before the frame ends";
    driver.Step(1);
    ExpectPlace(PlaceInGroup(column, added), {0, 0, 300, 40}, "laid out by the canvas");

    // A label's preferred size drives a fitter on it (estimated metrics: half the font size a character).
    RectTransform& caption = Box("Caption", {360, 200}, {10, 10});
    auto& label = caption.GetGameObject().AddComponent<engine::Label>();
    label.SetFontSize(20);
    // The tags are not counted: "Hello" is 5 characters and "World!" 6, at 10 units each, so the
    // wider line gives 60. Two lines at 20 give the height of 40.
    label.SetText("<color=red>Hello</color>\nWorld!");
    auto& fitter = caption.GetGameObject().AddComponent<engine::ContentSizeFitter>();
    fitter.SetHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter.SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    driver.Step(1);
    EXPECT_NEAR(caption.GetRect().width, 60.0f, 1e-3f);
    EXPECT_NEAR(caption.GetRect().height, 40.0f, 1e-3f);
    EXPECT_NEAR(engine::LayoutUtility::GetPreferredWidth(caption), 60.0f, 1e-3f);

    // A layout element of higher priority overrides what the label reports.
    auto& element = caption.GetGameObject().AddComponent<engine::LayoutElement>();
    element.SetPreferredWidth(200);
    driver.Step(1);
    EXPECT_NEAR(caption.GetRect().width, 200.0f, 1e-3f);
    EXPECT_NEAR(caption.GetRect().height, 40.0f, 1e-3f) << "no opinion on height: the label's stands";
}

// A vertical group that counts its rebuilds.
class CountingColumn : public engine::VerticalLayoutGroup {
public:
    void SetLayoutHorizontal() override
    {
        ++rebuilds;
        VerticalLayoutGroup::SetLayoutHorizontal();
    }
    int rebuilds = 0;
};

TEST_F(LayoutTest, OnlyChangedLayoutsAreRebuiltAndAChangeReachesTheLayoutsAboveIt)
{
    // Outer holds Inner (two leaves) and a tail; Other is a layout of its own; Loose is in no layout.
    auto column = [&](const std::string& name, RectTransform* parent) -> CountingColumn& {
        RectTransform& rect = Box(name, {360, 640}, {300, 600}, parent);
        auto& group = rect.GetGameObject().AddComponent<CountingColumn>();
        group.SetChildControlHeight(false);
        group.SetChildForceExpandHeight(false);
        return group;
    };
    CountingColumn& outer = column("Outer", nullptr);
    RectTransform& outerRect = *RectTransform::Of(outer.GetGameObject());
    CountingColumn& inner = column("Inner", &outerRect);
    RectTransform& innerRect = *RectTransform::Of(inner.GetGameObject());
    // Outer leaves heights alone, so Inner's height comes from its fitter, and Inner controls its
    // leaves so that their preferred heights count. A change in a leaf's height thus alters
    // Inner's height and with it the place of Tail.
    inner.SetChildControlHeight(true);
    auto& fitter = innerRect.GetGameObject().AddComponent<engine::ContentSizeFitter>();
    fitter.SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    const auto leaves = Children(innerRect, {{50, 40}, {50, 60}});
    auto& leafElement = leaves[0]->GetGameObject().AddComponent<engine::LayoutElement>();
    auto& caption = leaves[1]->GetGameObject().AddComponent<engine::Label>();
    caption.SetFontSize(20);
    RectTransform& tail = Box("Tail", {0, 0}, {50, 30}, &outerRect);
    CountingColumn& other = column("Other", nullptr);
    Children(*RectTransform::Of(other.GetGameObject()), {{20, 20}});
    RectTransform& loose = Box("Loose", {100, 100}, {20, 20});
    driver.Step(3);

    // Rebuilds that keep triggering one another would show up here as counts in frames where
    // nothing was changed.
    auto idle = [&](const std::string& after) {
        outer.rebuilds = inner.rebuilds = other.rebuilds = 0;
        driver.Step(3);
        EXPECT_EQ(outer.rebuilds + inner.rebuilds + other.rebuilds, 0) << "idle frames after " << after;
    };
    idle("the first layout");

    struct Change {
        const char* name;
        std::function<void()> apply;
        bool reachesOuter;
    };
    // Applied in this order to the same tree, each on top of the ones before. The last entry
    // depends on it: its text is the same only because the second entry set it.
    const Change changes[] = {
        {"a leaf's preferred height", [&] { leafElement.SetPreferredHeight(90); }, true},
        {"a label's text", [&] { caption.SetText("two\nlines"); }, true},
        {"a leaf deactivated", [&] { leaves[0]->GetGameObject().SetActive(false); }, true},
        {"a leaf activated again", [&] { leaves[0]->GetGameObject().SetActive(true); }, true},
        {"the leaves swapped", [&] { leaves[1]->GetGameObject().SetAsFirstSibling(); }, true},
        {"a leaf added", [&] { Box("Added", {0, 0}, {50, 25}, &innerRect); }, true},
        {"the tail's size", [&] { tail.SetSizeDelta({50, 45}); }, true},
        {"the tail moved away by hand", [&] { tail.SetAnchoredPosition({7, 7}); }, true},
        {"the leaf's element disabled", [&] { leafElement.SetEnabled(false); }, true},
        {"a rectangle in no layout moved", [&] { loose.SetAnchoredPosition({200, 300}); }, false},
        {"the same text again", [&] { caption.SetText("two\nlines"); }, false},
    };
    for (const Change& change : changes) {
        const engine::Vector4 tailBefore = PlaceInGroup(outerRect, tail);
        change.apply();
        outer.rebuilds = inner.rebuilds = other.rebuilds = 0;
        driver.Step(1);
        EXPECT_EQ(outer.rebuilds > 0, change.reachesOuter) << change.name;
        EXPECT_EQ(inner.rebuilds > 0, change.reachesOuter) << change.name << ": the inner layout with the outer";
        EXPECT_EQ(other.rebuilds, 0) << change.name << ": a layout elsewhere";
        // What the frame left is what a full rebuild gives.
        const engine::Vector4 tailAfter = PlaceInGroup(outerRect, tail);
        const engine::Vector4 innerAfter = PlaceInGroup(outerRect, innerRect);
        // The places are read before this call, since it may move things, and the counts are
        // checked before it, since it rebuilds the counted groups itself; idle resets them
        // afterwards.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(outerRect);
        ExpectPlace(PlaceInGroup(outerRect, tail), tailAfter, std::string(change.name) + ": tail");
        ExpectPlace(PlaceInGroup(outerRect, innerRect), innerAfter, std::string(change.name) + ": inner");
        if (!change.reachesOuter) {
            ExpectPlace(tailAfter, tailBefore, std::string(change.name) + ": nothing moved");
        }
        idle(change.name);
    }
    // The element was disabled by one of the changes, and this leaf has nothing else to report a
    // size. The 90 set by the first change is kept by the element and returns when it is enabled.
    EXPECT_NEAR(leaves[0]->GetRect().height, 0.0f, 1e-3f) << "without its element the leaf has no height";
    leafElement.SetEnabled(true);
    driver.Step(1);
    EXPECT_NEAR(leaves[0]->GetRect().height, 90.0f, 1e-3f) << "the element's height, laid out by the frame";
}

} // namespace
