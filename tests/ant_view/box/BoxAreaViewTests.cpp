// The box columns in the scene, frame by frame at 1/60 s: the entry activation, the head lift and
// outline, a tapped head's flight and its column closing up, a refused tap's shake and the columns
// re-spacing when one is emptied.

#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/game/AntGameController.h"
#include "ant_logic/game/AntLevelAttempt.h"
#include "ant_view/box/BoxStyleApplicator.h"
#include "engine/physics/Collider.h"
#include "tests/ant_view/support/AntSceneFixture.h"

namespace ant_view_test {
namespace {

// Reads the collider, outline and position of boxes in a loaded level, so that tests can compare
// them with the time elapsed. A test loads the scene, then a level, steps past the entry
// activation and only then presses a box. PressOn itself uses up one frame, which the times noted
// in the tests include.
class BoxAreaViewTest : public AntSceneTest {
protected:
    bool ColliderOn(const AntBoxView* box) const
    {
        // A box with no collider at all counts as switched off.
        const auto* collider = box->GetGameObject().GetComponentInChildren<engine::Collider>(true);
        return collider != nullptr && collider->Enabled();
    }
    bool Outlined(const AntBoxView* box) const { return Area().StyleApplicator()->HasOutline(box); }
    engine::Vector3 At(const AntBoxView* box) const { return box->GetTransform().Position(); }
    std::vector<AntBoxView*> AllBoxes() const
    {
        std::vector<AntBoxView*> boxes;
        for (QueueItemView* item : Area().AllQueueItems()) {
            // Columns can hold items other than boxes; the cast leaves those out.
            if (auto* box = dynamic_cast<AntBoxView*>(item)) {
                boxes.push_back(box);
            }
        }
        return boxes;
    }
};

TEST_F(BoxAreaViewTest, ColumnsStandAboutTheOriginAtTheColumnSpacing)
{
    LoadScene();
    struct Row {
        int columns;
        std::vector<float> xs;
    };
    // Column c of n stands at (c - (n - 1) / 2) * 2.5. For four columns the first is at -1.5 * 2.5
    // = -3.75, for three at -2.5.
    for (const Row& row : {Row{3, {-2.5f, 0.0f, 2.5f}}, Row{4, {-3.75f, -1.25f, 1.25f, 3.75f}}}) {
        // Columns times boxes times the last argument stays at 36, the 6 by 6 cells of the level.
        LoadLevel(PlainLevel(6, 6, row.columns, 1, 36 / row.columns));
        for (int c = 0; c < row.columns; ++c) {
            ASSERT_NE(BoxAt(c, 0), nullptr) << row.columns << " columns, column " << c;
            EXPECT_FLOAT_EQ(At(BoxAt(c, 0)).x, row.xs[static_cast<std::size_t>(c)]) << row.columns << " columns";
            EXPECT_FLOAT_EQ(At(BoxAt(c, 0)).z, 1.0f);
        }
    }
}

TEST_F(BoxAreaViewTest, HeadsComeAliveAfterHalfASecondAndAreOutlinedAtPointSeven)
{
    LoadScene();
    LoadLevel(PlainLevel(6, 6, 2, 3, 6));
    // Stops just short of the activation, when even the heads must not react to a tap.
    StepFrames(29);
    for (AntBoxView* box : AllBoxes()) {
        EXPECT_FALSE(ColliderOn(box)) << "every collider is off until 0.5 s";
    }
    StepFrames(2);
    EXPECT_TRUE(ColliderOn(BoxAt(0, 0)));
    EXPECT_TRUE(ColliderOn(BoxAt(1, 0)));
    EXPECT_TRUE(ColliderOn(BoxAt(0, 1))) << "the boxes behind the head are dimmed, not disabled";
    EXPECT_LT(At(BoxAt(0, 0)).z, 1.0f) << "the heads lift from 0.5 s";
    StepFrames(9); // 0.683 s
    EXPECT_FALSE(Outlined(BoxAt(0, 0)));
    StepFrames(3); // 0.733 s
    // The lift runs from z 1 to z 0.5, and the outline appears only once the head is up. The box
    // behind stays at z 1 without an outline.
    EXPECT_FLOAT_EQ(At(BoxAt(0, 0)).z, 0.5f);
    EXPECT_TRUE(Outlined(BoxAt(0, 0)));
    EXPECT_TRUE(Outlined(BoxAt(1, 0)));
    EXPECT_FALSE(Outlined(BoxAt(0, 1)));
    EXPECT_FLOAT_EQ(At(BoxAt(0, 1)).z, 1.0f);
}

TEST_F(BoxAreaViewTest, TappedHeadFliesToItsSlotAndTheColumnClosesUpBeforeTheNewHeadLifts)
{
    LoadScene();
    LoadLevel(PlainLevel(6, 6, 2, 3, 6));
    // Past the lift and the outline, so the head can be tapped and is at rest.
    StepFrames(50);
    // The pointers are taken before the tap, because the indices shift when the head leaves:
    // BoxAt(0, 0) is then the second box.
    AntBoxView* head = BoxAt(0, 0);
    AntBoxView* second = BoxAt(0, 1);
    AntBoxView* third = BoxAt(0, 2);
    const float baseY = Area().BoxBaseY();
    const engine::Vector3 slot0 = Area().SlotWorldPositions()[0];

    PressOn(head->GetGameObject()); // the tap's frame: 1/60 s of every motion
    StepFrames(5);                  // +0.1 s
    EXPECT_NEAR(At(head).z, -1.2f, 1e-3f);
    EXPECT_FALSE(ColliderOn(head)) << "a box in a slot cannot be tapped";
    StepFrames(6); // +0.2 s
    EXPECT_NEAR(At(head).x, slot0.x, 1e-3f);
    EXPECT_NEAR(At(head).y, slot0.y, 1e-3f);
    EXPECT_NEAR(At(head).z, slot0.z, 1e-3f);
    EXPECT_NEAR(At(second).y, baseY, 1e-3f) << "2.3 higher after 0.2 s";
    // The third box started two steps of 2.3 below the base and moves up by one.
    EXPECT_NEAR(At(third).y, baseY - 2.3f, 1e-3f);
    EXPECT_NEAR(At(second).z, 1.0f, 1e-3f) << "the new head waits for the column to close up";
    EXPECT_EQ(BoxAt(0, 0), second);
    StepFrames(6); // +0.3 s
    // The lift begins only after the 0.2 s of closing up, so at 0.3 s the new head is between z 1
    // and z 0.5.
    EXPECT_LT(At(second).z, 0.99f);
    EXPECT_GT(At(second).z, 0.5f);
    EXPECT_FALSE(Outlined(second));
    StepFrames(7); // +0.417 s
    EXPECT_NEAR(At(second).z, 0.5f, 1e-4f);
    EXPECT_TRUE(Outlined(second));
}

TEST_F(BoxAreaViewTest, TapOnABoxBehindTheHeadShakesItAndAsksTheModelNothing)
{
    LoadScene();
    LoadLevel(PlainLevel(6, 6, 2, 3, 6));
    StepFrames(50);
    AntBoxView* second = BoxAt(0, 1);
    // Taken from the model, not the view: an equal length afterwards shows that the refused tap
    // took nothing out of the queue.
    const std::int32_t before = node->Attempt()->Queue.ColumnLength(0);
    PressOn(second->GetGameObject());
    StepFrames(4); // +0.083 s
    // The shake is a dip in scale, down to 0.9 about halfway and back to 1 at the end.
    EXPECT_NEAR(second->GetTransform().LocalScale().x, 0.9f, 0.01f);
    StepFrames(5); // +0.167 s: out and back
    EXPECT_NEAR(second->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(node->Attempt()->Queue.ColumnLength(0), before);
    EXPECT_EQ(BoxAt(0, 1), second);
    EXPECT_EQ(Area().SlotBox(0), nullptr);
}

TEST_F(BoxAreaViewTest, EmptiedColumnLetsTheOthersCloseRanksOverPointThreeSeconds)
{
    LoadScene();
    LoadLevel(PlainLevel(6, 6, 4, 1, 9));
    StepFrames(50);
    // Kept by pointer, since column 1 is about to go and the boxes are followed across the
    // re-spacing.
    AntBoxView* col0 = BoxAt(0, 0);
    AntBoxView* col2 = BoxAt(2, 0);
    AntBoxView* col3 = BoxAt(3, 0);
    PressOn(BoxAt(1, 0)->GetGameObject());
    // The column's list is gone in the tap's own frame, before the others have moved into place.
    EXPECT_EQ(Area().TryGetColumnList(1), nullptr);
    StepFrames(8); // +0.15 s
    // Halfway through, column 0 is only required to be between its old place at -3.75 and its new
    // one at -2.5.
    EXPECT_GT(At(col0).x, -3.75f);
    EXPECT_LT(At(col0).x, -2.5f);
    StepFrames(10); // +0.317 s
    // Three columns remain, so they take the three-column places: -3.75 goes to -2.5, 1.25 to 0
    // and 3.75 to 2.5.
    EXPECT_NEAR(At(col0).x, -2.5f, 1e-3f);
    EXPECT_NEAR(At(col2).x, 0.0f, 1e-3f);
    EXPECT_NEAR(At(col3).x, 2.5f, 1e-3f);
}

} // namespace
} // namespace ant_view_test
