/*
 * Runs small 2D physics scenes in which a ball falls, bounces, slides or is hidden, and checks its
 * position and velocity after a set number of fixed steps. A Driver is created before the scene
 * and advances it; BallSpace then supplies the space, the ball and static boxes, and reads the
 * ball back in the space's local units. The expected numbers rest on 100 units to the metre and a
 * gravity of -981 units/s^2. Splitting polygons into convex pieces is checked apart from this, by
 * plain geometry and with no Driver.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/ConvexPieces.h"
#include "engine/physics2d/Physics2DSpace.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Frames of this length run one fixed step each, so step counts convert directly to time: 50 steps
// are one second.
constexpr float kPhysicsStep = 0.02f;

// Hears the contact begins of its object.
class ContactRecorder : public engine::Component, public engine::ICollision2DHandler {
public:
    std::function<void(const engine::Collision2D&)> on;
    int count = 0;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override
    {
        // Counted before the callback runs, so the count already includes this contact even if the
        // callback hides an object.
        ++count;
        if (on) {
            on(collision);
        }
    }
};

// Makes a new material object on each call, so handing a collider the result is a real swap and
// not an edit of a material it already shares.
std::shared_ptr<const engine::PhysicsMaterial2D> SharedMaterial2D(float friction, float bounciness)
{
    return std::make_shared<const engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{friction, bounciness});
}

// A space with a ball of radius 10 and helpers for static boxes.
struct BallSpace {
    GameObject* space = nullptr;
    GameObject* ball = nullptr;
    engine::Rigidbody2D* body = nullptr;

    explicit BallSpace(float spaceScale = 1.0f)
    {
        space = &GameObject::Create("Space");
        space->GetTransform().SetLocalScale({spaceScale, spaceScale, 1});
        // The offset from the world origin makes a mix-up of world and local coordinates show up
        // as an error of 50 or 30 units.
        space->GetTransform().SetPosition({50, 30, 0});
        space->AddComponent<engine::Physics2DSpace>();
        ball = &GameObject::Create("Ball", space);
        body = &ball->AddComponent<engine::Rigidbody2D>();
        ball->AddComponent<engine::CircleCollider2D>().SetRadius(10);
    }
    engine::BoxCollider2D& Box(const char* name, Vector2 at, Vector2 size, GameObject* parent = nullptr)
    {
        GameObject& box = GameObject::Create(name, parent != nullptr ? parent : space);
        box.GetTransform().SetLocalPosition({at.x, at.y, 0});
        auto& collider = box.AddComponent<engine::BoxCollider2D>();
        collider.SetSize(size);
        return collider;
    }
    // Local to the space, so the result can be compared with Rigidbody2D::Position() and does not
    // change with the space's own place or scale.
    Vector2 At() const
    {
        const Vector3 p = ball->GetTransform().LocalPosition();
        return {p.x, p.y};
    }
};

// The driver is a member, so it is ready before a test body builds its BallSpace and outlives it.
class Physics2DTest : public ::testing::Test {
protected:
    engine::testing::Driver driver;
    void Steps(int n) { driver.Step(n, kPhysicsStep); }
};

TEST_F(Physics2DTest, AForceActsForOneStepAndAnImpulseAtOnce)
{
    BallSpace m;
    m.body->SetGravityScale(0);
    m.body->SetMass(2);
    m.body->AddForce({400, 0}); // 4 N on 2 kg for 0.02 s: 0.04 m/s
    Steps(1);
    EXPECT_NEAR(m.body->Velocity().x, 4.0f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(m.body->Velocity().x, 4.0f, 1e-4f) << "the force must not act again";
    m.body->AddForce({0, 200}, engine::ForceMode2D::Impulse); // 2 N s on 2 kg
    EXPECT_NEAR(m.body->Velocity().y, 100.0f, 1e-3f);
    // Between fixed steps the force waits for the next one.
    m.body->AddForce({-400, 0});
    // Half a physics step: no fixed step is due yet, so the velocity must still be 4. The second
    // half completes the 0.02 s and the force takes off 4 units/s, leaving 0.
    driver.Step(1, 0.01f);
    EXPECT_NEAR(m.body->Velocity().x, 4.0f, 1e-4f);
    driver.Step(1, 0.01f);
    EXPECT_NEAR(m.body->Velocity().x, 0.0f, 1e-4f);
}

TEST_F(Physics2DTest, GravityMovesTheObjectAndCodeMovesTheBody)
{
    BallSpace m;
    Steps(50); // one second of -981 units/s^2
    EXPECT_NEAR(m.body->Velocity().y, -981.0f, 0.5f);
    EXPECT_NEAR(m.At().y, m.body->Position().y, 1e-3f);
    // Velocity is updated before position, so the fall is 981 * 0.0004 * (1 + 2 + ... + 50), about
    // 500 units, a little more than the 490.5 of the exact formula.
    EXPECT_LT(m.At().y, -480.0f);
    m.ball->GetTransform().SetLocalPosition({235, 27, 0});
    // Without this the ball would carry its fall speed of 981 units/s into the next step and drop
    // almost 20 units further.
    m.body->SetVelocity({});
    Steps(1);
    EXPECT_NEAR(m.At().x, 235.0f, 1e-3f);
    // One step from rest gives a speed of 19.62 units/s and a drop of 0.39, so the ball ends near
    // 26.61.
    EXPECT_NEAR(m.At().y, 27.0f - 981.0f * kPhysicsStep * kPhysicsStep, 1e-2f);
}

TEST_F(Physics2DTest, AHiddenBodyLeavesTheSimulationAndComesBack)
{
    BallSpace m;
    Steps(5);
    m.ball->SetActive(false);
    // The state is checked after a step has run with the object hidden; the resting place is
    // recorded after that step too.
    Steps(1);
    EXPECT_FALSE(m.body->IsSimulated());
    const Vector2 before = m.At();
    Steps(10);
    EXPECT_EQ(m.At().y, before.y);
    m.ball->SetActive(true);
    Steps(1);
    EXPECT_TRUE(m.body->IsSimulated());
    EXPECT_LT(m.At().y, before.y);

    // A force given just before the body is hidden is dropped with it.
    m.body->SetGravityScale(0);
    m.body->SetVelocity({});
    m.body->AddForce({0, 5000});
    m.ball->SetActive(false);
    Steps(1);
    m.ball->SetActive(true);
    // With gravity off and the velocity cleared, a force that outlived the hiding would be the one
    // thing left to move the ball.
    Steps(2);
    EXPECT_NEAR(m.body->Velocity().y, 0.0f, 1e-4f);
}

TEST_F(Physics2DTest, ContactBeginsArriveAfterTheStepOncePerTouch)
{
    BallSpace m;
    // The floor's top is at -90 and the ball's radius is 10, so the ball comes to rest with its
    // centre at -80.
    auto& floor = m.Box("Floor", {0, -100}, {400, 20});
    auto& heard = floor.GetGameObject().AddComponent<ContactRecorder>();
    auto& ballHeard = m.ball->AddComponent<ContactRecorder>();
    std::uint64_t stepAtContact = 0;
    heard.on = [&](const engine::Collision2D& c) {
        stepAtContact = m.space->GetComponent<engine::Physics2DSpace>()->StepCount();
        EXPECT_EQ(c.gameObject(), m.ball);
        EXPECT_EQ(c.rigidbody.Get(), m.body);
        // Seen from the floor, the ball is moving down. The value describes the approach, not the
        // state after the contact has stopped the ball.
        EXPECT_LT(c.relativeVelocity.y, 0.0f);
        // The world is unlocked here: the object already follows its body, and new colliders can be made.
        EXPECT_NEAR(m.At().y, m.body->Position().y, 1e-3f);
        // Placed far beyond the floor, which ends at x = 200, so the new box cannot add a contact
        // to the counts.
        m.Box("Made", {1000, 0}, {10, 10});
    };
    Steps(100);
    EXPECT_EQ(heard.count, 1) << "a ball at rest is one touch";
    EXPECT_EQ(ballHeard.count, 1);
    EXPECT_GT(stepAtContact, 0u);
    EXPECT_NEAR(m.At().y, -80.0f, 1.0f);
    // Lifted off and dropped again: a second touch.
    m.ball->GetTransform().SetLocalPosition({0, 0, 0});
    m.body->SetVelocity({});
    Steps(100);
    EXPECT_EQ(heard.count, 2);
}

TEST_F(Physics2DTest, AHandlerThatHidesTheBallSilencesTheStepsLaterContacts)
{
    BallSpace m;
    m.body->SetGravityScale(0);
    // Both walls touch the ball in the first step.
    auto& left = m.Box("Left", {-12, 0}, {6, 100}).GetGameObject().AddComponent<ContactRecorder>();
    // The walls' inner faces are at -9 and 9 while the ball reaches from -10 to 10, so both
    // overlap it by one unit from the start.
    auto& right = m.Box("Right", {12, 0}, {6, 100}).GetGameObject().AddComponent<ContactRecorder>();
    left.on = right.on = [&](const engine::Collision2D&) { m.ball->SetActive(false); };
    Steps(1);
    // The sum is checked because either wall may be told first; whichever it is, the other must
    // hear nothing.
    EXPECT_EQ(left.count + right.count, 1);
}

TEST(Physics2D, ASwappedMaterialChangesABounce)
{
    // Dropped on a dead floor the ball stays; on an elastic one it comes back up.
    const auto peakAfterDrop = [&](float bounciness) {
        // Each drop gets its own driver, declared before the scene, so nothing from the first run
        // reaches the second.
        engine::testing::Driver local;
        BallSpace m;
        auto& floor = m.Box("Floor", {0, -100}, {400, 20});
        floor.SetSharedMaterial(SharedMaterial2D(0.4f, 0.0f));
        // Replaces the dead material before the ball lands, so a collider that kept its first
        // material would fail the elastic case.
        floor.SetSharedMaterial(SharedMaterial2D(0.4f, bounciness));
        float peak = -1000;
        local.Step(30, kPhysicsStep); // lands within 0.5 s
        // The fall of 80 units takes about 0.4 s, so the peak is taken from 0.6 s to 1.2 s. An
        // elastic bounce tops out near 0.8 s, inside that window, and the height of the drop
        // itself is not counted.
        for (int i = 0; i < 30; ++i) {
            local.Step(1, kPhysicsStep);
            peak = std::max(peak, m.At().y);
        }
        return peak;
    };
    EXPECT_LT(peakAfterDrop(0.0f), -75.0f);
    EXPECT_GT(peakAfterDrop(1.0f), -40.0f);
}

TEST_F(Physics2DTest, FrictionSwappedWhileTouchingTakesHoldAtOnce)
{
    BallSpace m;
    // The top is at -10, so the ball touches from the start and the contact already exists when
    // the material is swapped.
    auto& floor = m.Box("Floor", {0, -20}, {4000, 20});
    floor.SetSharedMaterial(SharedMaterial2D(0.0f, 0.0f));
    m.ball->GetComponent<engine::CircleCollider2D>()->SetSharedMaterial(SharedMaterial2D(1.0f, 0.0f));
    // A ball free to turn would start rolling, and for a solid disc friction then stops braking at
    // two thirds of the speed, here 200, which is the limit tested below.
    m.body->SetFreezeRotation(true);
    Steps(10); // resting on the floor
    m.body->SetVelocity({300, 0});
    Steps(10);
    EXPECT_NEAR(m.body->Velocity().x, 300.0f, 1.0f) << "no friction yet";
    floor.SetSharedMaterial(SharedMaterial2D(1.0f, 0.0f));
    Steps(10);
    // Ten steps at full friction take off about 981 * 0.2 = 196 units/s, leaving near 104. If the
    // touching contact kept its old friction, the speed would stay at 300.
    EXPECT_LT(m.body->Velocity().x, 200.0f);
}

TEST_F(Physics2DTest, AFastContinuousBallDoesNotPassAThinWall)
{
    BallSpace m;
    m.body->SetGravityScale(0);
    m.body->SetCollisionDetection(engine::CollisionDetectionMode2D::Continuous);
    m.Box("Wall", {100, 0}, {4, 400});
    // This is 60 units per step. Checked at step ends alone, the ball would go from 60, reaching
    // to 70, to 120, starting at 110, and never overlap the wall between 98 and 102.
    m.body->SetVelocity({3000, 0});
    Steps(20);
    EXPECT_LT(m.At().x, 100.0f);
}

TEST_F(Physics2DTest, AConcavePolygonHoldsTheBallInsideItsCup)
{
    BallSpace m;
    GameObject& cup = GameObject::Create("Cup", m.space);
    cup.GetTransform().SetLocalPosition({0, -200, 0});
    cup.AddComponent<engine::PolygonCollider2D>().SetPoints(
        {{-100, 0}, {100, 0}, {100, 100}, {80, 100}, {80, 20}, {-80, 20}, {-80, 100}, {-100, 100}});
    Steps(100);
    // The cup's inner floor is 20 above its origin, so the ball rests at -170. On the convex hull
    // it would stop at the rim, with its centre near -90.
    EXPECT_NEAR(m.At().y, -200.0f + 20.0f + 10.0f, 1.0f) << "the cup's hull would hold it at the rim";
}

TEST(ConvexPieces, CoverThePolygonWithSmallConvexPieces)
{
    struct Case {
        const char* name;
        std::vector<Vector2> polygon;
    };
    std::vector<Vector2> star;
    // Twenty corners alternate between radius 100 and 40, which gives a ten-pointed star with an
    // inward corner after each tip.
    for (int i = 0; i < 20; ++i) {
        const float r = i % 2 == 0 ? 100.0f : 40.0f;
        const float a = static_cast<float>(i) * 3.14159265f / 10.0f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<Vector2> circle;
    // Convex already, but with 24 corners it still has to be cut to respect the limit of 8 per
    // piece.
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 12.0f;
        circle.push_back({50 * std::cos(a), 50 * std::sin(a)});
    }
    const std::vector<Case> cases = {
        {"clockwise square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
        {"cup", {{-100, 0}, {100, 0}, {100, 100}, {80, 100}, {80, 20}, {-80, 20}, {-80, 100}, {-100, 100}}},
        {"star", star},
        {"24-gon", circle},
        {"repeated and collinear points", {{0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
    };
    for (const Case& c : cases) {
        const auto pieces = engine::physics2d::ConvexPieces(c.polygon, 8, 0.0f);
        ASSERT_FALSE(pieces.empty()) << c.name;
        float area = 0;
        for (const auto& piece : pieces) {
            EXPECT_LE(piece.size(), 8u) << c.name;
            EXPECT_GE(piece.size(), 3u) << c.name;
            for (std::size_t i = 0; i < piece.size(); ++i) {
                const Vector2& a = piece[i];
                const Vector2& b = piece[(i + 1) % piece.size()];
                const Vector2& d = piece[(i + 2) % piece.size()];
                // The cross product of three neighbouring corners is positive for a left turn and
                // zero on a straight line. This also fixes the winding: pieces must run
                // counter-clockwise even when the polygon, like the square above, is clockwise.
                EXPECT_GE((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), 0.0f) << c.name << " not convex";
            }
            area += engine::physics2d::SignedArea2(piece);
        }
        // Pieces all wind the same way, so their areas add up: a gap would make the sum too small
        // and an overlap too large. The absolute value is needed for clockwise input.
        EXPECT_NEAR(area, std::fabs(engine::physics2d::SignedArea2(c.polygon)), 1e-2f * area) << c.name;
    }
    EXPECT_TRUE(engine::physics2d::ConvexPieces({{0, 0}, {1, 1}}, 8).empty());
}

// A few bounces among pegs, as the raw bits of every position.
std::vector<std::uint32_t> BouncePath(float spaceScale)
{
    engine::testing::Driver local;
    BallSpace m(spaceScale);
    m.body->SetCollisionDetection(engine::CollisionDetectionMode2D::Continuous);
    for (int i = 0; i < 5; ++i) {
        GameObject& peg = GameObject::Create("Peg", m.space);
        // The pegs stand at x = -60, -30, 0, 30 and 60, with heights alternating between -80 and
        // -105.
        peg.GetTransform().SetLocalPosition({-60.0f + 30.0f * static_cast<float>(i), -80.0f - 25.0f * (i % 2), 0});
        auto& circle = peg.AddComponent<engine::CircleCollider2D>();
        circle.SetRadius(8);
        circle.SetSharedMaterial(SharedMaterial2D(0.2f, 0.8f));
    }
    m.Box("Floor", {0, -300}, {600, 20});
    // Slightly off the middle peg's centre, so the ball glances off sideways and small errors grow
    // from bounce to bounce.
    m.ball->GetTransform().SetLocalPosition({3, 0, 0});
    m.body->AddForce({40, 0});
    std::vector<std::uint32_t> path;
    for (int i = 0; i < 150; ++i) {
        local.Step(1, kPhysicsStep);
        // Comparing bits instead of floats makes the smallest rounding difference count, even that
        // between 0 and -0.
        path.push_back(std::bit_cast<std::uint32_t>(m.At().x));
        path.push_back(std::bit_cast<std::uint32_t>(m.At().y));
    }
    return path;
}

TEST(Physics2D, TheSameInputsGiveTheSamePathAtAnyScreenScale)
{
    const std::vector<std::uint32_t> first = BouncePath(1.0f);
    // Repeating the run at the same scale first separates a simulation that is not repeatable from
    // one that depends on the scale.
    EXPECT_EQ(first, BouncePath(1.0f));
    EXPECT_EQ(first, BouncePath(1.2f)) << "the space's scale on screen must not change the local path";
}

} // namespace
