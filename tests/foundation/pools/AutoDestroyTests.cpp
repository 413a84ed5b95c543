/*
 * Checks on stepped time that an object given one second of AutoDestroy is still active at 0.9
 * seconds and inactive at 1.1, with its local scale put back to one and the object still findable.
 */
#include "foundation/pools/AutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoDestroy, HidesItsObjectAfterTheTime)
{
    engine::testing::Driver driver;
    engine::GameObject& effect = engine::GameObject::Create("Ef_Flower");
    effect.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    effect.AddComponent<AutoDestroy>().SetDelete(1.0f);
    driver.StepSeconds(0.9f);
    EXPECT_TRUE(effect.ActiveSelf());
    driver.StepSeconds(0.2f);
    EXPECT_FALSE(effect.ActiveSelf());
    EXPECT_EQ(effect.GetTransform().LocalScale(), engine::Vector3(1, 1, 1));
    driver.Step();
    EXPECT_NE(driver.Find("Ef_Flower"), nullptr); // hidden, not destroyed
}

} // namespace
