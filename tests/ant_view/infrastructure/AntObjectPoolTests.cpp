// The pool and factory of the ant scene's objects, and the colour paths.

#include "ant_view/infrastructure/AntColors.h"
#include "ant_view/infrastructure/AntObjectPool.h"
#include "ant_view/infrastructure/TemplateAntViewFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"
#include "tests/ant_view/support/AntSceneFixture.h"

#include <string>
#include <vector>

namespace ant_view_test {
namespace {

// Tests the pool that parks released objects under their template path, the factory that creates
// and releases through it, and the resource paths built from colour numbers. An object goes from
// Get to Release and back out of the next Get for the same path; the pool takes back only what it
// handed out and has not parked yet. Objects that the pool builds new are compared node by node
// with what engine::Instantiate makes from the same path and pose. Each test that makes a pool
// disposes of it at the end.
constexpr const char* Pixel = "AntScene/Prefabs/PixelPoint";
constexpr const char* Ant = "AntScene/Prefabs/Ant";

class AntObjectPoolTest : public AntSceneTest {
protected:
    AntObjectPoolTest() { ant_view_test::RegisterAll(); }
};

TEST(AntColorsTest, PathsComeFromTheColourTable)
{
    // The colour number is written as it is, while the frame is padded to two digits: colour 4,
    // frame 2 ends in ant_4_02.
    EXPECT_EQ(AntColors::AntAnimFramePath(4, 2), "Ant/Sprite/Anim/ant_4_02");
    EXPECT_EQ(AntColors::PixelMaterialPath(3), "Ant/PixelMat/PixelPoint_3");
    EXPECT_EQ(AntColors::BoxMaterialPath(15), "Ant/BoxMat/AntBoxColor_15");
    EXPECT_EQ(AntColors::AntAnimFrameCount, 3);
}

TEST_F(AntObjectPoolTest, ReleasesParkOnceAndTakeOutsComeBackPlacedUnderTheNewParent)
{
    AntObjectPool pool;
    AntObjectPool other;
    engine::GameObject& first = engine::GameObject::Create("First");
    engine::GameObject& second = engine::GameObject::Create("Second");
    engine::GameObject* ant = pool.Get(Ant, engine::Vector3(1, 2, 3), engine::Quaternion::Identity(), &first);
    ASSERT_NE(ant, nullptr);

    struct Row {
        const char* what;
        AntObjectPool* releasedBy;
        int warnings;
        std::size_t parked;
    };
    // The rows run in order on the same ant and build on each other: the foreign release parks
    // nothing, the first proper one parks it, and the repeat is refused with the count still at 1.
    // The parked count is read from pool in every row, whoever did the release.
    for (const Row& row : {Row{"a foreign release", &other, 1, 0}, Row{"the first release", &pool, 0, 1},
                           Row{"a second release", &pool, 1, 1}}) {
        // A new LogLines for each row, so the expected number of warnings covers that one release.
        LogLines log;
        row.releasedBy->Release(Ant, ant);
        EXPECT_EQ(log.Count("[Ant] 池拒绝重复归还或非本池对象,已忽略"), row.warnings) << row.what;
        EXPECT_EQ(pool.ParkedCount(Ant), row.parked) << row.what;
    }
    EXPECT_FALSE(ant->ActiveSelf());

    // Starts a one second move on the parked object. If Get left it running, the step further down
    // would pull the ant from (4, 5, 6) towards (9, 9, 9).
    engine::Tweens::Move(ant->GetTransform(), engine::Vector3(9, 9, 9), 1.0f);
    const engine::Quaternion turn = engine::Quaternion::Euler(0, 0, 90);
    engine::GameObject* again = pool.Get(Ant, engine::Vector3(4, 5, 6), turn, &second);
    EXPECT_EQ(again, ant) << "a parked object is reused";
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->Parent(), &second);
    EXPECT_EQ(again->GetTransform().Position(), engine::Vector3(4, 5, 6));
    EXPECT_FALSE(engine::Tweens::IsTweening(again->GetTransform())) << "no running animation comes out of the pool";
    // One frame has to pass, because a surviving tween would only show in the position once it is
    // updated.
    driver->Step(1);
    EXPECT_EQ(again->GetTransform().Position(), engine::Vector3(4, 5, 6));
    pool.Dispose();
    other.Dispose();
}

TEST_F(AntObjectPoolTest, MissingBoxTemplateGivesNullsWithAnErrorWhileCellsAndAntsStillCome)
{
    AntObjectPool pool;
    TemplateAntViewFactory factory(Ant, Pixel, "", "", &pool);
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    LogLines log;
    EXPECT_EQ(factory.CreateBox(engine::Vector3(), &parent), nullptr);
    // The second call shows that the error is logged for each failed creation and not just once,
    // hence the 2 below.
    EXPECT_EQ(factory.CreateBox(engine::Vector3(), &parent), nullptr);
    EXPECT_EQ(log.Count("[Ant] 工厂缺少 prefab 引用——请在 AntGameNode 上拖入对应 prefab"), 2);
    engine::GameObject* cell = factory.CreatePixel(engine::Vector3(1, 0, 0), &parent);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(factory.CreateAnt(engine::Vector3(), &parent), nullptr);
    // Released through the factory, the cell is parked under the Pixel path. The null release
    // after it is accepted and parks nothing, so the count is 1.
    factory.ReleasePixel(cell);
    factory.ReleasePixel(nullptr);
    EXPECT_EQ(pool.ParkedCount(Pixel), 1u);
    pool.Dispose();
}

// The same tree: names, flags, layers, local poses, component types in order with their enabled flag,
// and the template fields of the engine's components the ant and cell templates hold.
void ExpectSameTree(const engine::GameObject& made, const engine::GameObject& expected, const std::string& path)
{
    EXPECT_EQ(made.Name(), expected.Name()) << path;
    EXPECT_EQ(made.ActiveSelf(), expected.ActiveSelf()) << path;
    EXPECT_EQ(made.Layer(), expected.Layer()) << path;
    EXPECT_EQ(made.GetTransform().LocalPosition(), expected.GetTransform().LocalPosition()) << path;
    EXPECT_EQ(made.GetTransform().LocalRotation(), expected.GetTransform().LocalRotation()) << path;
    EXPECT_EQ(made.GetTransform().LocalScale(), expected.GetTransform().LocalScale()) << path;
    const std::vector<engine::Component*> ours = made.GetAllComponents();
    const std::vector<engine::Component*> theirs = expected.GetAllComponents();
    // Stops this call when the counts differ, since the loop indexes both lists with the same i. A
    // failed ASSERT leaves only the current call, so the caller goes on with the next child.
    ASSERT_EQ(ours.size(), theirs.size()) << path;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const std::string at = path + " #" + std::to_string(i) + " " + std::string(theirs[i]->TypeName());
        EXPECT_EQ(ours[i]->TypeName(), theirs[i]->TypeName()) << at;
        EXPECT_EQ(ours[i]->Enabled(), theirs[i]->Enabled()) << at;
        // The expected component decides which fields are compared, and the made one must then
        // cast to the same type. These are separate ifs, so a component that matches several types
        // is checked as each of them.
        if (const auto* box = dynamic_cast<const engine::BoxCollider*>(theirs[i])) {
            const auto* copy = dynamic_cast<const engine::BoxCollider*>(ours[i]);
            ASSERT_NE(copy, nullptr) << at;
            EXPECT_TRUE(copy->TemplateFields() == box->TemplateFields()) << at;
            // The qualified call compares the fields of the Collider base as well, which the
            // BoxCollider call above does not stand for.
            EXPECT_TRUE(copy->engine::Collider::TemplateFields() == box->engine::Collider::TemplateFields()) << at;
        }
        if (const auto* filter = dynamic_cast<const engine::MeshFilter*>(theirs[i])) {
            const auto* copy = dynamic_cast<const engine::MeshFilter*>(ours[i]);
            ASSERT_NE(copy, nullptr) << at;
            EXPECT_TRUE(copy->TemplateFields() == filter->TemplateFields()) << at;
        }
        if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(theirs[i])) {
            const auto* copy = dynamic_cast<const engine::SpriteRenderer*>(ours[i]);
            ASSERT_NE(copy, nullptr) << at;
            EXPECT_TRUE(copy->TemplateFields() == sprite->TemplateFields()) << at;
        }
        if (const auto* renderer = dynamic_cast<const engine::Renderer*>(theirs[i])) {
            const auto* copy = dynamic_cast<const engine::Renderer*>(ours[i]);
            ASSERT_NE(copy, nullptr) << at;
            EXPECT_TRUE(copy->engine::Renderer::TemplateFields() == renderer->engine::Renderer::TemplateFields()) << at;
        }
    }
    ASSERT_EQ(made.ChildCount(), expected.ChildCount()) << path;
    for (std::size_t i = 0; i < made.ChildCount(); ++i) {
        // Goes down by child index, so the order of children counts too. The path grows by the
        // child's name to let a failure message show where in the tree it happened.
        ExpectSameTree(*made.GetChild(i), *expected.GetChild(i), path + "/" + expected.GetChild(i)->Name());
    }
}

TEST_F(AntObjectPoolTest, NewCellsAndAntsAreCopiesOfOneBuildThatMatchTheTemplateAtTheirPose)
{
    AntObjectPool pool;
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    // A parent that is moved and scaled to one half makes local and world poses differ, so mixing
    // them up would show in the local position compared by ExpectSameTree.
    parent.GetTransform().SetPosition(engine::Vector3(3, -2, 1));
    parent.GetTransform().SetLocalScale(engine::Vector3(0.5f, 0.5f, 0.5f));
    const engine::Quaternion turn = engine::Quaternion::Euler(0, 0, 30);
    for (const char* path : {Pixel, Ant}) {
        // Two poses for each template: the second object would fail the comparison if it kept the
        // pose of the first.
        for (const engine::Vector3 at : {engine::Vector3(1, 2, 0), engine::Vector3(-4, 0.5f, 2)}) {
            // Nothing is released in this test, so Get finds no parked object and has to make a
            // new one each time.
            engine::GameObject* made = pool.Get(path, at, turn, &parent);
            engine::GameObject* expected = engine::Instantiate(path, at, turn, &parent);
            ASSERT_NE(made, nullptr) << path;
            ASSERT_NE(expected, nullptr) << path;
            EXPECT_EQ(made->Parent(), &parent) << path;
            EXPECT_TRUE(made->ActiveInHierarchy()) << path;
            ExpectSameTree(*made, *expected, path);
        }
    }
    // Each Get without a parked object is an object of its own.
    EXPECT_NE(pool.Get(Pixel, engine::Vector3(), turn, &parent), pool.Get(Pixel, engine::Vector3(), turn, &parent));
    pool.Dispose();
}

} // namespace
} // namespace ant_view_test
