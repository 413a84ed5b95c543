/*
 * Drives the reward box overlay through its two entry points, the wheel's box and the gift box.
 * Each show sets up a spine graphic, plays "idle", then "move", closes the overlay and last runs
 * the caller's callback. The tests get an overlay to show on with Instance() and ask with
 * Existing() whether one is still there.
 */
#include "rewards/CommonRewardTip.h"
#include "tests/rewards/support/RewardFixture.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GiftBoxTest = rewards_test::RewardFixture;

// Reads track 0. An empty track gives an empty string instead of a null access, so a comparison
// with "move" simply fails.
std::string Current(engine::SkeletonGraphic& graphic)
{
    engine::TrackEntry* entry = graphic.GetAnimationState()->GetCurrent(0);
    return entry != nullptr ? entry->AnimationName() : "";
}

TEST_F(GiftBoxTest, TheWheelsBoxIdlesAtTheIconThenMovesToTheEndAndTheOverlayClosesBeforeTheCallback)
{
    std::vector<std::string> order;
    engine::ScopedLogCapture log;
    CommonRewardTip& tip = CommonRewardTip::Instance();
    tip.ShowTurntableSpine("2", engine::Vector3(1.0f, 1.0f, 0.0f), [&order] {
        // Existing() is asked at the moment the callback runs, so the recorded text tells whether
        // the close came first.
        order.push_back(CommonRewardTip::Existing() == nullptr ? "finish, closed" : "finish, open");
    });
    EXPECT_TRUE(log.Contains("originPos??", engine::LogLevel::Warning));
    engine::SkeletonGraphic* box = tip.CurrentGraphic();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetGameObject().Name(), "commonGiftBoxSpine");
    EXPECT_EQ(box->GetSkeleton()->SkinName(), "2");
    EXPECT_NEAR(box->GetTransform().LocalScale().x, 0.35f, 1e-5f);
    // The box was asked for at y = 1.0 and stands at 0.8, so it sits 0.2 below the given point.
    EXPECT_NEAR(box->GetTransform().Position().y, 0.8f, 1e-4f);
    ASSERT_NE(tip.SkeletonRoot(), nullptr);
    EXPECT_FALSE(tip.SkeletonRoot()->GetGameObject().ActiveSelf());

    // "idle" lasts 0.6 s; the wheel's box moves one frame after it completes.
    bool idleDone = false;
    // The flag is kept once set, so the completion of a later animation cannot clear it before
    // StepUntil looks at it.
    box->GetAnimationState()->AddCompleteListener(
        [&idleDone](engine::TrackEntry& entry) { idleDone = idleDone || entry.AnimationName() == "idle"; });
    ASSERT_TRUE(driver->StepUntil([&idleDone] { return idleDone; }, 120));
    EXPECT_NE(Current(*box), "move");
    EXPECT_FALSE(tip.SkeletonRoot()->GetGameObject().ActiveSelf());
    // This single step separates the completion of "idle" from the start of "move", and the
    // skeleton root becomes active with the move.
    driver->Step(1);
    ASSERT_EQ(Current(*box), "move");
    EXPECT_TRUE(tip.SkeletonRoot()->GetGameObject().ActiveSelf());
    EXPECT_NEAR(box->TimeScale(), 0.85f, 1e-5f);
    EXPECT_NEAR(box->GetTransform().Position().x, 0.0f, 1e-4f) << "the winning-road boxes move from the centre";
    EXPECT_NEAR(box->GetTransform().Position().y, 0.0f, 1e-4f);
    EXPECT_TRUE(order.empty());
    driver->StepSeconds(1.0f);
    EXPECT_EQ(order, std::vector<std::string>{"finish, closed"});
    EXPECT_EQ(CommonRewardTip::Existing(), nullptr);
}

TEST_F(GiftBoxTest, AnEmptySkinShowsTheDefaultAndTheGiftBoxMovesAtOnceAfterIdle)
{
    CommonRewardTip::Instance().ShowTurntableSpine("", engine::Vector3(0, 0, 0), nullptr);
    EXPECT_EQ(CommonRewardTip::Existing()->CurrentGraphic()->GetSkeleton()->SkinName(), "default");
    // The wheel's box is closed by hand and a frame is stepped, so the two shows do not overlap.
    // The overlay is then fetched again rather than kept across the close.
    CommonRewardTip::Existing()->CloseUI();
    driver->Step(1);

    int finished = 0;
    CommonRewardTip& tip = CommonRewardTip::Instance();
    tip.ShowRewardSpine(engine::Vector3(0.5f, 0.5f, 0.0f), [&finished] { ++finished; });
    EXPECT_EQ(tip.CurrentGraphic()->GetGameObject().Name(), "giftSpine");
    EXPECT_NEAR(tip.CurrentGraphic()->GetTransform().LocalScale().x, 0.5f, 1e-5f);
    driver->StepSeconds(2.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(CommonRewardTip::Existing(), nullptr);
}

} // namespace
