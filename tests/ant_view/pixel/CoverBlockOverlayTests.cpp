// Ice and wooden covers on the picture: which cells they hide, their numbers, the break and the
// hammer strike as the executor plays it.

#include "ant_logic/game/ViewCommand.h"
#include "ant_logic/pixel/PixelGrid.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/game/ViewCommandExecutor.h"
#include "ant_view/infrastructure/AntObjectPool.h"
#include "ant_view/infrastructure/TemplateAntViewFactory.h"
#include "ant_view/pixel/AntFieldView.h"
#include "ant_view/pixel/AntPixelCoverView.h"
#include "ant_view/pixel/CoverBlockOverlay.h"
#include "ant_view/pixel/MechanicNumberScale.h"
#include "ant_view/pixel/PixelPointView.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/SceneTextLabel.h"
#include "tests/ant_view/support/AntSceneFixture.h"

#include <map>
#include <set>
#include <tuple>

namespace ant_view_test {
namespace {

// Gives a list that is present even when empty, so Cells({}) and std::nullopt stay two different
// inputs.
PixelRefList Cells(std::vector<PixelRef> cells) { return PixelRefList(std::move(cells)); }

// Serves ice and wooden configs alike. Every record is put in as present; a gap can only lie
// inside a record, such as its cell list.
template <typename Record>
RecordList<Record> Blocks(std::vector<Record> records)
{
    RecordList<Record> list(std::in_place);
    for (Record& record : records) {
        list->emplace_back(std::move(record));
    }
    return list;
}

// Fixture for covers over a full 6 x 6 picture. The maps iceHp and woodHp stand in for the game
// model: a test writes a value, and the overlays read it through the queries given to the field.
// The overlays hold the numbers on screen, so a test can see when these follow the model and when
// they are held back.
class CoverBlockOverlayTest : public AntSceneTest {
protected:
    CoverBlockOverlayTest()
        : factory("AntScene/Prefabs/Ant", "AntScene/Prefabs/PixelPoint", "AntScene/Prefabs/AntBox", "", &pool),
          mapper(engine::Vector3(0, 7.5f, 0), 1.0f, 6, 6)
    {
        field = &engine::GameObject::Create("Field").AddComponent<AntFieldView>();
        field->Init(&mapper, &factory, nullptr, nullptr);
        // The lambdas read the maps at the time of each call, so a test may change a value between
        // frames. An id without an entry answers -1. Asking contains first matters, since
        // operator[] alone would insert the id with 0 and report a block with nothing left.
        field->SetCoverBlockQueries([this](int r, int c) { return covered.contains({r, c}); },
                                    [this](int id) { return iceHp.contains(id) ? iceHp[id] : -1; },
                                    [this](int id) { return woodHp.contains(id) ? woodHp[id] : -1; });
        // Every cell gets a cube, so wherever a cover is placed there is something under it to
        // hide.
        PixelGrid grid(6, 6);
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 6; ++c) {
                grid.SetSolid(r, c, 3);
            }
        }
        field->SpawnPixels(&grid, nullptr, nullptr);
    }
    // The field is cleaned up first, while the pool, factory and mapper it was set up with still
    // exist; the members themselves are destroyed only after this body.
    ~CoverBlockOverlayTest() override
    {
        field->Cleanup();
        pool.Dispose();
    }

    // Null once the cover is broken or if it was never made, which is how tests tell whether a
    // block still stands. NumberOf needs a view that is not null.
    AntPixelCoverView* Ice(int id) const { return field->IceOverlay()->CoverOf(id); }
    AntPixelCoverView* Wood(int id) const { return field->WoodenOverlay()->CoverOf(id); }
    static std::string NumberOf(const AntPixelCoverView* view) { return view->Number()->Text(); }

    AntObjectPool pool;
    TemplateAntViewFactory factory;
    CoordMapper mapper;
    AntFieldView* field = nullptr;
    std::set<std::pair<int, int>> covered;
    std::map<int, int> iceHp;
    std::map<int, int> woodHp;
};

// Two corner cells, (row 2, column 3) and (row 4, column 5), cover the whole 3 x 3 rectangle
// between them, nine cells in all. Blocks 2 and 3 have nothing to span and get no view, yet they
// don't stop block 1 from being made.
TEST_F(CoverBlockOverlayTest, CoverSpansTheBoundingRectangleOfItsCellsAndHidesTheCubesThere)
{
    field->SpawnIceBlocks(
        Blocks<IceBlockConfig>({{1, 4, Cells({{2, 3}, {4, 5}})}, {2, 4, Cells({})}, {3, 4, std::nullopt}}));
    ASSERT_NE(Ice(1), nullptr);
    EXPECT_EQ(Ice(2), nullptr) << "an empty cell list is skipped";
    EXPECT_EQ(Ice(3), nullptr) << "a missing cell list is skipped";

    const std::vector<GridPos>& cells = Ice(1)->CoveredCells();
    ASSERT_EQ(cells.size(), 9u);
    // GridPos puts the column first, so row 2, column 3 of the config appears here as (3, 2).
    EXPECT_EQ(cells.front(), GridPos(3, 2));
    EXPECT_EQ(cells[1], GridPos(4, 2)) << "row by row from the lowest row, lowest column first";
    EXPECT_EQ(cells.back(), GridPos(5, 4));
    const engine::Vector3 centre = (mapper.GridToWorld(GridPos(3, 2)) + mapper.GridToWorld(GridPos(5, 4))) * 0.5f;
    EXPECT_EQ(Ice(1)->GetTransform().Position(), centre);
    for (const GridPos& cell : cells) {
        EXPECT_FALSE(field->PixelAt(cell)->GetGameObject().ActiveSelf()) << cell.X << "," << cell.Y;
    }
    EXPECT_TRUE(field->PixelAt(GridPos(2, 2))->GetGameObject().ActiveSelf()) << "outside the rectangle";

    EXPECT_EQ(NumberOf(Ice(1)), "4");
    // The size is half a unit per cell: 3 x 0.5 = 1.5. The scale of 2 below brings the sprite back
    // to three units.
    EXPECT_EQ(Ice(1)->Sprite()->Size(), engine::Vector2(1.5f, 1.5f));
    EXPECT_FLOAT_EQ(Ice(1)->GetTransform().LocalScale().x, 2.0f);
}

TEST_F(CoverBlockOverlayTest, WoodenNumberScalesWithTheShorterSide)
{
    // Sides of 1, 3 and 4 give 0.8, 1.2 and 1.6. The longer side has no influence: 1 x 5 stays at
    // 0.8.
    for (const auto& [cols, rows, scale] :
         std::vector<std::tuple<int, int, float>>{{1, 5, 0.8f}, {3, 7, 1.2f}, {6, 4, 1.6f}}) {
        EXPECT_FLOAT_EQ(MechanicNumberScale::FaceScale(cols, rows), scale) << cols << "x" << rows;
    }
    // One row and three columns, so the shorter side is 1 and the sprite is 1.5 wide by 0.5 high.
    field->SpawnWoodenBlocks(Blocks<WoodenBlockConfig>({{7, 2, Cells({{0, 0}, {0, 2}})}}));
    ASSERT_NE(Wood(7), nullptr);
    EXPECT_FLOAT_EQ(Wood(7)->Number()->GetTransform().LocalScale().x, 0.8f);
    EXPECT_EQ(Wood(7)->Sprite()->Size(), engine::Vector2(1.5f, 0.5f));
}

TEST_F(CoverBlockOverlayTest, NumberOnlyCountsDown)
{
    field->SpawnIceBlocks(Blocks<IceBlockConfig>({{1, 5, Cells({{0, 0}})}}));
    struct Row {
        int answer;
        const char* shown;
    };
    // The rows depend on their order, because each is judged against the number already shown.
    // Starting at 5, the answer 3 is taken, skipping 4; a later 4 is higher and ignored; -1 means
    // no answer and must not be shown although it is lower; 0 is a real value and appears.
    for (const Row& row : {Row{3, "3"}, Row{4, "3"}, Row{-1, "3"}, Row{3, "3"}, Row{0, "0"}}) {
        iceHp[1] = row.answer;
        // The overlay asks the model as frames pass, so a new answer needs a frame before it can
        // show.
        driver->Step(1);
        EXPECT_EQ(NumberOf(Ice(1)), row.shown) << "model answers " << row.answer;
    }
}

TEST_F(CoverBlockOverlayTest, BreakBurstsAndGrowsTheCubesBack)
{
    field->SpawnIceBlocks(Blocks<IceBlockConfig>({{1, 1, Cells({{1, 1}, {1, 2}})}}));
    field->BreakIceBlock(9); // nothing on screen: nothing to do
    field->BreakIceBlock(1);
    EXPECT_EQ(Ice(1), nullptr);
    EXPECT_NE(field->GetGameObject().FindChild("ParticleIcePixel"), nullptr);
    // Row 1, column 2 of the config, the second of the two covered cells.
    PixelPointView* cube = field->PixelAt(GridPos(2, 1));
    EXPECT_TRUE(cube->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(cube->GetTransform().LocalScale().z, 0.01f);
    // Taking 0.125 s as halfway, out-cubic has covered 1 - 0.5 x 0.5 x 0.5 = 0.875 of the way,
    // about 1.75 of 2. Linear growth would stand near 1.0, so the bounds below tell the two apart.
    driver->StepSeconds(0.125f);
    const float half = cube->GetTransform().LocalScale().z;
    EXPECT_GT(half, 1.5f) << "out-cubic: most of the growth comes early";
    EXPECT_LT(half, 2.0f);
    driver->StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(cube->GetTransform().LocalScale().z, 2.0f);

    // Starts at a value other than zero to show that a failed lookup also clears the output. A
    // caller that needs its old value must keep a copy.
    engine::Vector3 at(1, 1, 1);
    EXPECT_FALSE(field->TryGetWoodenBlockCenter(1, at));
    EXPECT_EQ(at, engine::Vector3(0, 0, 0));
}

TEST_F(CoverBlockOverlayTest, HeldWoodenNumberIsReleasedAtTheImpact)
{
    field->SpawnWoodenBlocks(Blocks<WoodenBlockConfig>({{3, 3, Cells({{0, 0}})}}));
    engine::Vector3 at;
    ASSERT_TRUE(field->TryGetWoodenBlockCenter(3, at));
    EXPECT_EQ(at, mapper.GridToWorld(GridPos(0, 0)));
    // The hold has to be in place before the model changes, or the next frame would already show 2
    // while the hammer is in the air.
    field->SuppressWoodenHp(3);
    woodHp[3] = 2;
    driver->Step(2);
    EXPECT_EQ(NumberOf(Wood(3)), "3") << "held while the hammer flies";
    // No frame runs between the landing and the check, so the landing itself must release the hold
    // and fetch the number from the model.
    field->OnHammerLand(3);
    EXPECT_EQ(NumberOf(Wood(3)), "2");
    EXPECT_NE(field->GetGameObject().FindChild("Ef_Huammer"), nullptr);
}

// The three cases are a hammer with the break of the same block, a hammer with the break of
// another block, and a hammer alone. Only in the first does block 3 go; in the second, block 4
// breaks by itself while block 3 is merely struck.
TEST_F(CoverBlockOverlayTest, ExecutorMergesAHammerOnlyWithTheBreakOfItsBlock)
{
    ViewCommandExecutor executor(field, nullptr, nullptr);
    struct Row {
        std::vector<std::pair<ViewCommand::Type, int>> list;
        bool brokenThree;
        bool brokenFour;
    };
    using T = ViewCommand::Type;
    for (const Row& row : {Row{{{T::HammerTrigger, 3}, {T::WoodenBlockBreak, 3}}, true, false},
                           Row{{{T::HammerTrigger, 3}, {T::WoodenBlockBreak, 4}}, false, true},
                           Row{{{T::HammerTrigger, 3}}, false, false}}) {
        // All rows share one field, so covers left from the row before are removed and both blocks
        // are made afresh.
        field->WoodenOverlay()->Cleanup();
        field->SpawnWoodenBlocks(Blocks<WoodenBlockConfig>({{3, 3, Cells({{0, 0}})}, {4, 2, Cells({{5, 5}})}}));
        // The model already holds the result of the strike, 1, while the cover still shows 3. The
        // hold on the next line keeps them apart until the hammer lands.
        woodHp = {{3, 1}, {4, 0}};
        field->SuppressWoodenHp(3);
        std::vector<ViewCommand> list;
        for (const auto& [kind, id] : row.list) {
            list.push_back(ViewCommand::Of(kind));
            list.back().BlockId = id;
        }
        // The checks follow without a frame in between, so they see what the commands did directly
        // and not what a later poll of the model would have changed.
        executor.ExecuteAll(list);
        EXPECT_EQ(Wood(3) == nullptr, row.brokenThree);
        EXPECT_EQ(Wood(4) == nullptr, row.brokenFour);
        if (Wood(3) != nullptr) {
            EXPECT_EQ(NumberOf(Wood(3)), "1") << "the landing releases and syncs the number";
        }
    }
}

} // namespace
} // namespace ant_view_test
