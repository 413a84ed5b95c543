// Caves on the picture: their body, count and colour, the cells they push out, and their end.

#include "ant_logic/pixel/PixelGrid.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/infrastructure/AntObjectPool.h"
#include "ant_view/infrastructure/TemplateAntViewFactory.h"
#include "ant_view/pixel/AntFieldView.h"
#include "ant_view/pixel/CaveView.h"
#include "ant_view/pixel/MechanicNumberScale.h"
#include "ant_view/pixel/PixelPointView.h"
#include "ant_view/pixel/QuestionMarkView.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SceneTextLabel.h"
#include "tests/ant_view/support/PictureFieldFixture.h"

namespace ant_view_test {
namespace {

// Each item stays optional on its way into the list, so a std::nullopt entry keeps its place as a
// missing record instead of being dropped. The test of a cave without a first item depends on
// that. The cells are written row first, then column.
CaveConfig MakeCave(int id, std::vector<PixelRef> cells, std::vector<std::optional<CaveItemConfig>> items)
{
    CaveConfig cave;
    cave.id = id;
    cave.cells = PixelRefList(std::move(cells));
    cave.items = RecordList<CaveItemConfig>(std::in_place);
    for (auto& item : items) {
        cave.items->push_back(item);
    }
    return cave;
}

// Tests compare the returned pointer with a renderer's shared material, so a check passes only
// when both hold the same material object. A copy with equal contents would fail.
std::shared_ptr<engine::Material> PixelMaterial(int color)
{
    return engine::Material::Load("Ant/PixelMat/PixelPoint_" + std::to_string(color));
}

// Fixture for caves on an 8 x 8 picture. Tests spawn caves through the field, look the view up
// again by its id and then drive it with the field's calls, stepping the driver wherever an
// animation has to run. The question mark template is handed to the base because one test needs a
// hidden cell.
class CaveViewTest : public PictureFieldTest {
protected:
    CaveViewTest() : PictureFieldTest(8, "AntScene/Prefabs/QuestionPixel") {}

    // Takes the configs by value and moves them into a list that is present from the start, so
    // even an empty vector reaches the field as an empty list and not as a missing one.
    void SpawnCaves(std::vector<CaveConfig> caves)
    {
        RecordList<CaveConfig> list(std::in_place);
        for (CaveConfig& cave : caves) {
            list->emplace_back(std::move(cave));
        }
        field->SpawnCaves(list);
    }

    // A 3 x 2 cave (columns 1-3, rows 4-5) with items (3, 4) and (5, 2).
    CaveView& SpawnStandardCave()
    {
        // The two cells are opposite corners given as (row, column): rows 4 to 5 and columns 1 to
        // 3. In GridPos, which takes the column first, they are (1, 4) and (3, 5). Each item is a
        // colour followed by its count.
        SpawnCaves({MakeCave(9, {{4, 1}, {5, 3}}, {CaveItemConfig{3, 4}, CaveItemConfig{5, 2}})});
        return *field->Cave(9);
    }
};

TEST_F(CaveViewTest, CaveStartsInItsFirstColourShowingItsWholeStock)
{
    CaveView& cave = SpawnStandardCave();
    EXPECT_EQ(cave.GetGameObject().Name(), "Cave_9");
    EXPECT_EQ(cave.CaveId(), 9);
    EXPECT_EQ(cave.ColorId(), 3);
    // The number covers every item and not just the current one: 4 + 2 = 6.
    EXPECT_EQ(cave.CountText()->Text(), "6");
    // The shorter side of 3 x 2 is 2, which still gets the smallest face scale, 0.8.
    EXPECT_FLOAT_EQ(cave.CountText()->GetTransform().LocalScale().x, MechanicNumberScale::FaceScale(3, 2));
    EXPECT_NEAR(cave.CountText()->GetTransform().LocalPosition().y, -0.26f, 1e-5f);
    EXPECT_FALSE(cave.CountText()->RaycastTarget());
    // The middle of a cave is the mean of its two corner cells, here column 2 and row 4.5, so it
    // can fall between cells.
    const engine::Vector3 centre = (mapper.GridToWorld(GridPos(1, 4)) + mapper.GridToWorld(GridPos(3, 5))) * 0.5f;
    EXPECT_NEAR((cave.GetTransform().Position() - centre).Magnitude(), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(cave.GetTransform().LocalScale().x, 2.0f);

    engine::Transform* body = cave.Model();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetGameObject().GetComponent<engine::MeshFilter>()->GetSharedMesh()->Name(), "CaveBody_3x2");
    EXPECT_FLOAT_EQ(body->LocalScale().x, 0.52f);
    EXPECT_FLOAT_EQ(body->LocalScale().z, 1.04f) << "twice as thick";
    EXPECT_EQ(body->GetGameObject().GetComponent<engine::MeshRenderer>()->GetSharedMaterial(), PixelMaterial(3));
    engine::Transform* out = cave.PixelOut();
    ASSERT_NE(out, nullptr);
    // 0.6 of the body's 0.52 is 0.312, the expected width of the outlet.
    EXPECT_NEAR(out->LocalScale().x, 0.6f * 0.52f * 1.0f, 1e-5f);
    EXPECT_NEAR(out->LocalPosition().y, 0.26f, 1e-5f);
    EXPECT_EQ(out->GetGameObject().GetComponent<engine::MeshRenderer>()->GetSharedMaterial(), PixelMaterial(3));

    // The two fives differ in meaning: the first is the stock left, the second the new colour.
    // Count and colour arrive by separate calls, and neither implies the other.
    field->UpdateCaveCount(9, 5);
    field->OnCaveSkinChanged(9, 5);
    EXPECT_EQ(cave.CountText()->Text(), "5");
    EXPECT_EQ(body->GetGameObject().GetComponent<engine::MeshRenderer>()->GetSharedMaterial(), PixelMaterial(5));
    // The log collector has to exist before the call whose message it counts. Colour 99 has no
    // material, so the change is reported once and the body keeps colour 5 instead of losing its
    // material.
    const LogLines log;
    field->OnCaveSkinChanged(9, 99);
    EXPECT_EQ(log.CountContaining("[Ant] 洞穴换肤材质加载失败:Resources/Ant/PixelMat/PixelPoint_99(caveId=9)"), 1);
    EXPECT_EQ(body->GetGameObject().GetComponent<engine::MeshRenderer>()->GetSharedMaterial(), PixelMaterial(5));
    field->UpdateCaveCount(42, 1); // no such cave
}

// The first entry is missing and the second is colour 4 with a count of 3. The count skips the gap
// and gives 3, but the starting colour is read from the first entry alone and stays 0; it does not
// fall through to 4.
TEST_F(CaveViewTest, CaveWithoutAFirstItemKeepsTheTemplatesLookUntilItsColourComes)
{
    SpawnCaves({MakeCave(2, {{0, 0}}, {std::nullopt, CaveItemConfig{4, 3}})});
    CaveView& cave = *field->Cave(2);
    EXPECT_EQ(cave.ColorId(), 0);
    EXPECT_EQ(cave.CountText()->Text(), "3");
    EXPECT_NE(cave.Model()->GetGameObject().GetComponent<engine::MeshRenderer>()->GetSharedMaterial(),
              PixelMaterial(4));
    field->OnCaveSkinChanged(2, 4);
    EXPECT_EQ(cave.ColorId(), 4);
}

TEST_F(CaveViewTest, PushedCellsJumpFromTheOutletAndReplaceACubeOnTheirCell)
{
    PixelGrid grid(8, 8);
    // Row 0, column 6, colour 7: the same cell as GridPos(6, 0). It is the only cube of colour 7,
    // so an empty result for that colour later proves it has left the picture.
    grid.SetSolid(0, 6, 7);
    field->SpawnPixels(&grid, nullptr, nullptr);
    PixelPointView* old = field->PixelAt(GridPos(6, 0));
    CaveView& cave = SpawnStandardCave();
    const engine::Vector3 outlet = cave.OutPos();
    EXPECT_NE(outlet, cave.GetTransform().Position());

    field->SpawnCavePixel(9, 3, GridPos(6, 0));
    PixelPointView* cube = field->PixelAt(GridPos(6, 0));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->ColorId(), 3);
    EXPECT_EQ(field->GetPixelsOfColor(7).size(), 0u) << "the old cube went back to the pool";
    EXPECT_NE(old, nullptr);
    // Checked before any frame runs, so this is the start of the jump: the cube already belongs to
    // its target cell but still stands at the outlet.
    EXPECT_NEAR((cube->GetTransform().Position() - outlet).Magnitude(), 0.0f, 1e-4f);
    driver->StepSeconds(0.5f);
    EXPECT_NEAR((cube->GetTransform().Position() - mapper.GridToWorld(GridPos(6, 0))).Magnitude(), 0.0f, 1e-4f);

    // A cave id without a view: the cube hops in place.
    field->SpawnCavePixel(77, 5, GridPos(0, 0));
    PixelPointView* hop = field->PixelAt(GridPos(0, 0));
    ASSERT_NE(hop, nullptr);
    const engine::Vector3 target = mapper.GridToWorld(GridPos(0, 0));
    EXPECT_NEAR((hop->GetTransform().Position() - target).Magnitude(), 0.0f, 1e-4f);
    driver->StepSeconds(0.2f);
    EXPECT_GT(hop->GetTransform().Position().y, target.y + 0.1f) << "mid-hop";
    driver->StepSeconds(0.3f);
    EXPECT_NEAR((hop->GetTransform().Position() - target).Magnitude(), 0.0f, 1e-4f);
}

// Pushes come three frames apart, sooner than an animation of the scale may have ended. If a push
// took the scale of the moment as its base, each would add a little error. Both base scales are
// read before the first push and must be met again once the last one has run out.
TEST_F(CaveViewTest, QuickPushesNeverDriftTheScale)
{
    CaveView& cave = SpawnStandardCave();
    const engine::Vector3 body = cave.ModelBaseScale();
    const engine::Vector3 out = cave.PixelOutBaseScale();
    for (int i = 0; i < 5; ++i) {
        field->SpawnCavePixel(9, 3, GridPos(i, 0));
        driver->Step(3);
    }
    driver->StepSeconds(0.5f);
    EXPECT_NEAR((cave.Model()->LocalScale() - body).Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((cave.PixelOut()->LocalScale() - out).Magnitude(), 0.0f, 1e-5f);
}

TEST_F(CaveViewTest, DisappearShrinksTheCaveAwayOnce)
{
    CaveView& cave = SpawnStandardCave();
    // Kept from before the call, because the field forgets the cave at once while its object lives
    // on to shrink.
    engine::GameObject& object = cave.GetGameObject();
    field->OnCaveDisappear(9);
    EXPECT_EQ(field->Cave(9), nullptr);
    field->OnCaveDisappear(9); // already gone
    driver->StepSeconds(0.2f);
    EXPECT_FALSE(object.IsDestroying());
    // 0.45 s have now passed and the object may be freed, so the check searches by name and no
    // longer touches the reference.
    driver->StepSeconds(0.25f);
    EXPECT_EQ(field->GetGameObject().FindChild("Cave_9"), nullptr);
}

// A cube with a mark goes to the pool and comes back for another cell. Were the mark left on it,
// the pushed cube would show a question mark with its coloured body hidden.
TEST_F(CaveViewTest, CellPushedOntoAPooledCubeOfAnUnrevealedHiddenCellShowsItsColourAndNoMark)
{
    PixelGrid grid(8, 8);
    grid.SetSolid(7, 7, 5);
    const AntFieldView::CellSet hidden{GridPos(7, 7)};
    field->SpawnPixels(&grid, &hidden, nullptr);
    SpawnStandardCave();
    field->HidePixel(GridPos(7, 7)); // the vacuum takes the hidden cell before its reveal
    field->SpawnCavePixel(9, 3, GridPos(0, 0));
    PixelPointView* cube = field->PixelAt(GridPos(0, 0));
    ASSERT_NE(cube, nullptr);
    // The grid held one cube, so hiding it parked exactly one. A count of 0 means the pushed cell
    // reused that very cube, without which the checks below would prove nothing.
    EXPECT_EQ(pool.ParkedCount("AntScene/Prefabs/PixelPoint"), 0u) << "the pooled cube was taken";
    EXPECT_EQ(cube->GetGameObject().GetComponentInChildren<ElementQuestionPixelView>(true), nullptr);
    EXPECT_TRUE(cube->Renderer()->GetGameObject().ActiveSelf());
}

} // namespace
} // namespace ant_view_test
