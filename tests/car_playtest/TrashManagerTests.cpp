// The passenger columns in a scene: hidden passengers, the timing of a column boarding a car, the
// quick fill and the resort on real passengers.

#include "tests/car_playtest/support/CarSceneFixture.h"

#include "car_playtest/pieces/RopeTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace {

using CarSceneTesting::CarScene;

// Builds one passenger column, front passenger first. Hiding applies to the whole column.
std::vector<TrashConfig> Column(std::initializer_list<BlockColor> colors, bool hidden = false)
{
    std::vector<TrashConfig> column;
    for (const BlockColor color : colors) {
        column.push_back(TrashConfig{0, color, hidden});
    }
    return column;
}

// Fixture for the columns and the cars they fill. A test parks cars with `ParkedCar`, generates
// the columns, starts a pass with `CheckTrashMove`, `QuickFullSlot` or `QuickSortTrashSwap`, and
// steps the driver. Values and counters on the slot change at the start of a step, but ropes,
// clips and the win and fail checks follow over time.
class Passengers : public CarScene {
protected:
    // Null when the index is past the end of the column, but the column itself must exist, as `at`
    // throws for an unknown key. Index 0 is the front.
    TrashItem* At(int col, int index) const
    {
        const auto& column = trash->trashLinksMap.at(col);
        return index < static_cast<int>(column.size()) ? std::next(column.begin(), index)->Get() : nullptr;
    }
    // Counts parts by their first sprite only. A name that begins with "trash_none" is a part
    // still hidden; `rfind` with position 0 tests just that beginning.
    static int Coloured(const TrashItem& passenger)
    {
        int coloured = 0;
        for (const TrashElement& part : passenger.elems) {
            coloured += part.sprites.front()->GetSprite()->name.rfind("trash_none", 0) == 0 ? 0 : 1;
        }
        return coloured;
    }
    /// A parked car of a colour in a new slot.
    SlotItem& ParkedCar(BlockColor color, float x = 0.0f)
    {
        // Only for the first car. The grid has three columns and each car uses the column of its
        // slot's index, so a test can park three at most.
        if (grid->gridsMap.empty()) {
            grid->GenerateGridMap(3, 1, -8.0f);
        }
        // The slot comes first because the car's column is derived from the number of slots: the
        // first car gets column 0, the second column 1.
        SlotItem& slot = AddSlot(x);
        BlockItem& car = AddCar(0, static_cast<int>(slots.size()) - 1, color);
        // Takes the car through the states of a real departure in order: off the board map, dead
        // as a board piece, landed in its slot.
        node->blocksMap.erase(CarRules::CellKey(car.Row, car.Col));
        car.OnBlockDead();
        Land(car, slot);
        return slot;
    }
};

TEST_F(Passengers, AHiddenPassengerShowsItsQuestionUntilRevealedOnce)
{
    trash->GenerateTrashMap({Column({BlockColor::Red, BlockColor::Blue}, true)}, 6.0f);
    driver.Step(1);
    TrashItem* passenger = At(0, 0);
    ASSERT_NE(passenger, nullptr);
    ASSERT_EQ(passenger->elems.size(), 24u);
    EXPECT_TRUE(passenger->questionSprite->ActiveSelf());
    EXPECT_EQ(Coloured(*passenger), 0);
    EXPECT_EQ(passenger->elems[3].sprites[1]->GetSprite()->name, "trash_none_2") << "sprite k of a part";
    EXPECT_EQ(passenger->GetTransform().LocalPosition(), (engine::Vector3{0.0f, 6.0f, 0.0f}));
    // The next passenger stands one row spacing of 1.65 behind the front.
    EXPECT_FLOAT_EQ(At(0, 1)->GetTransform().LocalPosition().y, 6.0f + 1.65f);

    passenger->ClearHidden();
    EXPECT_FALSE(passenger->questionSprite->ActiveSelf());
    // The first round is already done inside `ClearHidden`, so the list starts at 4 before any
    // frame. The loop records only changes, which makes the check independent of the number of
    // frames between rounds.
    std::vector<int> rounds{Coloured(*passenger)};
    for (int i = 0; i < 12; ++i) {
        driver.Step(1);
        if (Coloured(*passenger) != rounds.back()) {
            rounds.push_back(Coloured(*passenger));
        }
    }
    EXPECT_EQ(rounds, (std::vector<int>{4, 8, 12, 16, 20, 24})) << "six rounds of four";
    EXPECT_EQ(passenger->elems[0].sprites[0]->GetSprite()->name, "trash_9_1");

    // Once only: a second call changes nothing.
    passenger->elems[0].SetColor(BlockColor::Red, true);
    passenger->ClearHidden();
    driver.StepSeconds(0.3f);
    // One of 24 parts was hidden again by hand. It staying so shows that the second call started
    // no new reveal.
    EXPECT_EQ(Coloured(*passenger), 23);
}

TEST_F(Passengers, OneColumnBoardsACarStepByStepAndTheCarLeaves)
{
    SlotItem& slot = ParkedCar(BlockColor::Red);
    trash->GenerateTrashMap({Column({BlockColor::Red, BlockColor::Red, BlockColor::Red})}, 6.0f);
    driver.Step(1);
    const engine::Ref<BlockItem> car = slot.Block;
    // A plain pointer into the car, usable only while the car exists; the loop tests `car` before
    // each use.
    auto* clips = car->entityAnimationEvent.Get();

    const float start = engine::Time::TimeSinceLevelLoad();
    trash->CheckTrashMove(slots);
    // The first step starts inside `CheckTrashMove`, before any frame, so its time is entered by
    // hand and its value is already part of `lastValue`.
    std::vector<float> stepStarts{0.0f};
    std::vector<float> ropeArrivals;
    std::vector<std::string> clipsSeen{clips->CurrentClip()};
    float lastValue = slot.Value;
    int lastAnim = slot.AnimCount;
    float leftAt = -1.0f;
    float endClipAt = -1.0f;
    // Ends after seven seconds at the latest, or as soon as the car is destroyed.
    for (int frame = 0; frame < 60 * 7 && car; ++frame) {
        driver.Step(1);
        const float now = engine::Time::TimeSinceLevelLoad() - start;
        // The value rises once at the start of every step. The test for the car keeps the change
        // at the slot's clearing from being taken for another step.
        if (slot.Value != lastValue && slot.Block) {
            stepStarts.push_back(now);
            lastValue = slot.Value;
        }
        // The counter holds the ropes under way, so a drop means that one has arrived.
        if (slot.AnimCount < lastAnim) {
            ropeArrivals.push_back(now);
        }
        lastAnim = slot.AnimCount;
        if (car && clips->CurrentClip() != clipsSeen.back() && !clips->CurrentClip().empty()) {
            clipsSeen.push_back(clips->CurrentClip());
            if (clipsSeen.back() == "Tolva_2_End") {
                endClipAt = now;
            }
        }
        if (leftAt < 0 && !slot.Block) {
            leftAt = now;
        }
    }
    const float frame = 1.0f / 60.0f;
    ASSERT_EQ(stepStarts.size(), 3u);
    // Steps follow each other every 1.5 s, and each rope arrives 0.2 s after its step ends: 1.7,
    // 3.2 and 4.7. The tolerance is one frame, since times are only sampled once per frame.
    EXPECT_NEAR(stepStarts[1], 1.5f, frame * 1.01f);
    EXPECT_NEAR(stepStarts[2], 3.0f, frame * 1.01f);
    ASSERT_EQ(ropeArrivals.size(), 3u);
    EXPECT_NEAR(ropeArrivals[0], 1.7f, frame * 1.01f);
    EXPECT_NEAR(ropeArrivals[1], 3.2f, frame * 1.01f);
    EXPECT_NEAR(ropeArrivals[2], 4.7f, frame * 1.01f);
    EXPECT_EQ(clipsSeen, (std::vector<std::string>{"Tolva_0_Start", "Tolva_1_Loop", "Tolva_2_End", "TolvaRemove"}));
    // "Tolva_2_End" lasts 0.45 s at speed 1.5: the car leaves (its slot clears) when it ends.
    EXPECT_NEAR(endClipAt, 4.7f, frame * 1.01f);
    EXPECT_NEAR(leftAt - endClipAt, 0.3f, frame * 1.01f);
    EXPECT_FALSE(car) << "gone after its departure";
    EXPECT_EQ(node->winChecks, 1) << "the win check arrives once, when the car has gone";
    EXPECT_TRUE(trash->CheckTrashEmpty());
    EXPECT_EQ(node->failChecks, 0);
}

TEST_F(Passengers, ACarThatIsNotFullAtItsLastRopeWaitsAndTheFailCheckFollows)
{
    SlotItem& slot = ParkedCar(BlockColor::Red);
    // Only the front passenger matches. The blue one behind it then blocks the column, so the car
    // is left at 1 of 3.
    trash->GenerateTrashMap({Column({BlockColor::Red, BlockColor::Blue})}, 6.0f);
    driver.Step(1);
    trash->CheckTrashMove(slots);
    EXPECT_EQ(node->failChecks, 0) << "a rope is under way";
    // Step, rope and end animation take 2.0 s together. The fail check follows 0.5 s later, at 2.5
    // s, so it is still open at 2.4 s and done at 2.6 s.
    driver.StepSeconds(1.5f + 0.2f + 0.3f + 0.4f);
    EXPECT_TRUE(slot.Block) << "1 of 3 shown: the car stays";
    EXPECT_FLOAT_EQ(slot.displayValue, 1.0f);
    EXPECT_EQ(node->failChecks, 0) << "0.5 s after the end animation";
    driver.StepSeconds(0.2f);
    EXPECT_EQ(node->failChecks, 1);
}

TEST_F(Passengers, QuickFillTakesPassengersOfTheCarsColourFromAnywhere)
{
    SlotItem& slot = ParkedCar(BlockColor::Red);
    trash->GenerateTrashMap({Column({BlockColor::Blue, BlockColor::Red}), Column({BlockColor::Red}),
                             Column({BlockColor::Green, BlockColor::Red, BlockColor::Red})},
                            6.0f);
    driver.Step(1);
    trash->QuickFullSlot(slots.front(), slots);
    EXPECT_FLOAT_EQ(slot.Value, 3.0f) << "committed at once";
    // One rope for each of the three passengers chosen, all started in this call.
    EXPECT_EQ(slot.AnimCount, 3);
    // Depth 0 first (column 1's front), then depth 1 of columns 0 and 2: three columns step at once.
    driver.StepSeconds(1.6f);
    EXPECT_EQ(trash->trashLinksMap.at(1).size(), 0u);
    ASSERT_EQ(trash->trashLinksMap.at(0).size(), 1u) << "a passenger leaves from wherever it stands";
    EXPECT_EQ(At(0, 0)->blockColor, BlockColor::Blue);
    ASSERT_EQ(trash->trashLinksMap.at(2).size(), 2u) << "one red of depth 1 sufficed there";
    // The second red moved up from index 2 when the one before it left, and its stored index has
    // to follow.
    EXPECT_EQ(At(2, 1)->SortIndex, 1);
    driver.StepSeconds(1.5f);
    EXPECT_FALSE(slot.Block) << "filled and gone";
    EXPECT_EQ(node->winChecks, 1) << "a quiet row after the departure checks the win";
}

TEST_F(Passengers, TheResortSwapsRealPassengersToTheFronts)
{
    trash->GenerateTrashMap({Column({BlockColor::Blue, BlockColor::Red}), Column({BlockColor::Green})}, 6.0f);
    driver.Step(1);
    // Remembered to prove that the passenger object itself changes place, not just its colour.
    TrashItem* red = At(0, 1);
    trash->QuickSortTrashSwap({BlockColor::Red});
    EXPECT_EQ(At(0, 0), red);
    EXPECT_EQ(red->SortIndex, 0);
    // `GetGridPosition` takes the place in the column first and the column second, the reverse of
    // `At`.
    EXPECT_EQ(red->GetTransform().LocalPosition(), trash->GetGridPosition(0, 0));
    EXPECT_EQ(At(0, 1)->blockColor, BlockColor::Blue);
    EXPECT_EQ(At(0, 1)->GetTransform().LocalPosition(), trash->GetGridPosition(1, 0));
}

TEST_F(Passengers, TheResortEndsTheStepsItStopsSoTheirColumnsBoardAgain)
{
    // Four fronts of one colour board a car in steps of 0.75 at once; half-way through, the resort
    // merges the four partial fronts (0.25 each) into one passenger and snaps the columns.
    SlotItem& red = ParkedCar(BlockColor::Red);
    std::vector<std::vector<TrashConfig>> columns;
    for (int c = 0; c < 4; ++c) {
        columns.push_back(Column({BlockColor::Red, BlockColor::Blue, BlockColor::Blue}));
    }
    trash->GenerateTrashMap(columns, 6.0f);
    driver.Step(1);
    trash->CheckTrashMove(slots);
    // Four fronts share three places, so each gives 3 / 4 = 0.75 and keeps 0.25; the four
    // remainders make up one whole passenger.
    EXPECT_FLOAT_EQ(red.Value, 3.0f);
    ASSERT_EQ(red.AnimCount, 4);
    // The front of column 1, whose remainder goes into the merged passenger; the reference shows
    // later that the object is gone.
    const engine::Ref<TrashItem> stopped(At(1, 0));
    driver.StepSeconds(0.5f);
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(trash->colAnimPlaying.at(c)) << c;
    }
    trash->QuickSortTrashSwap({BlockColor::Blue});
    // A column marked as playing is passed over. If the flag outlived its stopped step, that
    // column would never board again.
    for (int c = 0; c < 4; ++c) {
        EXPECT_FALSE(trash->colAnimPlaying.at(c)) << "the stopped step of column " << c << " has ended";
    }
    EXPECT_EQ(At(0, 0)->blockColor, BlockColor::Red) << "the merged passenger";
    // With its red front merged away, column 1 has moved up and shows blue.
    EXPECT_EQ(At(1, 0)->blockColor, BlockColor::Blue);

    // The ropes of the stopped steps still arrive: the full car leaves.
    driver.StepSeconds(2.0f);
    EXPECT_FALSE(red.Block);
    EXPECT_EQ(red.AnimCount, 0);

    // A blue car now boards from the three blue fronts at once, as the pass after the resort does.
    SlotItem& blue = ParkedCar(BlockColor::Blue, 2.0f);
    trash->CheckTrashMove(slots);
    // Columns 1 to 3 give one whole passenger each. Column 0 cannot take part, as the merged red
    // one stands at its front.
    EXPECT_FLOAT_EQ(blue.Value, 3.0f);
    EXPECT_EQ(blue.AnimCount, 3);
    EXPECT_FALSE(stopped) << "the stopped front was merged away";
    driver.StepSeconds(5.0f);
    EXPECT_FALSE(blue.Block) << "filled and gone";
    EXPECT_EQ(At(0, 0)->blockColor, BlockColor::Red);
}

TEST_F(Passengers, ARopeTravelsToItsTargetWavesWithBothEndsFixedAndKeepsItsTravelOnRetarget)
{
    engine::GameObject& line = engine::GameObject::Create("line");
    auto& rope = line.AddComponent<RopeTexture>();
    engine::Vector3 target{3, 4, 0};
    // The rope is given a function, not a point, so changing `target` later is enough to give it a
    // new aim.
    rope.MoveToTarget([&target] { return target; }, 0.15f);
    // The end aims 0.8 in front of the target and 0.1 further.
    EXPECT_FLOAT_EQ(rope.moveTargetZ, -0.9f);
    driver.Step(4);
    EXPECT_TRUE(rope.isMoving);
    // Four frames are 4/60 s, which is 4/9 of 0.15 s.
    EXPECT_NEAR(rope.endX, 3.0f * 4.0f / 9.0f, 1e-4) << "a linear travel of 0.15 s";
    // Ten frames in all, about 0.167 s, so the travel is over and the end sits exactly on the
    // target.
    driver.Step(6);
    EXPECT_FALSE(rope.isMoving);
    EXPECT_FLOAT_EQ(rope.endX, 3.0f);
    EXPECT_FLOAT_EQ(rope.endY, 4.0f);
    EXPECT_EQ(rope.segmentCount, CarRules::RopeSegmentCount(3, 4, -0.9f, 0.25f, 0.04f));
    // The planar distance to (3, 4) is 5, giving 0.2. The depth of -0.9 would lengthen it slightly
    // if it were counted.
    EXPECT_FLOAT_EQ(rope.CurrentAmplitude(), 5.0f * 0.04f) << "the planar length only";

    driver.Step(7);
    const auto& first = rope.segments.front()->GetTransform().LocalPosition();
    const auto& last = rope.segments.back()->GetTransform().LocalPosition();
    EXPECT_NEAR(first.x, 0.0f, 1e-5);
    EXPECT_NEAR(last.x, 3.0f, 1e-4) << "both ends stay where the straight line has them";
    const std::size_t middle = rope.segments.size() / 2;
    // `originalPositions` keeps the straight line, against which the wave is measured.
    EXPECT_NE(rope.segments[middle]->GetTransform().LocalPosition().x, rope.originalPositions[middle].x)
        << "the middle waves";

    // A new aim keeps the finished travel's start and elapsed time: the end jumps on the next frame.
    target = {-2, 1, 0};
    // The elapsed time is already past 0.15 s, so no second travel is seen.
    rope.OnStartPosChange();
    EXPECT_FLOAT_EQ(rope.moveStartX, 0.0f);
    driver.Step(1);
    EXPECT_FLOAT_EQ(rope.endX, -2.0f);
    EXPECT_FLOAT_EQ(rope.endY, 1.0f);
}

TEST_F(Passengers, RopeSegmentsComeBackFromThePoolAlsoAfterASceneLoad)
{
    driver.App().RegisterScene("Empty", [] {});
    // The type is set before the end point, because the segments are fetched when the rope gets
    // its length and each colour has its own pool.
    const auto makeRope = [](BlockColor color) {
        engine::GameObject& line = engine::GameObject::Create("line");
        auto& rope = line.AddComponent<RopeTexture>();
        rope.SetType(static_cast<int>(color));
        rope.UpdateEndPoint(2.0f, 0.0f, 0.0f);
        return &rope;
    };
    RopeTexture* first = makeRope(BlockColor::Pink);
    ASSERT_EQ(first->segments.size(), 32u);
    // The addresses identify the segments, so that reuse can be told from new ones that look the
    // same.
    std::vector<engine::SpriteRenderer*> made;
    for (const auto& segment : first->segments) {
        made.push_back(segment.Get());
    }
    EXPECT_EQ(made.front()->GetGameObject().Name(), "RopeSegment_7");
    EXPECT_EQ(made.front()->GetColor(), engine::Color(1.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f));
    first->DestroyByReset();
    driver.Step(1);

    // Compares the two sets of segments regardless of order, as the pool need not hand them out in
    // the order they were returned. Copies are sorted; `made` keeps its order.
    const auto reused = [&made](RopeTexture* rope) {
        std::vector<engine::SpriteRenderer*> segments;
        for (const auto& segment : rope->segments) {
            segments.push_back(segment.Get());
        }
        std::sort(segments.begin(), segments.end());
        std::vector<engine::SpriteRenderer*> expected = made;
        std::sort(expected.begin(), expected.end());
        return segments == expected;
    };
    RopeTexture* second = makeRope(BlockColor::Pink);
    EXPECT_TRUE(reused(second));
    // Made while `second` still holds the pink segments, and in a different colour.
    RopeTexture* other = makeRope(BlockColor::Blue);
    EXPECT_FALSE(std::find(made.begin(), made.end(), other->segments.front().Get()) != made.end())
        << "another colour has its own pool";
    // The segments must be back in the pool before the scene changes, because those still on a
    // rope would belong to the scene being left.
    second->DestroyByReset();

    ASSERT_TRUE(driver.LoadScene("Empty"));
    RopeTexture* afterLoad = makeRope(BlockColor::Pink);
    EXPECT_TRUE(reused(afterLoad));

    // A short rope still has five.
    afterLoad->UpdateEndPoint(0.01f, 0.0f, 0.0f);
    // Shortening the same rope from 32 segments also has to give up the surplus ones; five is the
    // lower limit.
    EXPECT_EQ(afterLoad->segments.size(), 5u);
    EXPECT_EQ(afterLoad->segmentCount, 5);
}

} // namespace
