// Connected pairs in the scene (fixture 9602: a pair of the first two boxes of column 0, a pair of the
// heads of columns 1 and 2 whose column-1 box is a question box of colour 5): the bands' two halves,
// their materials before and after the reveal, and the bands' life.

#include "ant_logic/box/AntBox.h"
#include "ant_view/box/ConnectLineView.h"
#include "ant_view/box/ConnectorRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/tween/Tweens.h"
#include "tests/ant_view/box/MechanicFixture.h"

namespace ant_view_test {
namespace {

class ConnectorRendererTest : public MechanicSceneTest {
protected:
    ConnectLineView* BandOf(const AntBoxView* box) const { return Area().Connectors()->BandOf(box); }
    std::size_t BandsInScene() const { return driver->App().FindObjectsOfType<ConnectLineView>(true).size(); }
};

TEST_F(ConnectorRendererTest, BandHalvesRunFromEachBoxToTheMiddleInTheirBoxesColours)
{
    LoadScene();
    LoadLevel(Fixture(9602));
    AntBoxView* p1 = BoxAt(0, 0);
    AntBoxView* p2 = BoxAt(0, 1);
    AntBoxView* q1 = BoxAt(1, 0);
    AntBoxView* q2 = BoxAt(2, 0);
    EXPECT_EQ(Area().Connectors()->EndpointCount(), 4u);
    ASSERT_NE(BandOf(p1), nullptr);
    EXPECT_EQ(BandOf(p1), BandOf(p2));
    ConnectLineView* band = BandOf(q1);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band, BandOf(q2));
    EXPECT_NE(band, BandOf(p1));

    StepFrames(2);
    EXPECT_TRUE(q1->IsQuestionMarkObscured());
    EXPECT_EQ(band->LastColorA(), ConnectLineView::QuestionKey);
    EXPECT_TRUE(Painted(band->SegmentA()->GetGameObject(), ConnectLineView::QuestionMatPath));
    EXPECT_TRUE(Painted(band->SegmentB()->GetGameObject(), "Ant/ConnectLineMat/ConnectLine_3"));
    // Half A: from box A to the middle, 0.4 wide, 0.5 in front of the boxes.
    const std::vector<engine::Vector3>& v = band->MeshA()->Vertices();
    ASSERT_EQ(v.size(), 4u);
    const engine::Vector3 a = At(q1);
    const engine::Vector3 mid = (a + At(q2)) * 0.5f;
    EXPECT_NEAR(((v[0] + v[1]) * 0.5f - a).Magnitude(), 0.5f, 1e-3f);
    EXPECT_NEAR((v[0] + v[1]).x * 0.5f, a.x, 1e-4f);
    EXPECT_NEAR((v[2] + v[3]).x * 0.5f, mid.x, 1e-4f);
    EXPECT_NEAR((v[0] - v[1]).Magnitude(), 0.4f, 1e-4f);
    EXPECT_NEAR(v[0].z, a.z - 0.5f, 1e-4f);

    while (q1->IsQuestionMarkObscured() && engine::Time::FrameCount() < 200) {
        StepFrames(1);
    }
    StepFrames(1);
    EXPECT_EQ(band->LastColorA(), 5) << "the half turns to its box's colour once the cover is revealed";
    EXPECT_TRUE(Painted(band->SegmentA()->GetGameObject(), "Ant/ConnectLineMat/ConnectLine_5"));
    EXPECT_NEAR(band->MeshA()->Vertices()[0].z, At(q1).z - 0.5f, 1e-4f) << "the band follows the lifted head";

    const engine::Ref<ConnectLineView> unbound(band);
    Area().UnbindConnectPair(ModelOf(q2));
    EXPECT_EQ(BandOf(q1), nullptr);
    EXPECT_EQ(BandOf(q2), nullptr);
    EXPECT_EQ(Area().Connectors()->EndpointCount(), 2u);
    StepFrames(1);
    EXPECT_FALSE(unbound) << "an unbound pair's band is destroyed";
}

TEST_F(ConnectorRendererTest, BandsLiveFromTheirBindToClearAndGoQuietWithTheirBoxes)
{
    Play(9602);
    AntBoxView* p1 = BoxAt(0, 0);
    AntBoxView* p2 = BoxAt(0, 1);
    ConnectLineView* band = BandOf(p1);
    ASSERT_NE(band, nullptr);

    // Two boxes at one point: both halves go, the band stays.
    engine::Tweens::Kill(p2->GetTransform());
    p2->GetTransform().SetPosition(At(p1));
    StepFrames(1);
    EXPECT_FALSE(band->SegmentA()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(band->SegmentB()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(band->GetGameObject().ActiveSelf());

    // A pair whose second box the box area does not know binds nothing.
    const AntBox stray(3, 2);
    Area().BindConnectPair(ModelOf(BoxAt(1, 1)), &stray);
    EXPECT_EQ(Area().Connectors()->EndpointCount(), 4u);
    EXPECT_EQ(BandOf(BoxAt(1, 1)), nullptr);

    // A band whose box is gone turns itself off on the next frame and stays until its pair is removed.
    engine::Destroy(p2->GetGameObject());
    StepFrames(2);
    EXPECT_FALSE(band->GetGameObject().ActiveSelf());
    EXPECT_EQ(BandOf(p1), band);

    Area().BindConnectPair(ModelOf(BoxAt(1, 1)), ModelOf(BoxAt(2, 1)));
    StepFrames(1);
    EXPECT_EQ(BandsInScene(), 3u);
    Area().Cleanup();
    StepFrames(1);
    EXPECT_EQ(BandsInScene(), 0u) << "clearing three pairs destroys three bands";
    EXPECT_EQ(Area().Connectors()->EndpointCount(), 0u);
}

} // namespace
} // namespace ant_view_test
