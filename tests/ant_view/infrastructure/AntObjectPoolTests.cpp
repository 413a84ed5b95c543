// The pool and factory of the ant scene's objects, and the colour paths.

#include "ant_view/infrastructure/AntColors.h"
#include "ant_view/infrastructure/AntObjectPool.h"
#include "ant_view/infrastructure/TemplateAntViewFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tweens.h"
#include "tests/ant_view/support/AntSceneFixture.h"

namespace ant_view_test {
namespace {

constexpr const char* Pixel = "AntScene/Prefabs/PixelPoint";
constexpr const char* Ant = "AntScene/Prefabs/Ant";

class AntObjectPoolTest : public AntSceneTest {
protected:
    AntObjectPoolTest() { ant_view_test::RegisterAll(); }
};

TEST(AntColorsTest, PathsComeFromTheColourTable)
{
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
    for (const Row& row : {Row{"a foreign release", &other, 1, 0}, Row{"the first release", &pool, 0, 1},
                           Row{"a second release", &pool, 1, 1}}) {
        LogLines log;
        row.releasedBy->Release(Ant, ant);
        EXPECT_EQ(log.Count("[Ant] 池拒绝重复归还或非本池对象,已忽略"), row.warnings) << row.what;
        EXPECT_EQ(pool.ParkedCount(Ant), row.parked) << row.what;
    }
    EXPECT_FALSE(ant->ActiveSelf());

    engine::Tweens::Move(ant->GetTransform(), engine::Vector3(9, 9, 9), 1.0f);
    const engine::Quaternion turn = engine::Quaternion::Euler(0, 0, 90);
    engine::GameObject* again = pool.Get(Ant, engine::Vector3(4, 5, 6), turn, &second);
    EXPECT_EQ(again, ant) << "a parked object is reused";
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->Parent(), &second);
    EXPECT_EQ(again->GetTransform().Position(), engine::Vector3(4, 5, 6));
    EXPECT_FALSE(engine::Tweens::IsTweening(again->GetTransform())) << "no running animation comes out of the pool";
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
    EXPECT_EQ(factory.CreateBox(engine::Vector3(), &parent), nullptr);
    EXPECT_EQ(log.Count("[Ant] 工厂缺少 prefab 引用——请在 AntGameNode 上拖入对应 prefab"), 2);
    engine::GameObject* cell = factory.CreatePixel(engine::Vector3(1, 0, 0), &parent);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(factory.CreateAnt(engine::Vector3(), &parent), nullptr);
    factory.ReleasePixel(cell);
    factory.ReleasePixel(nullptr);
    EXPECT_EQ(pool.ParkedCount(Pixel), 1u);
    pool.Dispose();
}

} // namespace
} // namespace ant_view_test
