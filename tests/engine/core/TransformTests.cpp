/*
 * Checks poses, parenting and sibling order in the object tree. The fixture builds a chain of
 * root, child and leaf, so that a leaf's world pose depends on two objects above it. Some tests
 * compare with poses worked out by hand, within a small tolerance; others keep a second, simpler
 * model beside the engine, a plain list of children or a matrix multiplied afresh up the chain,
 * and compare after changes. World values must follow whatever moves above an object, and sibling
 * indices must match the list with no gaps.
 */
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

// Compares axis by axis, so a failure names the coordinate that is off. The tolerance is absolute,
// which suits the small values used here.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    engine::testing::Driver driver;
    // The driver has to be declared first, and each object before the one that takes it as parent,
    // because members are initialised in this order.
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", &root);
    GameObject& leaf = GameObject::Create("leaf", &child);
};

TEST_F(TransformTest, WorldPoseGoesThroughTheParentChain)
{
    root.GetTransform().SetLocalPosition({10, 0, 0});
    root.GetTransform().SetLocalEulerAngles({0, 0, 90});
    root.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({1, 0, 0});
    leaf.GetTransform().SetLocalPosition({0, 1, 0});

    // The child's (1, 0, 0) is doubled by the root's scale, turned by 90 degrees to (0, 2, 0),
    // then moved by (10, 0, 0). The leaf sits at (1, 1, 0) in root space, which becomes (2, 2, 0),
    // then (-2, 2, 0), then (8, 2, 0).
    ExpectNear(child.GetTransform().Position(), {10, 2, 0});
    ExpectNear(leaf.GetTransform().Position(), {8, 2, 0});
    ExpectNear(leaf.GetTransform().LossyScale(), {2, 2, 2});
    ExpectNear(leaf.GetTransform().EulerAngles(), {0, 0, 90});
    ExpectNear(leaf.GetTransform().TransformPoint({1, 0, 0}), {8, 4, 0});
    ExpectNear(leaf.GetTransform().InverseTransformPoint({8, 4, 0}), {1, 0, 0});
    // A direction is only turned and keeps its length. A vector is scaled as well, so the next
    // line expects 2 where this one expects 1. Neither takes on the position.
    ExpectNear(leaf.GetTransform().TransformDirection({1, 0, 0}), {0, 1, 0});
    ExpectNear(leaf.GetTransform().TransformVector({1, 0, 0}), {0, 2, 0});

    // Setting a world position solves for the local one: (-10, 0, 0) from the root, turned back to
    // (0, 10, 0), halved to (0, 5, 0), less the child's offset (1, 0, 0), gives (-1, 5, 0).
    leaf.GetTransform().SetPosition({0, 0, 0});
    ExpectNear(leaf.GetTransform().Position(), {0, 0, 0});
    ExpectNear(leaf.GetTransform().LocalPosition(), {-1, 5, 0});
    // To face identity in the world the leaf must undo the root's 90 degrees. That is -90, which
    // is reported as 270.
    leaf.GetTransform().SetRotation(Quaternion::Identity());
    ExpectNear(leaf.GetTransform().LocalEulerAngles(), {0, 0, 270});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldOrTheLocalPose)
{
    root.GetTransform().SetPosition({5, 5, 0});
    root.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& other = GameObject::Create("other");
    other.GetTransform().SetPosition({0, 0, 1});
    leaf.GetTransform().SetLocalPosition({1, 1, 0});
    const Vector3 world = leaf.GetTransform().Position();

    // The leaf is at (7, 7, 0) in the world. Keeping that under a parent at (0, 0, 1) makes the
    // local position (7, 7, -1), and the root's scale of 2 moves into the leaf's own scale.
    leaf.SetParent(&other, true);
    ExpectNear(leaf.GetTransform().Position(), world);
    ExpectNear(leaf.GetTransform().LossyScale(), {2, 2, 2});
    // Now the local pose is kept instead: the numbers stay (7, 7, -1), while the world position
    // changes with the new parent.
    leaf.SetParent(&root, false);
    ExpectNear(leaf.GetTransform().LocalPosition(), world - Vector3(0, 0, 1));
    EXPECT_EQ(leaf.Parent(), &root);
    EXPECT_EQ(root.GetSiblingIndex(), 0u);
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget)
{
    leaf.GetTransform().SetPosition({0, 0, -10});
    leaf.GetTransform().LookAt({10, 0, -10});
    ExpectNear(leaf.GetTransform().Forward(), {1, 0, 0});
    // Forward is +z for an unturned object. A positive turn about y takes +z to +x, and here +x on
    // to -z.
    leaf.GetTransform().Rotate({0, 90, 0}, engine::Space::World);
    ExpectNear(leaf.GetTransform().Forward(), {0, 0, -1});
}

TEST_F(TransformTest, PathsSiblingsAndCycles)
{
    GameObject& second = GameObject::Create("second", &root);
    GameObject& third = GameObject::Create("third", &root);
    EXPECT_EQ(root.Find("child/leaf"), &leaf);
    EXPECT_EQ(root.Find("child/none"), nullptr);
    EXPECT_EQ(leaf.Path(), "root/child/leaf");
    EXPECT_EQ(driver.Find("root/child/leaf"), &leaf);

    third.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &third);
    child.SetAsLastSibling();
    EXPECT_EQ(root.Children(), (std::vector<GameObject*>{&third, &second, &child}));
    // An index past the end is cut to the last place, so of three children this one lands at 2.
    second.SetSiblingIndex(99);
    EXPECT_EQ(root.GetChild(2), &second);

    child.SetActive(false);
    EXPECT_EQ(root.Find("child/leaf"), &leaf); // inactive objects are found by path
    // The leaf was not switched off itself, but its parent was, and that is enough to hide it from
    // this search.
    EXPECT_EQ(GameObject::FindActive("leaf"), nullptr);
    EXPECT_EQ(GameObject::FindActive("root/third"), &third);

    engine::ScopedLogCapture capture;
    // Would close a loop in the tree. The call is refused with a warning and the root stays
    // without a parent.
    root.SetParent(&leaf);
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_TRUE(capture.Contains("own descendant", engine::LogLevel::Warning));
}

// Children taken out from anywhere, appended, moved and destroyed, checked after every step against a
// plain list: sibling order and every sibling index stay exact, for children and for the roots.
TEST_F(TransformTest, SiblingOrderSurvivesManyChildrenComingAndGoing)
{
    GameObject& elsewhere = GameObject::Create("elsewhere");
    std::vector<GameObject*> expected{&child};
    for (int i = 0; i < 120; ++i) {
        expected.push_back(&GameObject::Create("c" + std::to_string(i), &root));
    }
    std::vector<GameObject*> roots = driver.App().RootObjects();
    // An ASSERT that fails returns from this lambda only, so the test goes on to its later steps;
    // the trace names the step that failed.
    auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(root.ChildCount(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(expected[i]->GetSiblingIndex(), i) << expected[i]->Name();
            ASSERT_EQ(root.GetChild(i), expected[i]);
        }
        ASSERT_EQ(root.Children(), expected);
        ASSERT_EQ(driver.App().RootObjects(), roots);
        for (std::size_t i = 0; i < roots.size(); ++i) {
            ASSERT_EQ(roots[i]->GetSiblingIndex(), i) << roots[i]->Name();
        }
    };
    // Takes the child from the engine and from the model list together, so the two stay
    // comparable. The index is a place in the list as it is now, not as it was at the start.
    auto takeOut = [&](std::size_t index) {
        GameObject* taken = expected[index];
        taken->SetParent(&elsewhere);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(index));
        return taken;
    };

    // Several takes in a row with no look in between, the way a pool returns its objects.
    std::vector<GameObject*> parked;
    // Each index counts in the list already shortened: 0 takes `child`, and by the time of 112
    // there are 116 left. After the seven, 114 of 121 remain.
    for (std::size_t index : {60u, 30u, 90u, 0u, 45u, 112u, 1u}) {
        parked.push_back(takeOut(index));
    }
    check("taken from the middle, both ends and next to each other");
    for (int i = 0; i < 70; ++i) { // past half the list: the holes are closed on the way
        // The step of 7 spreads the takes over the list, and the remainder keeps the index in
        // range. 70 takes bring 114 children down to 44.
        parked.push_back(takeOut(static_cast<std::size_t>(i * 7) % expected.size()));
    }
    check("most children taken");
    for (auto it = parked.rbegin(); it != parked.rend(); ++it) {
        (*it)->SetParent(&root);
        expected.push_back(*it);
        // Happens at sizes 50, 60 and so on up to 120. At 50, for example, index 25 is taken out
        // and appended again, so the size is 50 once more and the loop goes on unaffected.
        if (expected.size() % 10 == 0) { // one out of the middle and straight back to the end
            GameObject* again = takeOut(expected.size() / 2);
            again->SetParent(&root);
            expected.push_back(again);
        }
    }
    check("parked children back, last first");
    takeOut(5);
    takeOut(17);
    GameObject* moved = expected[40];
    moved->SetSiblingIndex(2);
    // The target index counts in the list without the moved object, so the model erases first and
    // inserts afterwards.
    expected.erase(expected.begin() + 40);
    expected.insert(expected.begin() + 2, moved);
    check("moved while holes were open");
    moved = expected[3];
    moved->SetSiblingIndex(1000);
    expected.erase(expected.begin() + 3);
    expected.push_back(moved);
    check("moved to the end");

    // Roots: one taken under another object, one destroyed, one new.
    GameObject& extra = GameObject::Create("extra");
    roots.push_back(&extra);
    elsewhere.SetParent(&root);
    expected.push_back(&elsewhere);
    std::erase(roots, &elsewhere);
    // The child leaves its parent when the frame ends, so the Step has to come before the check.
    // In between, the model list is already one ahead of the engine.
    engine::Destroy(*expected[10]);
    expected.erase(expected.begin() + 10);
    driver.Step();
    check("roots after a move, a destroy and a creation");
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDisablesAndBack)
{
    struct Count : engine::Component {
        int enables = 0;
        int disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    GameObject& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    // The leaf is active here, so adding the component already counts one enable; that is why 2 is
    // expected after the way back.
    Count& count = leaf.AddComponent<Count>();
    leaf.SetParent(&hidden);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_EQ(count.disables, 1);
    leaf.SetParent(&root);
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    EXPECT_EQ(count.enables, 2);
}

} // namespace

namespace {

TEST_F(TransformTest, RotateAroundSwingsThePositionAndTurnsTheRotationWithIt)
{
    struct Case {
        Vector3 start;
        Vector3 point;
        Vector3 axis;
        float degrees;
        Vector3 position;
        Vector3 forward;
    };
    const Case cases[] = {
        // A quarter turn about the world up axis through (1, 0, 0).
        {{2, 0, 0}, {1, 0, 0}, {0, 1, 0}, 90, {1, 0, -1}, {1, 0, 0}},
        // An axis that is not of unit length turns the same.
        {{2, 0, 0}, {1, 0, 0}, {0, 5, 0}, 90, {1, 0, -1}, {1, 0, 0}},
        // Half a turn about a tilted edge of a flat tile.
        {{0, 0, 0}, {0.75f, 0.4330127f, 0}, {-0.5f, 0.86602545f, 0}, 180, {1.5f, 0.8660254f, 0}, {0, 0, -1}},
        // About its own position only the rotation changes.
        {{3, 4, 5}, {3, 4, 5}, {1, 0, 0}, 90, {3, 4, 5}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        engine::Transform& t = leaf.GetTransform();
        // Sets the world pose anew, so one case does not start from the result of the one before.
        t.SetPositionAndRotation(c.start, Quaternion::Identity());
        t.RotateAround(c.point, c.axis, c.degrees);
        ExpectNear(t.Position(), c.position);
        ExpectNear(t.Forward(), c.forward);
    }
    // A parent's pose does not change the world result.
    root.GetTransform().SetLocalPosition({10, 0, 0});
    root.GetTransform().SetLocalEulerAngles({0, 0, 30});
    // The same start, point and axis as the first case, all in world space, so the same position
    // must come out although the root is now moved and turned.
    leaf.GetTransform().SetPositionAndRotation({2, 0, 0}, Quaternion::Identity());
    leaf.GetTransform().RotateAround({1, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(leaf.GetTransform().Position(), {1, 0, -1});
}

// The world matrix through the parent chain, computed afresh from the local poses.
Matrix4x4 ChainOf(const engine::Transform& t)
{
    // Recursion ends at the object without a parent. The parent's matrix stands on the left, so a
    // point goes through the local pose first and then outwards; with floats, the grouping also
    // matters for an exact match.
    const Matrix4x4 local = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    const engine::Transform* parent = t.Parent();
    return parent != nullptr ? ChainOf(*parent) * local : local;
}

TEST_F(TransformTest, WorldMatricesFollowEveryChangeAboveThemBitForBit)
{
    GameObject& other = GameObject::Create("other");
    other.GetTransform().SetLocalPosition({0, 3, 1});
    other.GetTransform().SetLocalEulerAngles({0, 0, 45});
    root.GetTransform().SetLocalPosition({10, 0, 0});
    child.GetTransform().SetLocalScale({2, 2, 2});
    leaf.GetTransform().SetLocalPosition({0.3f, 1.7f, 0});
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes build on each other and are not undone: moving the middle object back, for
    // instance, relies on the case before it. Inserting or reordering cases changes the poses the
    // later ones start from.
    const Case cases[] = {
        {"the root moves", [&] { root.GetTransform().SetLocalPosition({-4.5f, 2, 0}); }},
        {"the root turns", [&] { root.GetTransform().SetLocalEulerAngles({0, 30, 10}); }},
        {"the root scales", [&] { root.GetTransform().SetLocalScale({0.5f, 3, 1}); }},
        {"the middle moves in the world", [&] { child.GetTransform().SetPosition({1, 1, 1}); }},
        {"the middle turns", [&] { child.GetTransform().Rotate({0, 0, 17}); }},
        {"the middle moves under another parent", [&] { child.SetParent(&other, true); }},
        {"the middle moves back, keeping its local pose", [&] { child.SetParent(&root, false); }},
        {"the leaf becomes a root", [&] { leaf.SetParent(nullptr, true); }},
        {"the leaf goes under the other object", [&] { leaf.SetParent(&other, false); }},
        {"the other object turns", [&] { other.GetTransform().SetRotation(Quaternion::Euler({10, 20, 30})); }},
    };
    for (const Case& c : cases) {
        // Read first, so that what was kept is what the change must replace.
        (void)leaf.GetTransform().LocalToWorldMatrix();
        (void)child.GetTransform().Position();
        c.change();
        const Matrix4x4 expected = ChainOf(leaf.GetTransform());
        const Matrix4x4 actual = leaf.GetTransform().LocalToWorldMatrix();
        for (std::size_t row = 0; row < 4; ++row) {
            for (std::size_t column = 0; column < 4; ++column) {
                // Compared exactly and not within a tolerance: the kept matrix has to come from
                // the same operations as the fresh one, and a slightly stale value must not pass
                // as rounding.
                EXPECT_EQ(actual.m[row][column], expected.m[row][column])
                    << c.what << " [" << row << "][" << column << "]";
            }
        }
        // Transforming a point must agree exactly with multiplying by the fresh matrix, so
        // TransformPoint may not work from an outdated pose either.
        const Vector3 point = expected.MultiplyPoint3x4({1, 2, 3});
        const Vector3 moved = leaf.GetTransform().TransformPoint({1, 2, 3});
        EXPECT_EQ(moved.x, point.x) << c.what;
        EXPECT_EQ(moved.y, point.y) << c.what;
        EXPECT_EQ(moved.z, point.z) << c.what;
    }
}

} // namespace
