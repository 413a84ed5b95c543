// The picture's cubes: which cells get one, their colour and highlight, the pickup puff and the
// release of a colour's cubes.

#include "ant_logic/pixel/PixelGrid.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/infrastructure/AntObjectPool.h"
#include "ant_view/infrastructure/TemplateAntViewFactory.h"
#include "ant_view/pixel/AntFieldView.h"
#include "ant_view/pixel/PixelPointView.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/ant_view/support/AntSceneFixture.h"

namespace ant_view_test {
namespace {

// Spawns pixel cubes from a 3 x 3 PixelGrid through AntFieldView and follows them through
// highlight, pickup and hiding. The field gets pointers to the fixture's mapper and factory, and
// the factory works on the fixture's pool, so the destructor cleans up the field before it
// disposes of the pool. PixelGrid is addressed by row and then column, but GridPos takes the
// column first: SetSolid(0, 1, 3) is the cell GridPos(1, 0).
class AntFieldViewTest : public AntSceneTest {
protected:
    AntFieldViewTest()
        : factory("AntScene/Prefabs/Ant", "AntScene/Prefabs/PixelPoint", "AntScene/Prefabs/AntBox", "", &pool),
          mapper(engine::Vector3(0, 7.5f, 0), 1.0f, 3, 3)
    {
        field = &engine::GameObject::Create("Field").AddComponent<AntFieldView>();
    }
    ~AntFieldViewTest() override
    {
        field->Cleanup();
        pool.Dispose();
    }

    // Declared before the factory, which holds its address, so the pool is destroyed after it.
    AntObjectPool pool;
    TemplateAntViewFactory factory;
    CoordMapper mapper;
    AntFieldView* field = nullptr;
};

TEST_F(AntFieldViewTest, OnlySolidCellsOutsideBigBlocksGetACubeInTheirColour)
{
    field->Cleanup(); // never initialised: nothing to do
    field->Init(&mapper, &factory, nullptr, nullptr);
    PixelGrid grid(3, 3);
    grid.SetSolid(0, 0, 3);
    grid.SetSolid(0, 1, 3);
    grid.SetSolid(2, 2, 5);
    grid.SetSolid(1, 1, 5);
    const AntFieldView::CellSet bigBlock{GridPos(1, 1)};
    // Four cells are solid, and the one at (1, 1) belongs to the big block, which leaves 3 cubes.
    field->SpawnPixels(&grid, nullptr, &bigBlock);
    EXPECT_EQ(field->PixelCount(), 3u);
    EXPECT_EQ(field->PixelAt(GridPos(1, 1)), nullptr) << "a big block draws its own cells";
    EXPECT_EQ(field->PixelAt(GridPos(2, 0)), nullptr) << "an empty cell gets none";
    PixelPointView* cube = field->PixelAt(GridPos(1, 0));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetTransform().Position(), mapper.GridToWorld(GridPos(1, 0)));
    EXPECT_FLOAT_EQ(cube->GetTransform().LocalScale().x, 2.0f);
    EXPECT_EQ(cube->Renderer()->GetSharedMaterial(), engine::Material::Load("Ant/PixelMat/PixelPoint_3"));

    field->SetColorHighlight(3, true);
    EXPECT_EQ(cube->Renderer()->GetSharedMaterial(), engine::Material::Load("Ant/PixelMat/PixelPoint_3_Selected"));
    field->ClearAllHighlights();
    EXPECT_EQ(cube->Renderer()->GetSharedMaterial(), engine::Material::Load("Ant/PixelMat/PixelPoint_3"));

    EXPECT_TRUE(field->GetPixelsOfColor(9).empty());
    // The test holds its own vector, so HidePixel may drop cubes from the field while the loop
    // runs over it.
    const std::vector<PixelPointView*> blue = field->GetPixelsOfColor(3);
    ASSERT_EQ(blue.size(), 2u);
    for (PixelPointView* each : blue) {
        // HidePixel wants a cell, so the cube's world position is mapped back to the grid.
        field->HidePixel(mapper.WorldToGrid(each->GetTransform().Position()));
    }
    EXPECT_TRUE(field->GetPixelsOfColor(3).empty());
    // Of the 3 cubes the two of colour 3 are gone and the one of colour 5 stays; the two hidden
    // ones are parked in the pool for reuse.
    EXPECT_EQ(field->PixelCount(), 1u);
    EXPECT_EQ(pool.ParkedCount("AntScene/Prefabs/PixelPoint"), 2u);
}

TEST_F(AntFieldViewTest, PickedUpCellPuffsInItsColourAndStaysUntilHidden)
{
    field->Init(&mapper, &factory, nullptr, nullptr);
    PixelGrid grid(3, 3);
    grid.SetSolid(1, 2, 12);
    field->SpawnPixels(&grid, nullptr, nullptr);
    // The pickup only plays the effect. The cube stays on the field until HidePixel is called for
    // its cell.
    field->OnPixelPickedUp(GridPos(2, 1));
    engine::GameObject* puff = field->GetGameObject().FindChild("ParticlePixel");
    ASSERT_NE(puff, nullptr);
    const engine::Color tint = puff->FindChild("1")->GetComponent<engine::ParticleSystem>()->StartColor();
    EXPECT_NEAR(tint.r, 254.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(tint.g, 7.0f / 255.0f, 1e-5f);
    EXPECT_NE(field->PixelAt(GridPos(2, 1)), nullptr);
    // Runs past the end of the effect, which then removes its own object from under the field.
    driver->StepSeconds(1.5f);
    EXPECT_EQ(field->GetGameObject().FindChild("ParticlePixel"), nullptr) << "a one-shot effect goes when it is done";
}

} // namespace
} // namespace ant_view_test
