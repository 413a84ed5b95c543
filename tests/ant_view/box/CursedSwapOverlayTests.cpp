// Cursed and swap boxes in the scene: the curse markers' looks and the denied pulse, played by taps
// (fixture 9607: two cursed boxes in column 1 between plain heads), and the swap indicator with the
// exchange (9606: the first two boxes of column 0, colours 3 and 5, trade places at every take).

#include "ant_view/box/BoxCursedView.h"
#include "ant_view/box/BoxStyleApplicator.h"
#include "ant_view/box/CursedBoxOverlay.h"
#include "ant_view/box/SwapBoxOverlay.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "foundation/ui_base/Bind.h"
#include "tests/ant_view/box/MechanicFixture.h"

namespace ant_view_test {
namespace {

class CursedSwapOverlayTest : public MechanicSceneTest {
protected:
    static BoxCursedView* MarkerOf(const AntBoxView* box) { return CursedBoxOverlay::MarkerOf(box); }
    // The name of the look node the box's marker shows, or "" (no marker, or nothing shown).
    static std::string Look(const AntBoxView* box)
    {
        const BoxCursedView* marker = MarkerOf(box);
        if (marker == nullptr || !marker->GetGameObject().ActiveSelf() || marker->ShownNode() == nullptr) {
            return "";
        }
        return marker->ShownNode()->GetGameObject().Name();
    }
    static float DeniedScale(const AntBoxView* box)
    {
        return Lookup<engine::Transform>(MarkerOf(box)->GetTransform(), "Denied")->LocalScale().x;
    }
    bool Outlined(const AntBoxView* box) const { return Area().StyleApplicator()->HasOutline(box); }
    const SwapBoxOverlay& Swaps() const { return *Area().SwapOverlay(); }
};

TEST_F(CursedSwapOverlayTest, CursedHeadsDenyTheirNeighboursUntilTheCurseLifts)
{
    LoadScene();
    LoadLevel(Fixture(9607));
    AntBoxView* left = BoxAt(0, 0);
    AntBoxView* cursed = BoxAt(1, 0);
    AntBoxView* cursedBack = BoxAt(1, 1);
    AntBoxView* right = BoxAt(2, 0);
    EXPECT_EQ(Look(cursed), "AllowedBoth") << "curseable heads on both sides";
    EXPECT_EQ(Look(cursedBack), "Foreshow");
    EXPECT_EQ(Look(left), "Denied");
    EXPECT_EQ(Look(right), "Denied");
    EXPECT_EQ(Look(BoxAt(0, 1)), "");
    StepFrames(6); // 0.1 s: the top of the pulse
    EXPECT_NEAR(DeniedScale(left), 1.1f * 0.5f, 0.01f);
    StepFrames(6);
    EXPECT_NEAR(DeniedScale(left), 0.5f, 1e-4f) << "once out and back in 0.2 s";
    StepFrames(38);
    EXPECT_NEAR(At(left).z, 1.0f, 1e-4f) << "a denied head has no head look";
    EXPECT_FALSE(Outlined(left));
    EXPECT_NEAR(At(cursed).z, 0.5f, 1e-4f);

    Area().EnterPickAim();
    EXPECT_EQ(Look(cursedBack), "Allowed") << "every cursed or denied box shows allowed during the aim";
    EXPECT_EQ(Look(left), "Allowed");
    Area().ExitPickAim();
    EXPECT_EQ(Look(cursedBack), "Foreshow");
    EXPECT_EQ(Look(left), "Denied");
    StepFrames(15);

    Tap(cursed);
    EXPECT_EQ(Look(cursedBack), "AllowedBoth");
    EXPECT_EQ(Look(cursed), "") << "a marker goes when its box enters a slot";
    StepFrames(20);
    Tap(cursedBack); // column 1 empties: the curse lifts
    EXPECT_EQ(Look(left), "");
    EXPECT_EQ(Look(right), "");
    StepFrames(30);
    EXPECT_NEAR(At(left).z, 0.5f, 1e-4f) << "the head look comes back";
    EXPECT_TRUE(Outlined(left));
    EXPECT_TRUE(Outlined(right));
}

TEST_F(CursedSwapOverlayTest, MarkerLooksFollowTheirRulesInOrder)
{
    Play(9607);
    BoxCursedView* marker = MarkerOf(BoxAt(1, 0));
    ASSERT_NE(marker, nullptr);
    struct Row {
        bool denied;
        int sides;
        bool isHead;
        bool host;
        const char* shown;
    };
    for (const Row& row : {Row{true, 3, true, true, "Denied"}, Row{false, 3, true, true, "AllowedBoth"},
                           Row{false, 1, false, true, "AllowedLeft"}, Row{false, 2, true, false, "AllowedRight"},
                           Row{false, 0, true, true, "Allowed"}, Row{false, 0, false, true, "Foreshow"},
                           Row{false, 0, true, false, ""}}) {
        marker->SetCurseState(row.denied, row.sides, row.isHead, row.host);
        EXPECT_EQ(Look(BoxAt(1, 0)), row.shown) << row.denied << " " << row.sides << " " << row.isHead << row.host;
    }

    // A plain box told it is neither denied nor cursing anything gets no marker.
    Area().UpdateCurseState(ModelOf(BoxAt(0, 1)), false, 0, false);
    EXPECT_EQ(MarkerOf(BoxAt(0, 1)), nullptr);
}

TEST_F(CursedSwapOverlayTest, SwapIndicatorFollowsThePairAndACurseChangeWaitsForTheMove)
{
    Play(9606);
    AntBoxView* upper = BoxAt(0, 0);
    AntBoxView* lower = BoxAt(0, 1);
    ASSERT_EQ(Swaps().IndicatorCount(), 1u);
    engine::GameObject* indicator = driver->Find("AntGameNode/BoxArea/BoxDirection");
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(Painted(*indicator->FindChild("MeshRight"), "Ant/BoxMat/BoxDirection_3"));
    EXPECT_TRUE(Painted(*indicator->FindChild("MeshLeft"), "Ant/BoxMat/BoxDirection_5"));
    EXPECT_NEAR(indicator->GetTransform().Position().y, (At(upper).y + At(lower).y) * 0.5f, 1e-4f);
    EXPECT_NEAR(indicator->GetTransform().Position().z, 0.5f, 1e-4f) << "at the lifted head's depth";

    // A pair in which one box already has an indicator is not bound again.
    Area().BindSwapPair(ModelOf(upper), ModelOf(BoxAt(0, 2)));
    EXPECT_EQ(Swaps().IndicatorCount(), 1u);

    Tap(BoxAt(1, 0)); // a take anywhere swaps the pair
    EXPECT_EQ(BoxAt(0, 0), lower);
    EXPECT_TRUE(Area().IsBoxSwapping(upper));
    EXPECT_TRUE(Painted(*indicator->FindChild("MeshRight"), "Ant/BoxMat/BoxDirection_5"))
        << "the right half shows the box now nearer the head";
    EXPECT_TRUE(Painted(*indicator->FindChild("MeshLeft"), "Ant/BoxMat/BoxDirection_3"));
    Area().UpdateCurseState(ModelOf(lower), true, 0, true);
    EXPECT_FALSE(MarkerOf(lower)->IsDenied()) << "held back while the box moves";
    StepFrames(6);
    EXPECT_NEAR(indicator->GetTransform().Position().y, (At(upper).y + At(lower).y) * 0.5f, 1e-4f)
        << "the indicator follows the moving boxes";
    StepFrames(9); // the two moves take 0.25 s
    EXPECT_FALSE(Area().IsBoxSwapping(lower));
    EXPECT_NEAR(At(lower).y, Area().BoxBaseY(), 1e-4f);
    EXPECT_TRUE(MarkerOf(lower)->IsDenied()) << "applied when the move ended";
    EXPECT_EQ(Area().CurseOverlay()->PendingCount(), 0u);
    Area().UpdateCurseState(ModelOf(lower), false, 0, true);

    // A change held back for a box that leaves its column during the move is dropped.
    StepFrames(20);
    Tap(BoxAt(1, 0));
    ASSERT_TRUE(Area().IsBoxSwapping(upper));
    Area().UpdateCurseState(ModelOf(upper), true, 0, true);
    EXPECT_EQ(Area().CurseOverlay()->PendingCount(), 1u);
    Area().DestroyQueueBox(ModelOf(upper)); // as the vacuum prop takes it
    EXPECT_EQ(Area().CurseOverlay()->PendingCount(), 0u);
    EXPECT_FALSE(MarkerOf(upper)->IsDenied());

    // An indicator whose box is gone goes on the next frame.
    engine::Destroy(lower->GetGameObject());
    StepFrames(2);
    EXPECT_EQ(Swaps().IndicatorCount(), 0u);
    EXPECT_EQ(driver->Find("AntGameNode/BoxArea/BoxDirection"), nullptr);
}

} // namespace
} // namespace ant_view_test
