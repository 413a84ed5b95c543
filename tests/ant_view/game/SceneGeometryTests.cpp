// The scene's layout as the model walks it, the camera and background fitted to the screen, and the
// hole's collider read as blocked cells.

#include "ant_logic/game/GameGeometry.h"
#include "ant_logic/simulation/SimSceneGeometry.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/game/LevelGeometryBuilder.h"
#include "ant_view/infrastructure/BackgroundFit.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "tests/ant_view/support/AntSceneFixture.h"

namespace ant_view_test {
namespace {

using SceneGeometryTest = AntSceneTest;

// Runs the real scene through its loader and checks the geometry that comes out. ExpectSame
// compares vectors component by component for the tests. Where a level is needed, the scene, its
// frames or the screen are set up first, then LoadLevel runs, and the results are read from the
// node, the camera or the background plane. The hole and mapper checks also call
// LevelGeometryBuilder and CoordMapper directly, with grids of their own, so their numbers don't
// depend on a loaded level.
void ExpectSame(const Vec3& a, const Vec3& b, const std::string& what)
{
    EXPECT_FLOAT_EQ(a.X, b.X) << what;
    EXPECT_FLOAT_EQ(a.Y, b.Y) << what;
    EXPECT_FLOAT_EQ(a.Z, b.Z) << what;
}

TEST_F(SceneGeometryTest, ModelGetsTheHeadlessRunnersFixedSceneFromTheScenesFrames)
{
    LoadScene();
    // An odd square, an even square and an oblong picture, so swapped rows and columns or a
    // half-cell shift in the centring would show. One box carries an ant for every cell, for
    // example 13 * 9 = 117.
    for (const auto& [rows, cols] : {std::pair{5, 5}, std::pair{6, 6}, std::pair{13, 9}}) {
        LoadLevel(PlainLevel(rows, cols, 1, 1, rows * cols));
        // The expected side is computed from rows and columns alone, without reading the scene, so
        // agreement means the frames placed in the scene match the simulation's constants.
        const float cell = SimSceneGeometry::CellSizeFor(rows, cols);
        EXPECT_FLOAT_EQ(node->Mapper()->CellSize, cell);
        const GameGeometry expected = SimSceneGeometry::Build(rows, cols, cell);
        ASSERT_TRUE(node->Geometry().has_value());
        const GameGeometry& actual = *node->Geometry();
        const std::string label = std::to_string(rows) + "x" + std::to_string(cols);
        // The sizes are asserted, not just expected, because the loop below indexes the list and a
        // shorter one would be read out of bounds.
        ASSERT_EQ(actual.Path().SideEdges().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            ExpectSame(actual.Path().SideEdges()[i], expected.Path().SideEdges()[i],
                       label + " edge " + std::to_string(i));
        }
        ASSERT_EQ(actual.Path().OuterSlotStarts().size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            ExpectSame(actual.Path().OuterSlotStarts()[i], expected.Path().OuterSlotStarts()[i], label + " slot");
        }
        ExpectSame(actual.PixelMapper().AreaCenter, expected.PixelMapper().AreaCenter, label + " centre");
        EXPECT_FLOAT_EQ(actual.PixelMapper().Step, expected.PixelMapper().Step);
        ExpectSame(actual.Hole().Center(), expected.Hole().Center(), label + " hole");
        // The half-width stays 0.5 for all three pictures: it doesn't scale with the cell size.
        EXPECT_FLOAT_EQ(actual.Hole().HalfWidth(), 0.5f);
        ASSERT_NE(actual.BlockedNodes(), nullptr);
        EXPECT_TRUE(actual.BlockedNodes()->empty()) << label << ": the hole lies behind the picture plane";
    }
    const auto* corridor = engine::RectTransform::Of(*driver->Find("AntGameNode/AntField/CorridorFrame"));
    EXPECT_FLOAT_EQ(corridor->GetRect().height, 14.0f);
}

TEST_F(SceneGeometryTest, CellSizeIsTheFramesShorterSideOverTheLongerPictureSide)
{
    LoadScene();
    // The frame has to be resized before the level loads, as the cell size is worked out during
    // the load. The shorter side is 8 and the picture is 20 cells long, so the cell is 8 / 20 =
    // 0.4; the longer side would give 0.5.
    engine::RectTransform::Of(*driver->Find("AntGameNode/AntField/PixelAreaFrame"))->SetSizeDelta({10.0f, 8.0f});
    LoadLevel(PlainLevel(20, 20, 1, 1, 400));
    EXPECT_FLOAT_EQ(node->Mapper()->CellSize, 0.4f);

    // Ten cells centred on (1, 2) put the centre of cell (0, 0) 4.5 cells away on both axes: x = 1
    // - 2.25 = -1.25 and y = 2 - 2.25 = -0.25. Positions are cell centres, not corners, and
    // converting back must return the same cell.
    const CoordMapper mapper(engine::Vector3(1.0f, 2.0f, 0.0f), 0.5f, 10, 10);
    const engine::Vector3 corner = mapper.GridToWorld(GridPos(0, 0));
    EXPECT_FLOAT_EQ(corner.x, 1.0f - 4.5f * 0.5f);
    EXPECT_FLOAT_EQ(corner.y, 2.0f - 4.5f * 0.5f);
    EXPECT_EQ(mapper.WorldToGrid(corner), GridPos(0, 0));
}

TEST_F(SceneGeometryTest, CameraAndBackgroundPlaneFitTheScreen)
{
    LoadScene();
    struct Row {
        int width, height;
        float pitch, ortho, factor;
    };
    // Two aspect ratios, 1:2 and 3:5, each with the camera pitched 30 degrees either way (330 is
    // -30). The sign of the pitch must not change the result. The plane's scale follows the
    // orthographic size at about 0.237 per unit: 17 gives 4.03 and 15 gives 3.56.
    for (const Row& row : {Row{360, 720, 30.0f, 17.0f, 4.03f}, Row{432, 720, 30.0f, 15.0f, 3.56f},
                           Row{360, 720, 330.0f, 17.0f, 4.03f}, Row{432, 720, 330.0f, 15.0f, 3.56f}}) {
        driver->SetScreenSize(row.width, row.height);
        engine::Camera* camera = engine::Camera::Main();
        camera->GetTransform().SetEulerAngles(engine::Vector3(row.pitch, 0.0f, 0.0f));
        LoadLevel(PlainLevel(6, 6, 1, 1, 36));
        EXPECT_NEAR(camera->OrthographicSize(), row.ortho, 1e-4f) << row.width << " wide";
        // The tolerance is 0.005 because the expected factors are written to two decimals.
        EXPECT_NEAR(driver->Find("AntGameNode/BgPlane")->GetTransform().LocalScale().x, row.factor, 0.005f)
            << row.width << " wide at pitch " << row.pitch;
    }
}

TEST_F(SceneGeometryTest, AspectChangeRefitsTheBackgroundInThatFramesLateUpdateOnly)
{
    LoadScene();
    auto* fit = driver->Find<BackgroundFit>("AntGameNode/Background");
    ASSERT_NE(fit, nullptr);
    // Fits made while the scene starts up are let through first. The count is then taken as a
    // baseline, so the test doesn't depend on how many there were.
    driver->Step(2);
    const int settled = fit->FitCount();
    driver->Step(3);
    EXPECT_EQ(fit->FitCount(), settled) << "an unchanged screen is not refitted";
    driver->SetScreenSize(1080, 1920 * 2);
    // A single frame must be enough for the refit, and the two frames after it must add no more.
    driver->Step(1);
    EXPECT_EQ(fit->FitCount(), settled + 1);
    driver->Step(2);
    EXPECT_EQ(fit->FitCount(), settled + 1);
}

TEST_F(SceneGeometryTest, InactiveHoleWarnsAndBlocksNothing)
{
    LoadScene();
    engine::GameObject* hole = driver->Find("AntGameNode/AntNest/AntHole");
    const LevelGeometryBuilder builder;
    const CoordMapper mapper(engine::Vector3(0.0f, 7.5f, 0.0f), 1.0f, 13, 13);
    auto* collider = hole->GetComponent<engine::Collider>();
    // With the hole active the same collider gives 0.5, so the zero further down comes from
    // deactivating it and not from the mapper.
    EXPECT_FLOAT_EQ(builder.Build(collider, &mapper).IslandHalfWidth, 0.5f);

    hole->SetActive(false);
    LogLines log;
    const LevelGeometryData data = builder.Build(collider, &mapper);
    EXPECT_TRUE(data.BlockedNodes.empty());
    EXPECT_FLOAT_EQ(data.IslandHalfWidth, 0.0f);
    // The text searched for says that the AntHole collider is disabled or its object is inactive.
    // It must appear exactly once per build.
    EXPECT_EQ(log.CountContaining("[Ant] AntHole Collider 已禁用(或其物体未激活)"), 1);

    // Brought into the picture plane, the hole blocks exactly the cells whose centres it covers.
    hole->SetActive(true);
    hole->GetTransform().SetPosition(mapper.GridToWorld(GridPos(3, 4)) - engine::Vector3(0.0f, 0.0f, 2.0f));
    const LevelGeometryData blocked = builder.Build(collider, &mapper);
    // With a half-width of 0.5 and cells of size 1, the hole reaches 0.5 from the centre of (3,
    // 4), while the neighbouring centres are 1 away, so a single cell is blocked.
    EXPECT_EQ(blocked.BlockedNodes, (std::unordered_set<GridPos>{GridPos(3, 4)}));
}

} // namespace
} // namespace ant_view_test
