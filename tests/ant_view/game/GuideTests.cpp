// The prop guide after a prop's unlock pop-up and the first level's finger, through the HUD: when they
// block, where the hole and the finger go, and the free first use of a newly unlocked prop.

#include "ant_view/game/AntFirstLevelGuide.h"
#include "ant_view/game/AntPropGuide.h"
#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/UIManager.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "tests/ant_view/game/PropSceneFixture.h"

namespace ant_view_test {
namespace {

// Plays the prop guide and the first level's finger through taps and stepped time, then reads
// which mask and finger the HUD shows. A guide run begins with a closed unlock pop-up, a level
// load or a direct call to Show; the first two are followed by a wait, and the tests step to just
// before and just after its end. While a prop guide waits or shows, box taps are held back, and
// pressing the prop ends it. The free use is a separate state that outlives the mask, so tests
// check it through the prop counts and NoConsumeSkillId.
class GuideTest : public PropSceneTest {
protected:
    void SetUp() override { LoadScene(); }

    // Sends the event directly instead of closing a pop-up, so a test can start the wait at a
    // chosen moment, with an id of its choice, on a level that shows no unlock pop-up.
    static void PopupClosed(int propId) { AppArchitecture::Interface().SendEvent(EvtPlayAddPropAni{propId}); }
    bool MaskShown(const char* name) const { return driver->IsActive(Hud(name)); }
    bool FingerShown() const { return driver->IsActive(Hud("spine_guide")); }
    engine::Vector3 FingerLocal() const { return driver->Find(Hud("spine_guide"))->GetTransform().LocalPosition(); }
    // The finger's place for a world point: the point in the HUD's space, 30 higher.
    static engine::Vector2 GuidePlace(const engine::Vector3& world)
    {
        const engine::Vector2 ui = UIManager::Instance().World2UI(world);
        return {ui.x, ui.y + 30.0f};
    }
    // A helper that returns a value can't use ASSERT, so a column without a head fails the test
    // here but still hands back the centre of whatever the bounds hold.
    engine::Vector3 HeadCentre(int col) const
    {
        engine::Bounds bounds;
        EXPECT_TRUE(node->BoxArea()->TryGetColumnHeadBounds(col, bounds));
        return bounds.center;
    }
    int Occupied() const { return node->Attempt()->Slots.OccupiedCount(); }
};

TEST_F(GuideTest, TheUnlockPopupOfThePickPropLeadsToAFreeFirstPick)
{
    Play(PlainLevel(6, 6, 2, 3, 6, 5));
    ASSERT_TRUE(driver->IsActive(UnderRoot("PropUnlockPanel"))) << "level 5 unlocks the pick prop";
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Tap(UnderRoot("PropUnlockPanel/Frame/Close")));
    EXPECT_TRUE(node->PropGuide()->IsBlockingInput()) << "at once";
    driver->StepSeconds(0.35f);
    // The tap has to hit the box; only then does the empty slot bar prove that the guide held the
    // input back, rather than that the finger missed.
    ASSERT_TRUE(driver->Tap(BoxAt(0, 0)->GetGameObject()));
    EXPECT_EQ(Occupied(), 0) << "box taps wait for the guide";
    // With the 0.35 s above this makes 1.25 s since the close, still inside the wait; the next
    // 0.25 s reach 1.5 s, by when the mask must be up.
    driver->StepSeconds(0.9f);
    EXPECT_FALSE(MaskShown("AntPropGuideMask"));
    driver->StepSeconds(0.25f);
    ASSERT_TRUE(MaskShown("AntPropGuideMask"));
    EXPECT_TRUE(FingerShown());
    // The button's world position is converted into the panel's space, so that the offset of 30 is
    // added in the same units as the finger's local position.
    const engine::GameObject* button = driver->Find(Hud("Trans_Skill/skill_10012"));
    const engine::Vector3 centre = engine::RectTransform::Of(*driver->Find(UnderRoot("GameUIPanel")))
                                       ->InverseTransformPoint(button->GetTransform().Position());
    EXPECT_NEAR(FingerLocal().x, centre.x, 1e-3f);
    EXPECT_NEAR(FingerLocal().y, centre.y + 30.0f, 1e-3f);
    EXPECT_FALSE(driver->Tap(Hud("Trans_Skill/skill_10011"))) << "a blocker covers the other props";

    ASSERT_EQ(Props(10012), 1) << "the unlock pop-up's gift";
    // This one press both ends the guide and starts the pick aim, which is why a box can be picked
    // below without pressing the button again.
    ASSERT_TRUE(TapProp(10012));
    EXPECT_FALSE(MaskShown("AntPropGuideMask"));
    EXPECT_FALSE(FingerShown());
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Tap(BoxAt(1, 2)->GetGameObject()));
    EXPECT_EQ(Occupied(), 1);
    EXPECT_EQ(Props(10012), 1) << "the first pick after the guide is free";
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(TapProp(10012));
    driver->StepSeconds(0.5f);
    // Column 1 began with three boxes (2 columns x 3 boxes x 6 ants = 36 cells), so after the
    // first pick index 1 is its last box. This second pick has to cost the one prop left, which
    // shows that the free use counts once.
    ASSERT_TRUE(driver->Tap(BoxAt(1, 1)->GetGameObject()));
    EXPECT_EQ(Props(10012), 0);
}

TEST_F(GuideTest, OnlyPropIdsStartTheGuideAndAPressDuringTheWaitEndsIt)
{
    Play(Level(6, 6, 2, 3, 6));
    // This id belongs to no prop, so nothing may block at the close, and no mask may turn up even
    // 2 s later, well past the usual wait.
    PopupClosed(20001);
    EXPECT_FALSE(node->PropGuide()->IsBlockingInput());
    driver->StepSeconds(2.0f);
    EXPECT_EQ(driver->Find(Hud("AntPropGuideMask")), nullptr);

    GiveProps(1);
    PopupClosed(10012);
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(TapProp(10012));
    EXPECT_FALSE(node->PropGuide()->IsBlockingInput());
    // The press came 0.5 s into the wait. This step brings the total to about 2 s, so a wait that
    // was still running would have shown its mask by now.
    driver->StepSeconds(1.5f);
    EXPECT_EQ(driver->Find(Hud("AntPropGuideMask")), nullptr);
    EXPECT_EQ(node->PropGuide()->NoConsumeSkillId(), 10012) << "the free use stays";
}

TEST_F(GuideTest, OfTwoPopupsClosedWithinTheWaitTheSecondWins)
{
    Play(Level(6, 6, 2, 3, 6));
    PopupClosed(10011);
    driver->StepSeconds(0.5f);
    PopupClosed(10013);
    // This is 1.7 s after the first close but only 1.2 s after the second. A mask here would mean
    // that the first wait kept running instead of being started over.
    driver->StepSeconds(1.2f);
    EXPECT_FALSE(MaskShown("AntPropGuideMask"));
    driver->StepSeconds(0.4f);
    EXPECT_TRUE(MaskShown("AntPropGuideMask"));
    EXPECT_EQ(node->PropGuide()->ActiveSkillId(), 10013);
    EXPECT_EQ(node->PropGuide()->NoConsumeSkillId(), 10013);
}

TEST_F(GuideTest, AButtonAtTheHudsTopEdgeHasNoTopBlocker)
{
    Play(Level(6, 6, 2, 3, 6));
    struct Row {
        const char* name;
        float y;
        bool top;
    };
    // Half the panel's height is used as the local y of its top edge. A hole centred there leaves
    // no room above it, so no top blocker is expected, while the lower row needs one on both
    // sides.
    const float halfHeight = engine::RectTransform::Of(*driver->Find(UnderRoot("GameUIPanel")))->GetRect().height / 2;
    engine::RectTransform* button = engine::RectTransform::Of(*driver->Find(Hud("Trans_Skill/skill_10013")));
    for (const Row& row : {Row{"at the bottom", -500.0f, true}, Row{"at the top edge", halfHeight, false}}) {
        const engine::Vector3 at = driver->Find(UnderRoot("GameUIPanel"))->GetTransform().TransformPoint({0, row.y, 0});
        button->SetPosition(at);
        // Show is called directly, without the pop-up and its wait, because only the layout round
        // the hole matters here.
        node->PropGuide()->Show(10013);
        engine::GameObject* mask = node->PropGuide()->MaskRoot();
        ASSERT_NE(mask, nullptr) << row.name;
        EXPECT_EQ(mask->FindChild("BlockerTop") != nullptr, row.top) << row.name;
        EXPECT_NE(mask->FindChild("BlockerBottom"), nullptr) << row.name;
        EXPECT_NE(mask->FindChild("GuideHole"), nullptr) << row.name;
        node->PropGuide()->Hide();
        // A frame passes between the rows, so that objects due for removal at the frame's end
        // can't be found as children in the next row.
        driver->Step(1);
    }
}

TEST_F(GuideTest, TheFirstLevelsFingerPointsAtAHeadAndTheFirstSentBoxEndsIt)
{
    // Level 1: the finger over column 1's head (where it stands at the load) 0.8 s after the load.
    node->ReStartGame();
    const engine::Vector2 place = GuidePlace(HeadCentre(1));
    // The two steps end at 0.75 s and 0.85 s, on either side of the 0.8 s delay.
    driver->StepSeconds(0.75f);
    EXPECT_FALSE(FingerShown());
    driver->StepSeconds(0.1f);
    ASSERT_TRUE(FingerShown());
    ASSERT_TRUE(MaskShown("AntFirstGuideMask"));
    EXPECT_NEAR(FingerLocal().x, place.x, 1e-2f);
    EXPECT_NEAR(FingerLocal().y, place.y, 1e-2f);
    EXPECT_FALSE(driver->Tap(Hud("Trans_top/btn_setting"))) << "the mask keeps the HUD's buttons from presses";
    ASSERT_TRUE(driver->Tap(BoxAt(1, 0)->GetGameObject()));
    EXPECT_EQ(Occupied(), 1) << "the tap on the box still goes through";
    EXPECT_FALSE(FingerShown());
    EXPECT_FALSE(MaskShown("AntFirstGuideMask"));

    // Column 1 empty: column 0's head; a tap on it before 0.8 s cancels the guide.
    node->LoadAndStart(*LevelLoader::LoadFromResources("9101"));
    const engine::Vector2 column0 = GuidePlace(HeadCentre(0));
    driver->StepSeconds(1.0f);
    EXPECT_TRUE(FingerShown());
    EXPECT_NEAR(FingerLocal().x, column0.x, 1e-2f);
    EXPECT_NEAR(FingerLocal().y, column0.y, 1e-2f);
    node->ReStartGame();
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Tap(BoxAt(1, 0)->GetGameObject()));
    // 1.5 s have passed since the restart, almost twice the delay, so a finger that was only
    // postponed by the tap would show here.
    driver->StepSeconds(1.0f);
    EXPECT_FALSE(FingerShown());
    EXPECT_FALSE(MaskShown("AntFirstGuideMask"));

    // A replay shows it again; another level shows none.
    node->ReStartGame();
    driver->StepSeconds(1.0f);
    EXPECT_TRUE(FingerShown());
    // The finger is still up when this level loads, so the check covers taking down a running
    // guide as well as not starting a new one.
    Play(Level(6, 6, 2, 3, 6));
    EXPECT_FALSE(FingerShown());
}

} // namespace
} // namespace ant_view_test
