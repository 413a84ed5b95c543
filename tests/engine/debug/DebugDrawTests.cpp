// Development-view lines and wire spheres: recorded for their duration, drawn nowhere.

#include "engine/debug/DebugDraw.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugDraw, ShapesStayForTheirDuration)
{
    engine::testing::Driver driver;
    driver.Step(1);
    // The durations 1.0, 0.5 and none make the shapes expire one at a time, so the later checks
    // count 3, 2, 1 and 0.
    engine::DebugDraw::DrawLine({0, 0, 0}, {1, 0, 0}, engine::Color::Red(), 1.0f);
    engine::DebugDraw::DrawWireSphere({0, 1, 0}, 0.5f, engine::Color::Green(), 0.5f);
    engine::DebugDraw::DrawRay({0, 0, 0}, {0, 2, 0});
    std::vector<engine::DebugShape> shapes = engine::DebugDraw::Current();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].kind, engine::DebugShape::Kind::Line);
    EXPECT_EQ(shapes[0].end, (engine::Vector3{1, 0, 0}));
    EXPECT_EQ(shapes[1].kind, engine::DebugShape::Kind::WireSphere);
    EXPECT_FLOAT_EQ(shapes[1].radius, 0.5f);
    // The ray starts at zero, so its stored end equals the direction passed in.
    EXPECT_EQ(shapes[2].end, (engine::Vector3{0, 2, 0}));

    driver.Step(1);
    EXPECT_EQ(engine::DebugDraw::Current().size(), 2u) << "a shape without a duration lasts its frame";
    // This uses up the sphere's 0.5 seconds; the red line still has nearly half of its second
    // left, which the next half second ends.
    driver.StepSeconds(0.5f);
    shapes = engine::DebugDraw::Current();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].color, engine::Color::Red());
    driver.StepSeconds(0.5f);
    EXPECT_TRUE(engine::DebugDraw::Current().empty());

    // Ten seconds are far from over and no frame is stepped, so only Clear can empty the list.
    engine::DebugDraw::DrawLine({0, 0, 0}, {1, 1, 1}, engine::Color::White(), 10.0f);
    engine::DebugDraw::Clear();
    EXPECT_TRUE(engine::DebugDraw::Current().empty());
}

} // namespace
