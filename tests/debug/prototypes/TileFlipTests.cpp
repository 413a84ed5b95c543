// The tile-flip prototypes: the hexagon's and the box's edges, flips counted in fixed steps, picking by
// click, the generated hexagon picture, and the refusals of bad edge indices and lost targets.
#include "debug/DebugComponents.h"
#include "debug/prototypes/HexagonAxisCalculator.h"
#include "debug/prototypes/HexagonAxisExample.h"
#include "debug/prototypes/HexagonEdgeRotator.h"
#include "debug/prototypes/HexagonRotateAround.h"
#include "debug/prototypes/HexagonRotationTest.h"
#include "debug/prototypes/MoveSpiral.h"
#include "debug/prototypes/Object3DAxisRotator.h"
#include "debug/prototypes/Object3DEdgeRotator.h"
#include "debug/prototypes/SimpleRotateAround.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/render/Gui.h"
#include "engine/render/Texture.h"
#include "engine/testing/Driver.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vector3;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TileFlipTest : public ::testing::Test {
protected:
    TileFlipTest()
    {
        RegisterGameComponents();
        driver.Step(1);
    }
    // Adds the script to a new object and runs one frame, so a test gets it after its start has
    // run. The reference stays usable only while that object lives.
    template <class T>
    T& Make(const std::string& name = "Tile")
    {
        T& script = engine::GameObject::Create(name).AddComponent<T>();
        driver.Step(1); // started
        return script;
    }
    /// Physics steps of 0.02 s, one a frame.
    void FixedSteps(int count)
    {
        for (int i = 0; i < count; ++i) {
            driver.Step(1, 0.02f);
        }
    }
    engine::testing::Driver driver;
};

TEST_F(TileFlipTest, HexagonEdgesAndTheirQueries)
{
    auto& calculator = Make<HexagonAxisCalculator>();
    ASSERT_EQ(calculator.edgeCenters.size(), 6u);
    // Edge 0 joins the corners (1, 0) and (0.5, 0.8660254) of a hexagon of radius 1. Its centre is
    // their midpoint (0.75, 0.4330127) and its axis their difference (-0.5, 0.8660254), already of
    // length 1.
    EXPECT_FLOAT_EQ(calculator.edgeCenters[0].x, 0.75f);
    EXPECT_FLOAT_EQ(calculator.edgeCenters[0].y, 0.4330127f);
    EXPECT_FLOAT_EQ(calculator.edgeAxes[0].x, -0.5f);
    EXPECT_FLOAT_EQ(calculator.edgeAxes[0].y, 0.86602545f);
    ExpectNear(calculator.edgeCenters[3], calculator.edgeCenters[0] * -1.0f);
    // 6 is the first index past the end. The queries answer a bad index with an empty optional or
    // a zero vector, so a caller must tell zero from a real edge.
    for (const int outside : {6, -1, 100}) {
        EXPECT_FALSE(calculator.GetEdgeInfo(outside).has_value()) << outside;
        EXPECT_EQ(calculator.GetEdgeAxis(outside), Vector3::Zero()) << outside;
        EXPECT_EQ(calculator.GetEdgeCenter(outside), Vector3::Zero()) << outside;
    }
    calculator.GetTransform().SetPosition({2, 0, 0});
    const auto info = calculator.GetEdgeInfo(0);
    ASSERT_TRUE(info.has_value());
    ExpectNear(info->center, {2.75f, 0.4330127f, 0});
    EXPECT_EQ(info->ToString(), "边0: 中心(2.75, 0.43, 0.00), 轴(-0.50, 0.87, 0.00)");
    EXPECT_EQ(calculator.GetAllEdgeInfo().size(), 6u);

    auto& example = calculator.GetGameObject().AddComponent<HexagonAxisExample>();
    driver.Step(1);
    ASSERT_TRUE(example.axisCalculator) << "takes the calculator of its own object";
    EXPECT_NEAR(example.GetAngleBetweenAxes(0, 1), 60.0f, 1e-3f);
    EXPECT_TRUE(example.AreAxesParallel(0, 3));
    EXPECT_FALSE(example.AreAxesPerpendicular(0, 1));
    EXPECT_EQ(example.GetAngleBetweenAxes(0, 6), 0.0f) << "a zero axis";
    HexagonAxisExample& alone = Make<HexagonAxisExample>("Alone");
    EXPECT_TRUE(alone.axisCalculator) << "adds one when its object has none";
}

TEST_F(TileFlipTest, AHalfTurnIsAHundredFixedStepsAndTheEdgeThatFollowsDependsOnTheScript)
{
    struct Case {
        const char* script;
        bool autoRotate;
        int edgeAfter;
    };
    // From edge 1 the first script moves to the opposite edge, 1 + 3 = 4. The second stays on 1,
    // or goes on to the next edge, 2, when it rotates by itself.
    for (const Case c : {Case{"HexagonEdgeRotator", false, 4}, Case{"HexagonRotateAround", false, 1},
                         Case{"HexagonRotateAround", true, 2}}) {
        SCOPED_TRACE(std::string(c.script) + (c.autoRotate ? " auto" : ""));
        engine::GameObject& tile = engine::GameObject::Create(c.script);
        bool rotating = false;
        int edge = -1;
        float angle = 0.0f;
        // The branches work on different script types, so each supplies a reader for its own.
        // Capturing r by reference binds to the component itself, so the reader still works after
        // the branch ends, until the tile is destroyed.
        std::function<void()> read;
        if (std::string(c.script) == "HexagonEdgeRotator") {
            auto& r = tile.AddComponent<HexagonEdgeRotator>();
            driver.Step(1);
            r.StartRotateAroundEdge(1);
            r.currentEdge = 1;
            read = [&r, &rotating, &edge, &angle] {
                rotating = r.isRotating;
                edge = r.currentEdge;
                angle = r.currentRotationAngle;
            };
        } else {
            auto& r = tile.AddComponent<HexagonRotateAround>();
            driver.Step(1);
            r.currentEdge = 1;
            r.StartRotateAroundEdge(1);
            read = [&r, &rotating, &edge, &angle] {
                rotating = r.isRotating;
                edge = r.currentEdge;
                angle = r.currentRotationAngle;
            };
        }
        // Each step adds 90 * 0.02 = 1.8 degrees, so 99 steps come to about 178.2 and the
        // hundredth reaches the half turn.
        FixedSteps(99);
        read();
        ASSERT_TRUE(rotating);
        EXPECT_LT(angle, 180.0f);
        // The rounding errors add up to slightly more than 180, which is why 100 steps are enough.
        // A sum that fell just short would need one step more.
        EXPECT_NEAR(angle + 90.0f * 0.02f, 180.00017f, 2e-5f) << "summed in single precision, not trimmed";
        // Auto-rotation starts the next flip in the frame after; without it the flip is over.
        if (!c.autoRotate) {
            FixedSteps(1);
            read();
            EXPECT_FALSE(rotating);
            EXPECT_EQ(edge, c.edgeAfter);
            // Edge 1's centre lies 0.8660254 above the middle. A half turn about that edge carries
            // the tile twice as far, to 1.7320508.
            ExpectNear(tile.GetTransform().Position(), {0, 1.7320508f, 0});
        } else {
            tile.GetComponent<HexagonRotateAround>()->autoRotate = true;
            FixedSteps(1);
            read();
            EXPECT_EQ(edge, c.edgeAfter);
        }
        driver.App().Destroy(tile);
        driver.Step(1);
    }
}

TEST_F(TileFlipTest, KeysDuringAFlipAreIgnoredAndBadEdgeIndicesAreRefused)
{
    auto& rotator = Make<HexagonEdgeRotator>();
    driver.PressKey(engine::KeyCode::Alpha1); // edge 0
    ASSERT_TRUE(rotator.isRotating);
    EXPECT_EQ(rotator.currentEdge, 0);
    driver.PressKey(engine::KeyCode::Alpha3);
    driver.PressKey(engine::KeyCode::Space);
    EXPECT_EQ(rotator.currentEdge, 0);
    EXPECT_FALSE(rotator.autoRotate);
    // Ten steps more than the 100 a half turn needs, which also shows that no new flip begins. The
    // edge is then the opposite one, 0 + 3 = 3.
    FixedSteps(110);
    EXPECT_FALSE(rotator.isRotating);
    EXPECT_EQ(rotator.currentEdge, 3);

    for (const int bad : {-1, 6, 42}) {
        rotator.StartRotateAroundEdge(bad);
        EXPECT_FALSE(rotator.isRotating) << bad;
        EXPECT_EQ(rotator.GetEdgeCenter(bad), Vector3::Zero()) << bad;
        EXPECT_EQ(rotator.GetEdgeDirection(bad), Vector3::Zero()) << bad;
    }
    // An index out of range comes back unchanged instead of being wrapped: 9 stays 9.
    EXPECT_EQ(rotator.GetOppositeEdge(-1), -1);
    EXPECT_EQ(rotator.GetOppositeEdge(9), 9);
    // A current edge read out of range with auto-rotation on starts nothing.
    rotator.currentEdge = -1;
    rotator.autoRotate = true;
    driver.Step(3);
    EXPECT_FALSE(rotator.isRotating);

    auto& box = Make<Object3DEdgeRotator>("Box");
    box.StartRotateAroundEdge(-1);
    box.StartRotateAroundEdge(12);
    EXPECT_FALSE(box.isRotating);
}

TEST_F(TileFlipTest, ABoxTurnIsTwoHundredAndOneStepsAndKeyZeroTurnsEdgeNine)
{
    auto& box = Make<Object3DEdgeRotator>("Box");
    ASSERT_EQ(box.edgeCenters.size(), 12u);
    box.StartRotateAroundEdge(0);
    // 360 / 1.8 would be 200 steps, but the float sum is then about 359.9996, still below a full
    // turn, so the box needs step 201.
    FixedSteps(200);
    ASSERT_TRUE(box.isRotating);
    EXPECT_NEAR(box.currentRotationAngle, 359.9996f, 1e-3f);
    FixedSteps(1);
    EXPECT_FALSE(box.isRotating);

    box.GetTransform().SetPositionAndRotation(Vector3::Zero(), engine::Quaternion::Identity());
    // The nearest local edge centre; the first on a tie.
    EXPECT_EQ(box.NearestEdge({0.5f, -0.5f, 0.1f}), 1);
    EXPECT_EQ(box.NearestEdge({0, 0, 0}), 0);
    driver.PressKey(engine::KeyCode::Alpha0);
    ASSERT_TRUE(box.isRotating);
    ExpectNear(box.rotationAxis, {0, 1, 0});
    ExpectNear(box.rotationCenter, {0.5f, 0, -0.5f});
    EXPECT_EQ(box.targetEdge, 0) << "the panel still shows the target";
}

TEST_F(TileFlipTest, ClicksPickTheEdgeTheyPointAt)
{
    struct Case {
        Vector3 point;
        int edge;
    };
    // The expected edges follow the direction's angle divided by 60, rounded to the nearest whole
    // number with halves going to the even one. 90 degrees gives 1.5 and so 2, 270 gives 4.5 and
    // so 4, and -30 gives -0.5 and so 0.
    for (const Case c : {Case{{1, 0, 0}, 0}, Case{{0, 1, 0}, 2}, Case{{-1, 0, 0}, 3}, Case{{0, -1, 0}, 4},
                         Case{{0.8660254f, -0.5f, 0}, 0}, Case{{0.5f, 0.8660254f, 0}, 1}}) {
        EXPECT_EQ(HexagonRotationTest::EdgeTowards({3, 3, 0}, Vector3(3, 3, 0) + c.point * 2.0f), c.edge)
            << c.point.x << "," << c.point.y;
    }

    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    // The camera has to be the main one before the script starts, because the script sets it up:
    // the checks below find it orthographic, of size 8 and at z -10.
    cameraObject.AddComponent<engine::Camera>().SetMainCamera(true);
    auto& test = Make<HexagonRotationTest>("Test");
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 8.0f);
    ExpectNear(camera->GetTransform().Position(), {0, 0, -10});
    ASSERT_TRUE(test.currentHexagon);
    EXPECT_EQ(test.currentHexagon->GetGameObject().Name(), "TestHexagon");
    // Going through the camera turns a world point straight above the hexagon into screen pixels,
    // so the tap needs no knowledge of the screen size. It points at 90 degrees, which is edge 2
    // as in the table above.
    const Vector3 up = camera->WorldToScreenPoint({0, 3, 0});
    driver.TapAt({up.x, up.y});
    EXPECT_EQ(test.currentHexagon->currentEdge, 2);
    EXPECT_TRUE(test.currentHexagon->isRotating);
}

TEST_F(TileFlipTest, TheGeneratedHexagonPicture)
{
    const auto texture = HexagonRotationTest::CreateHexagonTexture();
    ASSERT_EQ(texture->Width(), 128);
    struct Pixel {
        int x;
        int y;
        bool opaque;
    };
    // The right corner ends between columns 115 and 116. (101, 108) and (101, 20) mirror each
    // other about row 64, yet only the first is opaque, so a symmetric drawing would not pass.
    for (const Pixel p : {Pixel{64, 64, true}, Pixel{115, 64, true}, Pixel{101, 108, true}, Pixel{116, 64, false},
                          Pixel{101, 20, false}, Pixel{0, 0, false}}) {
        const engine::Color colour = texture->GetPixel(p.x, p.y);
        EXPECT_EQ(colour.a, p.opaque ? 1.0f : 0.0f) << p.x << "," << p.y;
    }
}

TEST_F(TileFlipTest, ALostTargetStopsTheSpiralAndSpeedsStayInRange)
{
    engine::GameObject& target = engine::GameObject::Create("Target");
    auto& spiral = Make<MoveSpiral>("Spiral");
    spiral.GetTransform().SetPosition({2, 0, 0});
    spiral.target = engine::Ref<engine::Transform>(&target.GetTransform());
    spiral.Move(0.25f);
    ExpectNear(spiral.GetTransform().Position(), {0, 0, -2});
    driver.App().Destroy(target);
    driver.Step(1);
    // Read only after the target is gone. From then on neither a direct Move nor two ordinary
    // frames may shift the object.
    const Vector3 kept = spiral.GetTransform().Position();
    spiral.Move(0.25f);
    driver.Step(2);
    ExpectNear(spiral.GetTransform().Position(), kept);

    auto& axis = Make<Object3DAxisRotator>("Axis");
    // Speeds are clamped to the range 0 to 360: 400 becomes 360, -5 becomes 0 and 120 passes
    // unchanged.
    for (const auto& [speed, kept] : {std::pair{400.0f, 360.0f}, std::pair{-5.0f, 0.0f}, std::pair{120.0f, 120.0f}}) {
        axis.SetRotationSpeed(speed);
        EXPECT_EQ(axis.rotationSpeed, kept) << speed;
    }
    // An axis this short is treated as having no direction and is stored as zero, not stretched to
    // length 1.
    axis.SetRotationAxis({0, 0, 1e-6f});
    EXPECT_EQ(axis.rotationAxis, Vector3::Zero());

    auto& around = Make<SimpleRotateAround>("Around");
    around.rotateAroundSelf = false;
    around.GetTransform().SetPosition({1, 2, 3});
    ExpectNear(around.GetRotationCenter(), {1, 2, 3});
    EXPECT_EQ(around.PanelLines().back(), "旋转中心: 世界原点") << "turns about itself, reads the origin";
}

} // namespace
