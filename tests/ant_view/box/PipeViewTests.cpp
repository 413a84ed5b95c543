// Pipes in the scene (fixture 9601: column 0 [A, G, C1, C2, B] with a pipe at 2 over C1 and C2, column 1
// [D]), played by taps: the column's places around the pipe, the spits into the guard's place, the
// break and the close-up behind it, and the pipe following its column when the columns re-space.

#include "ant_view/box/PipeView.h"
#include "engine/core/Application.h"
#include "engine/resources/Templates.h"
#include "engine/ui/SceneTextLabel.h"
#include "tests/ant_view/box/MechanicFixture.h"

namespace ant_view_test {
namespace {

// Follows a pipe in a column from its first release to its break, reading positions, scales and
// the printed count. The first two tests tap boxes in the played fixture, so the box area drives
// the pipe; the last builds pipes by hand and calls them directly, which lets it make calls that a
// breaking pipe has to ignore. In play a release follows the taking of the guard, and the released
// box becomes the next guard, until the last release starts the break.
class PipeViewTest : public MechanicSceneTest {
protected:
    // Slots count places, not queue indices: the covered boxes share the pipe's place 2, so queue
    // index 4 is slot 3, 3 * 2.3 = 6.9 below the head.
    float SlotY(int slot) const { return Area().BoxBaseY() - 2.3f * static_cast<float>(slot); }
    static std::string Shown(const PipeView* pipe) { return pipe->BoxNumber()->Text(); }
};

TEST_F(PipeViewTest, GuardTakesNothingWithItAndThePipeLetsItsBoxesOutIntoItsPlace)
{
    Play(9601);
    AntBoxView* a = BoxAt(0, 0);
    AntBoxView* g = BoxAt(0, 1);
    AntBoxView* c1 = BoxAt(0, 2);
    AntBoxView* c2 = BoxAt(0, 3);
    AntBoxView* b = BoxAt(0, 4);
    // A Ref and not a pointer, because the pipe is destroyed during the test and the Ref then
    // tests false.
    const engine::Ref<PipeView> pipe(Area().PipeViewOf(0));
    ASSERT_TRUE(pipe);
    EXPECT_NEAR(At(a).y, SlotY(0), 1e-4f);
    EXPECT_NEAR(At(g).y, SlotY(1), 1e-4f);
    EXPECT_NEAR(pipe->GetTransform().Position().y, SlotY(2), 1e-4f);
    EXPECT_NEAR(pipe->GetTransform().Position().z, 0.5f, 1e-4f);
    EXPECT_EQ(Shown(pipe.Get()), "2");
    EXPECT_NEAR(At(b).y, SlotY(3), 1e-4f) << "queue index 4 sits right behind the pipe";
    for (const AntBoxView* hidden : {c1, c2}) {
        EXPECT_FALSE(hidden->GetGameObject().ActiveSelf());
        EXPECT_NEAR(hidden->GetTransform().LocalScale().x, 0.1f, 1e-4f);
        EXPECT_NEAR(At(hidden).y, SlotY(2), 1e-4f);
        EXPECT_TRUE(Area().IsPipeCoveredView(hidden));
    }

    // The head goes but the guard is still in the column, so nothing is let out; the guard alone
    // changes its place.
    Tap(a);
    StepFrames(20);
    EXPECT_NEAR(At(g).y, SlotY(0), 1e-4f) << "the guard moves up";
    EXPECT_NEAR(pipe->GetTransform().Position().y, SlotY(2), 1e-4f);
    EXPECT_NEAR(At(b).y, SlotY(3), 1e-4f) << "the box behind the pipe keeps its place";

    Tap(g);
    EXPECT_TRUE(c1->GetGameObject().ActiveSelf());
    EXPECT_EQ(Shown(pipe.Get()), "1");
    StepFrames(3); // 0.083 s into the pulse
    EXPECT_GT(pipe->GetTransform().LocalScale().x, 1.05f) << "a release with boxes left pulses the pipe";
    StepFrames(25); // the spit (0.25 s) and the head lift that waited for the column (0.4 s) both end at z 0.5
    EXPECT_NEAR(At(c1).x, -1.25f, 1e-4f);
    EXPECT_NEAR(At(c1).y, SlotY(0), 1e-4f) << "the spat box takes the guard's place";
    EXPECT_NEAR(At(c1).z, 0.5f, 1e-4f) << "lifted";
    EXPECT_NEAR(c1->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(pipe->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(At(b).y, SlotY(3), 1e-4f) << "taking the guard moves nothing";
    EXPECT_FALSE(c2->GetGameObject().ActiveSelf());

    // c1 took over as guard, so taking it lets c2 out. The count reaches 0 and the area drops the
    // pipe within the tap, while the pipe's object is still shrinking.
    Tap(c1); // the last spit, then the break
    EXPECT_EQ(Shown(pipe.Get()), "0");
    EXPECT_TRUE(pipe->IsBreaking());
    EXPECT_EQ(Area().PipeViewOf(0), nullptr);
    EXPECT_FALSE(Area().IsPipeCoveredView(c2));
    StepFrames(16); // 0.3 s after the break: the close-up is due
    EXPECT_FALSE(pipe) << "the pipe shrank away in 0.25 s";
    EXPECT_NEAR(At(b).y, SlotY(3), 1e-4f);
    // The box behind passes over two places, from slot 3 to 1: the pipe's place is gone and c2
    // stands at the head.
    StepFrames(14);
    EXPECT_NEAR(At(c2).y, SlotY(0), 1e-4f);
    EXPECT_NEAR(At(b).y, SlotY(1), 1e-4f) << "0.3 s after the break the box behind moves up";
}

TEST_F(PipeViewTest, AnotherColumnsCollapseMovesThePipeWithItsColumn)
{
    Play(9601);
    const PipeView* pipe = Area().PipeViewOf(0);
    ASSERT_NE(pipe, nullptr);
    AntBoxView* hidden = BoxAt(0, 2);
    AntBoxView* behind = BoxAt(0, 4);
    Tap(BoxAt(1, 0)); // column 1 empties and collapses
    EXPECT_EQ(Area().TryGetColumnList(1), nullptr);
    // Partway, x lies strictly between the old -1.25 and the new 0, so the pipe slides and does
    // not jump.
    StepFrames(7);
    EXPECT_GT(pipe->GetTransform().Position().x, -1.25f);
    EXPECT_LT(pipe->GetTransform().Position().x, -0.01f);
    StepFrames(12);
    EXPECT_NEAR(pipe->GetTransform().Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(At(hidden).x, 0.0f, 1e-4f);
    EXPECT_NEAR(At(hidden).y, SlotY(2), 1e-4f) << "a hidden box keeps its height";
    EXPECT_NEAR(At(behind).x, 0.0f, 1e-4f);
    EXPECT_NEAR(At(behind).y, SlotY(3), 1e-4f);
}

TEST_F(PipeViewTest, LastReleaseDoesNotPulseAndABreakingPipeIgnoresEverything)
{
    LoadScene();
    engine::GameObject* root = &engine::GameObject::Create("Boxes", nullptr);
    const auto box = [root](const char* name) {
        return &engine::GameObject::Create(name, root).AddComponent<AntBoxView>();
    };
    AntBoxView* guard = box("G");
    AntBoxView* c1 = box("C1");
    AntBoxView* c2 = box("C2");
    const auto pipeOver = [&](std::vector<AntBoxView*> covered) {
        PipeView& pipe = engine::Instantiate("SpecialElements/AntPipe", root)->AddComponent<PipeView>();
        // Place 2 at a spacing of 2.3 from the origin puts the pipe at y = -4.6, the height
        // checked below for the absorbed box.
        pipe.Setup(0, 2, engine::Vector3(0.0f, 0.0f, 0.0f), 2.3f, covered, guard);
        return &pipe;
    };

    PipeView* pipe = pipeOver({c1, c2});
    EXPECT_EQ(pipe->CoveredCount(), 2);
    pipe->Spit(c1);
    EXPECT_TRUE(pipe->IsGuard(c1));
    StepFrames(5);
    EXPECT_GT(pipe->GetTransform().LocalScale().x, 1.05f);
    StepFrames(10);
    pipe->Spit(c2);
    EXPECT_EQ(Shown(pipe), "0");
    // Looking every second frame for 0.2 s catches a pulse wherever it peaks, which one look at
    // the end would miss.
    for (int i = 0; i < 6; ++i) {
        StepFrames(2);
        EXPECT_FLOAT_EQ(pipe->GetTransform().LocalScale().x, 1.0f) << "no pulse once the pipe is empty";
    }

    AntBoxView* c3 = box("C3");
    AntBoxView* c4 = box("C4");
    PipeView* second = pipeOver({c3, c4});
    second->Absorb(c4);
    EXPECT_TRUE(c4->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(c4->GetTransform().LocalScale().x, 1.0f);
    EXPECT_NEAR(At(c4).y, -4.6f, 1e-4f) << "in the pipe's slot";
    EXPECT_EQ(Shown(second), "1");
    EXPECT_FALSE(second->IsCoveredView(c4));

    const engine::Ref<PipeView> breaking(second);
    second->Break();
    EXPECT_FALSE(second->IsCoveredView(c3)) << "a breaking pipe covers nothing";
    // c3 is still covered at the break, so a call that was obeyed would show: as a new guard, an
    // active box, a lower count or a pipe moved towards x = 5.
    second->Spit(c3);
    second->Absorb(c3);
    second->RerouteX(5.0f, 0.3f);
    EXPECT_FALSE(second->IsGuard(c3));
    EXPECT_FALSE(c3->GetGameObject().ActiveSelf());
    EXPECT_EQ(Shown(second), "1");
    // 12 frames are 0.2 s of the 0.25 s shrink, so the pipe still exists; the 6 after them bring
    // it to 0.3 s.
    StepFrames(12);
    ASSERT_TRUE(breaking);
    EXPECT_FLOAT_EQ(second->GetTransform().Position().x, 0.0f);
    EXPECT_LT(second->GetTransform().LocalScale().x, 0.9f);
    StepFrames(6);
    EXPECT_FALSE(breaking) << "destroyed at the end of its 0.25 s shrink";
}

} // namespace
} // namespace ant_view_test
