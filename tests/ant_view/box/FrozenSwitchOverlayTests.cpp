// Frozen and switch boxes in the scene: the ice count played down by taps to the burst and the thaw
// (fixture 9603: a frozen head of 2 in column 0, a question box frozen for 1 at the back of column 1),
// the doors by the model's state and the pick aim's hold (9604: a shut switch head in column 0, also a
// question box, an open one in column 1), and a frozen switch box (9605).

#include "ant_view/box/AntBoxIceView.h"
#include "ant_view/box/BoxOpenCloseView.h"
#include "ant_view/box/BoxStyleApplicator.h"
#include "ant_view/box/ElementQuestionBoxView.h"
#include "engine/ui/SceneTextLabel.h"
#include "tests/ant_view/box/MechanicFixture.h"

namespace ant_view_test {
namespace {

// Plays frozen and switch boxes through the box area of fixture levels and compares each overlay
// with the body it covers. The helpers find the ice or the doors below a box's object and read the
// Model child's active flag and depth, so one box can be checked on both sides. Tests change state
// by tapping boxes, by entering and leaving the pick aim, or by handing the area a model update,
// then step enough frames for the timed part. Checks placed before a step pin what has to happen
// at once.
class FrozenSwitchOverlayTest : public MechanicSceneTest {
protected:
    static AntBoxIceView* IceOf(const AntBoxView* box)
    {
        return box->GetGameObject().GetComponentInChildren<AntBoxIceView>(true);
    }
    static BoxOpenCloseView* DoorsOf(const AntBoxView* box)
    {
        // Inactive children are searched as well: the doors of a frozen switch box are off, and a
        // search of active ones alone would return null.
        return box->GetGameObject().GetComponentInChildren<BoxOpenCloseView>(true);
    }
    static bool BodyShown(const AntBoxView* box) { return box->GetGameObject().FindChild("Model")->ActiveSelf(); }
    static float BodyDepth(const AntBoxView* box)
    {
        return box->GetGameObject().FindChild("Model")->GetTransform().LocalScale().z;
    }
    // The left door's distance from its shut place, as a share of the way to open.
    static float Opening(const BoxOpenCloseView* doors)
    {
        // Dividing by the signed offset cancels the door's direction: shut at -0.5 with an offset
        // of -1, a door at -1 gives -0.5 / -1 = 0.5. The offset's x must not be 0.
        const float x = doors->DoorLeft()->LocalPosition().x - doors->DoorLeftClosedPos().x;
        return x / doors->DoorLeftOpenOffset().x;
    }
    bool Outlined(const AntBoxView* box) const { return Area().StyleApplicator()->HasOutline(box); }
};

TEST_F(FrozenSwitchOverlayTest, IceCountsDownToItsBurstAndAThawedHeadIsPromoted)
{
    Play(9603);
    AntBoxView* frozenHead = BoxAt(0, 0);
    AntBoxView* back = BoxAt(1, 2);
    AntBoxIceView* ice = IceOf(frozenHead);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->CountText()->Text(), "2");
    EXPECT_FALSE(BodyShown(frozenHead));
    EXPECT_NEAR(At(frozenHead).z, 1.0f, 1e-4f) << "a frozen head is not lifted";
    EXPECT_FALSE(Outlined(frozenHead));
    EXPECT_EQ(back->CoverOverlayCount(), 2) << "question cover and ice";

    // A take in column 1 counts for the ice in both columns, so this tap brings 2 to 1 and 1 to 0.
    // It also moves the question box from index 2 to 1, and the next tap makes it the head.
    Tap(BoxAt(1, 0));
    EXPECT_EQ(ice->CountText()->Text(), "1");
    EXPECT_TRUE(IceOf(back)->IsUnfrozen());
    EXPECT_EQ(back->CoverOverlayCount(), 1);
    EXPECT_FALSE(BodyShown(back)) << "the question cover still hides it";
    StepFrames(30);
    EXPECT_NEAR(At(back).z, 1.0f, 1e-4f) << "a box further back only shows its body";

    Tap(BoxAt(1, 0)); // the frozen head's count reaches 0; the question box becomes its column's head
    EXPECT_TRUE(ice->IsUnfrozen());
    EXPECT_FALSE(ice->BoxVisual()->ActiveSelf());
    EXPECT_FALSE(ice->CountText()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(ice->GetGameObject().ActiveSelf()) << "the shell stays while its burst plays";
    EXPECT_TRUE(BodyShown(frozenHead));
    EXPECT_EQ(back->CoverOverlayCount(), 0);
    EXPECT_TRUE(BodyShown(back));
    StepFrames(7); // 0.15 s after the thaw
    EXPECT_LT(At(frozenHead).z, 0.9f) << "the thawed head lifts at once";
    EXPECT_FALSE(Outlined(frozenHead));
    StepFrames(5);
    EXPECT_TRUE(Outlined(frozenHead)) << "and gets its outline 0.2 s later";
    // With the 7 and 5 frames already stepped this makes 75, or 1.25 s at 60 frames a second: 0.3
    // + 0.45 + 0.5.
    StepFrames(63); // the burst's 0.3 s, its longest life 0.45 s and 0.5 s
    EXPECT_FALSE(ice->GetGameObject().ActiveSelf());

    // Counts of 0 and below after the thaw must change nothing: the shell stays off and the body
    // stays shown.
    for (const int count : {0, -1}) {
        Area().UpdateFrozenCount(ModelOf(frozenHead), count);
        EXPECT_FALSE(ice->GetGameObject().ActiveSelf()) << count;
        EXPECT_TRUE(BodyShown(frozenHead)) << count;
        EXPECT_EQ(frozenHead->CoverOverlayCount(), 0) << count;
    }
    back->RevealFrozen();
    EXPECT_EQ(back->CoverOverlayCount(), 0) << "the cover count never drops below 0";
}

TEST_F(FrozenSwitchOverlayTest, QuestionCoverOfAShutSwitchBoxIsFlattenedWithIt)
{
    LoadScene();
    LoadLevel(Fixture(9604));
    const auto* cover = BoxAt(0, 0)->GetGameObject().GetComponentInChildren<ElementQuestionBoxView>(true);
    ASSERT_NE(cover, nullptr);
    // The test steps no frame of its own before this, so the flattening has to come with the load
    // and not from a later tween.
    EXPECT_FLOAT_EQ(cover->GetTransform().LocalScale().z, 0.0f);
    EXPECT_EQ(DoorsOf(BoxAt(0, 0))->SquashTargetCount(), 2u) << "the body and the cover";
    Area().EnterPickAim();
    StepFrames(16);
    EXPECT_GT(cover->GetTransform().LocalScale().z, 0.0f) << "opened with the doors";
}

TEST_F(FrozenSwitchOverlayTest, DoorsFollowTheModelAndOpenForThePickAimUntilItEnds)
{
    Play(9604);
    AntBoxView* shut = BoxAt(0, 0);
    AntBoxView* open = BoxAt(1, 0);
    BoxOpenCloseView* shutDoors = DoorsOf(shut);
    BoxOpenCloseView* openDoors = DoorsOf(open);
    ASSERT_NE(shutDoors, nullptr);
    ASSERT_NE(openDoors, nullptr);
    EXPECT_FLOAT_EQ(Opening(shutDoors), 0.0f);
    EXPECT_FLOAT_EQ(BodyDepth(shut), 0.0f) << "squashed behind its doors";
    EXPECT_FLOAT_EQ(Opening(openDoors), 1.0f);
    EXPECT_FLOAT_EQ(BodyDepth(open), 0.6f);

    Area().EnterPickAim();
    // 16 frames are 0.267 s, one frame more than the 0.25 s the doors take.
    StepFrames(16);
    EXPECT_NEAR(Opening(shutDoors), 1.0f, 1e-4f) << "every switch box shows open during the aim";
    EXPECT_NEAR(BodyDepth(shut), 0.6f, 1e-4f);
    // The new state is kept for the end of the aim. The frames after it give a wrong early close
    // the time to show.
    Area().UpdateSwitchState(ModelOf(open), false);
    StepFrames(16);
    EXPECT_NEAR(Opening(openDoors), 1.0f, 1e-4f) << "a switch-off while held open changes nothing yet";

    Area().ExitPickAim();
    // 0.1 s is 40 percent of the way in time, and the wide bounds below do not tie the test to an
    // easing curve.
    StepFrames(6); // 0.1 s of 0.25
    EXPECT_GT(Opening(openDoors), 0.05f);
    EXPECT_LT(Opening(openDoors), 0.95f);
    StepFrames(10);
    EXPECT_NEAR(Opening(shutDoors), 0.0f, 1e-4f) << "each returns to its model state";
    EXPECT_NEAR(Opening(openDoors), 0.0f, 1e-4f);
    EXPECT_NEAR(BodyDepth(open), 0.0f, 1e-4f);
}

TEST_F(FrozenSwitchOverlayTest, SwitchBoxInASlotHasNoDoorsAndFullDepth)
{
    Play(9604);
    AntBoxView* open = BoxAt(1, 0);
    Tap(open); // the shut one in column 0 switches on
    BoxOpenCloseView* doors = DoorsOf(open);
    ASSERT_NE(doors, nullptr);
    EXPECT_EQ(Area().SlotBox(0), open);
    // Checked without a step: the doors go and the body has its full depth within the tap, not
    // over 0.25 s.
    EXPECT_FALSE(doors->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(BodyDepth(open), 0.6f);
    StepFrames(16);
    EXPECT_NEAR(Opening(DoorsOf(BoxAt(0, 0))), 1.0f, 1e-4f) << "the model's toggle opened the other over 0.25 s";
}

TEST_F(FrozenSwitchOverlayTest, FrozenSwitchBoxWearsTheSwitchIceAndShowsItsDoorsAfterTheThaw)
{
    Play(9605);
    AntBoxView* box = BoxAt(0, 0);
    AntBoxIceView* ice = IceOf(box);
    BoxOpenCloseView* doors = DoorsOf(box);
    ASSERT_NE(ice, nullptr);
    ASSERT_NE(doors, nullptr);
    EXPECT_EQ(ice->GetGameObject().Name(), "BoxOpenCloseIce");
    EXPECT_FALSE(doors->GetGameObject().ActiveSelf());
    Tap(BoxAt(1, 0));
    EXPECT_TRUE(ice->IsUnfrozen());
    EXPECT_TRUE(doors->GetGameObject().ActiveSelf());
    EXPECT_TRUE(doors->ShowsOpen()) << "in the state the model last set";
    // An exact 1 straight after the tap means that doors coming out of the ice are placed open,
    // not slid open.
    EXPECT_FLOAT_EQ(Opening(doors), 1.0f);
}

} // namespace
} // namespace ant_view_test
