/*
 * Attaches text effects to labels and compares the resulting vertices with the plain mesh of the
 * same label. The plain mesh is taken while the effect is absent or disabled, and the difference
 * is checked against the formula the effect should follow. The circle test works on four vertices
 * per character, while the beat and curve tests compare with a triangle stream of six, so index
 * arithmetic cannot be moved from one test to another.
 */
#include "EffectScene.h"

#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "foundation/components/CircleTextEx.h"
#include "foundation/components/FontBeat.h"
#include "foundation/components/FontCurve.h"

#include <cmath>

namespace effecttest {
namespace {

using TextEffects = EffectScene;

// A label of 20-unit characters, 10 wide each, centred in a 300 x 100 rectangle.
engine::Label& CentredLabel(engine::GameObject& object, const std::string& text)
{
    auto& label = object.AddComponent<engine::Label>();
    label.SetText(text);
    label.SetFontSize(20.0f);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    return label;
}

// Vertices 0 and 2 of a quad are opposite corners, so their midpoint is its centre even when the
// quad is turned. It needs four vertices per character and gives wrong points on a triangle
// stream.
engine::Vector3 QuadCentre(const engine::VertexHelper& mesh, int quad)
{
    return (mesh.Vertices()[quad * 4].position + mesh.Vertices()[quad * 4 + 2].position) * 0.5f;
}

TEST_F(TextEffects, CircleTextBendsTheLineAroundItsCentre)
{
    engine::GameObject& object = Element("Title", {300, 100});
    engine::Label& label = CentredLabel(object, "ABC");
    const engine::VertexHelper straight = MeshOf(label);
    auto& circle = object.AddComponent<CircleTextEx>();

    const engine::VertexHelper bent = MeshOf(label);
    // Three characters of four vertices: A has 0 to 3, B 4 to 7 and C 8 to 11.
    ASSERT_EQ(bent.CurrentVertCount(), 12);
    // B sits at the line's centre: unchanged.
    for (int k = 4; k < 8; ++k) {
        EXPECT_NEAR(bent.Vertices()[k].position.x, straight.Vertices()[k].position.x, 1e-4f);
        EXPECT_NEAR(bent.Vertices()[k].position.y, straight.Vertices()[k].position.y, 1e-4f);
    }
    // A and C move down the circle's sides, each by r (1 - cos(10 / r)), and lean outwards.
    const float drop = 100.0f * (1.0f - std::cos(0.1f));
    // A and C sit 10 from the centre, and with radius 100 that is an angle of 0.1. The drop is
    // therefore about 0.5, and the sideways distance shrinks from 10 to about 9.98.
    EXPECT_NEAR(QuadCentre(bent, 0).y, QuadCentre(straight, 0).y - drop, 1e-3f);
    EXPECT_NEAR(QuadCentre(bent, 2).y, QuadCentre(straight, 2).y - drop, 1e-3f);
    EXPECT_NEAR(QuadCentre(bent, 0).x, -100.0f * std::sin(0.1f), 1e-3f);
    EXPECT_GT(bent.Vertices()[3].position.y, bent.Vertices()[0].position.y);  // A's right end is higher
    EXPECT_LT(bent.Vertices()[11].position.y, bent.Vertices()[8].position.y); // C's right end is lower

    // Radius 0 switches the effect off.
    circle.radius = 0;
    const engine::VertexHelper off = MeshOf(label);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(off.Vertices()[k].position, straight.Vertices()[k].position);
    }
}

TEST_F(TextEffects, FontBeatLiftsItsRangeOfCharactersEveryFrame)
{
    engine::GameObject& object = Element("Beat", {300, 100});
    engine::Label& label = CentredLabel(object, "ABCD");
    // Two triangles make six vertices per character, the layout in which the effect leaves the
    // mesh, so both can be compared index by index.
    const std::vector<engine::UIVertex> plain = MeshOf(label).GetUIVertexStream();
    auto& beat = object.AddComponent<FontBeat>();
    // EndIndex is exclusive: 1 to 3 moves characters 1 and 2, which are B and C.
    beat.StartIndex = 1;
    beat.EndIndex = 3;
    beat.Speed = 2.0f;
    beat.Density = 0.5f;
    beat.Magnitude = 10.0f;
    driver.Step(10);

    const int dirtyBefore = label.VerticesDirtyCount();
    driver.Step(3);
    // The offset depends on time, so the effect has to mark the label dirty once per frame;
    // otherwise the old mesh would stay.
    EXPECT_EQ(label.VerticesDirtyCount(), dirtyBefore + 3);

    // No step may come between reading the time and building the mesh, or the expected sine would
    // belong to another moment.
    const auto t = static_cast<float>(engine::Time::TimeSinceLevelLoad());
    const engine::VertexHelper moved = MeshOf(label);
    ASSERT_EQ(moved.CurrentVertCount(), 24);
    for (int i = 0; i < 24; ++i) {
        const int character = i / 6;
        engine::Vector3 expected = plain[static_cast<std::size_t>(i)].position;
        if (character == 1 || character == 2) {
            // Besides the sine, a moved vertex gets a fixed 1 in x and in z. The phase is 2t + 0.5
            // for character 1 and 2t + 1 for character 2, so neighbours move out of step.
            expected += engine::Vector3(1.0f, 10.0f * std::sin(t * 2.0f + 0.5f * static_cast<float>(character)), 1.0f);
        }
        EXPECT_EQ(moved.Vertices()[static_cast<std::size_t>(i)].position, expected) << i;
    }

    // An empty range moves nothing.
    beat.EndIndex = 1;
    const engine::VertexHelper still = MeshOf(label);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(still.Vertices()[static_cast<std::size_t>(i)].position, plain[static_cast<std::size_t>(i)].position);
    }
}

TEST_F(TextEffects, FontCurveLiftsTheRightEdgeByTheCurvesEnd)
{
    // 200 wide with the pivot at its centre: x runs from -100 (curve input 0) to 100 (input 200).
    engine::GameObject& object = Element("Curve", {200, 100});
    auto& label = object.AddComponent<engine::Label>();
    label.SetText("ABCDEFGHIJ"); // ten 20-wide characters fill the width
    label.SetFontSize(40.0f);
    const std::vector<engine::UIVertex> plain = MeshOf(label).GetUIVertexStream();
    auto& effect = object.AddComponent<FontCurve>();
    // No mesh has been built with the effect yet, so adding the component is enough to put the
    // last key at the element's width.
    EXPECT_FLOAT_EQ(effect.curve.Keys().back().time, 200.0f);

    const engine::VertexHelper lifted = MeshOf(label);
    ASSERT_EQ(lifted.Vertices().size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const float x = plain[i].position.x;
        const float lift = lifted.Vertices()[i].position.y - plain[i].position.y;
        // Only the outer edges are compared with fixed numbers. Vertices between them are checked
        // just for an unchanged x.
        if (std::fabs(x + 100.0f) < 1e-3f) {
            EXPECT_NEAR(lift, 0.0f, 1e-4f);
        } else if (std::fabs(x - 100.0f) < 1e-3f) {
            EXPECT_NEAR(lift, 10.0f, 1e-4f);
        }
        EXPECT_FLOAT_EQ(lifted.Vertices()[i].position.x, x);
    }

    // A wider element moves the last key with it; the multiplier scales the lift.
    engine::RectTransform::Of(object)->SetSizeDelta({400, 100});
    effect.curveMultiplier = 2.0f;
    const engine::VertexHelper wider = MeshOf(label);
    EXPECT_FLOAT_EQ(effect.curve.Keys().back().time, 400.0f);
    // The wider rectangle moves the characters, so the earlier plain copy no longer fits.
    // Disabling the effect for a moment gives the plain mesh at the new width.
    const std::vector<engine::UIVertex> widerPlain = [&] {
        effect.SetEnabled(false);
        const auto stream = MeshOf(label).GetUIVertexStream();
        effect.SetEnabled(true);
        return stream;
    }();
    for (std::size_t i = 0; i < widerPlain.size(); ++i) {
        // At 400 wide the left edge lies at -200, so adding 200 turns x into the curve input; x =
        // 0 gives 200.
        const float input = widerPlain[i].position.x + 200.0f;
        EXPECT_NEAR(wider.Vertices()[i].position.y - widerPlain[i].position.y, 2.0f * effect.curve.Evaluate(input),
                    1e-3f);
    }
}

} // namespace
} // namespace effecttest
