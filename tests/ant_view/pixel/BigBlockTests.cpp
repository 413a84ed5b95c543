// Big blocks: the nine-slice remap and its process-wide cache, the facing rotation, and the block on the
// picture (its rectangle, covers over it, its number, its removal).

#include "ant_logic/pixel/PixelGrid.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/game/PlayerInput.h"
#include "ant_view/infrastructure/AntObjectPool.h"
#include "ant_view/infrastructure/TemplateAntViewFactory.h"
#include "ant_view/pixel/AntBigBlockView.h"
#include "ant_view/pixel/AntFieldView.h"
#include "ant_view/pixel/BigBlockMeshRemapper.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SceneTextLabel.h"
#include "tests/ant_view/support/PictureFieldFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace ant_view_test {
namespace {

using MeshRemapMath::DetectedAxes;

// Covers big blocks from the mesh up: GetRemapped stretches the authored mesh to a size in cells
// and reports the axes it found, FaceCameraRotation turns those axes to the camera, and the field
// places the result as an AntBigBlockView. Remapped meshes are cached for the whole process, so
// the remap tests clear the cache before they compare shared meshes or count log lines. The field
// tests answer the field's queries from covered and hp, and change these two to drive the view.
// The last test reads a block's colour through the input of a loaded level.
std::shared_ptr<engine::Mesh> AuthoredBlock() { return engine::Mesh::Load("Ant/Meshes/BigBlock"); }

float MinX(const engine::Mesh& mesh)
{
    // Starts above the coordinates expected here; a mesh without vertices would return this value.
    float low = 1e9f;
    for (const engine::Vector3& v : mesh.Vertices()) {
        low = std::min(low, v.x);
    }
    return low;
}

// The distinct x positions of a mesh's vertices, ascending.
std::vector<float> Columns(const engine::Mesh& mesh)
{
    // Whole thousandths merge vertices that differ only by float noise, and the set keeps them
    // distinct and in ascending order.
    std::set<int> thousandths;
    for (const engine::Vector3& v : mesh.Vertices()) {
        thousandths.insert(static_cast<int>(std::lround(v.x * 1000.0f)));
    }
    std::vector<float> xs;
    for (int t : thousandths) {
        xs.push_back(static_cast<float>(t) / 1000.0f);
    }
    return xs;
}

using BigBlockRemapTest = AntSceneTest;

TEST_F(BigBlockRemapTest, BlocksSpanTheirCellsKeepTheirBandsAndShareOneMeshPerKey)
{
    BigBlockMeshRemapper::ClearCache();
    const std::shared_ptr<engine::Mesh> source = AuthoredBlock();
    ASSERT_NE(source, nullptr);
    DetectedAxes axes;
    const std::shared_ptr<engine::Mesh> one = BigBlockMeshRemapper::GetRemapped(source, 1, 1, axes);
    // Even a 1 x 1 block gets a mesh of its own and not the source, because its outline is fitted
    // to exactly one cell.
    ASSERT_NE(one, source);
    EXPECT_EQ(axes.WidthAxis, 0);
    EXPECT_EQ(axes.HeightAxis, 1);
    EXPECT_NEAR(one->GetBounds().Size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(one->GetBounds().Size().y, 1.0f, 1e-4f);
    EXPECT_NEAR(one->GetBounds().center.x, 0.0f, 1e-4f);
    EXPECT_EQ(one->Name(), "BigBlock_1x1");

    const std::shared_ptr<engine::Mesh> wide = BigBlockMeshRemapper::GetRemapped(source, 3, 2, axes);
    EXPECT_NEAR(wide->GetBounds().Size().x, 3.0f, 1e-4f);
    EXPECT_NEAR(wide->GetBounds().Size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(wide->GetBounds().Size().z, source->GetBounds().Size().z, 1e-5f) << "the thickness stays";
    const std::vector<float> xs = Columns(*wide);
    // Four columns remain: the two outer edges and the inner edge of each border. At width 3 they
    // lie at about -1.5, -1.32, 1.32 and 1.5, so only the middle part is stretched.
    ASSERT_EQ(xs.size(), 4u);
    // The tolerance leaves room for Columns, which rounds each position to 0.001.
    EXPECT_NEAR(xs[1] - xs[0], 0.18f, 2e-3f) << "the border band keeps its thickness";
    EXPECT_NEAR(xs[3] - xs[2], 0.18f, 2e-3f);
    EXPECT_NEAR(MinX(*wide), -1.5f, 1e-4f);
    // The remap moves vertices only, so the triangle indices stay those of the source.
    EXPECT_EQ(wide->Triangles(), source->Triangles());

    DetectedAxes again;
    // The cached call must also fill the axes it is given: again starts out empty and is compared
    // with the first result on the next line.
    EXPECT_EQ(BigBlockMeshRemapper::GetRemapped(source, 3, 2, again), wide) << "one mesh per size";
    EXPECT_EQ(again.WidthAxis, axes.WidthAxis);
    EXPECT_NE(BigBlockMeshRemapper::GetRemapped(source, 3, 2, again, 0.3f, 0), wide) << "an override is its own key";
    // -0.4 counts as 0, and 0.0001 is a tenth of a thousandth and rounds to 0, so the key is the
    // one used without overrides.
    EXPECT_EQ(BigBlockMeshRemapper::GetRemapped(source, 3, 2, again, -0.4f, 0.0001f), wide)
        << "negative and tiny overrides key as none";
    // A size of 0 cells cannot be remapped and gives the source back.
    EXPECT_EQ(BigBlockMeshRemapper::GetRemapped(source, 0, 2, again), source);

    // The key is the band in thousandths, with negative bands as 0. Halves go to the even
    // neighbour: 0.0025 gives 2 and 0.0035 gives 4. Bands with equal keys share one mesh.
    const struct {
        float band;
        int key;
    } keys[] = {{-0.3f, 0}, {0.2f, 200}, {0.1234f, 123}, {0.0025f, 2}, {0.0035f, 4}};
    for (const auto& row : keys) {
        EXPECT_EQ(BigBlockMeshRemapper::KeyOf(row.band), row.key) << row.band;
    }
}

TEST_F(BigBlockRemapTest, MeshesThatCannotBeRemappedAreLoggedOncePerKeyAndUsedAsTheyAre)
{
    BigBlockMeshRemapper::ClearCache();
    const auto cube = std::make_shared<engine::Mesh>(engine::Mesh::CreateCube());
    cube->SetName("Plain");
    const LogLines log;
    DetectedAxes axes;
    EXPECT_EQ(BigBlockMeshRemapper::GetRemapped(cube, 2, 2, axes), cube);
    // The failed result is remembered under its key as well, so this repeat logs nothing. Size 3 x
    // 2 is a new key and logs again, which makes 2.
    EXPECT_EQ(BigBlockMeshRemapper::GetRemapped(cube, 2, 2, axes), cube);
    EXPECT_EQ(axes.WidthAxis, axes.HeightAxis) << "nothing detected";
    EXPECT_EQ(BigBlockMeshRemapper::GetRemapped(cube, 3, 2, axes), cube);
    EXPECT_EQ(log.CountContaining("[BigBlockMeshRemapper] Plain: uv 标记缺失"), 2) << "once per size";

    // A copy, so that the name and the readable flag are changed on this mesh and not on the one
    // Load returned.
    auto locked = std::make_shared<engine::Mesh>(*AuthoredBlock());
    locked->SetName("Locked");
    locked->SetReadable(false);
    EXPECT_EQ(BigBlockMeshRemapper::GetRemapped(locked, 2, 2, axes), locked);
    EXPECT_EQ(log.CountContaining("[BigBlockMeshRemapper] Locked: mesh 不可读"), 1);

    // The statistics of a mesh are written the first time it is remapped, whatever the size.
    auto fresh = std::make_shared<engine::Mesh>(*AuthoredBlock());
    BigBlockMeshRemapper::GetRemapped(fresh, 2, 2, axes);
    BigBlockMeshRemapper::GetRemapped(fresh, 4, 1, axes);
    EXPECT_EQ(log.CountContaining("[BigBlockMeshRemapper] BigBlock(标记通道3) 9-slice"), 1);
    EXPECT_EQ(log.CountContaining(";轴向检测: tagX→X(带0.18), tagY→Y(带0.18), 厚度→Z"), 1);
}

TEST(BigBlockFaceCameraTest, TurnsTheDetectedAxesOntoXYAndZWithoutMirroring)
{
    const engine::Vector3 unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // All six ways to pick two different axes for width and height; the third axis is the
    // thickness.
    const int orders[6][2] = {{0, 1}, {1, 0}, {0, 2}, {2, 0}, {1, 2}, {2, 1}};
    for (const auto& order : orders) {
        DetectedAxes axes(order[0], order[1], 0.2f, 0.2f, false, false);
        const engine::Quaternion q = BigBlockMeshRemapper::FaceCameraRotation(axes);
        const engine::Vector3 w = q * unit[order[0]];
        const engine::Vector3 h = q * unit[order[1]];
        const engine::Vector3 t = q * unit[axes.ThicknessAxis()];
        EXPECT_NEAR(w.x, 1.0f, 1e-5f) << order[0] << order[1];
        EXPECT_NEAR(h.y, 1.0f, 1e-5f) << order[0] << order[1];
        // Only the direction along z is checked, not its sign. A rotation cannot mirror, so the
        // sign follows from the order: with width on Y and height on X, the thickness axis Z has
        // to end up at -z.
        EXPECT_NEAR(std::abs(t.z), 1.0f, 1e-5f) << order[0] << order[1];
    }
    // With no axes detected there is nothing to turn, and the identity comes back.
    const engine::Quaternion none = BigBlockMeshRemapper::FaceCameraRotation(DetectedAxes());
    EXPECT_FLOAT_EQ(none.w, 1.0f);
}

class BigBlockFieldTest : public PictureFieldTest {
protected:
    BigBlockFieldTest() : PictureFieldTest(6)
    {
        // The first query says whether a cell is covered, from the set that a test can change. The
        // other two give ice block 1 and wooden block 2 a value of 5 and any other id -1.
        field->SetCoverBlockQueries([this](int r, int c) { return covered.contains({r, c}); },
                                    [](int id) { return id == 1 ? 5 : -1; }, [](int id) { return id == 2 ? 5 : -1; });
        // Answers only for row 1, column 2, the cell that the block of SpawnBlock reports as RepR
        // and RepC. Any other cell gets -1.
        field->SetBigBlockHpQuery([this](int r, int c) { return r == 1 && c == 2 ? hp : -1; });
    }

    // A 3 x 2 block of colour 5 listed by its corners (columns 2-4, rows 1-2).
    void SpawnBlock()
    {
        BigBlockConfig block;
        block.id = 7;
        block.hp = 4;
        block.color = 5;
        block.cells = Cells({{1, 2}, {2, 4}});
        field->SpawnBigBlocks(Records<BigBlockConfig>({block}));
    }

    // Covered cells as row and column, the reverse of the order in GridPos.
    std::set<std::pair<int, int>> covered;
    int hp = 4;
};

TEST_F(BigBlockFieldTest, BlockFillsItsRectangleInItsColourWithACollider)
{
    SpawnBlock();
    AntBigBlockView* block = field->BigBlock(7);
    ASSERT_NE(block, nullptr);
    // Two corners were listed, and the block fills in the 3 x 2 cells between them.
    EXPECT_EQ(block->Cells().size(), 6u);
    for (int r = 1; r <= 2; ++r) {
        for (int c = 2; c <= 4; ++c) {
            EXPECT_EQ(field->BigBlockAt(GridPos(c, r)), block) << r << "," << c;
        }
    }
    EXPECT_EQ(block->RepR(), 1);
    EXPECT_EQ(block->RepC(), 2);
    // The midpoint of two opposite corner cells is the centre of the rectangle, here column 3 and
    // halfway between rows 1 and 2.
    const engine::Vector3 centre = (mapper.GridToWorld(GridPos(2, 1)) + mapper.GridToWorld(GridPos(4, 2))) * 0.5f;
    EXPECT_NEAR((block->GetTransform().Position() - centre).Magnitude(), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(block->GetTransform().LocalScale().x, 2.0f);
    engine::Transform* model = block->Model();
    ASSERT_NE(model, nullptr);
    EXPECT_FLOAT_EQ(model->LocalScale().x, 0.52f);
    const auto* filter = model->GetGameObject().GetComponent<engine::MeshFilter>();
    EXPECT_EQ(filter->GetSharedMesh()->Name(), "BigBlock_3x2");
    const auto* collider = model->GetGameObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    // The collider is sized in the mesh's own units, so it reads 3 x 2 although the model is
    // scaled by 0.52.
    EXPECT_NEAR(collider->Size().x, 3.0f, 1e-4f);
    EXPECT_NEAR(collider->Size().y, 2.0f, 1e-4f);
    EXPECT_EQ(model->GetGameObject().GetComponent<engine::MeshRenderer>()->GetSharedMaterial(),
              engine::Material::Load("Ant/PixelMat/PixelPoint_5"));
    EXPECT_EQ(block->Number()->Text(), "4");
    EXPECT_NEAR(block->Number()->GetTransform().LocalPosition().z, -0.31f, 1e-6f);

    field->SetColorHighlight(5, true);
    EXPECT_EQ(model->GetGameObject().GetComponent<engine::MeshRenderer>()->GetSharedMaterial(),
              engine::Material::Load("Ant/PixelMat/PixelPoint_5_Selected"));
    field->SetColorHighlight(5, false);
    EXPECT_FALSE(block->IsHighlighted());
}

TEST_F(BigBlockFieldTest, NumberOnlyCountsDownWithAPunch)
{
    SpawnBlock();
    AntBigBlockView* block = field->BigBlock(7);
    // The rows run on one block, and each is judged against the number left by the row before.
    // After 4 come 6 and -1, which change nothing; 3 is lower and is shown with a punch; 5 is then
    // ignored because 3 is already shown; 1 counts down again.
    const struct {
        int answer;
        const char* shown;
        bool punched;
    } rows[] = {{4, "4", false}, {6, "4", false}, {-1, "4", false}, {3, "3", true}, {5, "3", false}, {1, "1", true}};
    for (const auto& row : rows) {
        // Ends the punch of an earlier row, so that the check below can only see a tween started
        // in this step.
        engine::Tweens::Kill(*block->Model());
        hp = row.answer;
        // The view picks up the new answer during a frame, so one step has to pass before the text
        // is read.
        driver->Step(1);
        EXPECT_EQ(block->Number()->Text(), row.shown) << row.answer;
        EXPECT_EQ(engine::Tweens::IsTweening(*block->Model()), row.punched) << row.answer;
    }
}

TEST_F(BigBlockFieldTest, BlockUnderIceAndWoodShowsOnlyWhenBothAreBroken)
{
    // Ice over the left two columns, wood over the right one: every cell is covered.
    for (int r = 1; r <= 2; ++r) {
        for (int c = 2; c <= 4; ++c) {
            covered.insert({r, c});
        }
    }
    IceBlockConfig ice;
    ice.id = 1;
    ice.hp = 5;
    ice.coveredPixels = Cells({{1, 2}, {2, 3}});
    WoodenBlockConfig wood;
    wood.id = 2;
    wood.hp = 5;
    wood.coveredPixels = Cells({{1, 4}, {2, 4}});
    field->SpawnIceBlocks(Records<IceBlockConfig>({ice}));
    field->SpawnWoodenBlocks(Records<WoodenBlockConfig>({wood}));
    SpawnBlock();
    AntBigBlockView* block = field->BigBlock(7);
    // The block was spawned after its covers and has to start out hidden.
    ASSERT_TRUE(block->IsCoverHidden());
    EXPECT_FALSE(block->Model()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(block->Number()->GetGameObject().ActiveSelf());

    // The cells are uncovered before the break is reported. No frame is stepped between the break
    // and the checks, so the view must get the new answer from the query by then.
    for (int c = 2; c <= 3; ++c) {
        covered.erase({1, c});
        covered.erase({2, c});
    }
    field->BreakIceBlock(1);
    EXPECT_TRUE(block->IsCoverHidden()) << "the wood still lies on it";
    // Now no cell is covered, and breaking the wood brings back the model and the number together.
    covered.clear();
    field->BreakWoodenBlock(2);
    EXPECT_FALSE(block->IsCoverHidden());
    EXPECT_TRUE(block->Model()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(block->Number()->GetGameObject().ActiveSelf());
}

TEST_F(BigBlockFieldTest, PixelHideOnAnyCellRemovesTheWholeBlockWithAPuffPerCell)
{
    SpawnBlock();
    // Taken before the removal, because the field returns null for id 7 afterwards. The object is
    // only marked for destruction at first and can still be asked about it.
    engine::GameObject& object = field->BigBlock(7)->GetGameObject();
    // Column 3, row 2 is neither the block's representative cell nor one of the listed corners, so
    // the hit has to be resolved through the cells that were filled in.
    field->HidePixel(GridPos(3, 2));
    EXPECT_EQ(field->BigBlock(7), nullptr);
    EXPECT_EQ(field->BigBlockAt(GridPos(2, 1)), nullptr);
    EXPECT_EQ(field->BigBlockCount(), 0u);
    EXPECT_TRUE(object.IsDestroying());
    int puffs = 0;
    // The puffs share one name, so the children are counted one by one instead of being looked up
    // by name. The 3 x 2 block gives 6.
    for (std::size_t i = 0; i < field->GetTransform().ChildCount(); ++i) {
        puffs += field->GetTransform().GetChild(i)->GetGameObject().Name() == "ParticlePixel" ? 1 : 0;
    }
    EXPECT_EQ(puffs, 6);
    field->HidePixel(GridPos(3, 2)); // nothing left there
}

using BigBlockSceneTest = AntSceneTest;

TEST_F(BigBlockSceneTest, HoldingAFingerOnABlockReadsItsColour)
{
    std::ifstream file(ANT_TEST_FIXTURES_DIR "/fixtures/Configs/Ant/9003.json");
    const std::string json((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LoadScene();
    LoadLevel(ReadLevel(json));
    // Gives the loaded level half a second of frames before the block is looked up and pressed.
    driver->StepSeconds(0.5f);
    const AntBigBlockView* block = node->AntField()->BigBlock(1);
    ASSERT_NE(block, nullptr);
    PressOn(block->Model()->GetGameObject());
    // Polled while the finger is still down, since the colour is read from what is being held. The
    // release afterwards ends the press.
    EXPECT_EQ(node->Input()->PollHoldTargetColor(), std::optional<std::int32_t>(2));
    ReleaseOn(block->Model()->GetGameObject());
}

} // namespace
} // namespace ant_view_test
