/*
 * Evaluates curves made of keys with a time, a value and two tangents, and checks how the key list
 * is edited, read and written. The values follow from cubic Hermite interpolation within a span,
 * while times outside the keys take the nearest end value. Keys stay sorted by time through
 * construction, MoveKey and JSON reading, and keys of equal time keep a defined order. Reading
 * from JSON is tested both directly and through the TemplateReader.
 */
#include "engine/json/JsonMath.h"
#include "engine/math/AnimationCurve.h"
#include "engine/resources/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

// Reduces a curve to its key times, so a test can compare the order in one line.
std::vector<float> Times(const AnimationCurve& curve)
{
    std::vector<float> times;
    for (const Keyframe& key : curve.Keys()) {
        times.push_back(key.time);
    }
    return times;
}

struct EvaluateCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

TEST(AnimationCurve, EvaluatesHermiteBetweenKeysAndHoldsTheEndsOutside)
{
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 10);
    // Keys given only time and value have zero tangents, so the curve is 3t^2 - 2t^3: at 0.25 that
    // is 0.1875 - 0.03125 = 0.15625.
    const AnimationCurve flat({Keyframe(0, 0), Keyframe(1, 1)});
    // Leaves with slope 2 over a span of 2: the tangent is scaled by the span.
    const AnimationCurve wide({Keyframe(0, 0, 0, 2), Keyframe(2, 0)});
    // Time 2 is half way through the second span, and with flat tangents it gives the mean of 4
    // and -2, which is 1.
    const AnimationCurve three({Keyframe(0, 0), Keyframe(1, 4), Keyframe(3, -2)});
    // For the curve with slope 2 over a span of 2, the scaled tangent is 4 and its weight at the
    // middle is 0.125, giving 0.5. Without the scaling the result would be 0.25. An empty curve
    // gives 0.
    const EvaluateCase cases[] = {
        {"linear before the first key", linear, -1.0f, 0.0f},
        {"linear at the first key", linear, 0.0f, 0.0f},
        {"linear a quarter in", linear, 0.25f, 2.5f},
        {"linear half way", linear, 0.5f, 5.0f},
        {"linear at the last key", linear, 1.0f, 10.0f},
        {"linear after the last key", linear, 5.0f, 10.0f},
        {"flat tangents ease in and out", flat, 0.25f, 0.15625f},
        {"flat tangents half way", flat, 0.5f, 0.5f},
        {"out tangent times the span", wide, 1.0f, 0.5f},
        {"three keys, at the middle key", three, 1.0f, 4.0f},
        {"three keys, second span", three, 2.0f, 1.0f},
        {"no keys", AnimationCurve(), 0.5f, 0.0f},
        {"one key before it", AnimationCurve({Keyframe(2, 7)}), 0.0f, 7.0f},
        {"one key after it", AnimationCurve({Keyframe(2, 7)}), 9.0f, 7.0f},
    };
    for (const EvaluateCase& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
    }
}

TEST(AnimationCurve, KeysOfEqualTimeStepInsteadOfDividingByZero)
{
    // The two keys at time 1 make a span of length zero. At exactly 1 the later key wins and gives
    // 5; just before it, the span from 0 to 1 still applies.
    const AnimationCurve step({Keyframe(0, 0), Keyframe(1, 1), Keyframe(1, 5), Keyframe(2, 5)});
    EXPECT_NEAR(step.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
    EXPECT_TRUE(std::isfinite(step.Evaluate(0.9999f)));
}

TEST(AnimationCurve, LinearTakesTheSlopeAsBothTangentsAndOneKeyForEqualTimes)
{
    const AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 10);
    ASSERT_EQ(curve.Length(), 2);
    // The slope is (10 - 0) / (1 - 0) = 10, stored as both the in and the out tangent.
    EXPECT_EQ(curve.Keys()[0], Keyframe(0, 0, 10, 10));
    EXPECT_EQ(curve.Keys()[1], Keyframe(1, 10, 10, 10));

    // Equal times would divide by zero in the slope, so only the first point (3, 4) is kept and
    // the end value 9 is dropped.
    const AnimationCurve point = AnimationCurve::Linear(3, 4, 3, 9);
    ASSERT_EQ(point.Length(), 1);
    EXPECT_EQ(point.Keys()[0], Keyframe(3, 4));
    EXPECT_FLOAT_EQ(point.Evaluate(100), 4.0f);
}

TEST(AnimationCurve, KeysGivenOutOfOrderAreSortedKeepingTiesInOrder)
{
    // The keys with values 1 and 3 share time 2. An unstable sort could swap them and so change
    // which one counts at that time.
    const AnimationCurve curve({Keyframe(2, 1), Keyframe(0, 2), Keyframe(2, 3), Keyframe(1, 4)});
    EXPECT_EQ(Times(curve), (std::vector<float>{0, 1, 2, 2}));
    EXPECT_FLOAT_EQ(curve.Keys()[2].value, 1.0f);
    EXPECT_FLOAT_EQ(curve.Keys()[3].value, 3.0f);
}

TEST(AnimationCurve, MoveKeyReordersAndTellsTheNewIndex)
{
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 10);
    // What a text effect does: stretch the last key to the element's width.
    EXPECT_EQ(curve.MoveKey(1, Keyframe(300, 10, 10, 10)), 1);
    EXPECT_EQ(Times(curve), (std::vector<float>{0, 300}));
    // The tangents of 10 are scaled by the span to 3000, but half way their parts, +375 and -375,
    // cancel and leave 5.
    EXPECT_GT(curve.Evaluate(150), 0.0f);

    AnimationCurve three({Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2)});
    // The index returned is the place after sorting: without the moved key the times are 1 and 2,
    // so 1.5 goes in at index 1.
    EXPECT_EQ(three.MoveKey(0, Keyframe(1.5f, 9)), 1);
    EXPECT_EQ(Times(three), (std::vector<float>{1, 1.5f, 2}));
    EXPECT_EQ(three.MoveKey(2, Keyframe(-1, 3)), 0);
    EXPECT_EQ(Times(three), (std::vector<float>{-1, 1, 1.5f}));
    // A key moved onto another's time goes after it.
    EXPECT_EQ(three.MoveKey(0, Keyframe(1, 5)), 1);
    EXPECT_EQ(three.Keys()[1], Keyframe(1, 5));

    const std::vector<Keyframe> before = three.Keys();
    // Three keys have the indices 0 to 2. An index outside them returns -1 and leaves the keys as
    // they were.
    EXPECT_EQ(three.MoveKey(3, Keyframe(0, 0)), -1);
    EXPECT_EQ(three.MoveKey(-1, Keyframe(0, 0)), -1);
    EXPECT_EQ(three.Keys(), before);
}

TEST(AnimationCurve, ReadsAndWritesItsJsonForm)
{
    AnimationCurve curve;
    std::string error;
    // The keys are given last first, and reading sorts them into the same list that Linear builds.
    ASSERT_TRUE(engine::FromJsonText("[[1, 10, 10, 10], [0, 0, 10, 10]]", curve, &error)) << error;
    EXPECT_EQ(curve.Keys(), AnimationCurve::Linear(0, 0, 1, 10).Keys());
    const engine::Json written = engine::ToJson(curve);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1], engine::Json::parse("[1, 10, 10, 10]"));
    AnimationCurve back;
    ASSERT_TRUE(engine::FromJson(written, back));
    EXPECT_EQ(back.Keys(), curve.Keys());

    // An empty list is valid and replaces the two keys read before, unlike the broken texts in the
    // next test.
    ASSERT_TRUE(engine::FromJsonText("[]", curve, &error));
    EXPECT_EQ(curve.Length(), 0);
}

TEST(AnimationCurve, BrokenJsonFailsNamingTheKeyAndKeepsTheCurve)
{
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"{\"keys\": []}", "list of keys"},
        {"[[0, 0, 1, 1], [1, 2, 3]]", "key 1"},
        {"[[0, 0, 1, \"x\"]]", "key 0"},
        {"[5]", "key 0"},
    };
    // In the second case key 0 is good and key 1 is one number short. The curve keeps its two old
    // keys, so nothing may be stored until the whole list has been read.
    for (const auto& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 10);
        std::string error;
        EXPECT_FALSE(engine::FromJsonText(c.text, curve, &error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(curve.Length(), 2) << c.text;
    }
}

TEST(AnimationCurve, TemplateFieldsReadACurve)
{
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 10);
    const engine::Json good = engine::Json::parse(R"({"curve": [[0, 1, 0, 0], [2, 3, 0, 0]]})");
    engine::TemplateReader reader(good);
    reader("curve", curve);
    ASSERT_TRUE(reader.Ok()) << reader.Error();
    EXPECT_EQ(Times(curve), (std::vector<float>{0, 2}));
    // Half way between the values 1 and 3 with flat tangents is 2, which also shows that the old
    // linear keys are gone.
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 2.0f);

    const engine::Json bad = engine::Json::parse(R"({"curve": [[0, 1]]})");
    engine::TemplateReader broken(bad);
    // The key has two numbers instead of four, and the error names the template field.
    broken("curve", curve);
    EXPECT_FALSE(broken.Ok());
    EXPECT_NE(broken.Error().find("\"curve\""), std::string::npos) << broken.Error();
}

TEST(AnimationCurve, EaseInOutIsFlatAtBothEndsAndPassesTheMiddle)
{
    const engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
    // At 0.1 the curve gives 0.03 - 0.002 = 0.028, well below the straight line.
    EXPECT_LT(curve.Evaluate(0.1f), 0.1f) << "slow at the start";
    // As with Linear, equal times leave a single key.
    EXPECT_EQ(engine::AnimationCurve::EaseInOut(2, 3, 2, 5).Length(), 1);
}

} // namespace
