// The pinball panel: its template's bindings, the opening (guide balls, scale), the shot's force, the
// contact counter with the bonus, the landing slots, the saved award at the landing, the multiplier
// cycle and refusals, the guide steps and closing before and after the season's end. Scoring goes
// through synthetic contacts on the machine's checks; the machine itself is played in
// SpaceTripMachineTests.
#include "tests/progression_events/space_trip/SpaceTripFixture.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace {

using space_trip_test::SpaceTripTest;

// Starts with both guides done, so opening the panel adds no balls and no guide refuses a drag,
// and with 100 balls, enough for the shots of a test. Tests that need other values change them
// before OpenPanel, since the opening already acts on them.
class SpaceTripPanelTest : public SpaceTripTest {
protected:
    SpaceTripPanelTest()
    {
        Store();
        MakeTripReady();
        Trip().SpaceTripData().guideStep = 2;
        Player().ballCount = 100;
        Trip().Save();
    }
};

// The parts are found in the template when the panel is made, so a renamed or missing object would
// otherwise show up much later as an empty reference.
TEST_F(SpaceTripPanelTest, TheTemplateBindsEveryPartThePanelAsksFor)
{
    SpaceTripPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    // Pairs each name with its state, so one run lists all the missing parts by name and does not
    // stop at the first.
    const std::vector<std::pair<const char*, bool>> parts = {
        {"btn_close", bool(panel->btn_close)},
        {"Go_TipBtn", bool(panel->Go_TipBtn)},
        {"Go_Tips", bool(panel->Go_Tips)},
        {"Go_showReward", bool(panel->Go_showReward)},
        {"countDown", bool(panel->countDown)},
        {"Go_Machine", bool(panel->Go_Machine)},
        {"img_expProgress", bool(panel->img_expProgress)},
        {"txt_exp", bool(panel->txt_exp)},
        {"txt_stage", bool(panel->txt_stage)},
        {"awardItem", bool(panel->awardItem)},
        {"box", bool(panel->box)},
        {"txt_ballcount", bool(panel->txt_ballcount)},
        {"img_mult", bool(panel->img_mult)},
        {"txt_mult", bool(panel->txt_mult)},
        {"rig_ball", bool(panel->rig_ball)},
        {"ball_trail", bool(panel->ball_trail)},
        {"elasticBarrier", bool(panel->elasticBarrier)},
        {"elasticBarrierEff", bool(panel->elasticBarrierEff)},
        {"Collider_left", bool(panel->Collider_left)},
        {"Collider_right", bool(panel->Collider_right)},
        {"Collider_flap", bool(panel->Collider_flap)},
        {"boom_red", bool(panel->boom_red)},
        {"boom_greeb", bool(panel->boom_greeb)},
        {"txt_collisionScore", bool(panel->txt_collisionScore)},
        {"img_score", bool(panel->img_score)},
        {"txt_score", bool(panel->txt_score)},
        {"particleSystem_score", bool(panel->particleSystem_score)},
        {"particleSystem_scoreBoom", bool(panel->particleSystem_scoreBoom)},
        {"txt_multScore", bool(panel->txt_multScore)},
        {"txt_addScore", bool(panel->txt_addScore)},
        {"addScorePanel", bool(panel->addScorePanel)},
        {"addScorePool", bool(panel->addScorePool)},
        {"txt_tipNoBalls", bool(panel->txt_tipNoBalls)},
        {"Guide", bool(panel->Guide)},
        {"guide_tip", bool(panel->guide_tip)},
        {"guide_tips", bool(panel->guide_tips)},
        {"Obj_finger", bool(panel->Obj_finger)},
    };
    for (const auto& [name, bound] : parts) {
        EXPECT_TRUE(bound) << name;
    }
    // Six barriers take the contacts, and six dividers split the bottom into seven slots.
    EXPECT_EQ(panel->Barriers().size(), 6u);
    ASSERT_EQ(panel->Colliders.size(), 6u);
    for (const auto& divider : panel->Colliders) {
        EXPECT_TRUE(divider);
    }
    EXPECT_EQ(panel->txt_multScores.size(), 6u);
    for (std::size_t i = 0; i < panel->Barriers().size(); ++i) {
        EXPECT_EQ(panel->Barriers()[i]->scoreProgressObjs.size(), 10u) << i;
        EXPECT_TRUE(panel->Barriers()[i]->txt_score) << i;
        // The contact check needs the way back to its panel, as a hit is counted by the panel and
        // not by the barrier.
        EXPECT_EQ(Barrier(*panel, i)->spaceTripPanel.Get(), panel) << i;
    }
    EXPECT_EQ(driver->ReadLabel(panel->txt_stage->GetGameObject().Path()), "Stage 1/5");
    EXPECT_EQ(driver->ReadLabel(panel->txt_exp->GetGameObject().Path()), "0/100");
    EXPECT_EQ(driver->ReadLabel(panel->txt_ballcount->GetGameObject().Path()), "100");
    EXPECT_EQ(driver->ReadLabel(panel->txt_mult->GetGameObject().Path()), "x1");
    // A single reward is shown as the item itself, and the box stays hidden.
    EXPECT_TRUE(panel->awardItem->GetGameObject().ActiveSelf()) << "stage 1 pays one entry";
    EXPECT_FALSE(panel->box->ActiveSelf());

    // Opened once: a second opening makes nothing and runs its callback at once.
    bool called = false;
    // The callback runs inside this call, so the flag can be read on the next line without a frame
    // in between.
    SpaceTripPanel::ShowView([&] { called = true; });
    EXPECT_TRUE(called);
}

// These are static functions of plain values, so the test needs no game, no fixture and no panel.
TEST(SpaceTripPanelMath, ScaleCycleAndSlots)
{
    struct Screen {
        int w, h;
        float scale;
    };
    // The scale is the height against 16:9 for the same width, held between 1 and 1.2. A height of
    // 2160 gives 2160 / 1920 = 1.125; 2400 would give 1.25 and stops at 1.2; 1620 would give about
    // 0.84 and stays at 1.
    for (const Screen& s :
         {Screen{1080, 2400, 1.2f}, Screen{1080, 2160, 1.125f}, Screen{1080, 1920, 1.0f}, Screen{1080, 1620, 1.0f}}) {
        EXPECT_NEAR(SpaceTripPanel::MachineScale(s.w, s.h), s.scale, 1e-6f) << s.w << "x" << s.h;
    }
    // The cycle runs 1, 5, 10, 20, 50 and back to 1. A fresh record's 0 behaves like 1, and a
    // value outside the cycle, such as 7, returns to 1.
    const std::pair<std::int32_t, std::int32_t> cycle[] = {{0, 5},   {1, 5},  {5, 10}, {10, 20},
                                                           {20, 50}, {50, 1}, {7, 1}};
    for (const auto& [from, to] : cycle) {
        EXPECT_EQ(SpaceTripPanel::NextMultiple(from), to) << from;
    }
    // The dividers rise from left to right, and the slots between them pay 1, 2, 3, 10, 3, 2 and
    // 1. An x of -41 lies between -63 and -19, which is the x10 slot with mark 3. Both outer slots
    // share mark 0, so seven slots need six marks.
    const std::vector<float> dividers = {-205, -131, -63, -19, 49, 123};
    struct Slot {
        float x;
        std::int32_t multiple, mark;
    };
    // Strictly less: a landing on a divider's x belongs to the slot on its right.
    for (const Slot& s : {Slot{-250, 1, 0}, Slot{-205, 2, 1}, Slot{-100, 3, 2}, Slot{-41, 10, 3}, Slot{0, 3, 4},
                          Slot{100, 2, 5}, Slot{123, 1, 0}, Slot{190, 1, 0}}) {
        const auto [multiple, mark] = SpaceTripPanel::SlotOf(s.x, dividers);
        EXPECT_EQ(multiple, s.multiple) << s.x;
        EXPECT_EQ(mark, s.mark) << s.x;
    }
}

// A shot's tokens are the contact score times the slot's multiple times the multiplier: 10 x 10 x
// 5 = 500 in the first row and 20 x 2 x 5 = 200 in the second. The rows share one panel, so each
// also checks that the machine is ready again after the one before.
TEST_F(SpaceTripPanelTest, ContactsAndTheSlotScoreTheShotAndTheLandingSavesIt)
{
    struct Case {
        const char* name;
        std::int32_t multiple, contacts;
        float x;
        std::int32_t tokens;
    };
    const Case cases[] = {
        {"ten contacts in the x10 slot", 5, 10, -41, 500},
        {"the bonus in a x2 slot", 5, 11, -170, 200},
        {"contacts after the bonus add nothing", 5, 15, -170, 200},
        {"an outer slot", 1, 3, -250, 3},
        {"on a divider's x", 1, 3, -205, 6},
        {"no contact", 1, 0, -41, 0},
    };
    SpaceTripPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        Player().curMult = c.multiple;
        // Read anew for each row, since a landing can complete a stage that pays balls. The first
        // row's 500 tokens pass stage 2 and bring five.
        const std::int32_t balls = Player().ballCount;
        QuietShot(*panel);
        EXPECT_TRUE(panel->IsPlaying()) << c.name;
        EXPECT_EQ(Player().ballCount, balls - c.multiple) << c.name;
        EXPECT_EQ(Saved()["playerDataSpaceTrip"]["ballCount"], balls - c.multiple) << c.name;
        // The contacts go round all six barriers, which shows that the counter belongs to the shot
        // and not to a barrier.
        for (int k = 0; k < c.contacts; ++k) {
            Hit(Barrier(*panel, static_cast<std::size_t>(k) % 6));
        }
        // Each of the first ten contacts counts 1. The eleventh lifts the score to 20, where it
        // stays for the rest of the shot.
        EXPECT_EQ(panel->CollisionScore(), c.contacts > 10 ? 20 : c.contacts) << c.name;
        const std::int32_t level = Player().curlevel;
        const std::int32_t exp = Player().curExp;
        // The ball comes down fast and spinning; the reset must not launch the next shot with it.
        panel->rig_ball->SetVelocity({300.0f, -1200.0f});
        panel->rig_ball->SetAngularVelocity(720.0f);
        // Fatal on failure, because the next row could not shoot on a machine that has not been
        // reset.
        ASSERT_TRUE(LandAt(*panel, c.x)) << c.name << ": the machine must reset";
        EXPECT_EQ(panel->LastTokens(), c.tokens) << c.name;
        // A shot without contacts scores 0 x 10, so even the best slot must leave stage and tokens
        // untouched.
        if (c.tokens == 0) {
            EXPECT_EQ(Player().curlevel, level) << c.name;
            EXPECT_EQ(Player().curExp, exp) << c.name;
        }
        EXPECT_TRUE(panel->rig_ball->GetGameObject().ActiveSelf()) << c.name;
        EXPECT_EQ(panel->rig_ball->GetTransform().LocalPosition().x, 235.0f) << c.name;
        EXPECT_EQ(panel->rig_ball->Velocity().x, 0.0f) << c.name;
        EXPECT_EQ(panel->rig_ball->Velocity().y, 0.0f) << c.name;
        EXPECT_EQ(panel->rig_ball->AngularVelocity(), 0.0f) << c.name;
    }
    // 909 tokens: stages 1 to 3 (600) with their rewards, 309 into stage 4.
    EXPECT_EQ(Player().curlevel, 4);
    EXPECT_EQ(Player().curExp, 309);
    EXPECT_EQ(Saved()["playerDataSpaceTrip"]["curExp"], Player().curExp);
}

// The panel is destroyed straight after the landing contact, before any frame runs, so whatever is
// found afterwards was granted by the contact itself and not by an animation or the reward dialog.
TEST_F(SpaceTripPanelTest, TheLandingIsSavedBeforeAnyAnimationAndSurvivesTheDialog)
{
    const std::int32_t coins = UserData::m_nCoin();
    Player().curMult = 5;
    SpaceTripPanel* panel = OpenPanel();
    QuietShot(*panel);
    for (int k = 0; k < 10; ++k) {
        Hit(Barrier(*panel, 0));
    }
    panel->rig_ball->GetTransform().SetLocalPosition({-41, -400, 0});
    // The contact with the bottom is the landing. It scores 10 x 10 x 5 = 500 tokens for the x set
    // just above, which completes stages 1 and 2 and leaves 200 in stage 3.
    Hit(Check(*panel, SpaceTripCollisionType::Bottom));
    engine::Destroy(panel->GetGameObject());
    driver->Step(2);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(Player().curlevel, 3);
    EXPECT_EQ(UserData::m_nCoin(), coins + 100) << "stage 1";
    EXPECT_EQ(Player().ballCount, 100 - 5 + 5) << "stage 2 pays five balls";
    EXPECT_EQ(Saved()["playerDataSpaceTrip"]["curlevel"], 3);
}

// The shot takes 5 of the 7 balls, and the 2 left no longer cover a multiplier of 5. The landing
// still pays 1 contact x 1 x 5 = 5 tokens, so the shot's own multiplier must outlast the change to
// 1.
TEST_F(SpaceTripPanelTest, AShotThatLeavesTooFewBallsReturnsTheMultiplierToOne)
{
    Player().ballCount = 7;
    Player().curMult = 5;
    SpaceTripPanel* panel = OpenPanel();
    QuietShot(*panel);
    Hit(Barrier(*panel, 0));
    ASSERT_TRUE(LandAt(*panel, -250));
    EXPECT_EQ(Player().ballCount, 2);
    EXPECT_EQ(Player().curMult, 1);
    EXPECT_EQ(Saved()["playerDataSpaceTrip"]["curMult"], 1);
    EXPECT_EQ(panel->LastTokens(), 5) << "the shot still pays at 5";
    EXPECT_EQ(driver->ReadLabel(panel->txt_mult->GetGameObject().Path()), "x1");
}

TEST_F(SpaceTripPanelTest, AWallWithAddForcePushesFromItsThirdContactUntilTheReset)
{
    SpaceTripPanel* panel = OpenPanel();
    engine::Rigidbody2D& ball = *panel->rig_ball;
    // Makes a shot, gives the wall the asked number of contacts and returns the upward speed after
    // each. It ends with a landing, so every call begins after a reset.
    const auto pushes = [&](int contacts) {
        QuietShot(*panel);
        driver->Step(1); // the shot's own force leaves with the hidden ball
        ball.GetGameObject().SetActive(true);
        // Without gravity the upward speed comes from the wall's pushes alone. It is put back to 1
        // before the landing.
        ball.SetGravityScale(0);
        ball.GetTransform().SetLocalPosition({-100, -200, 0});
        ball.SetVelocity({});
        std::vector<float> speeds;
        for (int k = 0; k < contacts; ++k) {
            Hit(Check(*panel, SpaceTripCollisionType::wallLeft));
            // The push is a force and changes the speed in the next physics step, so the speed is
            // read after this frame.
            driver->Step(1);
            speeds.push_back(ball.Velocity().y);
        }
        ball.SetGravityScale(1);
        EXPECT_TRUE(LandAt(*panel, -250));
        return speeds;
    };
    // (0, 100) for a step on 0.005 kg: 400 units/s more each time.
    const std::vector<float> first = pushes(4);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_NEAR(first[0], 0.0f, 0.01f);
    EXPECT_NEAR(first[1], 0.0f, 0.01f);
    // A force of 100 on 0.005 kg for a step of 0.02 s gives 100 / 0.005 x 0.02 = 400. The fourth
    // contact adds the same again.
    EXPECT_NEAR(first[2], 400.0f, 0.5f);
    EXPECT_NEAR(first[3], 800.0f, 0.5f);
    // One contact is enough to tell: had the count gone on from the first run, this one would push
    // and give 400 instead of 0.
    const std::vector<float> again = pushes(1);
    EXPECT_NEAR(again[0], 0.0f, 0.01f) << "the count restarts at the reset";
}

// The force grows by 400 from no pull to a full pull of 110, with a random part of up to 59 on
// top. Five seeds try that spread at both ends.
TEST_F(SpaceTripPanelTest, ThePullSetsTheShotsForce)
{
    SpaceTripPanel* panel = OpenPanel();
    engine::Rigidbody2D& ball = *panel->rig_ball;
    struct Case {
        float pull, low, high;
    };
    for (const Case& c : {Case{0, 240, 299}, Case{110, 640, 699}}) {
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
            engine::Random::InitState(static_cast<int>(seed));
            // The force is worked out from the speed after one step, so the ball has to start from
            // rest.
            ball.SetVelocity({});
            panel->DragEnd(c.pull);
            driver->Step(1);
            // One step of the force on 0.005 kg resting on the launcher: 4 units/s per unit of force.
            const float force = ball.Velocity().y / 4.0f;
            EXPECT_GE(force, c.low - 0.5f) << c.pull << " seed " << seed;
            EXPECT_LE(force, c.high + 0.5f) << c.pull << " seed " << seed;
            // Brings the machine back to its waiting state, as a new shot is refused while one is
            // running.
            ASSERT_TRUE(LandAt(*panel, -250));
        }
    }
}

// Thirty balls do not cover a shot at 50. The multiplier is grey from the opening on, and the drag
// shows the hint and starts nothing, so no ball is spent.
TEST_F(SpaceTripPanelTest, BallsThatDoNotCoverTheMultiplierRefuseTheShot)
{
    Player().ballCount = 30;
    Player().curMult = 50;
    SpaceTripPanel* panel = OpenPanel();
    // Fatal on failure, because the next line reads the sprite's name.
    ASSERT_TRUE(panel->img_mult->GetSprite());
    EXPECT_EQ(panel->img_mult->GetSprite()->name, "spaceTrip_multGray");
    const std::string handle = panel->Go_Machine->Path() + "/Go_Handle";
    ASSERT_TRUE(driver->Drag(handle, {0, -80}));
    driver->Step(2);
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_TRUE(panel->txt_tipNoBalls->GetGameObject().ActiveSelf());
    EXPECT_EQ(Player().ballCount, 30);
}

// Goes through the real handle and not through DragEnd, so it also proves that the length dragged
// reaches the shot.
TEST_F(SpaceTripPanelTest, ADragOnTheHandleShootsWithTheLengthPulled)
{
    SpaceTripPanel* panel = OpenPanel();
    const std::string handle = panel->Go_Machine->Path() + "/Go_Handle";
    ASSERT_TRUE(driver->Drag(handle, {0, -200}));
    driver->Step(1);
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_EQ(Player().ballCount, 99);
    // Without a pull the force ends at 299, about 1196 units/s. A speed over 2000 can therefore
    // only come from the length pulled.
    EXPECT_GT(panel->rig_ball->Velocity().y, 2000.0f) << "a full pull";
}

// While the second guide shows, the one way on is the multiplier button. Tapping it changes the
// multiplier, ends the guide and saves, all in one step.
TEST_F(SpaceTripPanelTest, TheMultiplierCyclesOutsideAShotAndEndsTheSecondGuide)
{
    Trip().SpaceTripData().guideStep = 1;
    SpaceTripPanel* panel = OpenPanel();
    EXPECT_TRUE(panel->IsGuiding1());
    driver->StepSeconds(0.6f);
    EXPECT_TRUE(panel->Guide->ActiveInHierarchy());
    EXPECT_EQ(driver->ReadLabel(panel->guide_tip->GetGameObject().Path()),
              "Multiply your Space Balls to collect more Space Tokens!");
    // The guide refuses a drag while it shows.
    EXPECT_FALSE(panel->CanStartDrag());
    const std::string mult = panel->img_mult->GetGameObject().Path();
    ASSERT_TRUE(driver->Tap(mult));
    EXPECT_EQ(Player().curMult, 5);
    EXPECT_EQ(Trip().SpaceTripData().guideStep, 2);
    EXPECT_FALSE(panel->Guide->ActiveSelf());
    EXPECT_EQ(Saved()["playerDataSpaceTrip"]["curMult"], 5);
    // A barrier shows what one contact is worth, so its text follows the multiplier to 5.
    EXPECT_EQ(driver->ReadLabel(panel->Barriers()[0]->txt_score->GetGameObject().Path()), "5");
    // With a shot running, the same tap must do nothing; otherwise the landing could pay at a
    // multiplier the player did not spend.
    QuietShot(*panel);
    ASSERT_TRUE(driver->Tap(mult));
    EXPECT_EQ(Player().curMult, 5) << "not during a shot";
}

// The guide step moves on with a drag, not with the opening. Closing without one leaves it at 0,
// so the next opening gives six more balls: 6 + 6 = 12.
TEST_F(SpaceTripPanelTest, TheFirstGuideGivesSixBallsEachOpeningUntilADrag)
{
    Trip().SpaceTripData().guideStep = 0;
    Player().ballCount = 0;
    SpaceTripPanel* panel = OpenPanel();
    EXPECT_EQ(Player().ballCount, 6);
    EXPECT_TRUE(panel->IsGuiding0());
    driver->StepSeconds(0.6f);
    EXPECT_TRUE(panel->Guide->ActiveInHierarchy());
    EXPECT_EQ(driver->ReadLabel(panel->guide_tip->GetGameObject().Path()), "Use Space Balls to collect Space Tokens!");
    ASSERT_TRUE(driver->Tap(panel->btn_close->Path()));
    driver->Step(2);
    panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Player().ballCount, 12);
    // The gift is saved at the opening, so it is there even if the player leaves at once.
    EXPECT_EQ(Saved()["playerDataSpaceTrip"]["ballCount"], 12);
}

// The same button has three outcomes: refused during a shot, a plain close while the season runs,
// and after the end a close that also finishes the season.
TEST_F(SpaceTripPanelTest, ClosingAfterTheEndGivesTheBallsUpAndDuringAShotIsRefused)
{
    SpaceTripPanel* panel = OpenPanel();
    QuietShot(*panel);
    ASSERT_TRUE(driver->Tap(panel->btn_close->Path()));
    driver->Step(2);
    EXPECT_NE(Panel(), nullptr) << "no close during a shot";
    // No barrier was hit, so the landing brings 0 tokens and no stage reward. The count of 99
    // below is 100 less the one ball shot.
    ASSERT_TRUE(LandAt(*panel, -250));
    ASSERT_TRUE(driver->Tap(panel->btn_close->Path()));
    driver->Step(2);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(Player().ballCount, 99) << "before the end the balls stay";

    // The end is moved into the past after the first close. The panel can still be opened, since
    // the balls left keep the season alive until it is closed once more.
    Trip().Config().endTime = kNow - 60;
    Trip().Save();
    panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActivityIsOver());
    ASSERT_TRUE(driver->Tap(panel->btn_close->Path()));
    driver->Step(2);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(Player().ballCount, 0);
    // The finished flag goes with the lost balls. Together they keep the icon from coming back.
    EXPECT_TRUE(Player().isGetReward);
    EXPECT_FALSE(Trip().IsShowIcon(true));
}

// Starts in the last stage with the highest multiplier, so one shot brings 20 x 10 x 50 = 10000
// tokens against the 800 needed. The rest is dropped and the stage ends at 6, one past the last.
TEST_F(SpaceTripPanelTest, PastTheLastStageTheSeasonFinishesAndRefusesShots)
{
    Player().curlevel = 5;
    Player().curMult = 50;
    SpaceTripPanel* panel = OpenPanel();
    QuietShot(*panel);
    // Eleven hits on the same barrier, one more than ten, to reach the bonus score of 20.
    for (int k = 0; k < 11; ++k) {
        Hit(Barrier(*panel, 1));
    }
    panel->rig_ball->GetTransform().SetLocalPosition({-41, -400, 0});
    Hit(Check(*panel, SpaceTripCollisionType::Bottom));
    EXPECT_EQ(panel->LastTokens(), 20 * 10 * 50);
    EXPECT_TRUE(Player().isGetReward);
    EXPECT_EQ(Player().curlevel, 6);
    EXPECT_EQ(UserData::GetItemNum(10012), 2) << "the last stage's box is granted at the landing";
    // Read after the landing, so the comparison at the end covers just the refused shot.
    const std::int32_t balls = Player().ballCount;
    driver->StepSeconds(8.0f);
    panel = Panel();
    // After eight seconds the panel may have closed by itself. Both outcomes are accepted, but a
    // panel that is still open must refuse.
    if (panel != nullptr) {
        EXPECT_FALSE(panel->CanStartDrag());
        // Called directly, past CanStartDrag, because the shot itself has to refuse too when the
        // season is finished.
        panel->DragEnd(0);
        EXPECT_FALSE(panel->IsPlaying());
    }
    EXPECT_EQ(Player().ballCount, balls);
}

// A floating score goes back to the pool after use, and the next shot must take it from there and
// not make another.
TEST_F(SpaceTripPanelTest, ASecondShotReusesTheFloatingScores)
{
    SpaceTripPanel* panel = OpenPanel();
    // Counts the scores on show together with those in the pool. Moving one between the two
    // parents leaves the sum alone, so just a newly made object can raise it.
    const auto floating = [&] {
        return panel->addScorePanel->GetGameObject().ChildCount() + panel->addScorePool->GetGameObject().ChildCount();
    };
    QuietShot(*panel);
    Hit(Barrier(*panel, 0));
    ASSERT_TRUE(LandAt(*panel, -250));
    const std::size_t made = floating();
    // The same single contact as in the first shot needs the same number of scores, so the total
    // must not grow.
    QuietShot(*panel);
    Hit(Barrier(*panel, 0));
    ASSERT_TRUE(LandAt(*panel, -250));
    EXPECT_EQ(floating(), made);
}

} // namespace
