// Question marks on hidden cells and question boxes: one reveal and one burst each, the body shown again,
// other covers respected, and a pooled cube handed on without its mark.

#include "ant_logic/pixel/PixelGrid.h"
#include "ant_view/box/ElementQuestionBoxView.h"
#include "ant_view/box/QuestionBoxOverlay.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/infrastructure/AntObjectPool.h"
#include "ant_view/infrastructure/TemplateAntViewFactory.h"
#include "ant_view/pixel/AntFieldView.h"
#include "ant_view/pixel/MechanicNumberScale.h"
#include "ant_view/pixel/PixelPointView.h"
#include "ant_view/pixel/QuestionMarkView.h"
#include "engine/render/MeshRenderer.h"
#include "tests/ant_view/support/PictureFieldFixture.h"

namespace ant_view_test {
namespace {

// Looks at direct children only, active or not. A lookup by name would return one match and
// couldn't tell a single burst from two.
int CountChildren(const engine::GameObject& parent, std::string_view name)
{
    int n = 0;
    for (std::size_t i = 0; i < parent.GetTransform().ChildCount(); ++i) {
        n += parent.GetTransform().GetChild(i)->GetGameObject().Name() == name ? 1 : 0;
    }
    return n;
}

// Fixture for a 3 x 3 picture whose field has the question mark template, so hidden cells get a
// mark.
class QuestionPixelTest : public PictureFieldTest {
protected:
    QuestionPixelTest() : PictureFieldTest(3, "AntScene/Prefabs/QuestionPixel") {}
};

// A plain cube next to the hidden one shows that only cells in the hidden set get a mark. The
// reveal is called twice on purpose: the first call hides the mark, shows the body and plays the
// burst, and the second must change nothing.
TEST_F(QuestionPixelTest, HiddenCellShowsItsColourOnlyAfterOneRevealWithOneBurst)
{
    PixelGrid grid(3, 3);
    grid.SetSolid(0, 0, 3);
    grid.SetSolid(1, 1, 5);
    const AntFieldView::CellSet hidden{GridPos(1, 1)};
    field->SpawnPixels(&grid, &hidden, nullptr);
    PixelPointView* plain = field->PixelAt(GridPos(0, 0));
    PixelPointView* cube = field->PixelAt(GridPos(1, 1));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(plain->GetGameObject().GetComponentInChildren<ElementQuestionPixelView>(true), nullptr);
    auto* mark = cube->GetGameObject().GetComponentInChildren<ElementQuestionPixelView>(true);
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(cube->Renderer()->GetGameObject().ActiveSelf()) << "the body hides under the mark";
    EXPECT_TRUE(mark->GetGameObject().ActiveInHierarchy());

    field->RevealPixel(GridPos(1, 1), 5);
    field->RevealPixel(GridPos(1, 1), 5);
    EXPECT_TRUE(mark->IsRevealed());
    EXPECT_FALSE(mark->GetGameObject().ActiveSelf());
    EXPECT_TRUE(cube->Renderer()->GetGameObject().ActiveSelf());
    // The burst hangs on the cube and not on the mark, which has just been switched off and would
    // hide it. No frame has passed, so a second burst would still be here to be counted.
    EXPECT_EQ(CountChildren(cube->GetGameObject(), "ParticleQuestion"), 1) << "two reveals play one burst";
    field->RevealPixel(GridPos(2, 2), 5); // no cube there
}

TEST_F(QuestionPixelTest, CubeGivenBackBeforeItsRevealLosesItsMark)
{
    PixelGrid grid(3, 3);
    grid.SetSolid(1, 1, 5);
    const AntFieldView::CellSet hidden{GridPos(1, 1)};
    field->SpawnPixels(&grid, &hidden, nullptr);
    // Held from before the cube is given back, since the field no longer knows it afterwards.
    engine::GameObject& object = field->PixelAt(GridPos(1, 1))->GetGameObject();
    field->HidePixel(GridPos(1, 1));
    ASSERT_EQ(pool.ParkedCount("AntScene/Prefabs/PixelPoint"), 1u);
    // The search includes inactive objects, so a mark that was merely switched off would be found
    // too. It has to be gone by the time the cube is parked.
    EXPECT_EQ(object.GetComponentInChildren<ElementQuestionPixelView>(true), nullptr);
    EXPECT_TRUE(object.GetComponent<PixelPointView>()->Renderer()->GetGameObject().ActiveSelf());
}

// Without a template there is no mark to stand in for the body. Hiding the body all the same would
// leave a hole in the picture, so it stays visible.
TEST_F(QuestionPixelTest, WithoutTheTemplateAHiddenCellShowsItsColour)
{
    field->Cleanup();
    field = MakeField("");
    ASSERT_NE(field, nullptr);
    field->Init(&mapper, &factory, nullptr, nullptr);
    PixelGrid grid(3, 3);
    grid.SetSolid(1, 1, 5);
    const AntFieldView::CellSet hidden{GridPos(1, 1)};
    field->SpawnPixels(&grid, &hidden, nullptr);
    EXPECT_TRUE(field->PixelAt(GridPos(1, 1))->Renderer()->GetGameObject().ActiveSelf());
}

using QuestionBoxTest = AntSceneTest;

// The box counts its covers and shows its model only when none is left. The mark and the ice add
// one each, giving 2, and the reveal takes away only the mark's share.
TEST_F(QuestionBoxTest, RevealLowersTheBoxCoverOnceAndLeavesOtherCoversStanding)
{
    LoadScene();
    const QuestionBoxOverlay overlay("AntScene/Prefabs/QuestionBox");
    engine::GameObject* object = engine::Instantiate("AntScene/Prefabs/AntBox");
    ASSERT_NE(object, nullptr);
    AntBoxView& box = object->AddComponent<AntBoxView>();
    box.Setup(0, 3, engine::Vector3(0, 0, 0), 4);
    overlay.Attach(&box);
    box.AddCoverOverlay(); // an ice shell over the same box
    EXPECT_EQ(box.CoverOverlayCount(), 2);
    EXPECT_TRUE(box.IsQuestionMarkObscured());
    auto* mark = object->GetComponentInChildren<ElementQuestionBoxView>(true);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->SquashRoot(), &mark->GetTransform());

    QuestionBoxOverlay::RevealIfQuestion(&box); // becomes head
    // The second call must not lower the count again: it would fall from 1 to 0 and show the model
    // through ice that still stands.
    QuestionBoxOverlay::RevealIfQuestion(&box); // then enters a slot
    EXPECT_EQ(box.CoverOverlayCount(), 1);
    EXPECT_FALSE(box.IsQuestionMarkObscured());
    EXPECT_FALSE(object->FindChild("Model")->ActiveSelf()) << "the ice still stands";
    EXPECT_EQ(CountChildren(*object, "ParticleQuestion"), 1);
    // The last cover goes, the count drops from 1 to 0 and the model is shown again.
    box.RemoveCoverOverlay();
    EXPECT_TRUE(object->FindChild("Model")->ActiveSelf());

    // A missing box is accepted and ignored, so callers need no check of their own.
    QuestionBoxOverlay::RevealIfQuestion(nullptr);
    const QuestionBoxOverlay none("");
    none.Attach(&box);
    EXPECT_EQ(box.CoverOverlayCount(), 0) << "without a template nothing is attached";
}

// Sides of 1 and 2 share the smallest scale, 0.8. From 3 on the scale grows by 0.4 per cell: 3
// gives 1.2 and 4 gives 1.6. The last two rows put the shorter side first once as width and once
// as height, so the order of the arguments can't matter.
TEST(MechanicNumberScaleTest, GrowsWithTheShorterSideFromThree)
{
    const struct {
        int w, h;
        float scale;
    } rows[] = {{1, 5, 0.8f}, {2, 2, 0.8f}, {3, 7, 1.2f}, {6, 4, 1.6f}};
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(MechanicNumberScale::FaceScale(row.w, row.h), row.scale) << row.w << " x " << row.h;
    }
}

} // namespace
} // namespace ant_view_test
