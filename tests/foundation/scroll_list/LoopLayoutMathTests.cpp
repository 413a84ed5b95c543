/*
 * Checks list and grid layout arithmetic without a scene: sizes go in as plain numbers, and
 * offsets, frames and rects are compared with hand-worked results. Linear layouts are measured
 * first, and stacking then needs those totals along with the content size. Both passes read
 * entries through a callback, and placing reports through a second one. Grids need no callbacks,
 * since one cell size serves the whole grid; a frame is computed first and entry offsets are read
 * from it. The last tests cover visibility and a model's rect.
 */
#include "foundation/scroll_list/LoopLayoutMath.h"

#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

using namespace LoopLayoutMath;

// A model of a fixed cell kind, for lists built in tests.
class PlainModel final : public BaseLoopModel {
public:
    std::string CellName() const override { return "Plain"; }
};

// Entry cells that report fixed sizes; an entry without sizes has no cell.
struct FakeCells {
    std::vector<std::optional<MeasuredCell>> cells;
    int measured = 0;

    MeasureEntry Measure()
    {
        // The callback holds a pointer to this struct, which must outlive it, and reads cells
        // without a bounds check.
        return [this](std::size_t i) {
            ++measured;
            return cells[i];
        };
    }
};

struct LayoutRecorder {
    // Keyed by entry, so iteration follows entry order whatever order the layout reports in, and a
    // skipped entry has no key.
    std::map<std::size_t, std::pair<float, float>> placed;
    RecordEntry Record()
    {
        return [this](std::size_t i, float offset, float size) { placed[i] = {offset, size}; };
    }
};

MeasuredCell Cell(float min, float preferred, float flexible = 0.0f, float own = 0.0f)
{
    return {{min, preferred, flexible}, own};
}

TEST(LoopLayoutMath, EmptyListGivesPaddingAloneAndRecordsNothing)
{
    FakeCells none;
    LayoutRecorder recorder;
    // In order: leading padding, both paddings together, alignment, spacing, size control. With no
    // entries the totals are the 30 alone, and the spacing adds nothing.
    const AxisSettings axis{20.0f, 30.0f, 0.0f, 10.0f, true};
    for (const bool stacking : {true, false}) {
        const AxisTotals totals = MeasureLinearAxis(0, stacking, axis, none.Measure());
        EXPECT_FLOAT_EQ(totals.min, 30.0f);
        EXPECT_FLOAT_EQ(totals.preferred, 30.0f);
        EXPECT_FLOAT_EQ(totals.flexible, 0.0f);
    }
    PlaceLinearStacking(0, axis, {30.0f, 30.0f, 0.0f}, 100.0f, none.Measure(), recorder.Record());
    PlaceLinearAcross(0, axis, 100.0f, none.Measure(), recorder.Record());
    EXPECT_TRUE(recorder.placed.empty());
}

TEST(LoopLayoutMath, VerticalListStacksPreferredHeightsWithSpacingAndTopPadding)
{
    FakeCells cells{{Cell(0, 100), Cell(0, 150), Cell(0, 50)}};
    const AxisSettings y{20.0f, 20.0f, 0.0f, 10.0f, true};
    const AxisTotals totals = MeasureLinearAxis(3, true, y, cells.Measure());
    // 100 + 150 + 50, two gaps of 10 and 20 of padding make 340. The minimums are zero, which
    // leaves gaps and padding: 40.
    EXPECT_FLOAT_EQ(totals.preferred, 340.0f);
    EXPECT_FLOAT_EQ(totals.min, 40.0f);

    LayoutRecorder recorder;
    // The content equals the preferred total, so there is no spare room and each entry follows the
    // last: 20, 20 + 100 + 10 = 130, 130 + 150 + 10 = 290.
    PlaceLinearStacking(3, y, totals, totals.preferred, cells.Measure(), recorder.Record());
    ASSERT_EQ(recorder.placed.size(), 3u);
    EXPECT_FLOAT_EQ(recorder.placed[0].first, 20.0f);
    EXPECT_FLOAT_EQ(recorder.placed[1].first, 130.0f);
    EXPECT_FLOAT_EQ(recorder.placed[2].first, 290.0f);
    EXPECT_FLOAT_EQ(recorder.placed[1].second, 150.0f);
}

TEST(LoopLayoutMath, StackingShareOfSpareRoom)
{
    struct Case {
        const char* what;
        float alignment;
        float content;
        std::vector<std::optional<MeasuredCell>> cells;
        bool control;
        std::vector<std::pair<float, float>> expected;
    };
    // Two cells of 100 and a gap of 10 want 210, so 300 leaves 90 spare: alignment 0.5 starts the
    // block at 45, while flexible weights 1 and 3 take 22.5 and 67.5. With minimums of 50 the
    // block needs 110, so 160 lies halfway to 210 and each cell gets 75. A cell of own size 60,
    // centred in its share of 100, starts at 20.
    const Case cases[] = {
        // More room than preferred and nothing flexible: the block moves by the alignment.
        {"centred block", 0.5f, 300.0f, {Cell(0, 100), Cell(0, 100)}, true, {{45, 100}, {155, 100}}},
        {"lower block", 1.0f, 300.0f, {Cell(0, 100), Cell(0, 100)}, true, {{90, 100}, {200, 100}}},
        // Flexible entries share the spare room.
        {"flexible share", 0.0f, 300.0f, {Cell(0, 100, 1), Cell(0, 100, 3)}, true, {{0, 122.5f}, {132.5f, 167.5f}}},
        // Less room than preferred: sizes between min and preferred.
        {"squeezed", 0.0f, 110.0f, {Cell(50, 100), Cell(50, 100)}, true, {{0, 50}, {60, 50}}},
        {"half squeezed", 0.0f, 160.0f, {Cell(50, 100), Cell(50, 100)}, true, {{0, 75}, {85, 75}}},
        // A skipped entry (no cell) takes no room and no spacing.
        {"skipped entry", 0.0f, 210.0f, {Cell(0, 100), std::nullopt, Cell(0, 100)}, true, {{0, 100}, {110, 100}}},
        // Without size control the cell keeps its size and is aligned inside its share.
        {"own size", 0.5f, 210.0f, {Cell(0, 100, 0, 60), Cell(0, 100, 0, 80)}, false, {{20, 60}, {120, 80}}},
    };
    for (const Case& c : cases) {
        FakeCells cells{c.cells};
        const AxisSettings axis{0.0f, 0.0f, c.alignment, 10.0f, c.control};
        const AxisTotals totals = MeasureLinearAxis(c.cells.size(), true, axis, cells.Measure());
        LayoutRecorder recorder;
        PlaceLinearStacking(c.cells.size(), axis, totals, c.content, cells.Measure(), recorder.Record());
        ASSERT_EQ(recorder.placed.size(), c.expected.size()) << c.what;
        // Results are matched by position, not by entry number: in the skipped case k = 1 stands
        // for entry 2.
        std::size_t k = 0;
        for (const auto& [entry, placed] : recorder.placed) {
            EXPECT_FLOAT_EQ(placed.first, c.expected[k].first) << c.what << " entry " << entry;
            EXPECT_FLOAT_EQ(placed.second, c.expected[k].second) << c.what << " entry " << entry;
            ++k;
        }
    }
}

TEST(LoopLayoutMath, AcrossAxisTakesTheInnerWidthWithinMinAndPreferred)
{
    struct Case {
        const char* what;
        MeasuredCell cell;
        float alignment;
        bool control;
        float offset;
        float size;
    };
    // Content 200 wide, padding 10 and 30: inner width 160.
    const Case cases[] = {
        {"preferred below inner", Cell(0, 100), 0.0f, true, 10, 100},
        {"preferred below inner, centred", Cell(0, 100), 0.5f, true, 40, 100},
        {"preferred above inner", Cell(0, 300), 0.0f, true, 10, 160},
        {"min above inner", Cell(180, 300), 1.0f, true, -10, 180},
        {"flexible fills", Cell(0, 100, 1), 0.5f, true, 10, 160},
        {"own size, centred", Cell(0, 100, 0, 40), 0.5f, false, 70, 40},
    };
    // The size is the inner 160 held between minimum and preferred, and the alignment divides what
    // is left: a centred 100 starts at 10 + 30 = 40. A minimum of 180 is kept although it
    // overflows, so the spare room is -20 and full alignment starts the cell at 10 - 20 = -10.
    for (const Case& c : cases) {
        FakeCells cells{{c.cell}};
        const AxisSettings axis{10.0f, 40.0f, c.alignment, 5.0f, c.control};
        const AxisTotals totals = MeasureLinearAxis(1, false, axis, cells.Measure());
        // The total uses the preferred size even where the cell keeps its own: the last case
        // measures 100 + 40, not 40 + 40.
        EXPECT_FLOAT_EQ(totals.preferred, std::max(c.cell.sizes.preferred, c.cell.sizes.min) + 40.0f) << c.what;
        LayoutRecorder recorder;
        PlaceLinearAcross(1, axis, 200.0f, cells.Measure(), recorder.Record());
        EXPECT_FLOAT_EQ(recorder.placed[0].first, c.offset) << c.what;
        EXPECT_FLOAT_EQ(recorder.placed[0].second, c.size) << c.what;
    }
}

GridSettings TwelveInThreeColumns()
{
    GridSettings grid;
    grid.constraint = Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.cellSize = {100.0f, 100.0f};
    grid.spacing = {10.0f, 10.0f};
    return grid;
}

TEST(LoopLayoutMath, GridCornersAndAxes)
{
    struct Case {
        Corner corner;
        Axis axis;
        std::size_t entry;
        engine::Vector2 expected;
    };
    // 12 entries in 3 columns and 4 rows on a content that fits them exactly (320 x 430).
    const Case cases[] = {
        {Corner::UpperLeft, Axis::Horizontal, 4, {110, 110}},
        {Corner::LowerRight, Axis::Horizontal, 4, {110, 220}},
        {Corner::UpperRight, Axis::Horizontal, 0, {220, 0}},
        {Corner::LowerLeft, Axis::Horizontal, 0, {0, 330}},
        {Corner::UpperLeft, Axis::Horizontal, 11, {220, 330}},
        // Filling columns first: 3 columns of 4 rows each.
        {Corner::UpperLeft, Axis::Vertical, 4, {110, 0}},
        {Corner::UpperLeft, Axis::Vertical, 11, {220, 330}},
        {Corner::LowerRight, Axis::Vertical, 1, {220, 220}},
    };
    // Entry 4 filled by rows is column 1, row 1, at (110, 110). Starting from the lower right
    // mirrors both indexes, to column 3 - 1 - 1 = 1 and row 4 - 1 - 1 = 2, at (110, 220). Filled
    // by columns of four, entry 4 opens column 1 at (110, 0).
    for (const Case& c : cases) {
        GridSettings grid = TwelveInThreeColumns();
        grid.startCorner = c.corner;
        grid.startAxis = c.axis;
        const AxisTotals x = MeasureGridX(12, grid);
        // Y comes after x because it takes the width: 12 entries in 3 columns make 4 rows, 4 x 100
        // + 3 x 10 = 430.
        const AxisTotals y = MeasureGridY(12, grid, x.preferred);
        EXPECT_FLOAT_EQ(x.preferred, 320.0f);
        EXPECT_FLOAT_EQ(y.preferred, 430.0f);
        EXPECT_FLOAT_EQ(x.flexible, -1.0f);
        const GridFrame frame = ComputeGridFrame(12, grid, {x.preferred, y.preferred});
        const engine::Vector2 offset = GridEntryOffset(frame, grid, c.entry);
        EXPECT_EQ(offset, c.expected) << "corner " << static_cast<int>(c.corner) << " axis " << static_cast<int>(c.axis)
                                      << " entry " << c.entry << " got " << offset.x << ", " << offset.y;
    }
}

TEST(LoopLayoutMath, FlexibleGridFitsColumnsToTheContentWidth)
{
    GridSettings grid;
    grid.cellSize = {100.0f, 100.0f};
    grid.spacing = {10.0f, 10.0f};
    // (330 + 10) / (100 + 10) is just over 3, so three columns fit and five entries need 2 x 100 +
    // 10 = 210.
    const AxisTotals y = MeasureGridY(5, grid, 330.0f);
    EXPECT_FLOAT_EQ(y.preferred, 210.0f); // two rows
    const GridFrame frame = ComputeGridFrame(5, grid, {330.0f, y.preferred});
    EXPECT_EQ(frame.actualColumns, 3);
    EXPECT_EQ(frame.actualRows, 2);
    EXPECT_EQ(GridEntryOffset(frame, grid, 4), engine::Vector2(110, 110));

    // Measuring x of a flexible grid: one column at least, ceil(sqrt(n)) preferred.
    const AxisTotals x = MeasureGridX(5, grid);
    EXPECT_FLOAT_EQ(x.min, 100.0f);
    // The root of 5 is about 2.2, rounded up to 3 columns: 3 x 100 + 2 x 10.
    EXPECT_FLOAT_EQ(x.preferred, 320.0f);
}

TEST(LoopLayoutMath, GridWithFewerEntriesThanALineIsAlignedAsOneShortLine)
{
    GridSettings grid = TwelveInThreeColumns();
    grid.alignment = {0.5f, 0.0f};
    // Two entries use only two of the three columns, 210 wide; half of the remaining 110 gives the
    // first offset of 55.
    const GridFrame frame = ComputeGridFrame(2, grid, {320.0f, 100.0f});
    EXPECT_EQ(frame.actualColumns, 2);
    EXPECT_EQ(frame.actualRows, 1);
    EXPECT_EQ(GridEntryOffset(frame, grid, 0), engine::Vector2(55, 0));

    // A fixed row count fills columns as the entries need them.
    grid.constraint = Constraint::FixedRowCount;
    grid.constraintCount = 2;
    grid.alignment = {};
    // Five entries in two rows need three columns, hence 320. The height depends on the row count
    // alone, so a width of 0 does no harm below.
    EXPECT_FLOAT_EQ(MeasureGridX(5, grid).preferred, 320.0f);
    EXPECT_FLOAT_EQ(MeasureGridY(5, grid, 0.0f).preferred, 210.0f);
}

TEST(LoopLayoutMath, GridWithoutCellExtentDoesNotOverflow)
{
    GridSettings grid;
    grid.cellSize = {0.0f, 0.0f};
    // A cell without width gives no limit on columns, so the entry count is the limit: three
    // columns, one row.
    const GridFrame frame = ComputeGridFrame(3, grid, {100.0f, 100.0f});
    EXPECT_EQ(frame.actualColumns, 3);
    EXPECT_EQ(frame.actualRows, 1);
    EXPECT_FLOAT_EQ(MeasureGridY(3, grid, 100.0f).preferred, 0.0f);
}

TEST(LoopLayoutMath, FlexibleGridLinesFollowTheRoomOnTheAxis)
{
    // Five entries; a cell and spacing that take no room fit any number on a line, even when the
    // padding leaves no room either.
    const struct {
        float cell;
        float spacing;
        float padding;
        float width;
        int columns;
        int rows;
        const char* what;
    } cases[] = {
        {100.0f, 10.0f, 0.0f, 330.0f, 3, 2, "three fit in 330"},
        {100.0f, 10.0f, 400.0f, 330.0f, 1, 5, "one at least when the padding fills the width"},
        {0.0f, 0.0f, 0.0f, 100.0f, 5, 1, "no cell extent: one line"},
        {0.0f, 0.0f, 200.0f, 100.0f, 5, 1, "no cell extent and padding wider than the content"},
    };
    // Padding of 400 in a width of 330 leaves less than nothing, yet one column remains and the
    // five entries make five rows. Without any cell extent all five share one line, whatever the
    // padding.
    for (const auto& c : cases) {
        GridSettings grid;
        grid.cellSize = {c.cell, c.cell};
        grid.spacing = {c.spacing, c.spacing};
        grid.paddingLeft = c.padding;
        const GridFrame frame = ComputeGridFrame(5, grid, {c.width, 1000.0f});
        EXPECT_EQ(frame.actualColumns, c.columns) << c.what;
        EXPECT_EQ(frame.actualRows, c.rows) << c.what;
    }
}

TEST(LoopLayoutMath, VisibilityNeedsAPositiveOverlap)
{
    // A vertical position of 1 is the top of the content and 0 the bottom, while the rect's y
    // grows downwards: at 0 the view starts at 1000 - 200 = 800.
    const engine::Rect view = ViewRectInContent({0.0f, 1.0f}, {100.0f, 1000.0f}, {100.0f, 200.0f});
    EXPECT_EQ(view, engine::Rect(0, 0, 100, 200));
    EXPECT_EQ(ViewRectInContent({0.0f, 0.0f}, {100.0f, 1000.0f}, {100.0f, 200.0f}), engine::Rect(0, 800, 100, 200));

    struct Case {
        engine::Rect cell;
        bool visible;
        const char* what;
    };
    // Edges that only meet do not count: a cell at 200 starts where the view ends, and one at -50
    // with height 50 ends at 0.
    const Case cases[] = {
        {{0, 200, 100, 50}, false, "touches the bottom edge"}, {{0, -50, 100, 50}, false, "touches the top edge"},
        {{100, 0, 50, 50}, false, "touches the right edge"},   {{-50, 0, 50, 50}, false, "touches the left edge"},
        {{0, 199, 100, 50}, true, "one unit inside"},          {{10, 10, 10, 10}, true, "inside"},
        {{-10, -10, 200, 400}, true, "covers the view"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCellVisible(c.cell, view), c.visible) << c.what;
    }

    LoopModelList models;
    for (int i = 0; i < 10; ++i) {
        auto model = std::make_shared<PlainModel>();
        // Axis 0 goes first, because the rect is updated in the axis 1 step from both axes.
        model->RefreshCellSizeData(0, 0.0f, 100.0f);
        model->RefreshCellSizeData(1, 100.0f * static_cast<float>(i), 100.0f);
        models.push_back(model);
    }
    // Model 2 starts at 200, exactly at the view's end, and is left out. The next view spans 150
    // to 350 and so cuts through models 1 and 3.
    EXPECT_EQ(GetVisibleIndexes(models, view), (std::vector<int>{0, 1}));
    EXPECT_EQ(GetVisibleIndexes(models, {0, 150, 100, 200}), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(GetVisibleIndexes({}, view).empty());
}

TEST(BaseLoopModel, CellRectFollowsTheYStepAndOtherAxesAreRefused)
{
    PlainModel model;
    model.RefreshCellSizeData(0, 5.0f, 50.0f);
    // The x step alone leaves the rect empty.
    EXPECT_EQ(model.GetCellRect(), engine::Rect());
    model.RefreshCellSizeData(1, 7.0f, 70.0f);
    EXPECT_EQ(model.GetCellRect(), engine::Rect(5, 7, 50, 70));
    EXPECT_EQ(model.Sizes(), engine::Vector2(50, 70));

    // The two refused writes and two refused reads below log one error each; the reads return 0
    // and the stored values stay as they were.
    engine::ScopedLogCapture log;
    model.RefreshCellSizeData(2, 1.0f, 1.0f);
    model.RefreshCellSizeData(-1, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(model.GetOffset(2), 0.0f);
    EXPECT_FLOAT_EQ(model.GetSize(-1), 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
    EXPECT_EQ(model.GetCellRect(), engine::Rect(5, 7, 50, 70));
    EXPECT_FLOAT_EQ(model.GetOffset(0), 5.0f);
    EXPECT_FLOAT_EQ(model.GetSize(1), 70.0f);
}

} // namespace
