// The flight ellipse, the camera range, the side arrays and the editor's list tools.

#include "car_playtest/rules/BoardGeometry.h"
#include "car_playtest/rules/Grouping.h"
#include "car_playtest/rules/InsertionOrderedMap.h"
#include "car_playtest/rules/SideArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

using CarRules::Vec3;

// Compares each component with an absolute tolerance of 1e-5. The checks are EXPECT and not
// ASSERT, so one bad point reports all the axes that are off, each with the caller's label.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5) << what;
}

TEST(BoardGeometry, TheEllipseRunsFromAOverCToB)
{
    // A and B differ on every axis, so an axis that is dropped or swapped shows up in the end
    // points.
    const Vec3 a{0, 0, 0}, b{4, 2, -1.57f};
    // C is the midpoint (2, 1, -0.785) pushed 6 along negative z, which gives (2, 1, -6.785). The
    // curve has to pass through this point halfway, at t = 0.5.
    const Vec3 c = (a + b) / 2.0f + Vec3{0, 0, -6};
    const CarRules::EllipseFrame frame = CarRules::MakeEllipse(a, b, c);
    ExpectNear(CarRules::EllipsePosition(frame, 0.0f), a, "t = 0");
    ExpectNear(CarRules::EllipsePosition(frame, 0.5f), c, "t = 0.5");
    ExpectNear(CarRules::EllipsePosition(frame, 1.0f), b, "t = 1");
    // The facing is a unit vector in the ellipse's plane.
    const Vec3 facing = CarRules::EllipseFacing(frame, 0.25f);
    EXPECT_NEAR(facing.Magnitude(), 1.0f, 1e-5);
    // A zero dot product with the frame's n puts the facing in the plane of the curve. The length
    // check above is needed as well, because a zero vector would pass this one.
    EXPECT_NEAR(Vec3::Dot(facing, frame.n), 0.0f, 1e-5);
    // The trajectory drawing starts at A and ends at B.
    const std::vector<Vec3> points = CarRules::EllipseTrajectory(frame, 50);
    // 50 segments have 51 end points. This is an ASSERT because front() and back() below are
    // undefined on an empty vector.
    ASSERT_EQ(points.size(), 51u);
    ExpectNear(points.front(), a, "first point");
    ExpectNear(points.back(), b, "last point");
}

TEST(BoardGeometry, ADegenerateEllipseKeepsZeroAxes)
{
    const Vec3 a{1, 1, 0};
    // A and B coincide, so the chord between them has no direction to normalise. Only C, two units
    // along negative z, still differs.
    const CarRules::EllipseFrame same = CarRules::MakeEllipse(a, a, a + Vec3{0, 0, -2});
    // The comparison with zero is exact on purpose: a division by the zero length would leave NaN,
    // which equals nothing and fails here.
    EXPECT_EQ(same.u.SqrMagnitude(), 0.0f);
    EXPECT_EQ(same.n.SqrMagnitude(), 0.0f);
    // The zero u axis takes nothing away from the dip: halfway along, the position is still C at
    // (1, 1, -2).
    ExpectNear(CarRules::EllipsePosition(same, 0.5f), a + Vec3{0, 0, -2}, "C still reached");
    // With all three points equal no direction is left at all, so the facing has to be reported as
    // unusable and must not be applied.
    const CarRules::EllipseFrame flat = CarRules::MakeEllipse(a, a, a);
    EXPECT_FALSE(CarRules::IsUsableFacing(CarRules::EllipseFacing(flat, 0.3f)));
}

TEST(BoardGeometry, CameraRangeAndBeltStart)
{
    // A camera at y 2, z -20, pitched 30 degrees down (330 as the transform gives it), size 10.
    const CarRules::CameraRangeY range = CarRules::CameraVisibleRangeY(330.0f, 10.0f, 2.0f, -20.0f);
    // A transform gives angles from 0 to 360, so 330 has to be read as 330 - 360 = -30 before the
    // tangent and cosine are taken.
    const float pitch = -30.0f * CarRules::kDegToRad;
    // The tilted view axis covers 20 units of depth: 20 * tan(30°) is about 11.547, so the centre
    // is about 13.547.
    const float centre = 2.0f + 20.0f * std::tan(std::fabs(pitch));
    // The bottom lands on 2 by cancellation; optimised builds may round each term apart (1.999999 or
    // 2.000001), so the values are compared within a tolerance.
    constexpr float kTolerance = 1e-4f;
    EXPECT_NEAR(range.centre, centre, kTolerance);
    // Tilting stretches the half height of 10 to 10 / cos(30°), again about 11.547. The bottom is
    // therefore 13.547 - 11.547 = 2 and the top about 25.094.
    EXPECT_NEAR(range.bottom, centre - 10.0f / std::cos(pitch), kTolerance);
    EXPECT_NEAR(range.top, centre + 10.0f / std::cos(pitch), kTolerance);
    // The belt start negates z instead of taking its size: the same here, the opposite for z > 0.
    const CarRules::TrashStartLayout belt = CarRules::TrashStartOffsetY(330.0f, 10.0f, 2.0f, 20.0f, 1.65f, 4, 0.5f);
    // Here z is passed as +20 and the offset is subtracted: 2 - 11.547 gives about -9.547.
    EXPECT_NEAR(belt.centre, 2.0f - 20.0f * std::tan(std::fabs(pitch)), kTolerance);
    // Four rows have three gaps between them, so the start lies 3 * 1.65 + 0.5 = 5.45 below the
    // top edge.
    EXPECT_NEAR(belt.result, belt.top - 3 * 1.65f - 0.5f, kTolerance);
    EXPECT_NEAR(belt.pitchDegrees, -30.0f, kTolerance);
}

TEST(SideArrays, ShiftFlipAndText)
{
    const std::vector<int> array{1, 2, 3, 4};
    // A positive shift moves elements towards higher indices and wraps round: the last element, 4,
    // comes to the front.
    EXPECT_EQ(CarRules::ShiftArray(&array, 1), (std::vector<int>{4, 1, 2, 3}));
    EXPECT_EQ(CarRules::ShiftArray(&array, -1), (std::vector<int>{2, 3, 4, 1}));
    // On four elements three steps one way are one step the other way, so shifts wrap modulo 4.
    EXPECT_EQ(CarRules::ShiftArray(&array, 3), CarRules::ShiftArray(&array, -1));
    // The result is kept in a variable because ArrayToString takes a pointer, and the address of a
    // temporary cannot be taken.
    const std::vector<int> shifted = CarRules::ShiftArray(&array, 1);
    EXPECT_EQ(CarRules::ArrayToString(&shifted), "[4,1,2,3]");
    // FlipX exchanges indices 1 and 3 and leaves 0 and 2 alone. FlipY, on the next line, does the
    // reverse.
    EXPECT_EQ(CarRules::FlipX(&array), (std::vector<int>{1, 4, 3, 2}));
    EXPECT_EQ(CarRules::FlipY(&array), (std::vector<int>{3, 2, 1, 4}));
    // Shift first: {4,1,2,3}, then FlipX {4,3,2,1}, then FlipY {2,3,4,1}. Both flips together are
    // a rotation by two, so flipping before shifting gives the same answer.
    EXPECT_EQ(CarRules::ProcessArray(&array, 1, true, true), (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(CarRules::ProcessArray(&array, 0, false, false), array);
}

TEST(SideArrays, BadArraysAnswerFourZeros)
{
    const std::vector<int> three{1, 2, 3};
    const std::vector<int> empty;
    const std::vector<int> zeros(4, 0);
    // The cast gives the null pointer the same type as the other two entries; without it the
    // braced list has no single element type to deduce.
    for (const std::vector<int>* bad : {static_cast<const std::vector<int>*>(nullptr), &three, &empty}) {
        EXPECT_FALSE(CarRules::IsValidArray(bad));
        // The answer has four elements whatever the length of the input, so callers can index all
        // four sides without checking first.
        EXPECT_EQ(CarRules::ProcessArray(bad, 1, true, false), zeros);
        EXPECT_EQ(CarRules::ShiftArray(bad, 1), zeros);
        EXPECT_EQ(CarRules::FlipX(bad), zeros);
        EXPECT_EQ(CarRules::FlipY(bad), zeros);
    }
    EXPECT_EQ(CarRules::ArrayToString(nullptr), "[]");
    EXPECT_EQ(CarRules::ArrayToString(&empty), "[]");
    // Text output does not ask for a valid side array: three elements print as they are, and null
    // prints like an empty one.
    EXPECT_EQ(CarRules::ArrayToString(&three), "[1,2,3]");
}

TEST(Grouping, GroupSizesAndContents)
{
    // The remainder goes to the first groups: 7 into 3 is 2 each with 1 left over, so 3, 2, 2.
    // With more groups than elements, as in 2 into 4, the trailing groups are kept but empty.
    const struct {
        int count, groups;
        std::vector<std::size_t> sizes;
    } rows[] = {{7, 3, {3, 2, 2}}, {2, 4, {1, 1, 0, 0}}, {6, 3, {2, 2, 2}}, {1, 1, {1}}};
    for (const auto& row : rows) {
        std::vector<int> data(static_cast<std::size_t>(row.count));
        // The data is 0, 1, 2 and so on, already sorted. Sorting the joined groups must therefore
        // give it back exactly, which catches an element lost or handed out twice.
        std::iota(data.begin(), data.end(), 0);
        const auto groups = CarRules::FisherYatesRandomGrouping(&data, row.groups, 7u);
        std::vector<std::size_t> sizes;
        std::vector<int> all;
        for (const auto& group : groups) {
            sizes.push_back(group.size());
            all.insert(all.end(), group.begin(), group.end());
        }
        EXPECT_EQ(sizes, row.sizes) << row.count << " into " << row.groups;
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, data) << "every element once";
    }
    const std::vector<int> none;
    EXPECT_TRUE(CarRules::FisherYatesRandomGrouping(&none, 3, 1u).empty());
    // The element type is spelled out because it cannot be deduced from a bare nullptr.
    EXPECT_TRUE(CarRules::FisherYatesRandomGrouping<int>(nullptr, 3, 1u).empty());
    const std::vector<int> some{1, 2};
    // Zero groups answers an empty list even though there is data to share out.
    EXPECT_TRUE(CarRules::FisherYatesRandomGrouping(&some, 0, 1u).empty());
}

TEST(Grouping, TheSameSeedShufflesTheSameWay)
{
    std::vector<int> data(20);
    std::iota(data.begin(), data.end(), 0);
    EXPECT_EQ(CarRules::FisherYatesRandomGrouping(&data, 4, 99u), CarRules::FisherYatesRandomGrouping(&data, 4, 99u));
    // With one group the whole shuffled order sits in that group, so it can be compared directly
    // with the ordered input.
    EXPECT_NE(CarRules::FisherYatesRandomGrouping(&data, 1, 99u).front(), data) << "it does shuffle";
}

TEST(Grouping, DictionaryToList2D)
{
    CarRules::InsertionOrderedMap<std::string, int> map;
    map.insert_or_assign("0_0", 5);
    map.insert_or_assign("2_1", 7);
    // Keys are row_column, and the largest of each sets the size: row 2 and column 1 make 3 rows
    // of 2. Cells without an entry, including the whole of row 1, get the filler -1.
    const auto grid = CarRules::DictionaryToList2D(&map, -1);
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[0], (std::vector<int>{5, -1}));
    EXPECT_EQ(grid[1], (std::vector<int>{-1, -1}));
    EXPECT_EQ(grid[2], (std::vector<int>{-1, 7}));
    // Unusable and negative keys are skipped.
    map.insert_or_assign("-1_0", 9);
    map.insert_or_assign("1_x", 9);
    // Were this key read as row 1, column 2, the grid would gain a third column, so comparing with
    // the earlier grid also proves that skipped keys do not stretch it.
    map.insert_or_assign("1_2_3", 9);
    EXPECT_EQ(CarRules::DictionaryToList2D(&map, -1), grid);
    const CarRules::InsertionOrderedMap<std::string, int> empty;
    EXPECT_TRUE(CarRules::DictionaryToList2D(&empty, 0).empty());
}

TEST(InsertionOrderedMap, WalksInFirstInsertionOrder)
{
    CarRules::InsertionOrderedMap<std::string, int> map;
    // These keys are inserted in an order that differs from their sorted order (0_0, 10_2, 2_3),
    // so a sorted map would fail below.
    for (const char* key : {"10_2", "2_3", "0_0"}) {
        map[key] = 1;
    }
    // Assigning to a key that is present changes its value but not its place.
    map.insert_or_assign("2_3", 5);
    map.erase("10_2");
    // Erasing forgets the old place, so the same key now joins at the end, behind 0_0.
    map["10_2"] = 2;
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"2_3", "0_0", "10_2"}));
    EXPECT_EQ(map.find("2_3")->second, 5);
    EXPECT_FALSE(map.contains("1_1"));
}

} // namespace
